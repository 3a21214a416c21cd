#include "collect/containers/string_list.h"

#include "collect/containers/string_list_internal.h"
#include "standard/check.h"
#include "standard/debug_log.h"

#define kSourcePath "source\\collect\\strlist"

// ---- StringList ----

StringList::StringList() : data(std::make_unique<_StringList>()) { KS_ENSURE(data != NULL); }

StringList::StringList(const StringList& other) : BaseExample() { *this = other; }

StringList& StringList::operator=(const StringList& s) {
  if (this == &s) return *this;
  KS_REQUIRE(s.data != NULL);
  auto fresh = std::make_unique<_StringList>();
  for (DWORD i = 0; i < s.data->Count(); ++i) fresh->Append((*s.data)[i]);
  data = std::move(fresh);
  return *this;
}

StringList::~StringList() = default;

bool StringList::operator==(const StringList& other) const {
  if (data == other.data) return true;
  if (Count() != other.Count()) return false;
  for (DWORD i = 0; i < Count(); ++i)
    if ((*data)[i].compare((*other.data)[i]) != 0) return false;
  return true;
}

const LString& StringList::operator[](const unsigned int& index) const {
  KS_REQUIRE(data != NULL);
  return (*data)[index];
}

LString& StringList::operator[](const unsigned int& index) {
  KS_REQUIRE(data != NULL);
  return (*data)[index];
}

LString& StringList::Append(const LString& text) {
  KS_REQUIRE(data != NULL);
  data->Append(text);
  KS_ASSERT(Count() > 0);
  return (*data)[Count() - 1];
}

void StringList::Append(const StringList& other) {
  const DWORD n = other.Count();  // a list appended to itself is doubled once
  for (DWORD i = 0; i < n; ++i) {
    LString text = other[i];  // a copy: growing this array may move the other's slots
    Append(text);
  }
}

void StringList::Remove(const unsigned int& index) {
  KS_REQUIRE(data != NULL);
  data->Remove(index);
}

DWORD StringList::Count() const { return data ? data->Count() : 0; }

void StringList::Clear() {
  KS_REQUIRE(data != NULL);
  data->Empty();
}

void StringList::LoadExample() {
  Clear();
  Append("String1");
  Append("String2");
  Append("String3");
}

std::unique_ptr<BaseExample> StringList::CreateAnInstance() { return std::make_unique<StringList>(); }

namespace {
const BaseExample::Registration stringListExample("StringList", &StringList::CreateAnInstance);
}  // namespace

void StringList::_Streamer(InStream* inStream, OutStream* outStream, StringList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "StringList");
  KS_REQUIRE(a.data != NULL);
  {
    StreamFieldName field(StreamOf(inStream, outStream), "data");
    if (inStream) *inStream << static_cast<const ArrayStream&>(*a.data);
    else *outStream >> static_cast<ArrayStream&>(*a.data);
  }
  group.End();
}

void StringDict::_Streamer(InStream* inStream, OutStream* outStream, StringDict& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "StringDict");
  KS_REQUIRE(a.data != NULL);
  {
    StreamFieldName field(StreamOf(inStream, outStream), "data");
    if (inStream) {
      *inStream << static_cast<const __AVLStream&>(*a.data);
    } else {
      a.data->Clear();
      int count = 0;
      *outStream >> count;
      for (int i = 0; i < count; ++i) {
        LString text;
        *outStream >> text;
        a.data->Insert(text);  // a refused duplicate is dropped
      }
    }
  }
  group.End();
}

// ---- StringDict ----

StringDict::StringDict(const bool& caseSensitive, const bool& unique)
    : data(std::make_unique<_StringDict>(caseSensitive, unique)) {
  KS_REQUIRE(Count() == 0);  // the unique flag is only ever set on an empty tree
}

StringDict::StringDict(const StringList& list) : data(std::make_unique<_StringDict>(false, false)) { *this = list; }

StringDict::StringDict(const StringDict& other)
    : data(std::make_unique<_StringDict>(other.data->caseSensitive, other.data->Unique())) {
  *this = other;
}

StringDict& StringDict::operator=(const StringList& list) {
  KS_REQUIRE(data != NULL);
  for (DWORD i = 0; i < list.Count(); ++i) data->Insert(list[i]);  // a refused duplicate is skipped
  return *this;
}

StringDict& StringDict::operator=(const StringDict& i) {
  KS_REQUIRE(data != NULL && i.data != NULL);
  if (this == &i) return *this;
  data->Clear();
  for (iAVLTreeBase::Node* node = i.data->First(); node != nullptr; node = i.data->Next(node))
    data->Insert(*_StringDict::At(node));
  return *this;
}

StringDict::~StringDict() = default;

const LString& StringDict::operator[](const unsigned int& position) const {
  KS_REQUIRE(data != NULL);
  iAVLTreeBase::Node* place = position < data->Count() ? data->Index(long(position)) : nullptr;
  KS_CHECK_AT("INCLUDE\\collect/avltree", iAVLTreeBase::Valid(place), kPreCondition);
  return *_StringDict::At(place);
}

bool StringDict::Exists(const LString& text) const {
  KS_REQUIRE(data != NULL);
  return data->Find(text) != nullptr;
}

const LString& StringDict::Add(const LString& text) {
  KS_REQUIRE(data != NULL);
  iAVLTreeBase::Node* p = data->Insert(text);
  if (p == nullptr) DebugString("String Dictionary found a non-unique insert, key was " + text, kSourcePath, __LINE__);
  KS_ENSURE(p != NULL);
  return *_StringDict::At(p);
}

void StringDict::Remove(const LString& text) {
  KS_REQUIRE(data != NULL);
  iAVLTreeBase::Node* p = data->Find(text);
  KS_REQUIRE(p != NULL);
  data->Remove(p);
}

DWORD StringDict::Count() const {
  KS_REQUIRE(data != NULL);
  return data->Count();
}

void StringDict::Clear() {
  KS_REQUIRE(data != NULL);
  data->Clear();
}

bool StringDict::CaseSensitive() const { return data->caseSensitive; }

bool StringDict::Unique() const { return data->Unique(); }
