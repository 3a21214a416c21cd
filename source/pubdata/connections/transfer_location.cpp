#include "pubdata/connections/transfer_location.h"

#include "collect/avltree.h"
#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/streamable.h"
#include "pubdata/connections/record_classes.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/random.h"

#define kSourcePath "source\\pubdata\\ftplocation"

namespace {

// The last version of the old stream form, without the version marker.
constexpr DWORD kLastOldFormVersion = 2;
// Random shuffle keys are drawn below this.
constexpr long kShuffleKeys = 1000000;

void RegisterTransferLocationClasses() {
  DataClass<TransferLocation>::Register("TransferLocation");
  DataClass<TransferLocationList>::Register("TransferLocationList");
}
void UnregisterTransferLocationClasses() {
  DataClass<TransferLocationList>::Unregister();
  DataClass<TransferLocation>::Unregister();
}
baseClassInit g_transferLocationClasses(&RegisterTransferLocationClasses, &UnregisterTransferLocationClasses, kRecordClassPriority, kSourcePath, __LINE__);

}  // namespace

// A location with its random key, for `Shuffle`.
struct TransferLocationHolder {
  TransferLocation location;
  DWORD key = 0;
};

// Holders by ascending key; equal keys are equal, and the tree keeps duplicates.
class TransferLocationShuffle : public iAVLTree<TransferLocationHolder> {
 public:
  signed char Compare(const TransferLocationHolder& a, const TransferLocationHolder& b) const override {
    return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
  }
};

// ---------------------------------------------------------------------------------------------
// TransferLocation

TransferLocation::TransferLocation(const TransferLocation& other) : NamedDefinition(), VersionedObject() {
  *this = other;
}

TransferLocation& TransferLocation::operator=(const TransferLocation& other) {
  logicalName = other.logicalName;
  filesAtLocation = other.filesAtLocation;
  oid = other.oid;
  serverAddress = other.serverAddress;
  path = other.path;
  login = other.login;
  password = other.password;
  active = other.active;
  priority = other.priority;
  adminLogin = other.adminLogin;
  adminPassword = other.adminPassword;
  internalUse = other.internalUse;
  return *this;
}

TransferLocation::~TransferLocation() = default;

void TransferLocation::ForceLoadVersion(const VersionId& x) {
  KS_REQUIRE(::Compare(x, versionTransferLocationData) <= 0);
  loadVersion = x;
}

void TransferLocation::_Streamer(InStream* inStream, OutStream* outStream, TransferLocation& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "TransferLocation");
  if (inStream) {
    // The old form has no marker: its number follows as a plain word.
    VersionId marker = a.loadVersion > kLastOldFormVersion ? a.loadVersion : VersionId(0);
    StreamMember(inStream, outStream, "loadVersion", marker);
    if (marker == 0) {
      const DWORD saveVer = a.loadVersion;
      DWORD version = saveVer;
      KS_REQUIRE(version == saveVer);
      StreamMember(inStream, outStream, "version", version);
    }
  } else {
    StreamMember(inStream, outStream, "loadVersion", a.loadVersion);
    if (a.loadVersion == 0) {
      DWORD version = 0;
      StreamMember(inStream, outStream, "version", version);
      a.loadVersion = version;
    }
  }
  if (a.loadVersion >= 2) {
    StreamMember(inStream, outStream, "logicalName", a.logicalName);
    StreamMember(inStream, outStream, "filesAtLocation", a.filesAtLocation);
    StreamMember(inStream, outStream, "oid", a.oid);
    StreamMember(inStream, outStream, "serverAddress", a.serverAddress);
    StreamMember(inStream, outStream, "path", a.path);
    StreamMember(inStream, outStream, "login", a.login);
    StreamMember(inStream, outStream, "password", a.password);
    StreamMember(inStream, outStream, "active", a.active);
    StreamMember(inStream, outStream, "priority", a.priority);
  }
  if (a.loadVersion >= 3) {
    StreamMember(inStream, outStream, "adminLogin", a.adminLogin);
    StreamMember(inStream, outStream, "adminPassword", a.adminPassword);
    StreamMember(inStream, outStream, "internalUse", a.internalUse);
  }
  group.End();
}

const TransferLocation& TransferLocation::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

TransferLocation& TransferLocation::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> TransferLocation::Creator() { return std::make_unique<TransferLocation>(); }
const DataDefinition& TransferLocation::MyDataDefinition() { return DataClass<TransferLocation>::Definition(); }

void TransferLocation::Describe(DataDefinition& definition) {
  MemberTable<TransferLocation>(definition)
      .Member<&TransferLocation::loadVersion>("loadVersion")
      .Member<&TransferLocation::logicalName>("logicalName")
      .Member<&TransferLocation::filesAtLocation>("filesAtLocation")
      .Member<&TransferLocation::oid>("oid")
      .Member<&TransferLocation::serverAddress>("serverAddress")
      .Member<&TransferLocation::path>("path")
      .Member<&TransferLocation::login>("login")
      .Member<&TransferLocation::password>("password")
      .Member<&TransferLocation::active>("active")
      .Member<&TransferLocation::priority>("priority")
      .Member<&TransferLocation::adminLogin>("adminLogin")
      .Member<&TransferLocation::adminPassword>("adminPassword")
      .Member<&TransferLocation::internalUse>("internalUse");
}

// ---------------------------------------------------------------------------------------------
// TransferLocationList

TransferLocationList::TransferLocationList() : list(std::make_unique<_List>()) {}

TransferLocationList::TransferLocationList(const TransferLocationList& other)
    : NamedDefinition(), VersionedObject(), list(std::make_unique<_List>()) {
  *this = other;
}

TransferLocationList& TransferLocationList::operator=(const TransferLocationList& a) {
  KS_REQUIRE(list != NULL);
  KS_REQUIRE(a.list != NULL);
  if (this != &a) *list = *a.list;
  return *this;
}

TransferLocationList::~TransferLocationList() = default;

void TransferLocationList::Add(const TransferLocation& location) { Append(location); }

void TransferLocationList::Append(const TransferLocation& location) {
  KS_REQUIRE(list != NULL);
  list->Append(location);
}

DWORD TransferLocationList::Count() const { return list != nullptr ? list->Count() : 0; }

TransferLocation& TransferLocationList::operator[](const unsigned int& index) {
  KS_REQUIRE(list != NULL);
  return (*list)[index];
}

const TransferLocation& TransferLocationList::operator[](const unsigned int& index) const {
  KS_REQUIRE(list != NULL);
  return (*list)[index];
}

int TransferLocationList::Find(const OId& oid) const {
  KS_REQUIRE(list != NULL);
  KS_REQUIRE(::Valid(oid));
  for (DWORD index = 0; index < list->Count(); ++index) {
    const OId& id = (*list)[index].OID();
    if (::Valid(id) && id == oid) return static_cast<int>(index);
  }
  return -1;
}

void TransferLocationList::Modify(const TransferLocation& location) {
  const int pos = Find(location.OID());
  KS_REQUIRE(pos >= 0);
  (*list)[static_cast<unsigned int>(pos)] = location;
}

void TransferLocationList::Remove(const unsigned int& index) {
  KS_REQUIRE(list != NULL);
  KS_REQUIRE(index < list->Count());
  list->Remove(index);
}

void TransferLocationList::Clear() {
  KS_REQUIRE(list != NULL);
  list->Empty();
}

void TransferLocationList::Shuffle() {
  KS_REQUIRE(list != NULL);
  if (list->Count() < 2) return;
  TransferLocationShuffle shuffled;
  for (DWORD index = 0; index < list->Count(); ++index) {
    TransferLocationHolder holder;
    holder.location = (*list)[index];
    holder.key = static_cast<DWORD>(Random(kShuffleKeys));
    shuffled.Insert(holder);
  }
  list->Empty();
  for (iAVLTreeBase::Node* node = shuffled.First(); node != nullptr; node = shuffled.Next(node))
    list->Append(TransferLocationShuffle::At(node)->location);
}

void TransferLocationList::ForceLoadVersion(const VersionId& x) {
  KS_REQUIRE(list != NULL);
  KS_REQUIRE(::Compare(x, versionTransferLocationData) <= 0);
  KS_REQUIRE(::Compare(x, 0) == 0 || ::Compare(x, 3) >= 0);
  loadVersion = x;
  const VersionId forElements = x != 0 ? x : VersionId(kLastOldFormVersion);
  for (DWORD index = 0; index < list->Count(); ++index) (*list)[index].ForceLoadVersion(forElements);
}

void TransferLocationList::_Streamer(InStream* inStream, OutStream* outStream, TransferLocationList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "TransferLocationList");
  StreamMember(inStream, outStream, "loadVersion", a.loadVersion);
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

const TransferLocationList& TransferLocationList::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

TransferLocationList& TransferLocationList::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> TransferLocationList::Creator() { return std::make_unique<TransferLocationList>(); }
const DataDefinition& TransferLocationList::MyDataDefinition() {
  return DataClass<TransferLocationList>::Definition();
}

void TransferLocationList::Describe(DataDefinition& definition) {
  MemberTable<TransferLocationList>(definition)
      .Member<&TransferLocationList::loadVersion>("loadVersion")
      .Collection<&TransferLocationList::list>("list");
}

// ---------------------------------------------------------------------------------------------
// RemoteFileGetParams

RemoteFileGetParams::RemoteFileGetParams() : proxy(std::make_unique<ConnectionItem>()) {}

RemoteFileGetParams::RemoteFileGetParams(const TransferLocation& location, const LString& fileName,
                                         const MD5Hash& checkSum, const ConnectionItem& proxy)
    : location(location), fileName(fileName), checkSum(checkSum), proxy(std::make_unique<ConnectionItem>(proxy)) {}

RemoteFileGetParams::RemoteFileGetParams(const RemoteFileGetParams& i)
    : location(i.location), fileName(i.fileName), checkSum(i.checkSum) {
  KS_REQUIRE(i.proxy != NULL);
  proxy = std::make_unique<ConnectionItem>(*i.proxy);
}

RemoteFileGetParams& RemoteFileGetParams::operator=(const RemoteFileGetParams& i) {
  KS_REQUIRE(i.proxy != NULL);
  if (this == &i) return *this;
  location = i.location;
  fileName = i.fileName;
  checkSum = i.checkSum;
  proxy = std::make_unique<ConnectionItem>(*i.proxy);
  return *this;
}

RemoteFileGetParams::~RemoteFileGetParams() = default;

const ConnectionItem& RemoteFileGetParams::Proxy() const {
  KS_REQUIRE(proxy != NULL);
  return *proxy;
}

void RemoteFileGetParams::_Streamer(InStream* inStream, OutStream* outStream, RemoteFileGetParams& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "RemoteFileGetParams");
  DWORD version = versionRemoteFileGetParams;
  StreamMember(inStream, outStream, "version", version);
  // A request of a later version comes from outside: refused as bad input, not as a failed check.
  if (version > versionRemoteFileGetParams) ThrowXmsg("version <= versionRemoteFileGetParams");
  StreamMember(inStream, outStream, "location", a.location);
  StreamMember(inStream, outStream, "fileName", a.fileName);
  StreamMember(inStream, outStream, "checkSum", a.checkSum);
  KS_REQUIRE(a.proxy != NULL);
  StreamMember(inStream, outStream, "proxy", *a.proxy);
  group.End();
}
