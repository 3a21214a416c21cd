#include "collect/dbbase/record.h"

#include "collect/dbbase/schema_stream.h"
#include "collect/containers/string_hash.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/stream.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\record"

using namespace schema_tags;

// ---------------------------------------------------------------------------------------------
// RecordField

RecordField::RecordField() : loadVersion(kSchemaVersion) {}

RecordField::RecordField(const LString& name, const LString& text)
    : loadVersion(kSchemaVersion), nameHash(Hash(name)), value(text) {}

RecordField::RecordField(const RecordField& other)
    : VersionedObject(), loadVersion(kSchemaVersion), nameHash(other.nameHash), value(other.value) {}

RecordField& RecordField::operator=(const RecordField& other) {
  nameHash = other.nameHash;
  value = other.value;
  return *this;
}

RecordField::~RecordField() = default;

DWORD RecordField::Hash(const LString& name) { return StringHash(to_lower(name)); }

InStream& RecordField::operator>>(InStream& sink) const {
  if (loadVersion.Number() >= 2000) sink << loadVersion;
  sink << nameHash << value;
  return sink;
}

const OutStream& RecordField::operator<<(const OutStream& source) {
  source >> loadVersion;
  if (loadVersion.Number() == 0) loadVersion = VersionId(1002);
  source >> nameHash >> value;
  return source;
}

// ---------------------------------------------------------------------------------------------
// Record

Record::Record() : loadVersion(kSchemaVersion), data(std::make_unique<std::vector<RecordField>>()) {}

Record::Record(const LString& table, const Actions& newAction)
    : loadVersion(kSchemaVersion), tableHash(Hash(table)), data(std::make_unique<std::vector<RecordField>>()),
      action(newAction) {}

Record::Record(const Record& i) : VersionedObject(), loadVersion(kSchemaVersion),
                                   data(std::make_unique<std::vector<RecordField>>()) {
  *this = i;
}

Record& Record::operator=(const Record& i) {
  KS_REQUIRE(data != NULL && i.data != NULL);
  if (this == &i) return *this;
  *data = *i.data;
  tableHash = i.tableHash;
  action = i.action;
  return *this;
}

Record::~Record() = default;

void Record::Clear() {
  KS_REQUIRE(data != NULL);
  data->clear();
  action = unknown;
}

const RecordField& Record::operator[](const unsigned int& i) const {
  KS_REQUIRE(data != NULL && i < Count());
  return (*data)[i];
}

RecordField& Record::operator[](const unsigned int& i) {
  return const_cast<RecordField&>(static_cast<const Record&>(*this)[i]);
}

void Record::Append(const RecordField& field) {
  KS_REQUIRE(data != NULL);
  data->push_back(field);
}

void Record::Replace(const LString& name, const LString& value) {
  if (const RecordField* found = Find(name); found != nullptr)
    const_cast<RecordField*>(found)->Value() = value;
  else
    Append(RecordField(name, value));
}

DWORD Record::Count() const {
  KS_REQUIRE(data != NULL);
  return static_cast<DWORD>(data->size());
}

const RecordField* Record::Find(const LString& name) const {
  const DWORD hash = Hash(name);
  for (const RecordField& field : *data)
    if (field.NameHash() == hash) return &field;
  return nullptr;
}

bool Record::SameAs(const Record& other) const {
  if (tableHash != other.tableHash || Count() != other.Count()) return false;
  for (const RecordField& mine : *data) {
    bool present = false;
    for (const RecordField& theirs : *other.data) {
      if (theirs.NameHash() != mine.NameHash()) continue;
      if (theirs.Value() != mine.Value()) return false;
      present = true;
    }
    if (!present) return false;
  }
  return true;
}

void Record::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  for (RecordField& field : *data) field.ForceLoadVersion(version);
}

// The tagged header; unsigned short action; unsigned int table hash; unsigned short field count;
// each field.
InStream& Record::operator>>(InStream& sink) const {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(action > unknown && action <= zap);
  WriteTaggedHeader(sink, TagRecord, loadVersion);
  sink << static_cast<WORD>(action) << tableHash;
  KS_REQUIRE(data->size() <= WORD_MAX);
  sink << static_cast<WORD>(data->size());
  for (const RecordField& field : *data) field >> sink;
  return sink;
}

const OutStream& Record::operator<<(const OutStream& source) {
  KS_REQUIRE(data != NULL);
  data->clear();
  loadVersion = ReadTaggedHeader(source, TagRecord, "word == TagRecord");
  WORD actionWord = 0;
  source >> actionWord >> tableHash;
  RequireSchema(actionWord > unknown && actionWord <= zap, "action > unknown && action <= zap");
  action = static_cast<Actions>(actionWord);
  if (loadVersion.Number() >= 1) {
    WORD count = 0;
    source >> count;
    for (WORD i = 0; i < count; ++i) {
      RecordField field;
      field << source;
      data->push_back(field);
    }
  }
  return source;
}

const Record& Insertor(const Record& record) {
  const_cast<Record&>(record).Action(Record::insertion);
  return record;
}

const Record& Modifier(const Record& record) {
  const_cast<Record&>(record).Action(Record::modification);
  return record;
}

const Record& Deletor(const Record& record) {
  const_cast<Record&>(record).Action(Record::zap);
  return record;
}

// ---------------------------------------------------------------------------------------------
// RecordList

RecordList::RecordList() : loadVersion(kSchemaVersion), data(std::make_unique<std::vector<Record>>()) {}

RecordList::~RecordList() = default;

void RecordList::Clear() {
  KS_REQUIRE(data != NULL);
  data->clear();
}

const Record& RecordList::operator[](const unsigned int& i) const {
  KS_REQUIRE(data != NULL && i < Count());
  return (*data)[i];
}

DWORD RecordList::Append(const Record& record) {
  KS_REQUIRE(data != NULL);
  data->push_back(record);
  return Count() - 1;
}

DWORD RecordList::Count() const {
  KS_REQUIRE(data != NULL);
  return static_cast<DWORD>(data->size());
}

void RecordList::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  for (Record& record : *data) record.ForceLoadVersion(version);
}

InStream& RecordList::operator>>(InStream& sink) const {
  KS_REQUIRE(data != NULL);
  WriteTaggedHeader(sink, TagRecord, loadVersion);
  KS_REQUIRE(data->size() <= WORD_MAX);
  sink << static_cast<WORD>(data->size());
  for (const Record& record : *data) record >> sink;
  return sink;
}

const OutStream& RecordList::operator<<(const OutStream& source) {
  KS_REQUIRE(data != NULL);
  data->clear();
  loadVersion = ReadTaggedHeader(source, TagRecord, "word == TagRecord");
  if (loadVersion.Number() < 1) return source;
  WORD count = 0;
  source >> count;
  for (WORD i = 0; i < count; ++i) {
    Record record;
    record << source;
    data->push_back(record);
  }
  return source;
}
