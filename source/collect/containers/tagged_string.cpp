#include "collect/containers/tagged_string.h"

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/streamable.h"
#include "collect/containers/string_hash.h"
#include "standard/check.h"
#include "system/class_init.h"

#define kSourcePath "source\\collect\\strlist"

class _TaggedStringDict : public StreamableDictionaryRef<TaggedString, LString> {
 public:
  _TaggedStringDict() : StreamableDictionaryRef(50) { Owner(true); }
  DWORD ItemHash(const TaggedString& item) const override { return StringHash(item.tag); }
  DWORD KeyHash(const LString& key) const override { return StringHash(key); }
  bool ItemEquals(const TaggedString& a, const TaggedString& b) const override { return a.tag.compare(b.tag) == 0; }
  bool KeyEquals(const TaggedString& item, const LString& key) const override { return item.tag.compare(key) == 0; }
};

class _TaggedStringDictCursor : public DictionaryRefCursor<TaggedString, LString> {
 public:
  using DictionaryRefCursor::DictionaryRefCursor;
};

namespace {

// The items first: the dictionary's definition names the item class when it is built.
void RegisterTaggedStringClasses() {
  DataClass<TaggedString>::Register("TaggedString");
  DataClass<TaggedStringDict>::Register("TaggedStringDict");
}
void UnregisterTaggedStringClasses() {
  DataClass<TaggedStringDict>::Unregister();
  DataClass<TaggedString>::Unregister();
}
baseClassInit g_taggedStringClasses(&RegisterTaggedStringClasses, &UnregisterTaggedStringClasses, 1050, kSourcePath, __LINE__);

}  // namespace

const TaggedString& TaggedString::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

TaggedString& TaggedString::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> TaggedString::Creator() { return std::make_unique<TaggedString>(); }
const DataDefinition& TaggedString::MyDataDefinition() { return DataClass<TaggedString>::Definition(); }

void TaggedString::Describe(DataDefinition& definition) {
  MemberTable<TaggedString>(definition).Member<&TaggedString::tag>("tag").Member<&TaggedString::value>("value");
}

void TaggedString::_Streamer(InStream* inStream, OutStream* outStream, TaggedString& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "TaggedString");
  StreamMember(inStream, outStream, "tag", a.tag);
  StreamMember(inStream, outStream, "value", a.value);
  group.End();
}

TaggedStringDict::TaggedStringDict() : data(std::make_unique<_TaggedStringDict>()) {}

TaggedStringDict::~TaggedStringDict() = default;

LString& TaggedStringDict::operator[](const LString& tag) const {
  KS_REQUIRE(data != NULL);
  TaggedString* item = data->Find(tag);
  if (item == nullptr) {
    auto added = std::make_unique<TaggedString>(tag, LString());
    data->Insert(added.get());
    item = added.release();
  }
  return item->value;
}

TwoTuple TaggedStringDict::operator[](const DWORD& position) const {
  KS_REQUIRE(data != NULL);
  const TaggedString* item = _TaggedStringDict::Item(data->_Index(position));
  return item != nullptr ? TwoTuple(item->tag, item->value) : TwoTuple(LString(), LString());
}

DWORD TaggedStringDict::Count() const {
  KS_REQUIRE(data != NULL);
  return data->Count();
}

bool TaggedStringDict::Exists(const LString& tag) const {
  KS_REQUIRE(data != NULL);
  return data->Find(tag) != nullptr;
}

void TaggedStringDict::Insert(const LString& tag, const LString& value) { (*this)[tag] = value; }

void TaggedStringDict::Remove(const LString& tag) {
  KS_REQUIRE(data != NULL);
  if (data->Find(tag) != nullptr) data->Remove(tag);
}

void TaggedStringDict::Clear() {
  KS_REQUIRE(data != NULL);
  data->Clear();
}

const TaggedStringDict& TaggedStringDict::operator>>(Variable& value) const {
  KS_REQUIRE(data != NULL);
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

TaggedStringDict& TaggedStringDict::operator<<(const Variable& value) {
  KS_REQUIRE(data != NULL);
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> TaggedStringDict::Creator() { return std::make_unique<TaggedStringDict>(); }
const DataDefinition& TaggedStringDict::MyDataDefinition() { return DataClass<TaggedStringDict>::Definition(); }

void TaggedStringDict::Describe(DataDefinition& definition) {
  MemberTable<TaggedStringDict>(definition).Collection<&TaggedStringDict::data>("data");
}

void TaggedStringDict::_Streamer(InStream* inStream, OutStream* outStream, TaggedStringDict& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "TaggedStringDict");
  KS_REQUIRE(a.data != NULL);
  {
    StreamFieldName field(stream, "data");
    if (inStream) *inStream << *a.data;
    else *outStream >> *a.data;
  }
  group.End();
}

TaggedStringDict::Cursor::Cursor(const TaggedStringDict& dictionary)
    : data(std::make_unique<_TaggedStringDictCursor>(*dictionary.data)) {
  data->ToFirst();
}

TaggedStringDict::Cursor::~Cursor() = default;

void TaggedStringDict::Cursor::ToFirst() {
  KS_REQUIRE(data != NULL);
  data->ToFirst();
}

void TaggedStringDict::Cursor::operator++(int) {
  KS_REQUIRE(data != NULL);
  data->Next();
}

bool TaggedStringDict::Cursor::Valid() const {
  KS_REQUIRE(data != NULL);
  return data->Valid();
}

const LString& TaggedStringDict::Cursor::Tag() const {
  KS_REQUIRE(data != NULL);
  return (*data)().tag;
}

const LString& TaggedStringDict::Cursor::Value() const {
  KS_REQUIRE(data != NULL);
  return (*data)().value;
}
