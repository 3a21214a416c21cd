// Replication packages, packets, the store scanner and the replica's packet reader.
#include "server/lds/lds_replication.h"

#include <string>

#include "collect/containers/string_hash.h"
#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "server/lds/client_lds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "system/change_codes.h"

namespace {

constexpr const char* kReplicationSource = "source\\server\\baselds";

struct TagRow {
  int tag;
  const char* name;
  const char* word;
};

// Scan order.
constexpr TagRow kTagRows[] = {
    {lds_replication::kTagInstitution, "tag_institution", "institution"},
    {lds_replication::kTagCourse, "tag_course", "course"},
    {lds_replication::kTagUser, "tag_user", "user"},
    {lds_replication::kTagWorld, "tag_world", "world"},
    {lds_replication::kTagFirm, "tag_firm", "firm"},
    {lds_replication::kTagUserCourse, "tag_usercourse", "usercourse"},
    {lds_replication::kTagUserGameFirm, "tag_usergamefirm", "usergamefirm"},
    {lds_replication::kTagVersion, "tag_version", "version"},
    {lds_replication::kTagUpgrade, "tag_upgrade", "upgrade"},
    {lds_replication::kTagTransferLoc, "tag_transferloc", "tranferloc"},
    {lds_replication::kTagAdminControl, "tag_admincontrol", "admincontrol"},
    {lds_replication::kTagKnownServers, "tag_knownServers", "knownServers"},
    {lds_replication::kTagWebSites, "tag_webSites", "webSites"},
    {lds_replication::kTagSchedule, "tag_schedule", "schedule"},
};
constexpr int kTagRowCount = static_cast<int>(sizeof(kTagRows) / sizeof(kTagRows[0]));

int RowOf(int tag) {
  for (int i = 0; i < kTagRowCount; ++i)
    if (kTagRows[i].tag == tag) return i;
  return -1;
}

// Tag codes, computed once before any store is used.
const DWORD* TagCodes() {
  static const auto codes = [] {
    std::vector<DWORD> all;
    for (const TagRow& row : kTagRows) all.push_back(StringHash(LString(row.word)));
    return all;
  }();
  return codes.data();
}

LString Decimal(std::uint64_t value) { return LString(std::to_string(value).c_str()); }

void ReplicationLog(const LString& text) { DebugString(text, kReplicationSource, __LINE__); }

void PutWord(InStream& sink, DWORD word) { sink << static_cast<unsigned int>(word); }

DWORD TakeWord(const OutStream& source) {
  unsigned int word = 0;
  source >> word;
  return word;
}

}  // namespace

namespace lds_replication {

int FirstTag() { return kTagRows[0].tag; }

int NextTag(int tag) {
  const int row = RowOf(tag);
  return row < 0 || row + 1 >= kTagRowCount ? kTagDone : kTagRows[row + 1].tag;
}

LString OpName(DWORD op) {
  static const char* const kNames[] = {"opAdd",        "opRemove", "opModify",    "opClear",
                                       "opMoreToCome", "opEnd",    "opValidation"};
  if (op >= opAdd && op <= opValidation) return LString(kNames[op - opAdd]);
  return LString(" unknown ") + Decimal(op);
}

LString TagName(int tag) {
  const int row = RowOf(tag);
  return row < 0 ? LString() : LString(kTagRows[row].name);
}

DWORD TagCode(int tag) {
  const int row = RowOf(tag);
  return row < 0 ? 0 : TagCodes()[row];
}

int TagOfCode(DWORD code) {
  for (int i = 0; i < kTagRowCount; ++i)
    if (TagCodes()[i] == code) return kTagRows[i].tag;
  return kTagDone;
}

void WriteBody(InStream& sink, const LoginServerData::Institution& item) { sink << item; }
void WriteBody(InStream& sink, const LoginServerData::Course& item) {
  LoginServerData::Course sent(item);
  sent.OAuthSharedSecret(LString());
  sent.ExtToolGroupSharedSecret(LString());
  sink << sent;
}
void WriteBody(InStream& sink, const LoginServerData::User& item) {
  LoginServerData::User sent(item);
  sent.TextPassword(LString());
  sink << sent;
}
void WriteBody(InStream& sink, const ServerInfo& item) { sink << item; }
void WriteBody(InStream& sink, const Firm_Data& item) { sink << item; }
void WriteBody(InStream& sink, const LoginCourseUser& item) {
  PutWord(sink, item.user.Number());
  PutWord(sink, item.course.Number());
  PutWord(sink, item.loginStatus);
}
void WriteBody(InStream& sink, const LoginUserGameFirm& item) {
  PutWord(sink, item.user.Number());
  PutWord(sink, item.game.Number());
  PutWord(sink, item.gameFirm.Number());
  sink << item.flag;
}
void WriteBody(InStream& sink, const KnownVersionItem& item) { sink << item; }
void WriteBody(InStream& sink, const UpgradeItem& item) { sink << item; }
void WriteBody(InStream& sink, const TransferLocation& item) {
  TransferLocation sent(item);
  sent.Password(LString());
  sent.AdminPassword(LString());
  sink << sent;
}
void WriteBody(InStream& sink, const AdminControlItem& item) { sink << item; }
void WriteBody(InStream& sink, const ScheduleInfo& item) { sink << item; }
void WriteBody(InStream& sink, const ServerRegistrationData& item) { sink << item; }
void WriteBody(InStream& sink, const WebSiteItem& item) { sink << item; }

int TagOf(const LoginServerData::Institution&) { return kTagInstitution; }
int TagOf(const LoginServerData::Course&) { return kTagCourse; }
int TagOf(const LoginServerData::User&) { return kTagUser; }
int TagOf(const ServerInfo&) { return kTagWorld; }
int TagOf(const Firm_Data&) { return kTagFirm; }
int TagOf(const LoginCourseUser&) { return kTagUserCourse; }
int TagOf(const LoginUserGameFirm&) { return kTagUserGameFirm; }
int TagOf(const KnownVersionItem&) { return kTagVersion; }
int TagOf(const UpgradeItem&) { return kTagUpgrade; }
int TagOf(const TransferLocation&) { return kTagTransferLoc; }
int TagOf(const AdminControlItem&) { return kTagAdminControl; }
int TagOf(const ScheduleInfo&) { return kTagSchedule; }

MemBuffer RemovePacket(int tag, const std::vector<DWORD>& key, DWORD id) {
  XDRInStream packet;
  PutWord(packet, opRemove);
  PutWord(packet, TagCode(tag));
  for (const DWORD part : key) PutWord(packet, part);
  PutWord(packet, id);
  return packet;
}

MemBuffer ItemPacket(DWORD op, int tag, const MemBuffer& body, DWORD id) {
  XDRInStream packet;
  PutWord(packet, op);
  PutWord(packet, TagCode(tag));
  packet.Store(body);
  PutWord(packet, id);
  return packet;
}

MemBuffer ClearPacket(DWORD id) {
  XDRInStream packet;
  PutWord(packet, opClear);
  PutWord(packet, id);
  return packet;
}

MemBuffer EndPacket() {
  XDRInStream packet;
  PutWord(packet, opEnd);
  return packet;
}

MemBuffer MoreToComePacket() {
  XDRInStream packet;
  PutWord(packet, opMoreToCome);
  return packet;
}

MemBuffer ValidationPacket(const CoreLDS& store, DWORD id) {
  _BeginCriticalSection hold(store.GetCriticalSection(), &store, __FILE__, __LINE__);
  CoreLDS::Scanner scanner(store);
  MD5Hash digest;
  scanner.Digest(digest);
  XDRInStream packet;
  PutWord(packet, opValidation);
  packet << digest.Readable();
  PutWord(packet, id);
  PutWord(packet, static_cast<DWORD>(scanner.Collected().size()));
  for (const auto& pair : scanner.Collected()) packet << pair.name << pair.digest;
  return packet;
}

}  // namespace lds_replication

// ---- Package ----

CoreLDS::Package::Data::~Data() {
  for (Entry& entry : entries)
    if (entry.owned) delete entry.buffer;
}

CoreLDS::Package::Package() : version_(1) {}
CoreLDS::Package::~Package() = default;

CoreLDS::Package::Package(const Package& other) : version_(1), data_(std::move(other.data_)) {}

CoreLDS::Package& CoreLDS::Package::operator=(const Package& other) {
  if (this != &other) data_ = std::move(other.data_);
  return *this;
}

void CoreLDS::Package::AddRef(const MemBuffer& buffer) {
  if (!data_) data_ = std::make_unique<Data>();
  data_->entries.push_back(Entry{const_cast<MemBuffer*>(&buffer), false, nullptr});
}

void CoreLDS::Package::AddShared(std::shared_ptr<const MemBuffer> buffer) {
  if (!data_) data_ = std::make_unique<Data>();
  MemBuffer* raw = const_cast<MemBuffer*>(buffer.get());
  data_->entries.push_back(Entry{raw, false, std::move(buffer)});
}

void CoreLDS::Package::AddOwned(MemBuffer*& buffer) {
  if (!data_) data_ = std::make_unique<Data>();
  data_->entries.push_back(Entry{buffer, true, nullptr});
  buffer = nullptr;
}

CoreLDS::Package& CoreLDS::Package::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

const CoreLDS::Package& CoreLDS::Package::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> CoreLDS::Package::Creator() { return DataClass<CoreLDS::Package>::Creator(); }
const DataDefinition& CoreLDS::Package::MyDataDefinition() { return DataClass<CoreLDS::Package>::Definition(); }
void CoreLDS::Package::Describe(DataDefinition& definition) {
  MemberTable<CoreLDS::Package>(definition).Member<&CoreLDS::Package::version_>("version");
}

unsigned int CoreLDS::Package::Count() const {
  return data_ ? static_cast<unsigned int>(data_->entries.size()) : 0;
}

const MemBuffer& CoreLDS::Package::operator[](const unsigned int& index) const {
  ::CheckCondition(data_ == nullptr, kReplicationSource, __LINE__, "data != NULL", ::kPreCondition, true);
  const MemBuffer* buffer = index < data_->entries.size() ? data_->entries[index].buffer : nullptr;
  ::CheckCondition(buffer == nullptr, kReplicationSource, __LINE__, "buffer != NULL", ::kPreCondition, true);
  return *buffer;
}

void CoreLDS::Package::_Streamer(InStream* inStream, OutStream* outStream, Package& package) {
  if (inStream != nullptr) {
    *inStream << package.version_;
    const unsigned int count = package.Count();
    *inStream << count;
    for (unsigned int i = 0; i < count; ++i) inStream->PutBuffer(*package.data_->entries[i].buffer);
    return;
  }
  *outStream >> package.version_;
  package.data_.reset();
  unsigned int count = 0;
  *outStream >> count;
  if (count == 0) return;
  package.data_ = std::make_unique<Data>();
  std::unique_ptr<MemBuffer> payload;
  try {
    for (unsigned int i = 0; i < count; ++i) {
      payload = std::make_unique<MemBuffer>();
      outStream->GetBuffer(*payload);
      // A packet is never empty; the buffer comes from outside, so refuse it rather than fail a check.
      if (payload->Len() == 0) throw Xmsg("payload->Len() > 0");
      MemBuffer* owned = payload.release();
      package.AddOwned(owned);
    }
  } catch (const Xmsg& error) {
    ReplicationLog(LString("ServerLDS_Package_Data_In: Error - ") + error.why() + ". Using partial");
  } catch (...) {
    ReplicationLog(LString("ServerLDS_Package_Data_In: Error - unknown. Using partial"));
  }
}

// ---- Scanner ----

CoreLDS::Scanner::Scanner(const CoreLDS& scanned)
    : store(scanned), currentTag(lds_replication::FirstTag()), itemTag(lds_replication::FirstTag()) {}

CoreLDS::Scanner::~Scanner() = default;

MemBuffer CoreLDS::Scanner::Next() {
  ::CheckCondition(!MoreToCome(), kReplicationSource, __LINE__, "MoreToCome()", ::kPreCondition, true);
  GetNext();
  return static_cast<const MemBuffer&>(static_cast<const XDRInStream&>(buffer));
}

void CoreLDS::Scanner::Digest(MD5Hash& digest) {
  digesting = true;
  try {
    Run(digest);
  } catch (...) {
    digesting = false;
    throw;
  }
  digesting = false;
}

namespace {

// One step of the walk of one index: writes the item at the saved position (or the first) and
// moves on. Answers whether an item was written; `finished` tells that it was the kind's last.
template <class Index>
bool ScanStep(const Index* index, const iAVLTreeBase::Node*& position, InStream& sink, bool& finished) {
  const iAVLTreeBase::Node* node = nullptr;
  if (index != nullptr) node = position != nullptr ? position : index->First();
  if (node == nullptr) return false;
  lds_replication::WriteBody(sink, Index::At(node));
  position = index->Next(node);
  finished = position == nullptr;
  return true;
}

}  // namespace

bool CoreLDS::Scanner::GetNext() {
  using namespace lds_replication;
  for (;;) {
    buffer.Reset();
    if (currentTag == kTagDone) return false;
    bool finished = false;
    bool produced = false;
    XDRInStream& sink = buffer;
    switch (currentTag) {
      case kTagInstitution: produced = ScanStep(store.institutions.get(), position, sink, finished); break;
      case kTagCourse: produced = ScanStep(store.courses.get(), position, sink, finished); break;
      case kTagUser: produced = ScanStep(store.users.get(), position, sink, finished); break;
      case kTagWorld: produced = ScanStep(store.games.get(), position, sink, finished); break;
      case kTagFirm: produced = ScanStep(store.gameFirms.get(), position, sink, finished); break;
      case kTagUserCourse: produced = ScanStep(store.courseUserList.get(), position, sink, finished); break;
      case kTagUserGameFirm: produced = ScanStep(store.userGameFirms.get(), position, sink, finished); break;
      case kTagVersion: produced = ScanStep(store.knownVersions.get(), position, sink, finished); break;
      case kTagUpgrade: produced = ScanStep(store.upgradeList.get(), position, sink, finished); break;
      case kTagTransferLoc: produced = ScanStep(store.transferLocations.get(), position, sink, finished); break;
      case kTagAdminControl: produced = ScanStep(store.adminControls.get(), position, sink, finished); break;
      case kTagKnownServers:
        if (store.knownServers2 != nullptr) {
          const ServerRegistrationData* record = store.knownServers2->After(listPosition);
          if (record != nullptr) {
            lds_replication::WriteBody(sink, *record);
            listPosition = record->KnownServerOID().Number();
            produced = true;
            finished = store.knownServers2->After(listPosition) == nullptr;
          }
        }
        break;
      case kTagWebSites:
        if (store.webSites != nullptr && listPosition < store.webSites->Count()) {
          const TwoTuple& entry = (*store.webSites)[listPosition];
          TwoTupleList values;
          static_cast<const Variable&>(entry).CvtTwoTupleList(values);
          PutWord(sink, static_cast<DWORD>(std::stoul(entry.Name().c_str())));
          lds_replication::WriteBody(sink, WebSiteItem(VarArray(values)));
          ++listPosition;
          produced = true;
          finished = listPosition == store.webSites->Count();
        }
        break;
      case kTagSchedule: produced = ScanStep(store.schedules.get(), position, sink, finished); break;
      default:
        throw Xmsg(LString("ServerLDS::Scanner::GetNext: Error - unknown type ") +
                   HexL(static_cast<std::uint32_t>(currentTag)));
    }
    if (produced) {
      itemTag = currentTag;
      if (finished) {
        if (digesting) subElements.push_back(SubElements{TagName(currentTag), Progressive().Readable()});
        position = nullptr;
        listPosition = 0;
        currentTag = NextTag(currentTag);
      }
      return true;
    }
    position = nullptr;
    listPosition = 0;
    currentTag = NextTag(currentTag);
  }
}

// ---- The replica's packet reader ----

namespace {

template <class Item>
Item ReadItem(const OutStream& source) {
  Item item;
  source >> item;
  return item;
}

[[noreturn]] void RefusePacket(const char* why) { throw Xmsg(LString("ClientLDS2::StreamItem: ") + why); }

// An add of a key the replica already holds would break the store's unique order.
template <class Index, class Key>
void RequireAbsent(const Index& index, const Key& key) {
  if (index.Find(key, EQ) != nullptr) RefusePacket("item already present");
}

void RequireScheduleTarget(const ScheduleInfo& schedule) {
  if (schedule.TargetType() != whCourse || !::Valid(schedule.TargetOID())) RefusePacket("schedule without course");
}

}  // namespace

bool ClientLDS2::ApplyReplicatedItem(const OutStream& source, int tag, DWORD op) {
  using namespace lds_replication;
  const bool remove = op == opRemove;
  const bool modify = op == opModify;
  switch (tag) {
    case kTagInstitution:
      if (remove) {
        Remove(OID_Institution(TakeWord(source)));
      } else {
        const auto item = ReadItem<LoginServerData::Institution>(source);
        if (!modify) RequireAbsent(*institutions, item.ObjectId());
        modify ? Modify(item) : Add(item);
      }
      return true;
    case kTagCourse:
      if (remove) {
        Remove(OID_Course(TakeWord(source)));
      } else {
        const auto item = ReadItem<LoginServerData::Course>(source);
        if (!modify) RequireAbsent(*courses, item.ObjectId());
        modify ? Modify(item) : Add(item);
      }
      return true;
    case kTagUser:
      if (remove) {
        Remove(OID_User(TakeWord(source)));
      } else {
        const auto item = ReadItem<LoginServerData::User>(source);
        if (!modify) RequireAbsent(*users, item.ObjectId());
        modify ? Modify(item) : Add(item);
      }
      return true;
    case kTagWorld:
      if (remove) {
        const OID_Game game(TakeWord(source));
        if (!::Valid(game)) RefusePacket("invalid world");
        Remove(game);
      } else {
        const auto item = ReadItem<ServerInfo>(source);
        if (!::Valid(item.OID())) RefusePacket("invalid world");
        if (!modify) RequireAbsent(*games, item.OID());
        modify ? Modify(item) : Add(item);
      }
      return true;
    case kTagFirm:
      if (remove) {
        Remove(OID_GameFirm(TakeWord(source)));
      } else {
        const auto item = ReadItem<Firm_Data>(source);
        if (!modify) RequireAbsent(*gameFirms, item.GameFirmOID());
        modify ? Modify(item) : Add(item);
      }
      return true;
    case kTagUserCourse: {
      const OID_User user(TakeWord(source));
      const OID_Course course(TakeWord(source));
      if (remove) {
        Remove(user, course);
        return true;
      }
      const unsigned int status = TakeWord(source);
      const bool present = courseUserList->Find(LoginCourseUser(course, user, 0), EQ) != nullptr;
      if (modify && !present) RefusePacket("link not present");
      if (!modify && present) RefusePacket("item already present");
      modify ? Modify(user, course, status) : Add(user, course, status);
      return true;
    }
    case kTagUserGameFirm: {
      const OID_User user(TakeWord(source));
      const OID_Game game(TakeWord(source));
      const OID_GameFirm gameFirm(TakeWord(source));
      bool flag = false;
      if (!remove) source >> flag;
      if (!::Valid(user) || !::Valid(game) || !::Valid(gameFirm)) RefusePacket("invalid link");
      remove ? Remove(user, game, gameFirm) : Add(user, game, gameFirm, flag);
      return true;
    }
    case kTagVersion:
      if (remove) {
        Remove(OID_KnownVersion(TakeWord(source)));
      } else {
        const auto item = ReadItem<KnownVersionItem>(source);
        if (!modify) RequireAbsent(*knownVersions, item.OID());
        modify ? Modify(item) : Add(item);
      }
      return true;
    case kTagUpgrade:
      if (remove) {
        Remove(OID_Upgrade(TakeWord(source)));
      } else {
        const auto item = ReadItem<UpgradeItem>(source);
        if (!modify) RequireAbsent(*upgradeList, item.OID());
        modify ? Modify(item) : Add(item);
      }
      return true;
    case kTagTransferLoc:
      if (remove) {
        Remove(OID_FtpLocation(TakeWord(source)));
      } else {
        const auto item = ReadItem<TransferLocation>(source);
        if (!modify) RequireAbsent(*transferLocations, OID_FtpLocation(item.OID().Number()));
        modify ? Modify(item) : Add(item);
      }
      return true;
    case kTagAdminControl:
      if (remove) return false;
      Modify(ReadItem<AdminControlItem>(source));
      return true;
    case kTagKnownServers:
      if (remove) {
        const OID_KnownServer server(TakeWord(source));
        if (knownServers2->Find(server) == nullptr) RefusePacket("item not present");
        Remove(server);
      } else {
        const auto item = ReadItem<ServerRegistrationData>(source);
        if (!::Valid(item.KnownServerOID())) RefusePacket("invalid known server");
        const ServerRegistrationData* stored = knownServers2->Find(OID_KnownServer(item.KnownServerOID().Number()));
        if (!modify && stored != nullptr) RefusePacket("item already present");
        if (modify && (stored == nullptr || stored->AppListeningAddress() != item.AppListeningAddress()))
          RefusePacket("item not present");
        if (!modify && ::Valid(GetKnownServerIdFromAddress(item.AppListeningAddress())))
          RefusePacket("item already present");
        modify ? Modify(item) : Add(item);
      }
      return true;
    case kTagWebSites: {
      const OID_WebSite site(static_cast<LONG>(TakeWord(source)));
      const bool present = webSites->Find(LString(std::to_string(site.Number()).c_str())) != nullptr;
      if (remove) {
        if (!present) RefusePacket("item not present");
        Remove(site);
        return true;
      }
      const auto item = ReadItem<WebSiteItem>(source);
      if (!modify && present) RefusePacket("item already present");
      if (modify && !present) RefusePacket("item not present");
      modify ? Modify(site, item) : Add(site, item);
      return true;
    }
    case kTagSchedule:
      if (remove) {
        Remove(OID_Schedule(TakeWord(source)));
      } else {
        const auto item = ReadItem<ScheduleInfo>(source);
        const bool present = schedules->Find(item.OID(), EQ) != nullptr;
        if (!modify && present) RefusePacket("item already present");
        if (!modify || present) RequireScheduleTarget(item);
        modify ? Modify(item) : Add(item);
      }
      return true;
    default:
      return false;
  }
}

bool ClientLDS2::StreamItem(XDROutStream& stream, const unsigned long& op) {
  using namespace lds_replication;
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  const DWORD previousLastId = lastId;
  if (lastId == 0 && op != opClear) {
    const LString text = LString("ClientLDS2::StreamItem: Error: lastId == 0 && op == ") + Decimal(op);
    ReplicationLog(text);
    throw Xmsg(text);
  }
  switch (op) {
    case opAdd:
    case opRemove:
    case opModify: {
      const DWORD code = TakeWord(stream);
      const int tag = code == 0 ? kTagDone : TagOfCode(code);
      if (tag == kTagDone || !ApplyReplicatedItem(stream, tag, static_cast<DWORD>(op))) {
        ReplicationLog(LString("ClientLDS2::StreamItem Error - ***UNHANDLED ITEM*** ") +
                       (tag != kTagDone ? TagName(tag) : HexL(code)) + ", " + OpName(static_cast<DWORD>(op)));
        throw Xmsg("ClientLDS2::StreamItem: Unhandled item");
      }
      lastId = TakeWord(stream);
      if (lastId < previousLastId) {
        const LString text = LString("ClientLDS2::StreamItem: Error: obj.lastId < previousLastId, obj.lastId=") +
                             Decimal(lastId) + ", previousLastId=" + Decimal(previousLastId);
        ReplicationLog(text);
        throw Xmsg(text);
      }
      return false;
    }
    case opMoreToCome:
      return false;
    case opEnd:
      return true;
    case opClear:
      ReplicationLog("ClientLDS2::StreamItem: Warning: Login server received a CLEAR signal");
      Clear();
      lastId = TakeWord(stream);
      return false;
    case opValidation:
      break;
    default:
      ReplicationLog(LString("ClientLDS2::StreamItem ***UNHANDLED OP***") + OpName(static_cast<DWORD>(op)));
      throw Xmsg("ClientLDS2::StreamItem: Unhandled op");
  }

  ReplicationLog("ClientLDS2::StreamItem validation start");
  Scanner scanner(*this);
  MD5Hash localDigest;
  scanner.Digest(localDigest);
  const std::vector<Scanner::SubElements>& local = scanner.Collected();
  LString remoteDigest;
  stream >> remoteDigest;
  lastId = TakeWord(stream);
  ReplicationLog(LString("ClientLDS2::StreamItem validation, stream lastId=") + Decimal(lastId));
  const DWORD count = TakeWord(stream);
  std::vector<Scanner::SubElements> remote;
  for (DWORD i = 0; i < count; ++i) {
    Scanner::SubElements pair;
    stream >> pair.name >> pair.digest;
    remote.push_back(pair);
  }
  if (remote.empty() || local.empty()) {
    ReplicationLog(!local.empty() ? "ClientLDS2::StreamItem validation ended - remote stream is empty."
                                  : "ClientLDS2::StreamItem validation ended - local stream is empty.");
    return false;
  }
  if (remoteDigest != localDigest.Readable()) {
    LString message("ClientLDS2::StreamItem: Error Validation FAILED - LDS is corrupt\n");
    for (std::size_t i = 0; i < remote.size() && i < local.size(); ++i) {
      if (remote[i].name != local[i].name) {
        message += remote[i].name + " != " + local[i].name + ". ";
        break;
      }
      if (remote[i].digest != local[i].digest) {
        message += remote[i].name + " hash diff " + remote[i].digest + " != " + local[i].digest + ". ";
        break;
      }
    }
    if (remote.size() != local.size()) {
      message += LString("Count of subelements is different ") + Decimal(remote.size()) + " != " +
                 Decimal(local.size()) + ". ";
      if (!remote.empty()) message += LString("last element in remote is ") + remote.back().name + ". ";
      if (!local.empty()) message += LString("last element in local is ") + local.back().name + ". ";
    }
    LString remoteLine = LString("Remote: ") + remoteDigest + " -> ";
    for (const auto& pair : remote) remoteLine += pair.name + "=" + pair.digest + ", ";
    ReplicationLog(remoteLine);
    LString localLine = LString("Local: ") + localDigest.Readable() + " -> ";
    for (const auto& pair : local) localLine += pair.name + "=" + pair.digest + ", ";
    ReplicationLog(localLine);
    throw Xmsg(message);
  }
  ReplicationLog(LString("ClientLDS2::StreamItem validation ended - LDS StreamItem was valid. lastId=") +
                 Decimal(lastId));
  return false;
}
