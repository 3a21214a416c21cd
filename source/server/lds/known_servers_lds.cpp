// Known servers and web sites of the login data store: the lists every store keeps, and the
// registration, numbering and change deltas of the server store.
#include <string>

#include "collect/containers/var_array.h"
#include "platform/os.h"
#include "server/lds/server_lds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "system/change_codes.h"

namespace {

constexpr const char* kKnownServerSource = "source\\server\\baselds";
constexpr std::uint32_t kDeltaLifetimeMs = 600000;

void KnownServerLog(const LString& text) { DebugString(text, kKnownServerSource, __LINE__); }

void KnownServerCheck(bool holds, const char* text, int line) {
  ::CheckCondition(!holds, kKnownServerSource, line, text, ::kPreCondition, true);
}


LString IdName(DWORD id) { return UHugeInt2Str(id); }

bool IsNullAddress(const LString& text) { return text.empty() || text == LString("<null>"); }

}  // namespace

// ---- the lists of every store

void CoreLDS::Add(const ServerRegistrationData& data) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  KnownServerCheck(knownServers2 != nullptr, "knownServers2 != NULL", __LINE__);
  KnownServerCheck(::Valid(data.KnownServerOID()), "::Valid(data.KnownServerOID())", __LINE__);
  KnownServerCheck(knownServers2->Find(OID_KnownServer(data.KnownServerOID().Number())) == nullptr,
                   "!cursor.Find(::BaseType(data.KnownServerOID()))", __LINE__);
  KnownServerCheck(knownServers2->Insert(data), "!Unique()", __LINE__);
}

void CoreLDS::Modify(const ServerRegistrationData& data) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  KnownServerCheck(knownServers2 != nullptr, "knownServers2 != NULL", __LINE__);
  const ServerRegistrationData* stored = knownServers2->Find(OID_KnownServer(data.KnownServerOID().Number()));
  KnownServerCheck(stored != nullptr, "cursor.Valid()", __LINE__);
  KnownServerCheck(stored->AppListeningAddress() == data.AppListeningAddress(),
                   "cursor().AppListeningAddress() == data.AppListeningAddress()", __LINE__);
  knownServers2->UpdateKnownServer(data);
}

void CoreLDS::Remove(const OID_KnownServer& oid) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  KnownServerCheck(knownServers2 != nullptr, "knownServers2 != NULL", __LINE__);
  const ServerRegistrationData* stored = knownServers2->Find(oid);
  KnownServerCheck(stored != nullptr, "cursor.Find(pos)", __LINE__);
  const ServerRegistrationData removed(*stored);
  knownServers2->RemoveKnownServer(removed);
}

void CoreLDS::Add(const OID_WebSite& oid, const WebSiteItem& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  KnownServerCheck(webSites != nullptr, "webSites != NULL", __LINE__);
  KnownServerCheck(webSites->Find(IdName(oid.Number())) == nullptr, "!cursor.Find(pos)", __LINE__);
  webSites->Append(Variable(IdName(oid.Number())), Variable(static_cast<const TwoTupleList&>(item)));
}

void CoreLDS::Modify(const OID_WebSite& oid, const WebSiteItem& item) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  KnownServerCheck(webSites != nullptr, "webSites != NULL", __LINE__);
  KnownServerCheck(webSites->Find(IdName(oid.Number())) != nullptr, "cursor.Valid()", __LINE__);
  // Appending under a present name replaces that entry in its place.
  webSites->Append(Variable(IdName(oid.Number())), Variable(static_cast<const TwoTupleList&>(item)));
}

void CoreLDS::Remove(const OID_WebSite& oid) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  KnownServerCheck(webSites != nullptr, "webSites != NULL", __LINE__);
  KnownServerCheck(webSites->Find(IdName(oid.Number())) != nullptr, "cursor.Find(pos)", __LINE__);
  *webSites -= IdName(oid.Number());
}

OID_KnownServer CoreLDS::GetKnownServerIdFromAddress(const LString& address) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  KnownServerCheck(knownServers2 != nullptr, "knownServers2 != NULL", __LINE__);
  const ServerRegistrationData found = knownServers2->FindKnownServer(address);
  if (found.Type() == ServerRegistrationData::sctUnknown) return OID_KnownServer();
  return OID_KnownServer(found.KnownServerOID().Number());
}

namespace {

// The world a what-code and identifier name, for the remote-report look-ups.
OId WorldOfSubject(const CoreLDS& store, const unsigned long& what, const OId& oid, Firm_Data* firm) {
  KnownServerCheck(what == whGame || what == whGameFirm, "what == whGame || what == whGameFirm", __LINE__);
  if (what == whGame) return oid;
  Firm_Data found;
  KnownServerCheck(store.Find(OID_GameFirm(oid.Number()), found), "ok", __LINE__);
  if (firm != nullptr) *firm = found;
  return found.GameOID();
}

}  // namespace

OID_KnownServer CoreLDS::GetKnownServerIdFromOID(const unsigned long& what, const OId& oid) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  const OId world = WorldOfSubject(*this, what, oid, nullptr);
  ServerInfo game;
  KnownServerCheck(Find(OID_Game(world.Number()), game), "ok", __LINE__);
  return GetKnownServerIdFromAddress(game.GetGameLocation().GetNetAddress());
}

VarArray CoreLDS::GetRemoteReportContext(const unsigned long& what, const OId& oid) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  KnownServerCheck(::Valid(oid), "::Valid(oid)", __LINE__);
  VarArray context;
  Firm_Data firm;
  const OId world = WorldOfSubject(*this, what, oid, &firm);
  if (what == whGameFirm) {
    context.Append(Variable("appattachtooid"), Variable(firm.FirmOID()));
    context.Append(Variable("appattachtoname"), Variable(firm.Name()));
  }
  KnownServerCheck(::Valid(world), "::Valid(gameOID)", __LINE__);
  ServerInfo game;
  KnownServerCheck(Find(OID_Game(world.Number()), game), "ok", __LINE__);
  context.Append(Variable("appoid"), Variable(game.OID()));
  context.Append(Variable("appname"), Variable(game.Name()));
  context.Append(Variable("appscenarioprodtype"), Variable(static_cast<DWORD>(game.ProductType())));
  return context;
}

VarArray CoreLDS::GetKnownServerIds(const ServerRegistrationData::ServerConnectionType& type) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  VarArray ids;
  for (const ServerRegistrationData& record : KnownServers3().Records())
    if (record.Type() == type) ids.Append(Variable(static_cast<DWORD>(record.KnownServerOID().Number())));
  return ids;
}

VarArray CoreLDS::GetKnownServers(const ServerRegistrationData::ServerConnectionType& type) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  VarArray servers;
  for (const ServerRegistrationData& record : KnownServers3().Records())
    if (record.Type() == type) servers.Append(Variable(IdName(record.KnownServerOID().Number())), Variable(record));
  return servers;
}

const KnownServerList& CoreLDS::KnownServers3() const {
  KnownServerCheck(knownServers2 != nullptr, "knownServers2 != NULL", __LINE__);
  return *knownServers2;
}

const VarArray& CoreLDS::WebSites() const {
  KnownServerCheck(webSites != nullptr, "webSites != NULL", __LINE__);
  return *webSites;
}

OID_WebSite CoreLDS::GetWebSiteIdFromName(const LString& name) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  const VarArray& sites = WebSites();
  for (DWORD i = 0; i < sites.Count(); ++i) {
    TwoTupleList values;
    if (!static_cast<const Variable&>(sites[i]).CvtTwoTupleList(values)) continue;
    if (WebSiteItem(VarArray(values)).LogicalName().icompare(name) == 0)
      return OID_WebSite(static_cast<LONG>(std::stoul(sites[i].Name().c_str())));
  }
  return OID_WebSite();
}

WebSiteItem CoreLDS::GetWebSite(const OID_WebSite& oid) const {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  const TwoTuple* entry = WebSites().Find(IdName(oid.Number()));
  TwoTupleList values;
  if (entry == nullptr || !static_cast<const Variable&>(*entry).CvtTwoTupleList(values))
    throw Xmsg("CoreLDS::GetWebSite: Error - failed to locate");
  return WebSiteItem(VarArray(values));
}

// ---- the delta list

void KnownServerDeltaList::Append(const KnownServerDelta& delta) {
  const long at = IndexOf(delta.DeltaId());
  if (at >= 0) {
    deltas[static_cast<std::size_t>(at)] = delta;
  } else {
    deltas.push_back(delta);
  }
}

void KnownServerDeltaList::RemoveFirst() {
  if (!deltas.empty()) deltas.erase(deltas.begin());
}

long KnownServerDeltaList::IndexOf(DWORD deltaId) const {
  for (std::size_t i = 0; i < deltas.size(); ++i)
    if (deltas[i].DeltaId() == deltaId) return static_cast<long>(i);
  return -1;
}

// ---- the server store's registrations

DWORD ServerLDS::ServerAdd(const ServerRegistrationData& data, const OID_KnownServer& oid) {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  ServerRegistrationData copy(data);
  KnownServerCheck(copy.Type() != ServerRegistrationData::sctUnknown,
                   "data.Type() != ServerRegistrationData::sctUnknown", __LINE__);
  KnownServerCheck(knownServers2 != nullptr, "knownServers2 != NULL", __LINE__);
  if (IsNullAddress(copy.AppListeningAddress())) return 0;
  if (::Valid(oid)) KnownServerCheck(!::Valid(copy.KnownServerOID()), "!::Valid(data.KnownServerOID())", __LINE__);

  const ServerRegistrationData stored = knownServers2->FindKnownServer(copy.AppListeningAddress());
  if (stored.Type() != ServerRegistrationData::sctUnknown) {
    copy.KnownServerOID(stored.KnownServerOID());
    LdsPendingPacket packet(*this, lds_replication::opModify, lds_replication::kTagKnownServers);
    if (packet) lds_replication::WriteBody(packet.Body(), copy);
    knownServers2->UpdateKnownServer(copy);
    ++lastTicker;
    packet.Post();
    AddKnownServerDelta(copy, ksdaUpdate);
    return stored.KnownServerOID().Number();
  }

  const OID_KnownServer id = UniqueKnownServerOID(oid);
  copy.KnownServerOID(id);
  // An identifier another server already holds cannot be stored twice: refused, not fatal.
  if (knownServers2->Find(id) != nullptr)
    throw Xmsg("ServerLDS::ServerAdd: Error - known server identifier " + UHugeInt2Str(id.Number()) + " is taken");
  LdsPendingPacket packet(*this, lds_replication::opAdd, lds_replication::kTagKnownServers);
  if (packet) lds_replication::WriteBody(packet.Body(), copy);
  knownServers2->Insert(copy);
  ++lastTicker;
  packet.Post();
  AddKnownServerDelta(copy, ksdaAdd);
  return id.Number();
}

void ServerLDS::ServerRemove(const ServerRegistrationData& data) {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  KnownServerCheck(data.Type() != ServerRegistrationData::sctUnknown,
                   "data.Type() != ServerRegistrationData::sctUnknown", __LINE__);
  KnownServerCheck(knownServers2 != nullptr, "knownServers2 != NULL", __LINE__);
  if (IsNullAddress(data.AppListeningAddress())) return;
  const ServerRegistrationData stored = knownServers2->FindKnownServer(data.AppListeningAddress());
  if (stored.Type() == ServerRegistrationData::sctUnknown) return;
  LdsPendingPacket packet(*this, lds_replication::opRemove, lds_replication::kTagKnownServers);
  if (packet) packet.Body() << static_cast<unsigned int>(stored.KnownServerOID().Number());
  knownServers2->RemoveKnownServer(data);
  packet.Post();
  ++lastTicker;
  AddKnownServerDelta(data, ksdaRemove);
}

DWORD ServerLDS::ServerAdd(const WebSiteItem& item) {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  if (IsNullAddress(item.LogicalName())) return 0;
  const OID_WebSite known = GetWebSiteIdFromName(item.LogicalName());
  if (::Valid(known)) {
    LdsPendingPacket packet(*this, lds_replication::opModify, lds_replication::kTagWebSites);
    if (packet) {
      packet.Body() << static_cast<unsigned int>(known.Number());
      lds_replication::WriteBody(packet.Body(), item);
    }
    CoreLDS::Modify(known, item);
    packet.Post();
    return known.Number();
  }
  const DWORD id = lastTicker + 1;
  LdsPendingPacket packet(*this, lds_replication::opAdd, lds_replication::kTagWebSites);
  if (packet) {
    packet.Body() << static_cast<unsigned int>(id);
    lds_replication::WriteBody(packet.Body(), item);
  }
  CoreLDS::Add(OID_WebSite(static_cast<LONG>(id)), item);
  lastTicker = id;
  packet.Post();
  AddWebSiteDelta();
  return id;
}

void ServerLDS::ServerRemove(const WebSiteItem& item) {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  if (IsNullAddress(item.LogicalName())) return;
  const OID_WebSite known = GetWebSiteIdFromName(item.LogicalName());
  if (!::Valid(known)) return;
  LdsPendingPacket packet(*this, lds_replication::opRemove, lds_replication::kTagWebSites);
  if (packet) packet.Body() << static_cast<unsigned int>(known.Number());
  CoreLDS::Remove(known);
  packet.Post();
  ++lastTicker;
  AddWebSiteDelta();
}

OID_KnownServer ServerLDS::UniqueKnownServerOID(const OID_KnownServer& oid) {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  KnownServerCheck(usedKnownServerOIDs != nullptr, "usedKnownServerOIDs != NULL", __LINE__);
  if (::Valid(oid)) {
    KnownServerLog("ServerLDS::UniqueKnownServerOID: Setting specificOID=" + UHugeInt2Str(oid.Number()));
    usedKnownServerOIDs->AddSpecificOID(oid, true);
    return oid;
  }
  return OID_KnownServer(static_cast<LONG>(usedKnownServerOIDs->NewUniqueOID().Number()));
}

void ServerLDS::LoadUsedKnownServerOIDs(const LString& fileName) {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  usedKnownServerOIDsFileName = fileName;
  KnownServerCheck(usedKnownServerOIDs != nullptr, "usedKnownServerOIDs != NULL", __LINE__);
  usedKnownServerOIDs->LoadFromDisk(fileName);
}

// ---- deltas

void ServerLDS::AddKnownServerDelta(const ServerRegistrationData& data, const KnownServerDeltaAction& action) {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  KnownServerDelta delta;
  delta.DeltaId(lastTicker);
  delta.Action(action);
  delta.Data(data);
  delta.WhenMade(tickSource());
  knownServerDeltas.Append(delta);
}

void ServerLDS::AddWebSiteDelta() { AddKnownServerDelta(ServerRegistrationData(), ksdaWebsite); }

void ServerLDS::ResetKnownServerDeltas() {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  knownServerDeltas.Clear();
  AddKnownServerDelta(ServerRegistrationData(), ksdaClear);
}

void ServerLDS::CompactKnownServerDeltas() {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  const DWORD servers = KnownServers3().Count();
  if (knownServerDeltas.Count() > servers) {
    KnownServerLog("ServerLDS::CompactKnownServerDeltas: Done: compactedCount=" + UHugeInt2Str(knownServerDeltas.Count()) +
                   " dropped entire delta list. knownServers.Count() " + UHugeInt2Str(servers));
    ResetKnownServerDeltas();
    return;
  }
  unsigned int removed = 0;
  try {
    const std::uint32_t now = tickSource();
    while (knownServerDeltas.Count() > 0) {
      const KnownServerDelta& first = knownServerDeltas[0];
      if (static_cast<std::uint32_t>(now - first.WhenMade()) <= kDeltaLifetimeMs || first.DeltaId() == lastTicker) break;
      knownServerDeltas.RemoveFirst();
      ++removed;
    }
  } catch (const Xmsg& error) {
    KnownServerLog("ServerLDS::CompactKnownServerDeltas: Exception: " + error.why());
    ResetKnownServerDeltas();
    return;
  } catch (...) {
    KnownServerLog("ServerLDS::CompactKnownServerDeltas: Unknown Exception");
    ResetKnownServerDeltas();
    return;
  }
  if (removed > 0)
    KnownServerLog("ServerLDS::CompactKnownServerDeltas: Done: compactedCount=" + UHugeInt2Str(removed) +
                   ", num deltas=" + UHugeInt2Str(knownServerDeltas.Count()));
}

void ServerLDS::GetKnownServerDeltas(KnownServerDeltaTransferList& ret, const OId& last) {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  KnownServerLog("ServerLDS::GetKnownServerDeltas: lastTransactionID=" + UHugeInt2Str(last.Number()) +
                 ", lastTicker=" + UHugeInt2Str(lastTicker));
  ret.Clear();
  if (::Valid(last) && last.Number() == lastTicker) return;
  CompactKnownServerDeltas();
  if (::Valid(last)) {
    try {
      const long at = knownServerDeltas.IndexOf(last.Number());
      if (at >= 0) {
        KnownServerLog("ServerLDS::GetKnownServerDeltas: creating Delta list");
        DWORD lastDeltaId = last.Number();
        for (DWORD i = static_cast<DWORD>(at) + 1; i < knownServerDeltas.Count(); ++i) {
          const KnownServerDelta& delta = knownServerDeltas[i];
          KnownServerCheck(delta.Action() != ksdaClear, "delta.action != ksd_Clear", __LINE__);
          ret.Append(delta);
          lastDeltaId = delta.DeltaId();
        }
        KnownServerCheck(lastDeltaId == lastTicker, "lastDeltaId == lastTicker", __LINE__);
        KnownServerLog("ServerLDS::GetKnownServerDeltas: Done: returning " + UHugeInt2Str(ret.Count()) + " deltas" +
                       ", knownServerList.Count() = " + UHugeInt2Str(KnownServers3().Count()) +
                       ", knownServerDeltas->Count() = " + UHugeInt2Str(knownServerDeltas.Count()));
        return;
      }
      KnownServerLog("ServerLDS::GetKnownServerDeltas: could not find lastTransactionID=" + UHugeInt2Str(last.Number()) +
                     " in delta list - generating from full list");
    } catch (const Xmsg& error) {
      KnownServerLog("ServerLDS::GetKnownServerDeltas: Exception: Reset Delta list: " + error.why());
      ResetKnownServerDeltas();
      ret.Clear();
    } catch (...) {
      KnownServerLog("ServerLDS::GetKnownServerDeltas: Unknown Exception: Reset Delta list");
      ResetKnownServerDeltas();
      ret.Clear();
    }
  }
  KnownServerCheck(ret.Count() == 0, "ret.Count() == 0", __LINE__);
  KnownServerDelta clear;
  clear.Action(ksdaClear);
  ret.Append(clear);
  for (const ServerRegistrationData& record : KnownServers3().Records()) {
    KnownServerDelta add;
    add.Action(ksdaAdd);
    add.Data(record);
    ret.Append(add);
  }
  KnownServerLog("ServerLDS::GetKnownServerDeltas: Done: returning " + UHugeInt2Str(ret.Count()) + " deltas (full list)");
}
