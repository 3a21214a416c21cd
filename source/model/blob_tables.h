// The model tables whose records live in other records' blob lists: "TaggedValue",
// "DecisionTemplate", "Agency", "Tab" and "AdvertMessage".
//
// Each record class wraps one item class of the decision records and is declared as a table of
// the calling thread's model database without stored table (columns bound to the item's
// members), so that reports and scripts walk blob lists with the cursors of any table. A
// record's sub-cursor (`TaggedValue::Values`, `DecisionTemplate::Values`, `Agency::Advertising`,
// `AdvertMessage::Values`) walks a list of records built once per record and name from the
// item's list and kept in the record's cache; assigning a new item to the record, or
// destroying it, drops the cache.
//
// Cached lists are shared by the cache and by every cursor over them, so a cursor stays valid
// (over the list as it was) after its record is reassigned or destroyed. The cursors are
// read-only: a write is refused by the list cursor. The table indexes are process-wide and
// taken once; everything else belongs to the thread that owns the model database. A missing
// list is the `Xmsg` "CacheOf<Record>::GetValue(<name>) doesn't exist".
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "collect/dbbase/kscursor.h"
#include "collect/list.h"
#include "document/decisions/agency.h"
#include "document/decisions/decision_template.h"
#include "document/decisions/option_lists.h"
#include "document/values/tagged_value_list.h"
#include "standard/lstring.h"

class TableCreator;
class baseDB;

// What the table layer knows of one blob-held table.
struct BlobTableSpec {
  const char* name;  // the table's and the record class's name
  unsigned int recordSize;
  baseModel* (*newRecord)();
  baseModel* (*newEntity)(const unsigned int& size);  // the database's record factory
  void (*bindColumns)(TableCreator& creator, baseModel& prototype);
  void (*assign)(baseModel& target, const baseModel& source);
  std::atomic<int>* tableIndex;  // process-wide, -1 until first use
  void (*declare)();
};

// Declares the table in the calling thread's model database (once per database).
void DeclareBlobTable(const BlobTableSpec& tableSpec);
// The declared table of the calling thread's model database.
baseDB* GetBlobTable(const BlobTableSpec& tableSpec);

// The type buffer of one blob-held table.
class BlobTableBuffer : public baseTypeBuffer {
 public:
  explicit BlobTableBuffer(const BlobTableSpec& tableSpec) : tableSpec(tableSpec) {}
  ~BlobTableBuffer() override;
  std::unique_ptr<baseTypeBuffer> Clone() const override;
  std::unique_ptr<baseModel> NewBuffer() const override;
  LString GetStringFromFieldName(const baseModel& record, const LString& name,
                                 const VariantList& variants) const override;
  LString GetStringFromFieldName(const baseModel& record, const LString& name) const override;
  std::unique_ptr<baseCursor> GetCursorFromFieldName(const baseModel& record, const LString& name) const override;
  void Assign(baseModel& record, const baseModel& source) const override;
  OId GetOId(const baseModel& record) const override;
  iCursorOwner* GetTable() const override;
  DeclareFunctionType DeclareFunction() const override;
  std::unique_ptr<VirtualCursor> CreateVirtualCursor(const baseKey& key, WORD cursorNumber) const override;

 private:
  const BlobTableSpec& tableSpec;
};

// A key of one identifier field, starting at 0 (no object).
class ValueObjectKey : public baseKey {
 public:
  ValueObjectKey();
  ValueObjectKey(const ValueObjectKey& other);
  ValueObjectKey& operator=(const ValueObjectKey&) = delete;
  ~ValueObjectKey() override;
  std::unique_ptr<baseKey> Clone() const override;

 private:
  OId objectId;
};

// A named list of records, shared by a record's cache and the cursors over it.
template <class Record>
class BlobRecordList : public List<Record> {
 public:
  explicit BlobRecordList(const LString& name) : name(name) {}
  const LString& Name() const { return name; }

 private:
  LString name;
};

// Keeps a cached list alive for as long as a cursor over it lives (a base class constructed
// before, and destroyed after, the list cursor that walks the list).
template <class Record>
class BlobListKeeper {
 protected:
  explicit BlobListKeeper(std::shared_ptr<const BlobRecordList<Record>> list) : kept(std::move(list)) {}
  std::shared_ptr<const BlobRecordList<Record>> kept;
};

// The read-only list cursor over a cached list, naming the record's table as its table.
template <class Record>
class BlobListCursor : private BlobListKeeper<Record>, public ListVirtualCursor {
 public:
  BlobListCursor(std::shared_ptr<const BlobRecordList<Record>> list, const baseKey& key)
      : BlobListKeeper<Record>(std::move(list)), ListVirtualCursor(*this->kept, key) {}
  BlobListCursor(const BlobListCursor& other) : BlobListKeeper<Record>(other.kept), ListVirtualCursor(other) {}
  std::unique_ptr<VirtualCursor> Clone() const override { return std::make_unique<BlobListCursor>(*this); }
  iCursorOwner* DB() const override;
};

// A cursor over records of a blob-held table.
template <class Record>
class BlobObjectCursor : public baseCursor {
 public:
  explicit BlobObjectCursor(const VirtualCursor& list);
  BlobObjectCursor(const BlobObjectCursor& other);
  ~BlobObjectCursor() override = default;
  std::unique_ptr<baseCursor> Clone() const override { return std::make_unique<BlobObjectCursor>(*this); }
  // The record under the cursor.
  const Record& Get() const { return static_cast<const Record&>(Buffer()); }
  OId CurrentId() const { return OId(static_cast<DWORD>(Buffer().objID)); }
};

// A record's cache of lists by name (the name compared in lower case).
template <class Record>
class BlobListCache {
 public:
  using Item = typename Record::ItemType;
  using ItemList = typename Record::ItemListType;
  // The cursor over the cached list `name`, filled from `getter()` on first use, on its first
  // record.
  BlobObjectCursor<Record> GetValue(const std::function<ItemList()>& getter, const LString& name);
  size_t Count() const { return lists.size(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<const BlobRecordList<Record>>> lists;
};

class TaggedValue;
class DecisionTemplate;
using TaggedValueObjectCursor = BlobObjectCursor<TaggedValue>;
using DecisionTemplateObjectCursor = BlobObjectCursor<DecisionTemplate>;

// A record of a blob-held table over the item class `Item`, with a cache of lists of
// `Cached` records (none when `Cached` is void).
template <class Self, class Item, class Cached>
class BlobHeldRecord : public Item {
 public:
  BlobHeldRecord() = default;
  explicit BlobHeldRecord(const Item& item) : Item(item) {}
  BlobHeldRecord(const BlobHeldRecord& other) : Item(static_cast<const Item&>(other)) {}
  BlobHeldRecord& operator=(const Item& item) {
    cache.reset();
    Item::operator=(item);
    return *this;
  }
  BlobHeldRecord& operator=(const BlobHeldRecord& other) { return *this = static_cast<const Item&>(other); }
  ~BlobHeldRecord() override = default;

  bool HasCache() const { return cache != nullptr; }

 protected:
  template <class Getter>
  BlobObjectCursor<Cached> CachedCursor(Getter getter, const LString& name) const {
    if (!cache) cache = std::make_unique<BlobListCache<Cached>>();
    return cache->GetValue(getter, name);
  }

 private:
  mutable std::unique_ptr<BlobListCache<Cached>> cache;
};

class TaggedValue : public BlobHeldRecord<TaggedValue, TaggedValueItem, TaggedValue> {
 public:
  using ItemType = TaggedValueItem;
  using ItemListType = TaggedValueList;
  using BlobHeldRecord::BlobHeldRecord;
  using BlobHeldRecord::operator=;
  static const BlobTableSpec& Table();
  // The records of the item's sub-list.
  TaggedValueObjectCursor Values() const;
};

class DecisionTemplate : public BlobHeldRecord<DecisionTemplate, DecisionTemplateItem, TaggedValue> {
 public:
  using ItemType = DecisionTemplateItem;
  using ItemListType = DecisionTemplateList;
  using BlobHeldRecord::BlobHeldRecord;
  using BlobHeldRecord::operator=;
  static const BlobTableSpec& Table();
  // The records of the item's tagged values.
  TaggedValueObjectCursor Values() const;
};

class Agency : public BlobHeldRecord<Agency, AgencyItem, DecisionTemplate> {
 public:
  using ItemType = AgencyItem;
  using ItemListType = AgencyList;
  using BlobHeldRecord::BlobHeldRecord;
  using BlobHeldRecord::operator=;
  static const BlobTableSpec& Table();
  // The records of the agency's advertising templates.
  DecisionTemplateObjectCursor Advertising() const;
};

class AdvertMessage : public BlobHeldRecord<AdvertMessage, AdvertMessageItem, TaggedValue> {
 public:
  using ItemType = AdvertMessageItem;
  using ItemListType = AdvertMessageList;
  using BlobHeldRecord::BlobHeldRecord;
  using BlobHeldRecord::operator=;
  static const BlobTableSpec& Table();
  // The records of the message's values.
  TaggedValueObjectCursor Values() const;
};

// A tab has no sub-list and no cache.
class Tab : public TabItem {
 public:
  using ItemType = TabItem;
  using ItemListType = TabList;
  using TabItem::TabItem;
  Tab() = default;
  explicit Tab(const TabItem& item) : TabItem(item) {}
  using TabItem::operator=;
  static const BlobTableSpec& Table();
};

using AgencyObjectCursor = BlobObjectCursor<Agency>;
using TabObjectCursor = BlobObjectCursor<Tab>;
using AdvertMessageObjectCursor = BlobObjectCursor<AdvertMessage>;

// The tables' declaration functions (what named cursors and computed fields register with).
void DeclareTaggedValueTable();
void DeclareDecisionTemplateTable();
void DeclareAgencyTable();
void DeclareTabTable();
void DeclareAdvertMessageTable();

// A cursor over the records of a list of items (not cached): how scripts walk an owner's
// whole list, and what the sub-cursors build on.
template <class Record>
BlobObjectCursor<Record> BlobListCursorOver(const typename Record::ItemListType& items);

extern template class BlobObjectCursor<TaggedValue>;
extern template class BlobObjectCursor<DecisionTemplate>;
extern template class BlobObjectCursor<Agency>;
extern template class BlobObjectCursor<Tab>;
extern template class BlobObjectCursor<AdvertMessage>;
extern template class BlobListCache<TaggedValue>;
extern template class BlobListCache<DecisionTemplate>;
extern template class BlobListCache<Agency>;
