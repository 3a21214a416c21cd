#include "model/blob_tables.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "collect/database/base_db.h"
#include "collect/database/database.h"
#include "collect/database/table_creator.h"
#include "model/tables/model_table.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\model\\std_blob_streams"

namespace {

// The columns an item class offers: its text and number members by stream name.
struct BlobColumnMember {
  const char* name;
  void* member;
  unsigned short size;
  bool text;
};

template <class Record>
class BlobColumnVisitor {
 public:
  explicit BlobColumnVisitor(Record& record) : record(record) {}

  template <auto Member>
  void Field(const char* name, const FieldSpec&) {
    auto& value = record.*Member;
    using T = std::remove_reference_t<decltype(value)>;
    if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>)
      members.push_back({name, &value, static_cast<unsigned short>(sizeof(T)), true});
    else if constexpr (std::is_same_v<T, double>)
      members.push_back({name, &value, 8, false});
  }
  template <class T>
  void Slot(const char*, const FieldSpec&) {}
  template <class Base>
  void Part(const char*, const FieldSpec&) {
    Base::ForEachField(*this);
  }
  void Version() {}

  Record& record;
  std::vector<BlobColumnMember> members;
};

// Binds "ObjectId" and then each named column to the item member of that (stream) name.
template <class Record>
void BindBlobColumns(TableCreator& creator, baseModel& prototype, std::initializer_list<const char*> columns) {
  auto& record = static_cast<Record&>(prototype);
  BlobColumnVisitor<Record> visitor(record);
  Record::ItemType::ForEachField(visitor);
  creator.BindField("ObjectId", typeid(LONG), 4, dbAUTOINC, &record.objID);
  for (const char* column : columns) {
    const BlobColumnMember* found = nullptr;
    for (const BlobColumnMember& member : visitor.members)
      if (CompareNamesIgnoringCase(member.name, column) == 0) found = &member;
    KS_ASSERT(found != nullptr);
    if (found->text)
      creator.BindField(column, typeid(char*), found->size, dbSTRING, found->member);
    else
      creator.BindField(column, typeid(double), 8, dbFLOAT, found->member);
  }
}

template <class Record>
baseModel* NewBlobRecord() {
  return new Record();
}

template <class Record>
baseModel* NewBlobEntity(const unsigned int&) {
  return new Record();
}

template <class Record>
void AssignBlobRecord(baseModel& target, const baseModel& source) {
  static_cast<Record&>(target) = static_cast<const typename Record::ItemType&>(static_cast<const Record&>(source));
}

template <class Record>
constexpr BlobTableSpec MakeBlobTableSpec(const char* name, void (*bind)(TableCreator&, baseModel&),
                                          std::atomic<int>* index, void (*declare)()) {
  return BlobTableSpec{name,  sizeof(Record), &NewBlobRecord<Record>, &NewBlobEntity<Record>, bind,
                       &AssignBlobRecord<Record>, index, declare};
}

constinit std::atomic<int> taggedValueTableIndex{-1};
constinit std::atomic<int> decisionTemplateTableIndex{-1};
constinit std::atomic<int> agencyTableIndex{-1};
constinit std::atomic<int> tabTableIndex{-1};
constinit std::atomic<int> advertMessageTableIndex{-1};

void BindTaggedValueColumns(TableCreator& c, baseModel& r) { BindBlobColumns<TaggedValue>(c, r, {"Tag", "Value", "Icon"}); }
void BindDecisionTemplateColumns(TableCreator& c, baseModel& r) {
  BindBlobColumns<DecisionTemplate>(c, r, {"Tag", "Value"});
}
void BindAgencyColumns(TableCreator& c, baseModel& r) {
  BindBlobColumns<Agency>(c, r, {"Logical", "Name", "Icon", "Cost"});
}
void BindTabColumns(TableCreator& c, baseModel& r) { BindBlobColumns<Tab>(c, r, {"Logical", "Name", "Icon"}); }
void BindAdvertMessageColumns(TableCreator& c, baseModel& r) {
  BindBlobColumns<AdvertMessage>(c, r, {"Logical", "Name", "Icon", "Group"});
}

const BlobTableSpec kTaggedValueTable =
    MakeBlobTableSpec<TaggedValue>("TaggedValue", &BindTaggedValueColumns, &taggedValueTableIndex,
                              &DeclareTaggedValueTable);
const BlobTableSpec kDecisionTemplateTable =
    MakeBlobTableSpec<DecisionTemplate>("DecisionTemplate", &BindDecisionTemplateColumns, &decisionTemplateTableIndex,
                              &DeclareDecisionTemplateTable);
const BlobTableSpec kAgencyTable = MakeBlobTableSpec<Agency>("Agency", &BindAgencyColumns, &agencyTableIndex,
                              &DeclareAgencyTable);
const BlobTableSpec kTabTable = MakeBlobTableSpec<Tab>("Tab", &BindTabColumns, &tabTableIndex,
                              &DeclareTabTable);
const BlobTableSpec kAdvertMessageTable =
    MakeBlobTableSpec<AdvertMessage>("AdvertMessage", &BindAdvertMessageColumns, &advertMessageTableIndex,
                              &DeclareAdvertMessageTable);

// The list's records, built from the items in list order.
template <class Record>
std::shared_ptr<BlobRecordList<Record>> BuildBlobRecordList(const typename Record::ItemListType& items,
                                                            const LString& name) {
  auto list = std::make_shared<BlobRecordList<Record>>(name);
  for (unsigned int i = 0; i < items.Count(); ++i) list->Append(Record(items[i]));
  return list;
}

template <class Record>
BlobObjectCursor<Record> CursorOverList(std::shared_ptr<const BlobRecordList<Record>> list) {
  const ValueObjectKey key;
  const BlobListCursor<Record> walk(std::move(list), key);
  BlobObjectCursor<Record> cursor(walk);
  cursor.ToFirst();
  return cursor;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tables

void DeclareBlobTable(const BlobTableSpec& tableSpec) {
  Database& db = TheDatabase();
  unsigned short& slot =
      db.GetTableIndex(static_cast<unsigned>(TakeModelIndex(*tableSpec.tableIndex, &Database::NewTableIndex)));
  if (slot != 0) return;
  const std::unique_ptr<baseModel> prototype(tableSpec.newRecord());
  unsigned short number = DB_INIT_MAGIC_NUM;
  {
    TableCreator creator(db, tableSpec.name, tableSpec.recordSize, prototype.get(), number);
    tableSpec.bindColumns(creator, *prototype);
  }
  // These tables have no indexes, so they name no cursors.
  slot = number;
}

baseDB* GetBlobTable(const BlobTableSpec& tableSpec) {
  DeclareBlobTable(tableSpec);
  Database& db = TheDatabase();
  const unsigned short tdata = db.GetTableIndex(static_cast<unsigned>(tableSpec.tableIndex->load()));
  KS_REQUIRE(tdata != 0);
  baseDB* table = db.FindDB_FromTableNum(tdata);
  KS_REQUIRE(table != NULL);
  return table;
}

void DeclareTaggedValueTable() { DeclareBlobTable(kTaggedValueTable); }
void DeclareDecisionTemplateTable() { DeclareBlobTable(kDecisionTemplateTable); }
void DeclareAgencyTable() { DeclareBlobTable(kAgencyTable); }
void DeclareTabTable() { DeclareBlobTable(kTabTable); }
void DeclareAdvertMessageTable() { DeclareBlobTable(kAdvertMessageTable); }

const BlobTableSpec& TaggedValue::Table() { return kTaggedValueTable; }
const BlobTableSpec& DecisionTemplate::Table() { return kDecisionTemplateTable; }
const BlobTableSpec& Agency::Table() { return kAgencyTable; }
const BlobTableSpec& Tab::Table() { return kTabTable; }
const BlobTableSpec& AdvertMessage::Table() { return kAdvertMessageTable; }

// ---------------------------------------------------------------------------------------------
// The type buffer

BlobTableBuffer::~BlobTableBuffer() = default;

std::unique_ptr<baseTypeBuffer> BlobTableBuffer::Clone() const { return std::make_unique<BlobTableBuffer>(tableSpec); }

std::unique_ptr<baseModel> BlobTableBuffer::NewBuffer() const { return std::unique_ptr<baseModel>(tableSpec.newRecord()); }

LString BlobTableBuffer::GetStringFromFieldName(const baseModel& record, const LString& name,
                                               const VariantList& variants) const {
  baseDB* table = GetBlobTable(tableSpec);
  LString text;
  if (table->GetFieldString(name, &record, text)) return text;
  return table->GetVirtualFieldString(name, &variants, record);
}

LString BlobTableBuffer::GetStringFromFieldName(const baseModel& record, const LString& name) const {
  baseDB* table = GetBlobTable(tableSpec);
  LString text;
  if (table->GetFieldString(name, &record, text)) return text;
  return table->GetVirtualFieldString(name, nullptr, record);
}

std::unique_ptr<baseCursor> BlobTableBuffer::GetCursorFromFieldName(const baseModel& record,
                                                                   const LString& name) const {
  return std::unique_ptr<baseCursor>(GetBlobTable(tableSpec)->GetVirtualBaseCursor(name, record));
}

void BlobTableBuffer::Assign(baseModel& record, const baseModel& source) const { tableSpec.assign(record, source); }

OId BlobTableBuffer::GetOId(const baseModel& record) const { return OId(static_cast<DWORD>(record.objID)); }

iCursorOwner* BlobTableBuffer::GetTable() const { return GetBlobTable(tableSpec); }

baseTypeBuffer::DeclareFunctionType BlobTableBuffer::DeclareFunction() const { return tableSpec.declare; }

std::unique_ptr<VirtualCursor> BlobTableBuffer::CreateVirtualCursor(const baseKey& key, WORD cursorNumber) const {
  unsigned short slot = cursorNumber;
  return GetBlobTable(tableSpec)->CreateCursor(tableSpec.declare, tableSpec.newEntity, slot, key);
}

// ---------------------------------------------------------------------------------------------
// Keys and cursors

ValueObjectKey::ValueObjectKey() : baseKey(1, 0, &objectId, kfOId, 4) {}
ValueObjectKey::ValueObjectKey(const ValueObjectKey& other) : ValueObjectKey() { objectId = other.objectId; }
ValueObjectKey::~ValueObjectKey() = default;
std::unique_ptr<baseKey> ValueObjectKey::Clone() const { return std::make_unique<ValueObjectKey>(*this); }

template <class Record>
iCursorOwner* BlobListCursor<Record>::DB() const {
  return GetBlobTable(Record::Table());
}

template <class Record>
BlobObjectCursor<Record>::BlobObjectCursor(const VirtualCursor& list)
    : baseCursor(std::make_unique<BlobTableBuffer>(Record::Table()), list) {
  StdSetup();
}

template <class Record>
BlobObjectCursor<Record>::BlobObjectCursor(const BlobObjectCursor& other)
    : baseCursor(std::make_unique<BlobTableBuffer>(Record::Table())) {
  if (other.vcursor != nullptr) AssignCursor(*other.vcursor);
  StdSetup();
  baseCursor::operator=(other);
  MoveSetup(other);
}

template <class Record>
BlobObjectCursor<Record> BlobListCache<Record>::GetValue(const std::function<ItemList()>& getter,
                                                         const LString& name) {
  const std::string key = to_lower(name).c_str();
  if (lists.find(key) == lists.end()) {
    const ItemList items = getter();
    lists.emplace(key, BuildBlobRecordList<Record>(items, key.c_str()));
  }
  const auto found = lists.find(key);
  if (found == lists.end())
    ThrowXmsg(LString("CacheOf") + Record::Table().name + "::GetValue(" + name + ") doesn't exist");
  return CursorOverList<Record>(found->second);
}

template <class Record>
BlobObjectCursor<Record> BlobListCursorOver(const typename Record::ItemListType& items) {
  return CursorOverList<Record>(BuildBlobRecordList<Record>(items, LString()));
}

// ---------------------------------------------------------------------------------------------
// The sub-cursors

TaggedValueObjectCursor TaggedValue::Values() const {
  return CachedCursor([this] { return SubList(); }, "Values");
}

TaggedValueObjectCursor DecisionTemplate::Values() const {
  return CachedCursor([this] { return TaggedValues(); }, "Values");
}

DecisionTemplateObjectCursor Agency::Advertising() const {
  return CachedCursor([this] { return AdvertisingTemplate(); }, "Advertising");
}

TaggedValueObjectCursor AdvertMessage::Values() const {
  return CachedCursor([this] { return AdvertMessageItem::Values(); }, "Values");
}

template class BlobObjectCursor<TaggedValue>;
template class BlobObjectCursor<DecisionTemplate>;
template class BlobObjectCursor<Agency>;
template class BlobObjectCursor<Tab>;
template class BlobObjectCursor<AdvertMessage>;
template class BlobListCache<TaggedValue>;
template class BlobListCache<DecisionTemplate>;
template class BlobListCache<Agency>;
template BlobObjectCursor<TaggedValue> BlobListCursorOver<TaggedValue>(const TaggedValueList&);
template BlobObjectCursor<DecisionTemplate> BlobListCursorOver<DecisionTemplate>(const DecisionTemplateList&);
template BlobObjectCursor<Agency> BlobListCursorOver<Agency>(const AgencyList&);
template BlobObjectCursor<Tab> BlobListCursorOver<Tab>(const TabList&);
template BlobObjectCursor<AdvertMessage> BlobListCursorOver<AdvertMessage>(const AdvertMessageList&);
