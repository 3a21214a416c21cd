#include "collect/dbbase/schema.h"

#include "collect/avltree.h"
#include "collect/dbbase/schema_stream.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/stream.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\listoftablebase"

using namespace schema_tags;

namespace {


}  // namespace

// The tables by lower-cased name; deletes them while its delete-on-remove flag is set.
class ListOfTableBaseData : public iAVLTreeRefKeyUniq<TableBase, LString> {
 public:
  ListOfTableBaseData() { DeleteOnRemove(true); }
  signed char Compare(const TableBase& a, const TableBase& b) const override {
    return static_cast<signed char>(CompareNamesIgnoringCase(a.TableName(), b.TableName()));
  }
  signed char CompareToKey(const TableBase& item, const LString& key) const override {
    return static_cast<signed char>(CompareNamesIgnoringCase(item.TableName(), key));
  }
};

class ListOfTableBase::Cursor::Data : public ListOfTableBaseData::Cursor {
 public:
  using ListOfTableBaseData::Cursor::Cursor;
};

// ---------------------------------------------------------------------------------------------
// ListOfTableBase

ListOfTableBase::ListOfTableBase()
    : loadVersion(kSchemaVersion),
      data(std::make_unique<ListOfTableBaseData>()),
      relationships(std::make_unique<RelationshipList>(*this)) {}

ListOfTableBase::~ListOfTableBase() {
  relationships.reset();
  data.reset();
}

TableBase* ListOfTableBase::Find(const LString& name) const {
  KS_REQUIRE(data != NULL);
  return data->FindItemByKey(name);
}

TableBase* ListOfTableBase::Find(const unsigned short& id) const {
  KS_REQUIRE(data != NULL);
  for (iAVLTreeBase::Node* node = data->First(); node != nullptr; node = data->Next(node))
    if (ListOfTableBaseData::At(node)->Id() == id) return ListOfTableBaseData::At(node);
  return nullptr;
}

void ListOfTableBase::Insert(TableBase* i) {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(i->TableName().length() > 0);
  data->Insert(i);
}

DWORD ListOfTableBase::Count() const {
  KS_REQUIRE(data != NULL);
  return data->Count();
}

void ListOfTableBase::Clear() {
  KS_REQUIRE(data != NULL);
  data->Clear();
}

void ListOfTableBase::Ownership(bool own) {
  KS_REQUIRE(data != NULL);
  data->DeleteOnRemove(own);
}

bool ListOfTableBase::Ownership() const {
  KS_REQUIRE(data != NULL);
  return data->DeleteOnRemove();
}

void ListOfTableBase::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  for (iAVLTreeBase::Node* node = data->First(); node != nullptr; node = data->Next(node))
    ListOfTableBaseData::At(node)->ForceLoadVersion(version);
  relationships->ForceLoadVersion(version);
}

// The tagged header; unsigned short table count; each table in name order; the relationships.
InStream& ListOfTableBase::operator>>(InStream& sink) const {
  KS_REQUIRE(data != NULL && relationships != NULL);
  WriteTaggedHeader(sink, TagListOfTableBase, loadVersion);
  KS_REQUIRE(data->Count() <= WORD_MAX);
  sink << static_cast<WORD>(data->Count());
  for (iAVLTreeBase::Node* node = data->First(); node != nullptr; node = data->Next(node))
    *ListOfTableBaseData::At(node) >> sink;
  *relationships >> sink;
  return sink;
}

const OutStream& ListOfTableBase::operator<<(const OutStream& source) {
  KS_REQUIRE(data != NULL && relationships != NULL);
  Clear();
  loadVersion = ReadTaggedHeader(source, TagListOfTableBase, "word == TagListOfTableBase");
  if (loadVersion.Number() >= 1) {
    WORD count = 0;
    source >> count;
    for (WORD i = 0; i < count; ++i) {
      auto table = std::make_unique<TableBase>(LString());
      *table << source;
      RequireSchema(table->TableName().length() > 0, "i->TableName().length() > 0");
      RequireSchema(Find(table->TableName()) == nullptr, "!Unique()");
      Insert(table.get());
      if (Ownership()) table.release();
    }
  }
  *relationships << source;
  return source;
}

// ---------------------------------------------------------------------------------------------
// ListOfTableBase::Cursor

ListOfTableBase::Cursor::Cursor(const ListOfTableBase& schema) : cursor(std::make_unique<Data>(*schema.data)) {
  cursor->ToFirst();
}

ListOfTableBase::Cursor::Cursor(const Cursor& other) : cursor(std::make_unique<Data>(*other.cursor)) {}

ListOfTableBase::Cursor& ListOfTableBase::Cursor::operator=(const Cursor& other) {
  KS_REQUIRE(cursor != NULL);
  *cursor = *other.cursor;
  return *this;
}

ListOfTableBase::Cursor::~Cursor() = default;

bool ListOfTableBase::Cursor::Valid() const {
  KS_REQUIRE(cursor != NULL);
  return cursor->Valid();
}

void ListOfTableBase::Cursor::ToFirst() {
  KS_REQUIRE(cursor != NULL);
  cursor->ToFirst();
}

void ListOfTableBase::Cursor::operator++(int) {
  KS_REQUIRE(cursor != NULL);
  cursor->Next();
}

bool ListOfTableBase::Cursor::Find(const LString& name) {
  KS_REQUIRE(cursor != NULL);
  const auto& tree = static_cast<const ListOfTableBaseData&>(*cursor->COwner());
  cursor->Place(tree.Find(name));
  return cursor->Valid();
}

bool ListOfTableBase::Cursor::Find(const unsigned short& id) {
  KS_REQUIRE(cursor != NULL);
  for (cursor->ToFirst(); cursor->Valid(); cursor->Next())
    if (cursor->Current()->Id() == id) break;
  return Valid();
}

TableBase& ListOfTableBase::Cursor::operator()() const {
  KS_REQUIRE(cursor != NULL);
  KS_REQUIRE(cursor->Valid());
  return *cursor->Current();
}

TableBase* ListOfTableBase::Cursor::operator->() const { return &(*this)(); }

void ListOfTableBase::Cursor::Remove() {
  KS_REQUIRE(cursor != NULL);
  KS_REQUIRE(cursor->Valid());
  auto& tree = const_cast<ListOfTableBaseData&>(static_cast<const ListOfTableBaseData&>(*cursor->COwner()));
  tree.Remove(cursor->Place());
}

// ---------------------------------------------------------------------------------------------
// Mirroring a master relationship

namespace {

// Whether the index's leading fields carry the given names (ignoring case).
bool IndexStartsWith(const _BaseIndex& index, const FieldList& fields) {
  if (index.Fields().Count() < fields.Count()) return false;
  for (DWORD i = 0; i < fields.Count(); ++i)
    if (to_lower(index.Fields()[i].Name()) != to_lower(fields[i].Name())) return false;
  return true;
}

// "Object" for a matching primary index, a secondary index's name, or false.
bool MatchingIndex(const TableBase& table, const FieldList& fields, LString& name) {
  // A table read from a definition text without an indexes section has no primary index.
  const bool hasPrimary = const_cast<TableBase&>(table).PrimaryIndexPtr() != nullptr;
  if (hasPrimary && IndexStartsWith(table.PrimaryIndex(), fields)) {
    name = "Object";
    return true;
  }
  for (DWORD i = 0; i < table.SecondaryIndexes().Count(); ++i) {
    if (IndexStartsWith(table.SecondaryIndexes()[i], fields)) {
      name = table.SecondaryIndexes()[i].Name();
      return true;
    }
  }
  return false;
}

}  // namespace

Relationship& SpawnRelation(ListOfTableBase& schema, const ListOfTableBase::Cursor& ourTable,
                            ListOfTableBase::Cursor& otherTable, Relationship& master) {
  KS_REQUIRE(master.Type() == Relationship::Master);
  KS_REQUIRE(ourTable.Valid());
  KS_REQUIRE(ourTable->TableName().length() > 0);
  KS_REQUIRE(otherTable.Valid());
  KS_REQUIRE(otherTable->TableName().length() > 0);
  KS_REQUIRE(master.RemoteFields().Count() == master.Fields().Count());
  KS_REQUIRE(master.RemoteFields().Count() != 0);

  auto spawned = std::make_unique<Relationship>(schema);
  spawned->Name(master.LocalClass().length() > 0 ? master.LocalClass() : master.LocalTable());
  spawned->Type(Relationship::Dependent);
  spawned->RelType(Relationship::One2One);
  spawned->LocalTable(otherTable->TableName());
  spawned->RemoteTable(ourTable->TableName());
  spawned->RemoteClass(master.LocalClass());
  spawned->LocalClass(master.RemoteClass());
  spawned->Required(true);
  spawned->Fields(master.RemoteFields());
  spawned->RemoteFields(master.Fields());

  LString indexName;
  if (!MatchingIndex(otherTable(), master.RemoteFields(), indexName))
    ThrowXmsg("There is no matching index on the dependent table " + otherTable->TableName() + " for master table " +
              ourTable->TableName() + " for relationship " + master.Name());
  master.RemoteIndex(indexName);
  if (!MatchingIndex(ourTable(), master.Fields(), indexName))
    ThrowXmsg("There is no matching index on the master table " + ourTable->TableName() + " for dependent table " +
              otherTable->TableName() + " for relationship " + master.Name());
  spawned->RemoteIndex(indexName);

  Relationship& result = *spawned;
  schema.Relationships().Append(spawned.release());
  return result;
}
