#include "pubdata/connections/client_data.h"

#include "collect/streamable.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\network\\clidata"

// The identity table: unique positions in ascending order; the tree owns copies of its entries.
class ClientDataIdList : public StreamableiAVLTreeKeyUniq<IdWrapper, unsigned int> {
 public:
  signed char Compare(const IdWrapper& a, const IdWrapper& b) const override { return CompareToKey(a, b.pos); }
  signed char CompareToKey(const IdWrapper& item, const unsigned int& key) const override {
    return item.pos < key ? -1 : (item.pos > key ? 1 : 0);
  }
};

// ---------------------------------------------------------------------------------------------
// ClientData::Id and IdWrapper

ClientData::Id::~Id() = default;

ClientData::Id& ClientData::Id::operator=(const OId& value) {
  number = value;
  return *this;
}

ClientData::Id& ClientData::Id::operator=(const LString& value) {
  name = value;
  return *this;
}

void ClientData::Id::_Streamer(InStream* inStream, OutStream* outStream, Id& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "ClientData::Id");
  if (inStream)
    *inStream << a.number;
  else
    *outStream >> a.number;
  StreamMember(inStream, outStream, "name", a.name);
  group.End();
}

IdWrapper::~IdWrapper() = default;

void IdWrapper::_Streamer(InStream* inStream, OutStream* outStream, IdWrapper& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "IdWrapper");
  StreamMember(inStream, outStream, "pos", a.pos);
  StreamMember(inStream, outStream, "id", a.id);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// ClientData

ClientData::ClientData() : list(std::make_unique<ClientDataIdList>()) {}

ClientData::ClientData(const ClientData& other)
    : client(other.client), name(other.name), connected(other.connected), list(std::make_unique<ClientDataIdList>()) {
  KS_REQUIRE(other.list != NULL);
  list->InsertAll(*other.list);
}

ClientData& ClientData::operator=(const ClientData& d) {
  KS_REQUIRE(d.list != NULL && list != NULL);
  if (this == &d) return *this;
  client = d.client;
  name = d.name;
  connected = d.connected;
  list->Clear();
  list->InsertAll(*d.list);
  return *this;
}

ClientData::~ClientData() = default;

ClientData::Id* ClientData::Entry(unsigned int position) const {
  KS_REQUIRE(list != NULL);
  IdWrapper* entry = list->FindItemByKey(position);
  return entry != nullptr ? &entry->id : nullptr;
}

void ClientData::Add(unsigned int position, const Id& id) {
  if (Entry(position) != nullptr)
    ThrowXmsg("ClientData::Add: Error - position " + DWord2Str(position) + " has an entry already");
  list->Insert(IdWrapper(position, id));
}

void ClientData::Add(unsigned int position, OId number, const LString& identityName) {
  Add(position, Id(number, identityName));
}

void ClientData::Replace(unsigned int position, const Id& id) {
  if (Id* entry = Entry(position))
    *entry = id;
  else
    Add(position, id);
}

void ClientData::Replace(unsigned int position, OId number, const LString& identityName) {
  Replace(position, Id(number, identityName));
}

bool ClientData::Exists(unsigned int position) const { return Entry(position) != nullptr; }

ClientData::Id& ClientData::operator[](unsigned int position) {
  Id* entry = Entry(position);
  if (entry == nullptr) ThrowXmsg("ClientData[] does not have an element at " + DWord2Str(position));
  return *entry;
}

const ClientData::Id& ClientData::operator[](unsigned int position) const {
  return (*const_cast<ClientData*>(this))[position];
}

DWORD ClientData::Count() const {
  KS_REQUIRE(list != NULL);
  return list->Count();
}

unsigned int ClientData::PositionAt(unsigned int index) const {
  KS_REQUIRE(list != NULL);
  KS_REQUIRE(index < list->Count());
  return ClientDataIdList::At(list->Index(static_cast<long>(index)))->pos;
}

void ClientData::_Streamer(InStream* inStream, OutStream* outStream, ClientData& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "ClientData");
  StreamMember(inStream, outStream, "connectionName", a.name);
  StreamMember(inStream, outStream, "connected", a.connected);
  StreamMember(inStream, outStream, "id", a.client);
  KS_REQUIRE(a.list != NULL);
  {
    StreamFieldName field(stream, "list");
    if (inStream)
      *inStream << static_cast<const __AVLStream&>(*a.list);
    else
      *outStream >> static_cast<__AVLStream&>(*a.list);
  }
  group.End();
}

// ---------------------------------------------------------------------------------------------
// ClientDataList

ClientDataList::ClientDataList() : list(std::make_unique<StreamableDynamicValueArray<ClientData>>()) {}

ClientDataList::ClientDataList(const ClientDataList& i)
    : list(std::make_unique<StreamableDynamicValueArray<ClientData>>()) {
  *this = i;
}

ClientDataList& ClientDataList::operator=(const ClientDataList& i) {
  KS_REQUIRE(list != NULL && i.list != NULL);
  if (this != &i) *list = *i.list;
  return *this;
}

ClientDataList::~ClientDataList() = default;

void ClientDataList::Append(const ClientData& record) {
  KS_REQUIRE(list != NULL);
  list->Append(record);
}

DWORD ClientDataList::Count() const {
  KS_REQUIRE(list != NULL);
  return list->Count();
}

ClientData& ClientDataList::operator[](unsigned int index) {
  KS_REQUIRE(list != NULL);
  return (*list)[index];
}

const ClientData& ClientDataList::operator[](unsigned int index) const {
  KS_REQUIRE(list != NULL);
  return (*list)[index];
}

void ClientDataList::Remove(unsigned int index) {
  KS_REQUIRE(list != NULL);
  KS_REQUIRE(index < list->Count());
  list->Remove(index);
}

void ClientDataList::_Streamer(InStream* inStream, OutStream* outStream, ClientDataList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "ClientDataList");
  KS_REQUIRE(a.list != NULL);
  {
    StreamFieldName field(stream, "list");
    if (inStream)
      *inStream << static_cast<const ArrayStream&>(*a.list);
    else
      *outStream >> static_cast<ArrayStream&>(*a.list);
  }
  group.End();
}
