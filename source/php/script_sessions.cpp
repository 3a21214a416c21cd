// The session store and its remote functions.
#include "php/script_sessions.h"

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "network/client_context.h"
#include "network/client_context_stack.h"
#include "network/rpc_table.h"
#include "php/script_module.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/duration.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "system/class_init.h"

#define kSourcePath "source\\php\\qf_php_embed"

namespace {

PHPSessionCache* g_sessionStore = nullptr;
unsigned g_sessionTicks = 0;

void LogSession(const LString& text) { DebugString(text, kSourcePath, __LINE__); }

std::string SessionKey(const LString& name) { return to_lower(name).c_str(); }

}  // namespace

PHPSessionCache::PHPSessionCache() : Timer(repeat) {}

PHPSessionCache::~PHPSessionCache() {
  StopTimer();
  if (g_sessionStore == this) g_sessionStore = nullptr;
}

PHPSessionCache* PHPSessionCache::Instance() {
  _BeginCriticalSection guard(PHPCacheLock());
  if (g_sessionStore == nullptr) {
    LogSession("PHPSessionCache::Instance: creating new PHPSessionCache");
    g_sessionStore = new PHPSessionCache();
    g_sessionStore->SetTimer(60000);
    g_sessionStore->StartTimer();
  }
  return g_sessionStore;
}

void PHPSessionCache::Shutdown() {
  _BeginCriticalSection guard(PHPCacheLock());
  if (g_sessionStore != nullptr) {
    LogSession("PHPSessionCache::Shutdown: nuking PHPSessionCache");
    delete g_sessionStore;
    LogSession("PHPSessionCache::Shutdown: PHPSessionCache nuked");
  }
  g_sessionStore = nullptr;
}

void PHPSessionCache::Touch(Node& node) {
  node.expiry = DateTime::Now() + Duration::FromSeconds(node.cacheForSecs);
}

TwoTuple* PHPSessionCache::Find(const LString& name, bool renew) {
  _BeginCriticalSection guard(PHPCacheLock());
  auto found = nodes.find(SessionKey(name));
  if (found == nodes.end()) return nullptr;
  if (renew) {
    Data.splice(Data.begin(), Data, found->second.session);
    Touch(found->second);
  }
  return &*found->second.session;
}

TwoTuple* PHPSessionCache::Insert(const TwoTuple& session, const unsigned& cacheForSecs) {
  _BeginCriticalSection guard(PHPCacheLock());
  const std::string key = SessionKey(session.Name());
  if (nodes.count(key) > 0) {
    LogSession("PHPSessionCache::Insert: Warning - " + session.Name() + " exists already");
    return nullptr;
  }
  if (nodes.size() >= kMaxSessions)
    throw Xmsg("PHPSessionCache::Insert: Error - too many sessions, " + session.Name() + " refused");
  Data.push_front(session);
  Node node;
  node.session = Data.begin();
  node.cacheForSecs = cacheForSecs == kUnsetSecs ? kDefaultSecs : cacheForSecs;
  Touch(node);
  nodes.emplace(key, node);
  return &Data.front();
}

void PHPSessionCache::Remove(const LString& name) {
  _BeginCriticalSection guard(PHPCacheLock());
  try {
    auto found = nodes.find(SessionKey(name));
    if (found == nodes.end()) return;
    Data.erase(found->second.session);
    nodes.erase(found);
  } catch (const Xmsg& x) {
    LogSession("PHPSessionCache::Remove: Exception: " + x.why());
    throw;
  } catch (...) {
    LogSession("PHPSessionCache::Remove: Unknown Exception");
    throw;
  }
}

void PHPSessionCache::TimeOut() {
  _BeginCriticalSection guard(PHPCacheLock());
  const unsigned before = g_sessionTicks++;
  if (before % 15 == 0) LogSession("PHPSessionCache::TimeOut: count=" + DWord2Str(g_sessionTicks));
  CleanUp();
}

void PHPSessionCache::CleanUp() {
  _BeginCriticalSection guard(PHPCacheLock());
  try {
    const DateTime now = DateTime::Now();
    for (auto it = nodes.begin(); it != nodes.end();) {
      if (it->second.expiry < now) {
        Data.erase(it->second.session);
        it = nodes.erase(it);
      } else {
        ++it;
      }
    }
  } catch (const Xmsg& x) {
    LogSession("PHPSessionCache::CleanUp: Exception: " + x.why());
    throw;
  } catch (...) {
    LogSession("PHPSessionCache::CleanUp: Unknown Exception");
    throw;
  }
}

namespace {

// Sessions belong to the web front end: scripts of this process reach them directly (no caller
// on the thread's stack); a remote caller must be the Website server, logged in with the
// server access key (its access hash checks out).
void CheckSessionCaller(const char* function) {
  if (!HasRPCClientContext()) return;
  ClientContext caller;
  GetTipRPCClientContext(caller);
  if (caller.GetProdType() != kWebsiteServerProdType || !CheckAuthentication(caller))
    throw Xmsg(LString(function) + ": Error: only the web front end may reach web sessions");
}

LString TextParam(const VarArray& params, unsigned i) { return static_cast<LString>(params[i].Value()); }
VarArray ListParam(const VarArray& params, unsigned i) { return VarArray(static_cast<TwoTupleList>(params[i].Value())); }
bool BoolParam(const VarArray& params, unsigned i) { return static_cast<bool>(params[i].Value()); }
unsigned SecsParam(const VarArray& params, unsigned i) { return static_cast<DWORD>(params[i].Value()); }

bool StoreSessionItem(const LString& session, const LString& item, const VarArray& value, unsigned cacheForSecs) {
  _BeginCriticalSection guard(PHPCacheLock());
  PHPSessionCache* store = PHPSessionCache::Instance();
  if (TwoTuple* found = store->Find(session, true)) {
    TwoTupleList data = static_cast<TwoTupleList>(found->Value());
    data += TwoTuple(item, static_cast<const TwoTupleList&>(value));
    found->Value() = Variable(data);
    return true;
  }
  TwoTupleList data;
  data += TwoTuple(item, static_cast<const TwoTupleList&>(value));
  return store->Insert(TwoTuple(session, data), cacheForSecs) != nullptr;
}

VarArray SessionItem(const LString& session, const LString& item, bool renew, bool flag, unsigned cacheForSecs) {
  _BeginCriticalSection guard(PHPCacheLock());
  VarArray result;
  if (TwoTuple* found = PHPSessionCache::Instance()->Find(session, renew)) {
    const TwoTupleList data = static_cast<TwoTupleList>(found->Value());
    if (const TwoTuple* value = data.Find(item)) result = static_cast<TwoTupleList>(value->Value());
  }
  if (flag && result.Count() == 0) KS_REQUIRE(cacheForSecs != size_t(-1) && cacheForSecs != PHPSessionCache::kUnsetSecs);
  return result;
}

void SessionExists(Variable& result, const VarArray& params) {
  CheckSessionCaller("SessionExists");
  KS_REQUIRE(params.Count() == 1);
  _BeginCriticalSection guard(PHPCacheLock());
  result = Variable(PHPSessionCache::Instance()->Find(TextParam(params, 0), false) != nullptr);
}

void NukeSession(const VarArray& params) {
  CheckSessionCaller("NukeSession");
  KS_REQUIRE(params.Count() == 1);
  PHPSessionCache::Instance()->Remove(TextParam(params, 0));
}

void NukeSessionData(const VarArray& params) {
  CheckSessionCaller("NukeSessionData");
  KS_REQUIRE(params.Count() == 2);
  _BeginCriticalSection guard(PHPCacheLock());
  if (TwoTuple* found = PHPSessionCache::Instance()->Find(TextParam(params, 0), false)) {
    TwoTupleList data = static_cast<TwoTupleList>(found->Value());
    data -= TextParam(params, 1);
    found->Value() = Variable(data);
  }
}

void StoreSessionData(Variable& result, const VarArray& params) {
  CheckSessionCaller("StoreSessionData");
  KS_REQUIRE(params.Count() == 3);
  result = Variable(StoreSessionItem(TextParam(params, 0), TextParam(params, 1), ListParam(params, 2),
                                     PHPSessionCache::kUnsetSecs));
}

void StoreSessionData2(Variable& result, const VarArray& params) {
  CheckSessionCaller("StoreSessionData2");
  KS_REQUIRE(params.Count() == 5);
  result = Variable(
      StoreSessionItem(TextParam(params, 0), TextParam(params, 1), ListParam(params, 2), SecsParam(params, 4)));
}

void GetSessionData(Variable& result, const VarArray& params) {
  CheckSessionCaller("GetSessionData");
  KS_REQUIRE(params.Count() == 3);
  result = Variable(static_cast<const TwoTupleList&>(SessionItem(TextParam(params, 0), TextParam(params, 1),
                                                                 BoolParam(params, 2), false,
                                                                 PHPSessionCache::kUnsetSecs)));
}

void GetSessionData2(Variable& result, const VarArray& params) {
  CheckSessionCaller("GetSessionData2");
  KS_REQUIRE(params.Count() == 5);
  result = Variable(static_cast<const TwoTupleList&>(SessionItem(TextParam(params, 0), TextParam(params, 1),
                                                                 BoolParam(params, 2), BoolParam(params, 3),
                                                                 SecsParam(params, 4))));
}

void SessionDataExists(Variable& result, const VarArray& params) {
  CheckSessionCaller("SessionDataExists");
  KS_REQUIRE(params.Count() == 2);
  _BeginCriticalSection guard(PHPCacheLock());
  bool exists = false;
  if (TwoTuple* found = PHPSessionCache::Instance()->Find(TextParam(params, 0), false))
    exists = static_cast<TwoTupleList>(found->Value()).Find(TextParam(params, 1)) != nullptr;
  result = Variable(exists);
}

_CreateRPC g_rpcSessionExists("SessionExists", &SessionExists, &typeid(bool), RPCParamTypes<LString>::list,
                              __stdPackage());
_CreateRPC g_rpcNukeSession("NukeSession", &NukeSession, RPCParamTypes<LString>::list, __stdPackage());
_CreateRPC g_rpcNukeSessionData("NukeSessionData", &NukeSessionData, RPCParamTypes<LString, LString>::list,
                                __stdPackage());
_CreateRPC g_rpcStoreSessionData("StoreSessionData", &StoreSessionData, &typeid(bool),
                                 RPCParamTypes<LString, LString, VarArray>::list, __stdPackage());
_CreateRPC g_rpcStoreSessionData2("StoreSessionData2", &StoreSessionData2, &typeid(bool),
                                  RPCParamTypes<LString, LString, VarArray, bool, DWORD>::list, __stdPackage());
_CreateRPC g_rpcGetSessionData("GetSessionData", &GetSessionData, &typeid(VarArray),
                               RPCParamTypes<LString, LString, bool>::list, __stdPackage());
_CreateRPC g_rpcGetSessionData2("GetSessionData2", &GetSessionData2, &typeid(VarArray),
                                RPCParamTypes<LString, LString, bool, bool, DWORD>::list, __stdPackage());
_CreateRPC g_rpcSessionDataExists("SessionDataExists", &SessionDataExists, &typeid(bool),
                                  RPCParamTypes<LString, LString>::list, __stdPackage());

baseClassInit g_sessionStoreExit(nullptr, &PHPSessionCache::Shutdown, 1002, kSourcePath, __LINE__);

}  // namespace
