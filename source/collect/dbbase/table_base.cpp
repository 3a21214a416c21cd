#include "collect/dbbase/table_base.h"

#include <utility>

#include "collect/dbbase/schema_stream.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/stream.h"

#define kSourcePath "source\\collect\\tablebase"

using namespace schema_tags;

namespace {

// The default primary index: unnamed, unique, case-sensitive, not yet marked primary.
std::unique_ptr<Index> DefaultPrimaryIndex() { return std::make_unique<Index>(LString(), true, true); }

}  // namespace

TableBase::TableBase(const LString& name)
    : loadVersion(kSchemaVersion),
      tableName(name),
      fieldList(std::make_unique<FieldList>(true)),
      primaryIndex(DefaultPrimaryIndex()),
      secondaryIndexes(std::make_unique<IndexList>(true)) {}

TableBase::TableBase(TableBase&& other)
    : loadVersion(kSchemaVersion),
      tableName(other.tableName),
      fieldList(std::move(other.fieldList)),
      primaryIndex(std::move(other.primaryIndex)),
      secondaryIndexes(std::move(other.secondaryIndexes)),
      id(other.id) {}

TableBase::~TableBase() {
  // The indexes refer to the fields: they go first.
  primaryIndex.reset();
  secondaryIndexes.reset();
}

void TableBase::Transfer(TableBase& from, TableBase& to) {
  if (&from == &to) return;
  to.primaryIndex.reset();
  to.secondaryIndexes.reset();
  to.fieldList = std::move(from.fieldList);
  to.primaryIndex = std::move(from.primaryIndex);
  to.secondaryIndexes = std::move(from.secondaryIndexes);
  to.tableName = from.tableName;
  to.id = from.id;
  to.className = from.className;
  to.moduleName = from.moduleName;
  to.modelModuleName = from.modelModuleName;
}

void TableBase::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  if (fieldList) fieldList->ForceLoadVersion(version);
  if (primaryIndex) primaryIndex->ForceLoadVersion(version);
  if (secondaryIndexes) secondaryIndexes->ForceLoadVersion(version);
}

FieldList& TableBase::Fields() const {
  KS_REQUIRE(fieldList != NULL);
  return *fieldList;
}

void TableBase::AddField(Field* f) {
  KS_REQUIRE(f->Name().length() > 0);
  KS_REQUIRE(fieldList != NULL);
  KS_REQUIRE(fieldList->Find(f->Name()) == NULL);
  fieldList->Append(f);
}

Index& TableBase::PrimaryIndex() const {
  KS_REQUIRE(primaryIndex != NULL);
  return *primaryIndex;
}

IndexList& TableBase::SecondaryIndexes() const {
  KS_REQUIRE(secondaryIndexes != NULL);
  return *secondaryIndexes;
}

void TableBase::FlushIndexes() {
  primaryIndex.reset();
  KS_REQUIRE(secondaryIndexes != NULL);
  KS_REQUIRE(secondaryIndexes->Ownership());
  secondaryIndexes->Clear();
}

void TableBase::FlushFields() {
  FlushIndexes();
  KS_REQUIRE(fieldList->Ownership());
  fieldList->Clear();
}

// The tagged header; string name; unsigned short 0 (reserved); the field list; the primary
// index and the secondary list; unsigned short table number; reserved unsigned int 0, bool false
// and empty string; from version 2001 the class name, module name and model module name.
InStream& TableBase::operator>>(InStream& sink) const {
  KS_REQUIRE(fieldList != NULL && primaryIndex != NULL && secondaryIndexes != NULL);
  WriteTaggedHeader(sink, TagTableBase, loadVersion);
  sink << tableName << WORD{0};
  *fieldList >> sink;
  primaryIndex->DoStream(sink, *fieldList);
  secondaryIndexes->DoStream(sink, *fieldList);
  sink << id << DWORD{0} << false << LString();
  if (loadVersion.Number() > 2000) sink << className << moduleName << modelModuleName;
  return sink;
}

const OutStream& TableBase::operator<<(const OutStream& source) {
  KS_REQUIRE(fieldList != NULL && primaryIndex != NULL && secondaryIndexes != NULL);
  loadVersion = ReadTaggedHeader(source, TagTableBase, "word == TagTableBase");
  if (loadVersion.Number() < 1) return source;
  WORD reservedWord = 0;
  DWORD reservedNumber = 0;
  bool reservedFlag = false;
  LString reservedText;
  source >> tableName >> reservedWord;
  // The indexes refer to the fields that are about to go.
  primaryIndex->Fields().Clear();
  secondaryIndexes->Clear();
  *fieldList << source;
  primaryIndex->DoStream(source, *fieldList);
  secondaryIndexes->DoStream(source, *fieldList);
  source >> id >> reservedNumber >> reservedFlag >> reservedText;
  if (loadVersion.Number() > 2000) source >> className >> moduleName >> modelModuleName;
  return source;
}

void FieldList::ReorderByIndexes(std::unique_ptr<FieldList>& fieldList, const IndexList& indexes) {
  auto reordered = std::make_unique<FieldList>(false);
  KS_REQUIRE(fieldList->Count() > 0);
  reordered->Append(&(*fieldList)[0]);
  for (DWORD i = 0; i < indexes.Count(); ++i) {
    const FieldList& indexFields = indexes[i].Fields();
    for (DWORD k = 0; k < indexFields.Count(); ++k) {
      const LString& name = indexFields[k].Name();
      if (reordered->Find(name) != nullptr) continue;
      Field* foundIt = fieldList->Find(name);
      KS_REQUIRE(foundIt != NULL);
      reordered->Append(foundIt);
    }
  }
  for (DWORD i = 0; i < fieldList->Count(); ++i) {
    Field& field = (*fieldList)[i];
    if (reordered->Find(field.Name()) == nullptr) reordered->Append(&field);
  }
  fieldList->Ownership(false);
  std::swap(fieldList, reordered);
  fieldList->Ownership(true);
  for (DWORD i = 0; i < fieldList->Count(); ++i) (*fieldList)[i].OurFld(static_cast<WORD>(i + 1));
}
