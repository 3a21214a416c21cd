#include "collect/dbbase/table_index.h"

#include "collect/dbbase/keys.h"
#include "collect/dbbase/schema_stream.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/stream.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\index"

using namespace schema_tags;

namespace {
const char kNullFirstField[] = "Index::DoStream: In - Probable error in index - NULL field number & not Primary Index";
}

// ---------------------------------------------------------------------------------------------
// _BaseIndex and Index

_BaseIndex::_BaseIndex() : fields(false), loadVersion(kSchemaVersion) {}

_BaseIndex::_BaseIndex(const LString& indexName, const bool& isUnique, const bool& isCase)
    : fields(false), loadVersion(kSchemaVersion), name(indexName), unique(isUnique), caseSensitive(isCase) {}

_BaseIndex::~_BaseIndex() = default;

void _BaseIndex::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  fields.ForceLoadVersion(version);
}

bool _BaseIndex::Unique(const LString& text) {
  const LString word = to_upper(text);
  if (word == "UNIQUE") return true;
  if (word == "NONUNIQUE") return false;
  ThrowXmsg("Invalid unique name " + text);
}

bool _BaseIndex::Case(const LString& text) {
  const LString word = to_upper(text);
  if (word == "CASE") return true;
  if (word == "NOCASE") return false;
  ThrowXmsg("Invalid case name " + text);
}

// The tagged header; string name; bool unique, case, relation index, primary index; unsigned
// short field count; one unsigned short field number per field. Number 0 belongs to the
// table's identifier, which may open only a one-field index.
void _BaseIndex::DoStream(InStream& sink, const FieldList&) const {
  KS_REQUIRE(fields.Count() <= WORD_MAX);
  WriteTaggedHeader(sink, TagIndex, loadVersion);
  sink << name << unique << caseSensitive << relationIndex << primaryIndex << static_cast<WORD>(fields.Count());
  for (DWORD i = 0; i < fields.Count(); ++i) {
    const WORD number = fields[i].Number();
    if (i == 0 && number == 0 && fields.Count() > 1) ThrowXmsg(kNullFirstField);
    sink << number;
  }
}

void _BaseIndex::DoStream(const OutStream& source, const FieldList& tableFields) {
  loadVersion = ReadTaggedHeader(source, TagIndex, "word == TagIndex");
  if (loadVersion.Number() < 1) return;
  WORD count = 0;
  source >> name >> unique >> caseSensitive >> relationIndex >> primaryIndex >> count;
  fields.Clear();
  fields.ForceLoadVersion(tableFields.GetLoadVersion());
  bool nullFirst = false;
  for (WORD i = 0; i < count; ++i) {
    WORD number = 0;
    source >> number;
    const Field* fld = tableFields.Find(number);
    RequireSchema(fld != NULL, "fld != NULL");
    fields.Append(fld);
    if (i == 0 && number == 0 && count != 1) nullFirst = true;
  }
  if (nullFirst) ThrowXmsg(kNullFirstField);
}

Index::Index(const _BaseIndex& other) : _BaseIndex(other.Name(), other.Unique(), other.Case()) {
  RelationIndex(other.RelationIndex());
  for (DWORD i = 0; i < other.Fields().Count(); ++i) AddField(&other.Fields()[i]);
}

Index::~Index() = default;

// ---------------------------------------------------------------------------------------------
// _BaseIndexList and IndexList

_BaseIndexList::_BaseIndexList(const bool& own)
    : loadVersion(kSchemaVersion), data(std::make_unique<std::vector<_BaseIndex*>>()), owner(own) {}

_BaseIndexList::~_BaseIndexList() { Clear(); }

void _BaseIndexList::Clear() {
  if (owner)
    for (_BaseIndex* index : *data) delete index;
  data->clear();
}

const _BaseIndex& _BaseIndexList::operator[](const unsigned int& pos) const {
  if (data != nullptr && pos < Count()) {
    if ((*data)[pos] != nullptr) return *(*data)[pos];
    ThrowXmsg("_BaseIndexList::[] pointing at NULL");
  }
  ThrowXmsg("_BaseIndexList::[] out of bounds");
}

_BaseIndex& _BaseIndexList::operator[](const unsigned int& pos) {
  return const_cast<_BaseIndex&>(static_cast<const _BaseIndexList&>(*this)[pos]);
}

void _BaseIndexList::Append(const _BaseIndex* index) {
  KS_REQUIRE(data != NULL);
  data->push_back(const_cast<_BaseIndex*>(index));
}

void _BaseIndexList::Remove(unsigned int pos) {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(pos < Count());
  data->erase(data->begin() + pos);
}

DWORD _BaseIndexList::Count() const {
  KS_REQUIRE(data != NULL);
  return static_cast<DWORD>(data->size());
}

void _BaseIndexList::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  for (_BaseIndex* index : *data)
    if (index != nullptr) index->ForceLoadVersion(version);
}

void _BaseIndexList::DoStream(InStream& sink, const FieldList& tableFields) const {
  WriteTaggedHeader(sink, TagIndexList, loadVersion);
  KS_REQUIRE(Count() <= WORD_MAX);
  sink << static_cast<WORD>(Count());
  for (const _BaseIndex* index : *data) index->DoStream(sink, tableFields);
}

void _BaseIndexList::DoStream(const OutStream& source, const FieldList& tableFields) {
  KS_REQUIRE(Ownership());
  Clear();
  loadVersion = ReadTaggedHeader(source, TagIndexList, "word == TagIndexList");
  if (loadVersion.Number() < 1) return;
  WORD count = 0;
  source >> count;
  for (WORD i = 0; i < count; ++i) {
    auto index = std::make_unique<Index>();
    index->DoStream(source, tableFields);
    Append(index.release());
  }
}

IndexList::~IndexList() = default;

// ---------------------------------------------------------------------------------------------
// Index lines

LString Index2Str(const _BaseIndex& index) {
  LString line = index.UniqueName() + "," + index.CaseName();
  for (DWORD i = 0; i < index.Fields().Count(); ++i) line += "," + index.Fields()[i].Name();
  return line;
}

void Index2Fld(_BaseIndex& index, const FieldList& fields, const LString& line) {
  const unsigned int first = line.find(",", 0);
  if (first == LString::npos) ThrowXmsg("Short of index parameters in line");
  const unsigned int second = line.find(",", first + 1);
  if (second == LString::npos) ThrowXmsg("Short of index parameters in line");
  index.Unique(_BaseIndex::Unique(line.substr(0, first)));
  index.Case(_BaseIndex::Case(line.substr(first + 1, second - first - 1)));
  for (unsigned int start = second + 1; start < line.length();) {
    unsigned int end = line.find(",", start);
    if (end == LString::npos) end = line.length();
    const LString fieldName = line.substr(start, end - start);
    const Field* field = fields.Find(fieldName);
    if (field == nullptr) ThrowXmsg("Unable to match index field " + fieldName);
    index.AddField(field);
    start = end + 1;
  }
}

const Index* IndexMatchingKey(const IndexList& indexes, const baseKey& key, const FieldList& fields) {
  const WORD used = key.NumFields();
  for (const bool exact : {true, false}) {
    for (DWORD i = 0; i < indexes.Count(); ++i) {
      const FieldList& indexFields = indexes[i].Fields();
      if (used > indexFields.Count() || (exact && used != indexFields.Count())) continue;
      bool matches = true;
      for (WORD k = 0; k < used && matches; ++k) {
        const WORD at = key.FieldNum(k);
        matches = at < fields.Count() && fields[at].Number() == indexFields[k].Number();
      }
      if (matches) return &indexes[i];
    }
  }
  return nullptr;
}
