#include "collect/tablefile/table_indexes.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "collect/containers/string_hash.h"
#include "collect/tablefile/check_text.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/internal_key_cache.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/table_header.h"
#include "collect/tablefile/table_out_stream.h"
#include "collect/tablefile/tables.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/stream.h"

#define kSourcePath "source\\collect\\tablefile\\table_indexes"

namespace {

// Holds a cached key locked while a comparison uses it.
class KeyLock {
 public:
  explicit KeyLock(TableSecTemplateKey& key) : key_(key) { key_.Lock(); }
  ~KeyLock() { key_.Unlock(); }
  KeyLock(const KeyLock&) = delete;
  KeyLock& operator=(const KeyLock&) = delete;

 private:
  TableSecTemplateKey& key_;
};

int CompareNumbers(DWORD a, DWORD b) { return a > b ? 1 : a < b ? -1 : 0; }

// A tree node of an index, with its entry's record identifier beside the entry's address (an
// entry's identifier never changes while it is in an index). Larger than the nodes of the
// shared node pool, it takes its memory from the general heap.
class IndexEntryNode : public iAVLTreeBase::Node {
 public:
  explicit IndexEntryNode(TableDataKey* entry) : oid(entry->Oid().Number()) { item = entry; }
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
  DWORD oid;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entries

KeyOid::KeyOid() : baseKey(1, 0, &oid, kfOId, TemplateField::Size(kfOId)) { FieldsUsed(1); }

KeyOid::KeyOid(const OId& id) : baseKey(1, 0, &oid, kfOId, TemplateField::Size(kfOId)), oid(id.Number()) {
  FieldsUsed(1);
}

KeyOid::KeyOid(const KeyOid& other) : KeyOid(other.oid) { FieldsUsed(other.FieldsUsed()); }

KeyOid::~KeyOid() = default;

std::unique_ptr<baseKey> KeyOid::Clone() const { return std::make_unique<KeyOid>(*this); }

TableDataKey::~TableDataKey() = default;

KeyOid TableDataKey::Key() const { return KeyOid(Oid()); }

TablePrimaryKey::TablePrimaryKey(const TableHeadRec& header, const TableLowRecWrap& record)
    : oid(RecordOId(header, record).Number()), address(record.Offset()) {
  KS_ENSURE_AS(oid != 0, "::Valid(oid)");
}

void TablePrimaryKey::Write(InStream& sink) const { sink << oid << address; }

void TablePrimaryKey::Read(const OutStream& source) {
  source >> oid >> address;
  // Every stored record has an identifier and a place: 0 comes from a damaged index file.
  if (oid == 0 || address == 0) ThrowXmsg("Stored primary index entry names no record");
}

TableSecTemplateKey::~TableSecTemplateKey() { KS_REQUIRE(refs <= 1); }

void TableSecTemplateKey::Lock() {
  KS_REQUIRE_AS(refs != 0xFF, "refs != BYTE_MAX");
  ++refs;
}

void TableSecTemplateKey::Unlock() {
  KS_REQUIRE(refs != 0);
  --refs;
}

SecondaryKey::SecondaryKey(TablePrimaryKey& primaryEntry)
    : attached(true), attachData{.primary = &primaryEntry}, id(primaryEntry.Oid().Number()) {}

SecondaryKey::SecondaryKey(const SecondaryKey& other)
    : TableDataKey(), attached(other.attached), attachData(other.attachData), id(other.id) {}

SecondaryKey::~SecondaryKey() {
  DropKey();
  KS_ENSURE(cachedkey == NULL);
}

void SecondaryKey::DropKey() {
  if (cachedkey != nullptr && cachedkey->Cache() != nullptr)
    cachedkey->Cache()->Remove(this);  // its discard deletes the key value
  else
    cachedkey.reset();
}

TablePrimaryKey& SecondaryKey::Primary() const {
  KS_REQUIRE(attached && attachData.primary != NULL);
  return *attachData.primary;
}

DWORD& SecondaryKey::Address() {
  KS_REQUIRE(attached && attachData.primary != NULL);
  return attachData.primary->Address();
}

OId SecondaryKey::Oid() const { return OId(id); }

void SecondaryKey::Write(InStream& sink) const {
  if (!attached) {
    KS_REQUIRE_AS(attachData.oid != 0, "attachData.oid != 0");
    sink << attachData.oid;
  } else {
    KS_REQUIRE(attachData.primary != NULL);
    sink << attachData.primary->Oid().Number();
  }
}

void SecondaryKey::Read(const OutStream& source) {
  cachedkey.reset();
  attached = false;
  DWORD id = 0;
  source >> id;
  // Identifiers start at 1: an entry of 0 comes from a damaged index file.
  if (id == 0) ThrowXmsg("Stored secondary index entry names no record");
  attachData.oid = id;
  this->id = id;
}

// ---------------------------------------------------------------------------------------------
// TableDataIndex

TableDataIndex::TableDataIndex(_Table2& owner, WORD number, bool unique) : ownerTable(&owner), indexNumber(number) {
  SetUnique(unique);
  DeleteOnRemove(true);
}

TableDataIndex::~TableDataIndex() {
  const std::vector<TableCursor*> open = cursors;
  cursors.clear();
  for (TableCursor* cursor : open) cursor->IndexGone();
  Clear();
}

const std::type_info& TableDataIndex::DataType() const { return typeid(TableDataKey); }

WORD TableDataIndex::TableNumber() const { return ownerTable->TableNumber(); }

const TableHeaderIndex& TableDataIndex::Definition() const { return ownerTable->Header().Indexes()[indexNumber]; }

const LString& TableDataIndex::Name() const { return Definition().Name(); }

const Table_Template_Key& TableDataIndex::TemplateKey() const { return Definition().TemplateKey(); }

bool TableDataIndex::CaseSensitive() const { return Definition().Case(); }

std::unique_ptr<Table_Template_Key> TableDataIndex::MakeKey(const TableLowRecWrap& a) const {
  auto key = std::make_unique<Table_Template_Key>(TemplateKey());
  KS_REQUIRE(a.Table() == TableNumber());
  a.Rec().LoadKey(ownerTable->Fields(), Definition().Fields(), Definition().Case(), *key);
  ownerTable->SetChanged();
  return key;
}

iAVLTreeBase::Node* TableDataIndex::InsertEntry(std::unique_ptr<TableDataKey> entry) {
  Node* node = _Insert(entry.get());
  entry.release();
  NotifyInserted(node);
  return node;
}

void TableDataIndex::RemoveEntry(Node* node) {
  NotifyRemoving(node);
  Remove(node);
}

void TableDataIndex::NotifyInserted(Node* p) {
  KS_REQUIRE(p != NULL);
  for (TableCursor* cursor : cursors) cursor->NodeInserted(p);
}

void TableDataIndex::NotifyRemoving(Node* p) {
  KS_REQUIRE(p != NULL);
  for (TableCursor* cursor : cursors) cursor->NodeRemoved(p);
}

void TableDataIndex::AddCursor(TableCursor* cursor) { cursors.push_back(cursor); }

void TableDataIndex::RemoveCursor(TableCursor* cursor) {
  cursors.erase(std::remove(cursors.begin(), cursors.end(), cursor), cursors.end());
}

void TableDataIndex::LeadingBounds(const baseKey& key, WORD used, Node*& below, Node*& above) const {
  _TableRestrictionKey bound(TemplateKey());
  const WORD fields = bound.NumFields();
  if (used > fields) used = fields;
  if (used > key.NumFields()) used = key.NumFields();
  for (WORD i = 0; i < used; ++i)
    if (key.FieldPtr(i) != nullptr) bound.Value(i, key.Value(i));
  bound.FieldsUsed(fields);
  for (WORD i = used; i < fields; ++i) bound.FieldToMin(i);
  below = Find(bound, LT);
  for (WORD i = used; i < fields; ++i) bound.FieldToMax(i);
  above = Find(bound, GT);
}

iAVLTreeBase::Node* TableDataIndex::FindLeading(const baseKey& key, FindRelationship relationship) const {
  const WORD used = key.FieldsUsed() < key.NumFields() ? key.FieldsUsed() : key.NumFields();
  if (used >= TemplateKey().NumFields()) return Find(key, relationship);
  Node* below = nullptr;
  Node* above = nullptr;
  LeadingBounds(key, used, below, above);
  Node* firstMatch = below != nullptr ? Next(below) : First();
  Node* lastMatch = above != nullptr ? Prev(above) : Last();
  const bool matched = firstMatch != nullptr && firstMatch != above;
  switch (relationship) {
    case LT: return below;
    case GT: return above;
    case GE: return firstMatch;
    case LE: return lastMatch;
    case LAST_EQ: return matched ? lastMatch : nullptr;
    default: return matched ? firstMatch : nullptr;
  }
}

OId TableDataIndex::OidAt(const Node* node) { return OId(static_cast<const IndexEntryNode*>(node)->oid); }

iAVLTreeBase::Node* TableDataIndex::CreateItem(const void* item) {
  return new IndexEntryNode(static_cast<TableDataKey*>(const_cast<void*>(item)));
}

void TableDataIndex::DestroyItem(Node* node) {
  if (DeleteOnRemove()) delete At(node);
  node->item = nullptr;
  delete node;
}

signed char TableDataIndex::CompareItem(const Node* node, const void* item) const {
  return static_cast<signed char>(CompareEntries(*At(node), *static_cast<const TableDataKey*>(item)));
}

signed char TableDataIndex::CompareNodes(const Node* a, const Node* b) const {
  return static_cast<signed char>(CompareEntries(*At(a), *At(b)));
}

signed char TableDataIndex::CompareKey(const Node* node, const void* key) const {
  return static_cast<signed char>(CompareEntryKey(*At(node), *static_cast<const baseKey*>(key)));
}

void TableDataIndex::WriteNode(InStream& sink, const Node* node) const {
  if (node == nullptr) {
    sink << true;
    return;
  }
  sink << false;
  WriteTreeNodeHeader(sink, *node);
  WriteEntry(sink, *At(node));
  WriteNode(sink, node->left);
  WriteNode(sink, node->right);
}

void TableDataIndex::WriteSection(InStream& sink) const {
  sink << StringHash(IsPrimary() ? "Primary" : "Secondary");
  if (!IsPrimary()) sink << StringHash(Name());
  sink << DWORD{0} << DWORD{indexNumber} << Count() << KeyInstCounter();
  WriteNode(sink, Root());
}

iAVLTreeBase::Node* TableDataIndex::ReadNode(const OutStream& source, Node* parent, DWORD depth,
                                            std::vector<Node*>& made) {
  bool empty = true;
  source >> empty;
  if (empty) return nullptr;
  if (depth > kMaxRestoredHeight) ThrowXmsg("Stored index tree of " + GetTable().TableName() + " is too deep");
  std::unique_ptr<TableDataKey> entry = NewEntry();
  Node* node = CreateItem(entry.get());
  entry.release();
  made.push_back(node);
  ReadTreeNodeHeader(source, *node);
  ReadEntry(source, *At(node));
  static_cast<IndexEntryNode*>(node)->oid = At(node)->Oid().Number();
  node->parent = parent;
  node->left = ReadNode(source, node, depth + 1, made);
  node->right = ReadNode(source, node, depth + 1, made);
  return node;
}

void TableDataIndex::ReadSection(const OutStream& source) {
  KS_REQUIRE(Count() == 0);
  const LString kind = KindName();
  DWORD word = 0;
  source >> word;
  if (word != StringHash(IsPrimary() ? "Primary" : "Secondary")) ThrowXmsg("Mismatch on " + kind + " hash");
  if (!IsPrimary()) {
    source >> word;
    if (word != StringHash(Name())) ThrowXmsg("Mismatch on secondary name");
  }
  source >> word;
  if (word != 0) ThrowXmsg("Mismatch on " + kind + " version");
  source >> word;
  if (word != indexNumber) ThrowXmsg("Mismatch on " + kind + " index number");
  DWORD count = 0;
  DWORD counter = 0;
  source >> count >> counter;

  std::vector<Node*> made;
  Node* top = nullptr;
  try {
    top = ReadNode(source, nullptr, 1, made);
  } catch (...) {
    for (Node* node : made) DestroyItem(node);
    throw;
  }
  if (!Restore(top, count, counter))
    ThrowXmsg("Stored " + kind + " index tree of " + GetTable().TableName() + " is damaged");
  try {
    CheckReadTree();
  } catch (...) {
    Clear();
    throw;
  }
}

// ---------------------------------------------------------------------------------------------
// TablePrimaryIndex

TablePrimaryIndex::TablePrimaryIndex(_Table2& owner) : TableDataIndex(owner, 0, true) {}

TablePrimaryIndex::~TablePrimaryIndex() = default;

iAVLTreeBase::Node* TablePrimaryIndex::FindOid(const OId& id) const {
  const KeyOid key(id);
  return Find(key, EQ);
}

std::unique_ptr<Table_Template_Key> TablePrimaryIndex::EntryKey(const Node* node) const {
  auto key = std::make_unique<Table_Template_Key>(TemplateKey());
  const OId id = At(node)->Oid();
  key->Value(0, &id);
  return key;
}

int TablePrimaryIndex::CompareEntries(const TableDataKey& a, const TableDataKey& b) const {
  return CompareNumbers(a.Oid().Number(), b.Oid().Number());
}

int TablePrimaryIndex::CompareEntryKey(const TableDataKey& entry, const baseKey& key) const {
  if (key.NumFields() == 0 || key.FieldNotUsed(0)) return 1;
  return CompareNumbers(entry.Oid().Number(), static_cast<const OId*>(key.Value(0))->Number());
}

std::unique_ptr<TableDataKey> TablePrimaryIndex::NewEntry() const { return std::make_unique<TablePrimaryKey>(); }

void TablePrimaryIndex::WriteEntry(InStream& sink, const TableDataKey& entry) const {
  static_cast<const TablePrimaryKey&>(entry).Write(sink);
}

void TablePrimaryIndex::ReadEntry(const OutStream& source, TableDataKey& entry) const {
  static_cast<TablePrimaryKey&>(entry).Read(source);
}

void TablePrimaryIndex::CheckReadTree() const {
  DWORD previous = 0;
  for (const Node* node = First(); node != nullptr; node = Next(node)) {
    const DWORD id = At(node)->Oid().Number();
    if (id <= previous) ThrowXmsg("Stored primary index of " + GetTable().TableName() + " is out of order");
    previous = id;
  }
}

// ---------------------------------------------------------------------------------------------
// TableSecondaryIndex

TableSecondaryIndex::TableSecondaryIndex(_Table2& owner, WORD number) : TableDataIndex(owner, number, false) {
  SetUnique(Definition().Unique());
}

// The cached key values go before the cache does; the entries go with the base class.
TableSecondaryIndex::~TableSecondaryIndex() {
  if (keyCache) keyCache->Flush(0, false);
}

InternalKeyCache* TableSecondaryIndex::KeyCacheForUse() const {
  const TableFileCacheSettings& settings = GetTable().Owner().CacheSettings();
  if (!settings.keyCachesOn) return nullptr;
  if (!keyCache) {
    const LString name = GetTable().TableName() + ":" + Name();
    keyCache = settings.keyCachesAdaptive ? std::make_unique<InternalKeyCache>(name, settings.keyPercent,
                                                                                settings.keyRange, settings.keySize)
                                          : std::make_unique<InternalKeyCache>(name);
  }
  return keyCache.get();
}

void TableSecondaryIndex::TickKeyCache(DWORD credit, bool statistics) {
  if (!keyCache) return;
  if (statistics) keyCache->DumpStats(Count(), credit);
  keyCache->Tick(credit);
}

void TableSecondaryIndex::FlushKeyCache(DWORD percent, bool log) {
  if (!keyCache) return;
  keyCache->Flush(percent, log);
  if (keyCache->Count() == 0) keyCache.reset();
}

void TableSecondaryIndex::BindEntry(TableDataKey& key) const {
  SecondaryKey& entry = static_cast<SecondaryKey&>(key);
  if (entry.attached) return;
  Node* p = GetTable().PrimaryIndex().FindOid(OId(entry.attachData.oid));
  if (p == nullptr)
    ThrowXmsg("Index " + Name() + " of table " + GetTable().TableName() + " names record " +
              DWord2Str(entry.attachData.oid) + ", which the table does not hold (p != NULL)");
  entry.attachData.primary = static_cast<TablePrimaryKey*>(At(p));
  entry.attached = true;
}

const TableSecTemplateKey& TableSecondaryIndex::CachedKey(SecondaryKey& a) const {
  if (!a.attached) BindEntry(a);
  KS_ENSURE(a.Attached());
  if (!a.cachedkey) {
    const TableLowRecWrap record = GetTable().Owner().GetLowRec(a.Primary().Address());
    InternalKeyCache* cache = KeyCacheForUse();
    auto key = std::make_unique<TableSecTemplateKey>(cache, TemplateKey());
    KS_REQUIRE(record.Table() == TableNumber());
    record.Rec().LoadKey(GetTable().Fields(), Definition().Fields(), Definition().Case(), *key);
    a.cachedkey = std::move(key);
    if (cache != nullptr) {
      // Held while the cache takes it in, so that its sizing cannot drop it; the cache's own
      // hold then counts one.
      a.cachedkey->Lock();
      a.cachedkey->Lock();
      cache->Add(&a);
      a.cachedkey->Unlock();
    }
  } else if (InternalKeyCache* cache = a.cachedkey->Cache()) {
    cache->Find(&a);  // now the most recently used
  }
  KS_REQUIRE(a.cachedkey != NULL);
  return *a.cachedkey;
}

void TableSecondaryIndex::PrimeKey(SecondaryKey& entry, const Table_Template_Key& key) const {
  entry.DropKey();
  entry.cachedkey = std::make_unique<TableSecTemplateKey>(key);
}

void TableSecondaryIndex::PrimeKey(SecondaryKey& entry, std::unique_ptr<TableSecTemplateKey> key) const {
  KS_REQUIRE(key != NULL);
  entry.DropKey();
  entry.cachedkey = std::move(key);
}

std::unique_ptr<TableSecTemplateKey> TableSecondaryIndex::MakeEntryKey(const TableLowRecWrap& a) const {
  auto key = std::make_unique<TableSecTemplateKey>(TemplateKey());
  KS_REQUIRE(a.Table() == TableNumber());
  a.Rec().LoadKey(GetTable().Fields(), Definition().Fields(), Definition().Case(), *key);
  GetTable().SetChanged();
  return key;
}

std::unique_ptr<Table_Template_Key> TableSecondaryIndex::EntryKey(const Node* node) const {
  return std::make_unique<Table_Template_Key>(CachedKey(*static_cast<SecondaryKey*>(At(node))));
}

int TableSecondaryIndex::CompareEntries(const TableDataKey& a, const TableDataKey& b) const {
  auto& first = const_cast<SecondaryKey&>(static_cast<const SecondaryKey&>(a));
  auto& second = const_cast<SecondaryKey&>(static_cast<const SecondaryKey&>(b));
  // The first value is held before the second is made: a key cache taking the second in may
  // drop values that nobody holds.
  auto& firstKey = const_cast<TableSecTemplateKey&>(CachedKey(first));
  KeyLock holdFirst(firstKey);
  auto& secondKey = const_cast<TableSecTemplateKey&>(CachedKey(second));
  KeyLock holdSecond(secondKey);
  const int c = CompareTableKeys(firstKey, secondKey);
  if (c != 0) return c;
  return CompareNumbers(first.Oid().Number(), second.Oid().Number());
}

int TableSecondaryIndex::CompareEntryKey(const TableDataKey& entry, const baseKey& key) const {
  auto& secondary = const_cast<SecondaryKey&>(static_cast<const SecondaryKey&>(entry));
  auto& cached = const_cast<TableSecTemplateKey&>(CachedKey(secondary));
  KeyLock hold(cached);
  return CompareTableKeys(cached, key);
}

std::unique_ptr<TableDataKey> TableSecondaryIndex::NewEntry() const { return std::make_unique<SecondaryKey>(); }

void TableSecondaryIndex::WriteEntry(InStream& sink, const TableDataKey& entry) const {
  static_cast<const SecondaryKey&>(entry).Write(sink);
}

void TableSecondaryIndex::ReadEntry(const OutStream& source, TableDataKey& entry) const {
  static_cast<SecondaryKey&>(entry).Read(source);
}

void TableSecondaryIndex::CheckReadTree() const {
  if (Count() != GetTable().PrimaryIndex().Count())
    ThrowXmsg("Mismatch on entry count of index " + Name() + " of table " + GetTable().TableName());
}

void TableSecondaryIndex::Detach(Node* node) {
  if (!iAVLTreeBase::Detach(node))
    ThrowXfatal("Failed to detach record on index " + Name() + " on table " + GetTable().TableName());
  SecondaryKey* skey = static_cast<SecondaryKey*>(At(node));
  skey->DropKey();
  KS_ENSURE(skey->cachedkey == NULL);
}

void TableSecondaryIndex::Attach(Node* node) {
  if (!iAVLTreeBase::Attach(node))
    ThrowXfatal("Failed to attach record on index " + Name() + " on table " + GetTable().TableName());
  GetTable().SetChanged();
}

iAVLTreeBase::Node* TableSecondaryIndex::FindRecordNode(const baseKey& key, const OId& id) const {
  Node* p = Find(key, FIRST_EQ);
  if (p == nullptr || Unique()) return p;
  while (p != nullptr) {
    if (At(p)->Oid() == id) return p;
    p = Next(p);
    if (p != nullptr && CompareEntryKey(*At(p), key) != 0) return nullptr;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TableSecondaryIndexList

TableSecondaryIndexList::~TableSecondaryIndexList() { Clear(); }

void TableSecondaryIndexList::Insert(std::unique_ptr<TableSecondaryIndex> index) {
  const WORD number = index->IndexNumber();
  auto at = std::find_if(indexes.begin(), indexes.end(), [number](const auto& i) { return i->IndexNumber() > number; });
  indexes.insert(at, std::move(index));
}

void TableSecondaryIndexList::Remove(DWORD position) { indexes.erase(indexes.begin() + position); }

void TableSecondaryIndexList::Reorder() {
  std::stable_sort(indexes.begin(), indexes.end(),
                   [](const auto& a, const auto& b) { return a->IndexNumber() < b->IndexNumber(); });
}

TableSecondaryIndex* TableSecondaryIndexList::FindNumber(WORD number) const {
  for (const auto& index : indexes)
    if (index->IndexNumber() == number) return index.get();
  return nullptr;
}

void TableSecondaryIndexList::Clear() {
  while (!indexes.empty()) indexes.pop_back();
}
