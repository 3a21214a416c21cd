#include "collect/dbbase/relationship.h"

#include "collect/avltree.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/schema_stream.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/stream.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\relationship"

using namespace schema_tags;

// ---------------------------------------------------------------------------------------------
// Relationship

Relationship::Relationship(const ListOfTableBase& schema)
    : loadVersion(kSchemaVersion),
      fields(std::make_unique<FieldList>(false)),
      remotefields(std::make_unique<FieldList>(false)),
      owner(schema) {}

Relationship::~Relationship() {
  KS_REQUIRE(fields != NULL);
  KS_REQUIRE(remotefields != NULL);
}

void Relationship::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  fields->ForceLoadVersion(version);
  remotefields->ForceLoadVersion(version);
}

void Relationship::Fields(const FieldList& list) {
  KS_REQUIRE(fields != NULL);
  fields->Clear();
  for (DWORD i = 0; i < list.Count(); ++i) fields->Append(&list[i]);
}

void Relationship::RemoteFields(const FieldList& list) {
  KS_REQUIRE(remotefields != NULL);
  remotefields->Clear();
  for (DWORD i = 0; i < list.Count(); ++i) remotefields->Append(&list[i]);
}

LString Relationship::TypeName() const {
  if (type == Master) return "Master";
  if (type == Dependent) return "Dependent";
  ThrowXmsg("Unknown relationship type");
}

LString Relationship::RelTypeName() const {
  if (relationType == One2One) return "One2One";
  if (relationType == One2Many) return "One2Many";
  ThrowXmsg("Invalid relationship type");
}

LONG Relationship::Type(const LString& text) {
  const LString word = to_upper(text);
  if (word == "MASTER") return Master;
  if (word == "DEPENDENT") return Dependent;
  ThrowXmsg("Invalid relationship type name " + text);
}

LONG Relationship::RelType(const LString& text) {
  const LString word = to_upper(text);
  if (word == "ONE2ONE") return One2One;
  if (word == "ONE2MANY") return One2Many;
  ThrowXmsg("Invalid relationship type name " + text);
}

// The tagged header; six strings (name, local table, remote table, local class, remote class,
// remote index); unsigned short type and relation type; bool required; unsigned short pair
// count; per pair the local and the remote field's name.
InStream& Relationship::operator>>(InStream& sink) const {
  KS_REQUIRE(fields != NULL && remotefields != NULL && fields->Count() == remotefields->Count());
  WriteTaggedHeader(sink, TagRelationship, loadVersion);
  sink << name << localTable << remoteTable << localClass << remoteClass << remoteIndex << static_cast<WORD>(type)
       << static_cast<WORD>(relationType) << required << static_cast<WORD>(fields->Count());
  for (DWORD i = 0; i < fields->Count(); ++i) sink << (*fields)[i].Name() << (*remotefields)[i].Name();
  return sink;
}

const OutStream& Relationship::operator<<(const OutStream& source) {
  KS_REQUIRE(fields != NULL && remotefields != NULL && fields->Count() == remotefields->Count());
  fields->Clear();
  remotefields->Clear();
  loadVersion = ReadTaggedHeader(source, TagRelationship, "word == TagRelationship");
  if (loadVersion.Number() < 1) return source;
  WORD typeWord = 0, relationWord = 0, count = 0;
  source >> name >> localTable >> remoteTable >> localClass >> remoteClass >> remoteIndex >> typeWord >>
      relationWord >> required >> count;
  type = typeWord;
  relationType = relationWord;

  const TableBase* local = localTable.length() > 0 ? owner.Find(localTable) : nullptr;
  if (local == nullptr) ThrowXmsg("Unable to locate local table name");
  const TableBase* remote = remoteTable.length() > 0 ? owner.Find(remoteTable) : nullptr;
  if (remote == nullptr) ThrowXmsg("Unable to locate remote table name");

  FieldList localFields(false), remoteFields(false);
  localFields.ForceLoadVersion(local->Fields().GetLoadVersion());
  remoteFields.ForceLoadVersion(remote->Fields().GetLoadVersion());
  for (WORD i = 0; i < count; ++i) {
    LString localName, remoteName;
    source >> localName >> remoteName;
    const Field* fld = local->Fields().Find(localName);
    RequireSchema(fld != NULL, "fld != NULL");
    localFields.Append(fld);
    fld = remote->Fields().Find(remoteName);
    RequireSchema(fld != NULL, "fld != NULL");
    remoteFields.Append(fld);
  }
  Fields(localFields);
  RemoteFields(remoteFields);
  return source;
}

// ---------------------------------------------------------------------------------------------
// RelationshipList

RelationshipList::RelationshipList(const ListOfTableBase& schema)
    : loadVersion(kSchemaVersion), data(std::make_unique<std::vector<std::unique_ptr<Relationship>>>()), owner(schema) {}

RelationshipList::~RelationshipList() = default;

void RelationshipList::Clear() {
  KS_REQUIRE(data != NULL);
  data->clear();
}

const Relationship& RelationshipList::operator[](unsigned int i) const {
  KS_REQUIRE(data != NULL && i < Count());
  KS_REQUIRE((*data)[i] != NULL);
  return *(*data)[i];
}

Relationship& RelationshipList::operator[](unsigned int i) {
  return const_cast<Relationship&>(static_cast<const RelationshipList&>(*this)[i]);
}

void RelationshipList::Append(const Relationship* relationship) {
  KS_REQUIRE(data != NULL);
  data->emplace_back(const_cast<Relationship*>(relationship));
}

DWORD RelationshipList::Count() const {
  KS_REQUIRE(data != NULL);
  return static_cast<DWORD>(data->size());
}

void RelationshipList::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  for (auto& relationship : *data) relationship->ForceLoadVersion(version);
}

InStream& RelationshipList::operator>>(InStream& sink) const {
  KS_REQUIRE(data != NULL);
  WriteTaggedHeader(sink, TagRelationshipList, loadVersion);
  KS_REQUIRE(data->size() <= WORD_MAX);
  sink << static_cast<WORD>(data->size());
  for (const auto& relationship : *data) *relationship >> sink;
  return sink;
}

const OutStream& RelationshipList::operator<<(const OutStream& source) {
  KS_REQUIRE(data != NULL);
  data->clear();
  loadVersion = ReadTaggedHeader(source, TagRelationshipList, "word == TagRelationshipList");
  if (loadVersion.Number() < 1) return source;
  WORD count = 0;
  source >> count;
  for (WORD i = 0; i < count; ++i) {
    auto relationship = std::make_unique<Relationship>(owner);
    *relationship << source;
    data->push_back(std::move(relationship));
  }
  return source;
}

RelationshipList::Cursor::Cursor(const RelationshipList& owner) : iCursorLink(owner), list(&owner) {}

RelationshipList::Cursor::~Cursor() = default;

void RelationshipList::Cursor::ToFirst() {
  KS_REQUIRE(!OwnerDied());
  position = 0;
}

bool RelationshipList::Cursor::Valid() const { return !OwnerDied() && position < list->data->size(); }

void RelationshipList::Cursor::operator++(int) {
  KS_REQUIRE(!OwnerDied());
  ++position;
}

Relationship& RelationshipList::Cursor::operator()() const {
  KS_REQUIRE(Valid());
  return *(*list->data)[position];
}

// ---------------------------------------------------------------------------------------------
// TableList

TableList::TableList() : data(std::make_unique<std::vector<WORD>>()) {}

TableList::TableList(const TableList& t) : TableList() {
  KS_REQUIRE(t.data != NULL);
  *data = *t.data;
}

TableList& TableList::operator=(const TableList& t) {
  KS_REQUIRE(t.data != NULL);
  *data = *t.data;
  return *this;
}

TableList::~TableList() = default;

WORD TableList::operator[](const unsigned int& i) const {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(i < data->size());
  return (*data)[i];
}

void TableList::Append(const unsigned short& number) {
  KS_REQUIRE(data != NULL);
  data->push_back(number);
}

DWORD TableList::Count() const {
  KS_REQUIRE(data != NULL);
  return static_cast<DWORD>(data->size());
}

// ---------------------------------------------------------------------------------------------
// Dependency order

namespace {


// The tables still to be ordered, by lower-cased name; the tree does not own them.
class TableTree : public iAVLTreeRefKeyUniq<TableBase, LString> {
 public:
  signed char Compare(const TableBase& a, const TableBase& b) const override {
    return static_cast<signed char>(CompareNamesIgnoringCase(a.TableName(), b.TableName()));
  }
  signed char CompareToKey(const TableBase& item, const LString& key) const override {
    return static_cast<signed char>(CompareNamesIgnoringCase(item.TableName(), key));
  }
};

void Visit(const ListOfTableBase& schema, TableTree& tree, TableBase& table, DWORD count, TableList& order) {
  KS_REQUIRE(count != 0);
  const LString name = to_lower(table.TableName());
  for (RelationshipList::Cursor cursor(schema.Relationships()); cursor.Valid(); cursor++) {
    const Relationship& relationship = cursor();
    if (to_lower(relationship.LocalTable()) != name || relationship.Type() != Relationship::Dependent) continue;
    if (to_lower(relationship.RemoteTable()) == name) continue;
    TableBase* remote = tree.FindItemByKey(relationship.RemoteTable());
    if (remote == nullptr) continue;
    --count;
    Visit(schema, tree, *remote, count, order);
    KS_ASSERT(cursor.Valid());
  }
  TableTree::Node* source = tree.Find(table.TableName());
  CheckCondition(source == nullptr, kSourcePath, __LINE__, "source.Valid()", kAssertion, true);
  if (table.Id() != 0) order.Append(table.Id());
  tree.Remove(source);
}

}  // namespace

TableList TableDependencyOrder(const ListOfTableBase& schema) {
  TableTree tree;
  for (ListOfTableBase::Cursor cursor(schema); cursor.Valid(); cursor++) tree.Insert(&cursor());
  TableList order;
  while (tree.Count() != 0) {
    const DWORD count = tree.Count();
    KS_REQUIRE(count != 0);
    Visit(schema, tree, *TableTree::At(tree.First()), count, order);
  }
  return order;
}
