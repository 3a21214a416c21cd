#include "collect/containers/oid_list.h"

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/streamable.h"
#include "standard/check.h"
#include "system/class_init.h"

#define kSourcePath "source\\collect\\oidlist"

class _OIDList : public StreamableArray<OId> {};

namespace {

// The base first: the derived class's definition names it when it is built.
void RegisterOIDListClasses() {
  DataClass<BaseOIDList>::Register("BaseOIDList");
  DataClass<OIDList>::Register("OIDList");
}
void UnregisterOIDListClasses() {
  DataClass<OIDList>::Unregister();
  DataClass<BaseOIDList>::Unregister();
}
baseClassInit g_oidListClasses(&RegisterOIDListClasses, &UnregisterOIDListClasses, 1050, kSourcePath, __LINE__);

}  // namespace

BaseOIDList::BaseOIDList() : data(std::make_unique<_OIDList>()) {}

BaseOIDList::BaseOIDList(const BaseOIDList& a) : data(std::make_unique<_OIDList>()) {
  KS_REQUIRE(a.data != NULL);
  for (DWORD i = 0; i < a.data->Count(); ++i) data->Append((*a.data)[i]);
}

BaseOIDList& BaseOIDList::operator=(const BaseOIDList& a) {
  KS_REQUIRE(data != NULL && a.data != NULL);
  if (this == &a) return *this;
  data->Empty();
  for (DWORD i = 0; i < a.data->Count(); ++i) data->Append((*a.data)[i]);
  return *this;
}

BaseOIDList::~BaseOIDList() = default;

void BaseOIDList::_Append(const OId& id) {
  KS_REQUIRE(data != NULL);
  data->Append(id);
}

DWORD BaseOIDList::Count() const {
  KS_REQUIRE(data != NULL);
  return data->Count();
}

const OId& BaseOIDList::_At(const unsigned int& index) const {
  KS_REQUIRE(data != NULL);
  return (*data)[index];
}

OId& BaseOIDList::_At(const unsigned int& index) {
  KS_REQUIRE(data != NULL);
  return (*data)[index];
}

void BaseOIDList::Remove(const unsigned int& index) {
  KS_REQUIRE(data != NULL);
  data->Remove(index);
}

void BaseOIDList::Clear() {
  KS_REQUIRE(data != NULL);
  data->Empty();
}

DWORD BaseOIDList::Find(const OId& key) const {
  for (DWORD i = 0; i < Count(); ++i)
    if (Valid(key) && Valid((*data)[i]) && Compare(key, (*data)[i]) == 0) return i;
  return kAllBits;
}

void BaseOIDList::_Streamer(InStream* inStream, OutStream* outStream, BaseOIDList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "BaseOIDList");
  KS_REQUIRE(a.data != NULL);
  {
    StreamFieldName field(stream, "data");
    if (inStream) *inStream << static_cast<const ArrayStream&>(*a.data);
    else *outStream >> static_cast<ArrayStream&>(*a.data);
  }
  group.End();
}

const BaseOIDList& BaseOIDList::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

BaseOIDList& BaseOIDList::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> BaseOIDList::Creator() { return std::make_unique<BaseOIDList>(); }
const DataDefinition& BaseOIDList::MyDataDefinition() { return DataClass<BaseOIDList>::Definition(); }

void BaseOIDList::Describe(DataDefinition& definition) {
  MemberTable<BaseOIDList>(definition).Collection<&BaseOIDList::data>("data", true);
}

const OIDList& OIDList::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

OIDList& OIDList::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> OIDList::Creator() { return std::make_unique<OIDList>(); }
const DataDefinition& OIDList::MyDataDefinition() { return DataClass<OIDList>::Definition(); }

void OIDList::Describe(DataDefinition& definition) { MemberTable<OIDList>(definition).Parent<BaseOIDList>(true); }
