#include "collect/tablefile/table_header.h"

#include "collect/containers/string_hash.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/check_text.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/stream.h"

#define kSourcePath "source\\collect\\tablefile\\table_header"

namespace {

bool HeaderVersionAllowed(const VersionId& version) {
  return Compare(version, VersionId(TableHeadRec::TableHeadRecVersion)) == 0 || Compare(version, VersionId(2001)) >= 0;
}

void SetTypeValues(Field& field) {
  field.Fldlen(FieldClassLength(field.LogicalType(), field.Length()));
  field.SetNullValue(FieldNullValue(field.LogicalType()));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Fields and index definitions

TableHeaderField::~TableHeaderField() = default;

std::unique_ptr<Field> TableHeaderField::Clone() const { return std::make_unique<TableHeaderField>(*this); }

const OutStream& TableHeaderField::operator<<(const OutStream& source) {
  Field::operator<<(source);
  SetTypeValues(*this);
  return source;
}

TableHeaderFieldList::~TableHeaderFieldList() = default;

TableHeaderIndex::~TableHeaderIndex() = default;

const Table_Template_Key& TableHeaderIndex::TemplateKey() const {
  KS_REQUIRE(templateKey != NULL);
  return *templateKey;
}

void TableHeaderIndex::AddField(const Field* field) {
  Index::AddField(field);
  if (!templateKey) templateKey = std::make_unique<Table_Template_Key>();
  templateKey->AddField(*field);
}

void TableHeaderIndex::DoStream(const OutStream& source, const FieldList& tableFields) {
  templateKey.reset();
  Index::DoStream(source, tableFields);
  auto key = std::make_unique<Table_Template_Key>();
  for (DWORD i = 0; i < Fields().Count(); ++i) key->AddField(Fields()[i]);
  templateKey = std::move(key);
}

TableHeaderIndexList::~TableHeaderIndexList() = default;

// ---------------------------------------------------------------------------------------------
// TableHeadRec

TableHeadRec::TableHeadRec() = default;

TableHeadRec::TableHeadRec(const LString& name, WORD number, const LString& classText, const LString& moduleText,
                           const LString& modelModuleText)
    : tableNumber(number),
      logicalName(to_upper(name)),
      hash(StringHash(logicalName)),
      className(classText),
      moduleName(moduleText),
      modelModuleName(modelModuleText) {
  KS_REQUIRE(logicalName.length() > 0);
  KS_REQUIRE(tableNumber > 0);
}

TableHeadRec::~TableHeadRec() {
  indexes.Clear();
  fields.Clear();
}

void TableHeadRec::ForceLoadVersion(const VersionId& x) {
  KS_REQUIRE(::Compare(x, TableHeadRecVersion) == 0 || ::Compare(x, 1001) >= 0);
  loadVersion = Compare(x, VersionId(2001)) < 0 ? VersionId(TableHeadRecVersion) : x;
  if (Compare(loadVersion, VersionId(2001)) >= 0) {
    fields.ForceLoadVersion(x);
    indexes.ForceLoadVersion(x);
  }
}

void TableHeadRec::Position(DWORD addr) {
  const DWORD address = position;
  KS_REQUIRE_AS(address == 0 || addr == 0, "address == NULL || addr == NULL");
  position = addr;
}

void TableHeadRec::AddField(const Field& field) {
  auto copy = std::make_unique<TableHeaderField>(field);
  SetTypeValues(*copy);
  const DWORD count = fields.Count();
  copy->StoredOffset(count == 0 ? 0 : static_cast<WORD>(fields[count - 1].StoredOffset() + fields[count - 1].Fldlen()));
  KS_REQUIRE(fields.Count() <= WORD_MAX);
  copy->Number(static_cast<WORD>(count));
  fields.Append(copy.release());
}

void TableHeadRec::AddIndexFrom(const _BaseIndex& definition, bool primary) {
  auto index = std::make_unique<TableHeaderIndex>(definition.Name(), definition.Unique(), definition.Case());
  if (primary) index->PrimaryIndex(true);
  for (DWORD i = 0; i < definition.Fields().Count(); ++i) {
    const LString& fieldName = definition.Fields()[i].Name();
    const Field* field = fields.Find(fieldName);
    if (field == nullptr)
      ThrowXmsg("Failed to locate field " + fieldName + " for index " + definition.Name() + " on table " + logicalName);
    index->AddField(field);
  }
  indexes.Append(index.release());
}

void TableHeadRec::AddPrimaryIndex(const _BaseIndex& index) { AddIndexFrom(index, true); }

void TableHeadRec::AddIndex(const _BaseIndex& index) { AddIndexFrom(index, false); }

void TableHeadRec::AddIndex(TableHeaderIndex* index) {
  KS_REQUIRE(index != NULL);
  indexes.Append(index);
}

const TableHeaderIndex* TableHeadRec::PrimaryIndexDefinition() const {
  for (DWORD i = 0; i < indexes.Count(); ++i)
    if (indexes[i].PrimaryIndex()) return &indexes[i];
  return nullptr;
}

InStream& TableHeadRec::operator>>(InStream& sink) const {
  KS_REQUIRE(fields.Count() <= WORD_MAX);
  KS_REQUIRE(indexes.Count() <= WORD_MAX);
  KS_REQUIRE(logicalName.length() > 0);
  KS_REQUIRE(tableNumber != 0);
  KS_REQUIRE(HeaderVersionAllowed(loadVersion));
  const bool current = Compare(loadVersion, VersionId(2001)) >= 0;
  if (current)
    sink << loadVersion;
  else
    sink << static_cast<unsigned short>(TableHeadRecVersion);
  sink << logicalName << static_cast<unsigned short>(tableNumber);
  if (current) sink << className << moduleName << modelModuleName;
  sink << static_cast<unsigned short>(fields.Count()) << static_cast<unsigned short>(indexes.Count());
  for (DWORD i = 0; i < fields.Count(); ++i) fields[i] >> sink;
  for (DWORD i = 0; i < indexes.Count(); ++i) indexes[i].DoStream(sink, fields);
  return sink;
}

const OutStream& TableHeadRec::operator<<(const OutStream& source) {
  indexes.Clear();
  fields.Clear();
  VersionId version;
  source >> version;
  if (version.Number() == 0) {
    unsigned short old = 0;
    source >> old;
    version = VersionId(old);
  }
  if (!HeaderVersionAllowed(version))
    ThrowXmsg("Stored table header of an unknown version " + DWord2Str(version.Number()) +
              " (::Compare(loadVersion, TableHeadRecVersion) == 0 || ::Compare(loadVersion, 2001) >= 0)");
  loadVersion = version;
  unsigned short number = 0;
  source >> logicalName >> number;
  tableNumber = number;
  if (Compare(loadVersion, VersionId(2001)) >= 0) source >> className >> moduleName >> modelModuleName;
  hash = StringHash(logicalName);
  unsigned short fieldCount = 0;
  unsigned short indexCount = 0;
  source >> fieldCount >> indexCount;
  VersionId firstFieldVersion;
  for (unsigned short i = 0; i < fieldCount; ++i) {
    auto field = std::make_unique<TableHeaderField>();
    *field << source;
    if (i == 0) firstFieldVersion = field->GetLoadVersion();
    fields.Append(field.release());
  }
  for (unsigned short i = 0; i < indexCount; ++i) {
    auto index = std::make_unique<TableHeaderIndex>();
    index->DoStream(source, fields);
    AddIndex(index.release());
  }
  ForceLoadVersion(loadVersion);
  if (Compare(loadVersion, VersionId(2001)) < 0) fields.ForceLoadVersion(fieldCount == 0 ? VersionId(0) : firstFieldVersion);
  return source;
}
