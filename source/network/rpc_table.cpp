#include "network/rpc_table.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "collect/containers/var_array.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "system/class_init.h"
#include "system/module_owned.h"

#define kSourcePath "source\\network\\rpcbase"

namespace {

// The table: entries by name; entries of one name in the order of registration.
struct RPCTable {
  using Entries = std::multimap<std::string, std::unique_ptr<RPCTableEntry>>;
  Entries entries;
};

std::shared_mutex& TableLock() {
  static ProcessLifetime<std::shared_mutex> lock;
  return lock.get();
}

// `rpcDict`: empty until the table is created.
constinit ModuleOwned<RPCTable> rpcDict;

std::atomic<unsigned int> g_syncTimeOutSecs{60};
std::atomic<DWORD> g_encryptionLevel{0};
std::atomic<DWORD> g_compressionLevel{0};

void CreateTableLocked() {
  if (!rpcDict) rpcDict.Reset(std::make_unique<RPCTable>());
}

// The earliest registered entry of the name, or the end of the table; the caller holds the lock.
RPCTable::Entries::iterator FirstOf(const std::string& name) {
  auto first = rpcDict->entries.lower_bound(name);
  return first != rpcDict->entries.end() && first->first == name ? first : rpcDict->entries.end();
}

void StartTable() {
  CreateRPCTable();
  KS_ENSURE(rpcDict != NULL);
}

baseClassInit g_tableInit(&StartTable, &DestroyRPCTable, 1000, kSourcePath, __LINE__);

}  // namespace

// ---------------------------------------------------------------------------------------
// Packages

_PackageRPC::_PackageRPC(const bool& authenticate, const bool& lazy, const bool& thread)
    : authenticate(authenticate), lazy(lazy), thread(thread) {
  KS_REQUIRE(!(lazy && thread));
}

const _PackageRPC* __stdPackage() {
  static const _PackageRPC package(true, false, false);
  return &package;
}

const _PackageRPC* __noauthPackage() {
  static const _PackageRPC package(false, false, false);
  return &package;
}

const _PackageRPC* __lazyPackage() {
  static const _PackageRPC package(true, true, false);
  return &package;
}

const _PackageRPC* __threadPackage() {
  static const _PackageRPC package(true, false, true);
  return &package;
}

// ---------------------------------------------------------------------------------------
// Entries

RPCTableEntry::RPCTableEntry(const char* name, RPCType type, bool redirected, AnyProc procedure,
                             AnyProc varProcedure, const std::type_info* retType, TypeList paramTypes,
                             const _PackageRPC* package)
    : type(type),
      redirected(redirected),
      procedure(procedure),
      var_procedure(varProcedure),
      name(name),
      flags(registered),
      package(package),
      numParams(0),
      retType(retType),
      paramTypes(paramTypes) {
  if (paramTypes)
    while (paramTypes[numParams]) ++numParams;
}

#define ANY(p) reinterpret_cast<AnyProc>(p)

RPCTableEntry::RPCTableEntry(const char* name, const RetParamProc& proc, const std::type_info* retType,
                             TypeList paramTypes, const _PackageRPC* package)
    : RPCTableEntry(name, RetParam, false, nullptr, ANY(proc), retType, paramTypes, package) {}
RPCTableEntry::RPCTableEntry(const char* name, const ParamProc& proc, TypeList paramTypes,
                             const _PackageRPC* package)
    : RPCTableEntry(name, Param, false, nullptr, ANY(proc), nullptr, paramTypes, package) {}
RPCTableEntry::RPCTableEntry(const char* name, const RetProc& proc, const std::type_info* retType,
                             const _PackageRPC* package)
    : RPCTableEntry(name, Ret, false, nullptr, ANY(proc), retType, nullptr, package) {}
RPCTableEntry::RPCTableEntry(const char* name, const VoidProc& proc, const _PackageRPC* package)
    : RPCTableEntry(name, Void, false, nullptr, ANY(proc), nullptr, nullptr, package) {}

RPCTableEntry::RPCTableEntry(const char* name, const RetParamRedirectProc& proc, const std::type_info* retType,
                             TypeList paramTypes, const _PackageRPC* package)
    : RPCTableEntry(name, RetParam, true, nullptr, ANY(proc), retType, paramTypes, package) {}
RPCTableEntry::RPCTableEntry(const char* name, const ParamRedirectProc& proc, TypeList paramTypes,
                             const _PackageRPC* package)
    : RPCTableEntry(name, Param, true, nullptr, ANY(proc), nullptr, paramTypes, package) {}
RPCTableEntry::RPCTableEntry(const char* name, const RetRedirectProc& proc, const std::type_info* retType,
                             const _PackageRPC* package)
    : RPCTableEntry(name, Ret, true, nullptr, ANY(proc), retType, nullptr, package) {}
RPCTableEntry::RPCTableEntry(const char* name, const VoidRedirectProc& proc, const _PackageRPC* package)
    : RPCTableEntry(name, Void, true, nullptr, ANY(proc), nullptr, nullptr, package) {}

RPCTableEntry::RPCTableEntry(const char* name, const RetParamPacketProc& packet, const RetParamProc& proc,
                             const std::type_info* retType, TypeList paramTypes, const _PackageRPC* package)
    : RPCTableEntry(name, RetParam, false, ANY(packet), ANY(proc), retType, paramTypes, package) {}
RPCTableEntry::RPCTableEntry(const char* name, const ParamPacketProc& packet, const ParamProc& proc,
                             TypeList paramTypes, const _PackageRPC* package)
    : RPCTableEntry(name, Param, false, ANY(packet), ANY(proc), nullptr, paramTypes, package) {}
RPCTableEntry::RPCTableEntry(const char* name, const RetPacketProc& packet, const RetProc& proc,
                             const std::type_info* retType, const _PackageRPC* package)
    : RPCTableEntry(name, Ret, false, ANY(packet), ANY(proc), retType, nullptr, package) {}
RPCTableEntry::RPCTableEntry(const char* name, const VoidPacketProc& packet, const VoidProc& proc,
                             const _PackageRPC* package)
    : RPCTableEntry(name, Void, false, ANY(packet), ANY(proc), nullptr, nullptr, package) {}

#undef ANY

bool RPCTableEntry::RequiresAuthentication() const { return package ? package->authenticate : true; }
bool RPCTableEntry::IsLazy() const { return package ? package->lazy : false; }
bool RPCTableEntry::IsThread() const { return package ? package->thread : false; }

void RPCTableEntry::SetFlag(const Flag& flag, const bool& on) {
  if (on)
    flags |= flag;
  else
    flags &= ~static_cast<DWORD>(flag);
}

bool RPCTableEntry::IsFlagSet(const Flag& flag) const { return (flags & flag) != 0; }

// The pre-conditions of a call form on the entry's kind and redirection, with their texts.
void RPCTableEntry::CheckForm(RPCType kind, bool redirect) const {
  switch (kind) {
    case RetParam: KS_REQUIRE(type == RetParam); break;
    case Param: KS_REQUIRE(type == Param); break;
    case Ret: KS_REQUIRE(type == Ret); break;
    case Void: KS_REQUIRE(type == Void); break;
  }
  if (redirect)
    KS_REQUIRE(redirected == true);
  else
    KS_REQUIRE(redirected == false);
}

template <class Proc, class... Args>
bool RPCTableEntry::CallValues(RPCType kind, bool redirect, LString& error, Args&... args) const {
  CheckForm(kind, redirect);
  error = LString();
  try {
    reinterpret_cast<Proc>(var_procedure)(args...);
  } catch (const Xmsg& x) {
    DebugString(LString("RPCTableEntry::Call: Error : ") + name + " : " + x.why(), kSourcePath, __LINE__);
    error = x.why();
  } catch (...) {
    DebugString(LString("RPCTableEntry::Call: Error : ") + name + " : unknown", kSourcePath, __LINE__);
    error = "Unknown Exception";
  }
  return error.empty();
}

template <class Proc, class... Args>
void RPCTableEntry::CallPacket(RPCType kind, Args&... args) const {
  CheckForm(kind, false);
  // A plain or redirected entry has no packet procedure: the network core sends this back as
  // the call's error.
  if (!procedure) ThrowXmsg(LString("RPCTableEntry::Call: Error : ") + name + " : no packet procedure");
  reinterpret_cast<Proc>(procedure)(args...);
}

bool RPCTableEntry::Call(const RPCDirections& directions, Variable& result, const VarArray& params,
                         LString& error) const {
  return CallValues<RetParamRedirectProc>(RetParam, true, error, result, params, directions);
}
bool RPCTableEntry::Call(const RPCDirections& directions, const VarArray& params, LString& error) const {
  return CallValues<ParamRedirectProc>(Param, true, error, params, directions);
}
bool RPCTableEntry::Call(const RPCDirections& directions, Variable& result, LString& error) const {
  return CallValues<RetRedirectProc>(Ret, true, error, result, directions);
}
bool RPCTableEntry::Call(const RPCDirections& directions, LString& error) const {
  return CallValues<VoidRedirectProc>(Void, true, error, directions);
}
bool RPCTableEntry::Call(Variable& result, const VarArray& params, LString& error) const {
  return CallValues<RetParamProc>(RetParam, false, error, result, params);
}
bool RPCTableEntry::Call(const VarArray& params, LString& error) const {
  return CallValues<ParamProc>(Param, false, error, params);
}
bool RPCTableEntry::Call(Variable& result, LString& error) const {
  return CallValues<RetProc>(Ret, false, error, result);
}
bool RPCTableEntry::Call(LString& error) const { return CallValues<VoidProc>(Void, false, error); }

void RPCTableEntry::Call(ReplyPacketData& reply, const ParamPacketData& params) const {
  CallPacket<RetParamPacketProc>(RetParam, reply, params);
}
void RPCTableEntry::Call(const ParamPacketData& params) const { CallPacket<ParamPacketProc>(Param, params); }
void RPCTableEntry::Call(ReplyPacketData& reply) const { CallPacket<RetPacketProc>(Ret, reply); }
void RPCTableEntry::Call() const { CallPacket<VoidPacketProc>(Void); }

// ---------------------------------------------------------------------------------------
// The table

void CreateRPCTable() {
  std::unique_lock<std::shared_mutex> hold(TableLock());
  CreateTableLocked();
}

void DestroyRPCTable() {
  std::unique_lock<std::shared_mutex> hold(TableLock());
  rpcDict.Reset();
}

void RegisterRPC(std::unique_ptr<RPCTableEntry> entry, bool allowDuplicate) {
  std::unique_lock<std::shared_mutex> hold(TableLock());
  CreateTableLocked();
  KS_ASSERT(rpcDict != NULL);
  std::string key = entry->Name();
  if (!allowDuplicate && rpcDict->entries.count(key) != 0) {
    LString text = LString("_CreateRPC: Error: Duplicate RPC name ") + entry->Name();
    DebugString(text, kSourcePath, __LINE__);
    ThrowXmsg(text);
  }
  // A second registration of the very same name text is the same registration again.
  auto range = rpcDict->entries.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) KS_ASSERT(it->second->Name() != entry->Name());
  rpcDict->entries.emplace(key, std::move(entry));  // after the entries of the same name
}

RPCTableEntry* LocateRPC(const LString& name) {
  std::shared_lock<std::shared_mutex> hold(TableLock());
  KS_REQUIRE(rpcDict != NULL);
  auto found = FirstOf(std::string(name.c_str(), name.length()));
  return found == rpcDict->entries.end() ? nullptr : found->second.get();
}

void RemoveRPC(const char* name) {
  std::unique_lock<std::shared_mutex> hold(TableLock());
  if (!rpcDict) return;
  if (!name) name = "";
  auto found = FirstOf(name);
  if (found == rpcDict->entries.end()) {
    LString text = LString("RemoveRPC: Error: could not find RPC name ") + name;
    DebugString(text, kSourcePath, __LINE__);
    ThrowXmsg(text);
  }
  rpcDict->entries.erase(found);
}

void GetRPCParams(VarArray& out, const LString& name) {
  const RPCTableEntry* entry = LocateRPC(name);
  if (!entry) {
    out.Append(Variable("name"), Variable(name + " does not exist"));
    return;
  }
  out.Append(Variable("name"), Variable(name));
  bool hasResult = entry->Type() == RPCTableEntry::RetParam || entry->Type() == RPCTableEntry::Ret;
  LString returnType = hasResult ? ReadableTypeName(*entry->RetType()) : LString("void");
  out.Append(Variable("returnType"), Variable(returnType));
  LString desc = hasResult ? "const " + returnType : LString("void");
  desc += " " + name + "(";
  if (entry->NumParams() == 0) desc += "void";
  out.Append(Variable("numParams"), Variable(entry->NumParams()));
  VarArray params;
  for (DWORD i = 0; i < entry->NumParams(); ++i) {
    LString typeName = ReadableTypeName(*entry->ParamTypes()[i]);
    params.Append(Variable(DWord2Str(i)), Variable(typeName));
    if (i > 0) desc += ", ";
    desc += typeName;
  }
  out.Append(Variable("params"), params);
  out.Append(Variable("desc"), Variable(desc + ")"));
}

void GetAllRPCParams(VarArray& out) {
  std::vector<LString> names;
  {
    std::shared_lock<std::shared_mutex> hold(TableLock());
    KS_REQUIRE(rpcDict != NULL);
    for (const auto& entry : rpcDict->entries) names.push_back(entry.second->Name());
  }
  for (const LString& name : names) {
    VarArray description;
    GetRPCParams(description, name);
    out.Append(description);
  }
}

// ---------------------------------------------------------------------------------------
// Registration objects

void RPCTableEntry::CheckRegistration(bool packetForm) const {
  if (packetForm) KS_REQUIRE(procedure != NULL);
  KS_REQUIRE(var_procedure != NULL);
  if (type == RetParam || type == Ret) KS_REQUIRE(retType != NULL);
  if (type == RetParam || type == Param) KS_REQUIRE(paramTypes != NULL);
  KS_REQUIRE(package != NULL);
}

template <class... Args>
void _CreateRPC::Register(bool checkDuplicate, bool packetForm, const char* name, Args... args) {
  name_ = name;
  // Runs inside a library's start-up: a refused registration is logged (the failed check or
  // the duplicate name, then this line) and the library goes on loading without the function.
  try {
    KS_REQUIRE(name != NULL);
    auto entry = std::make_unique<RPCTableEntry>(name, args...);
    entry->CheckRegistration(packetForm);
    RegisterRPC(std::move(entry), !checkDuplicate);
    registered_ = true;
  } catch (...) {
    DebugString(LString("_CreateRPC: Error: registration refused: ") + (name ? name : "(null)"), kSourcePath,
                __LINE__);
  }
}

// Every form but the three result-only ones refuses a name that is already registered.
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::RetParamProc proc, const std::type_info* retType,
                       RPCTableEntry::TypeList paramTypes, const _PackageRPC* package) {
  Register(true, false, name, proc, retType, paramTypes, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::ParamProc proc, RPCTableEntry::TypeList paramTypes,
                       const _PackageRPC* package) {
  Register(true, false, name, proc, paramTypes, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::RetProc proc, const std::type_info* retType,
                       const _PackageRPC* package) {
  Register(false, false, name, proc, retType, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::VoidProc proc, const _PackageRPC* package) {
  Register(true, false, name, proc, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::RetParamRedirectProc proc, const std::type_info* retType,
                       RPCTableEntry::TypeList paramTypes, const _PackageRPC* package) {
  Register(true, false, name, proc, retType, paramTypes, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::ParamRedirectProc proc, RPCTableEntry::TypeList paramTypes,
                       const _PackageRPC* package) {
  Register(true, false, name, proc, paramTypes, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::RetRedirectProc proc, const std::type_info* retType,
                       const _PackageRPC* package) {
  Register(false, false, name, proc, retType, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::VoidRedirectProc proc, const _PackageRPC* package) {
  Register(true, false, name, proc, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::RetParamPacketProc packet, RPCTableEntry::RetParamProc proc,
                       const std::type_info* retType, RPCTableEntry::TypeList paramTypes,
                       const _PackageRPC* package) {
  Register(true, true, name, packet, proc, retType, paramTypes, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::ParamPacketProc packet, RPCTableEntry::ParamProc proc,
                       RPCTableEntry::TypeList paramTypes, const _PackageRPC* package) {
  Register(true, true, name, packet, proc, paramTypes, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::RetPacketProc packet, RPCTableEntry::RetProc proc,
                       const std::type_info* retType, const _PackageRPC* package) {
  Register(false, true, name, packet, proc, retType, package);
}
_CreateRPC::_CreateRPC(const char* name, RPCTableEntry::VoidPacketProc packet, RPCTableEntry::VoidProc proc,
                       const _PackageRPC* package) {
  Register(true, true, name, packet, proc, package);
}

_CreateRPC::~_CreateRPC() {
  if (!registered_) return;
  try {
    RemoveRPC(name_);
  } catch (...) {
    // Already logged by RemoveRPC; a destructor lets nothing out.
  }
}

// ---------------------------------------------------------------------------------------
// Settings

void SetSyncRPCTimeOut(const unsigned int& timeOutSecs) {
  KS_REQUIRE(timeOutSecs > 0);
  DebugString(LString("SetSyncRPCTimeOut: timeOutSecs=") + DWord2Str(timeOutSecs), kSourcePath, __LINE__);
  g_syncTimeOutSecs = timeOutSecs;
}

unsigned int GetSyncRPCTimeOutSecs() { return g_syncTimeOutSecs; }

void SetDefaultRPCEncryptionLevel(const RPCEncryptionLevel& level) {
  g_encryptionLevel = level;
  DebugString(LString("SetDefaultRPCEncryptionLevel: rpcEncryptionLevel=") + DWord2Str(level), kSourcePath, __LINE__);
}

RPCEncryptionLevel GetDefaultRPCEncryptionLevel() { return static_cast<RPCEncryptionLevel>(g_encryptionLevel.load()); }

void SetDefaultRPCCompressionLevel(const RPCCompressionLevel& level) { g_compressionLevel = level; }

RPCCompressionLevel GetDefaultRPCCompressionLevel() {
  return static_cast<RPCCompressionLevel>(g_compressionLevel.load());
}
