// The process table of remote functions: how a library makes a function callable by name, by
// another program over the network or by a script or web page in the same process.
//
// A library declares one static `_CreateRPC` object per function; constructing it (as the
// library loads) enters the function under its name, destroying it (as the library unloads)
// takes the name out. A registration that fails (a duplicate name, a bad argument) is logged
// and leaves the table as it was; it never throws out of the library's start-up. Names compare
// exactly (case counts). The table owns its entries; an entry refers to the registering
// library's name text, procedures and type information without copying them.
//
// An entry has one of four kinds (result and parameters, parameters only, result only,
// neither) and one of three forms: plain, redirected (a trailing `RPCDirections` naming where
// the call is forwarded) and packet (a procedure over the network core's packets beside a
// plain one). Its package says whether callers must be authenticated and how the network core
// queues the call.
//
// Thread safety: registration and removal take the table's write lock, look-ups and
// descriptions its read lock; an entry found stays valid until its library unloads. Calls run
// on the calling thread without a lock of the table. The three settings are atomic words.
#pragma once

#include <memory>
#include <typeinfo>

#include "standard/lstring.h"
#include "standard/type_name.h"
#include "standard/widths.h"

class Variable;
class VarArray;
class RPCDirections;    // options of one call, with its target (network core)
class ReplyPacketData;  // the network core's reply packet
class ParamPacketData;  // the network core's parameter packet

// The demands that a group of remote functions makes on its callers. `lazy` and `thread` are
// never both true.
class _PackageRPC {
 public:
  _PackageRPC(const bool& authenticate, const bool& lazy, const bool& thread);
  bool authenticate;  // the caller must be an authenticated client
  bool lazy;          // the network core may hold the call back behind calls that are not lazy
  bool thread;        // the network core runs the call on one of its worker threads
};

// The four packages, each built once and returned by address ever after.
const _PackageRPC* __stdPackage();     // authenticate
const _PackageRPC* __noauthPackage();  // no demand
const _PackageRPC* __lazyPackage();    // authenticate, lazy
const _PackageRPC* __threadPackage();  // authenticate, own thread

// The declared parameter types of a registration: a list of type records ended by null.
template <class... T>
struct RPCParamTypes {
  static constexpr const std::type_info* list[] = {&typeid(T)..., nullptr};
};

class RPCTableEntry {
 public:
  enum RPCType : DWORD { RetParam = 0, Param = 1, Ret = 2, Void = 3 };
  // Bits of `flags`; an entry starts with `registered` set and nothing else reads them.
  enum Flag : DWORD { registered = 2 };

  using TypeList = const std::type_info* const*;
  using RetParamProc = void (*)(Variable&, const VarArray&);
  using ParamProc = void (*)(const VarArray&);
  using RetProc = void (*)(Variable&);
  using VoidProc = void (*)();
  using RetParamRedirectProc = void (*)(Variable&, const VarArray&, const RPCDirections&);
  using ParamRedirectProc = void (*)(const VarArray&, const RPCDirections&);
  using RetRedirectProc = void (*)(Variable&, const RPCDirections&);
  using VoidRedirectProc = void (*)(const RPCDirections&);
  using RetParamPacketProc = void (*)(ReplyPacketData&, const ParamPacketData&);
  using ParamPacketProc = void (*)(const ParamPacketData&);
  using RetPacketProc = void (*)(ReplyPacketData&);
  using VoidPacketProc = void (*)();

  // Plain forms.
  RPCTableEntry(const char* name, const RetParamProc& proc, const std::type_info* retType, TypeList paramTypes,
                const _PackageRPC* package);
  RPCTableEntry(const char* name, const ParamProc& proc, TypeList paramTypes, const _PackageRPC* package);
  RPCTableEntry(const char* name, const RetProc& proc, const std::type_info* retType, const _PackageRPC* package);
  RPCTableEntry(const char* name, const VoidProc& proc, const _PackageRPC* package);
  // Redirected forms.
  RPCTableEntry(const char* name, const RetParamRedirectProc& proc, const std::type_info* retType,
                TypeList paramTypes, const _PackageRPC* package);
  RPCTableEntry(const char* name, const ParamRedirectProc& proc, TypeList paramTypes, const _PackageRPC* package);
  RPCTableEntry(const char* name, const RetRedirectProc& proc, const std::type_info* retType,
                const _PackageRPC* package);
  RPCTableEntry(const char* name, const VoidRedirectProc& proc, const _PackageRPC* package);
  // Packet forms: the packet procedure, then the plain one.
  RPCTableEntry(const char* name, const RetParamPacketProc& packet, const RetParamProc& proc,
                const std::type_info* retType, TypeList paramTypes, const _PackageRPC* package);
  RPCTableEntry(const char* name, const ParamPacketProc& packet, const ParamProc& proc, TypeList paramTypes,
                const _PackageRPC* package);
  RPCTableEntry(const char* name, const RetPacketProc& packet, const RetProc& proc, const std::type_info* retType,
                const _PackageRPC* package);
  RPCTableEntry(const char* name, const VoidPacketProc& packet, const VoidProc& proc, const _PackageRPC* package);
  virtual ~RPCTableEntry() = default;
  RPCTableEntry(const RPCTableEntry&) = delete;
  RPCTableEntry& operator=(const RPCTableEntry&) = delete;

  const char* Name() const { return name; }
  RPCType Type() const { return type; }
  bool Redirected() const { return redirected; }
  DWORD NumParams() const { return numParams; }
  const std::type_info* RetType() const { return retType; }
  TypeList ParamTypes() const { return paramTypes; }
  // The package's demands; an entry without a package demands authentication.
  bool RequiresAuthentication() const;
  bool IsLazy() const;
  bool IsThread() const;

  void SetFlag(const Flag& flag, const bool& on);
  bool IsFlagSet(const Flag& flag) const;

  // The eight forms over values: each insists on its kind and redirection (a mismatch is a
  // broken invariant), calls the procedure and returns true, or false with the text of what
  // it threw in `error` ("Unknown Exception" for anything but an `Xmsg`).
  bool Call(const RPCDirections& directions, Variable& result, const VarArray& params, LString& error) const;
  bool Call(const RPCDirections& directions, const VarArray& params, LString& error) const;
  bool Call(const RPCDirections& directions, Variable& result, LString& error) const;
  bool Call(const RPCDirections& directions, LString& error) const;
  bool Call(Variable& result, const VarArray& params, LString& error) const;
  bool Call(const VarArray& params, LString& error) const;
  bool Call(Variable& result, LString& error) const;
  bool Call(LString& error) const;
  // The four packet forms: everything the procedure throws passes on. An entry registered
  // without a packet procedure throws `Xmsg`.
  void Call(ReplyPacketData& reply, const ParamPacketData& params) const;
  void Call(const ParamPacketData& params) const;
  void Call(ReplyPacketData& reply) const;
  void Call() const;

 private:
  friend class _CreateRPC;
  using AnyProc = void (*)();
  RPCTableEntry(const char* name, RPCType type, bool redirected, AnyProc procedure, AnyProc varProcedure,
                const std::type_info* retType, TypeList paramTypes, const _PackageRPC* package);
  template <class Proc, class... Args>
  bool CallValues(RPCType kind, bool redirect, LString& error, Args&... args) const;
  template <class Proc, class... Args>
  void CallPacket(RPCType kind, Args&... args) const;
  void CheckForm(RPCType kind, bool redirect) const;
  // The argument checks of a registration (fatal pre-conditions).
  void CheckRegistration(bool packetForm) const;

  RPCType type;
  bool redirected;
  AnyProc procedure;      // the packet procedure; null for the plain and redirected forms
  AnyProc var_procedure;  // the procedure of the kind's shape
  const char* name;
  DWORD flags;
  const _PackageRPC* package;
  DWORD numParams;
  const std::type_info* retType;
  TypeList paramTypes;
};

// A registration: enters an entry at construction, removes its name at destruction. The name,
// the procedures and the type information must outlive it (static data of the library).
// A refused registration is logged and leaves `Registered()` false; a `Ret` form may register
// a name that is already present (the entry registered first keeps being found).
class _CreateRPC {
 public:
  _CreateRPC(const char* name, RPCTableEntry::RetParamProc proc, const std::type_info* retType,
             RPCTableEntry::TypeList paramTypes, const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::ParamProc proc, RPCTableEntry::TypeList paramTypes,
             const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::RetProc proc, const std::type_info* retType,
             const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::VoidProc proc, const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::RetParamRedirectProc proc, const std::type_info* retType,
             RPCTableEntry::TypeList paramTypes, const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::ParamRedirectProc proc, RPCTableEntry::TypeList paramTypes,
             const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::RetRedirectProc proc, const std::type_info* retType,
             const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::VoidRedirectProc proc, const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::RetParamPacketProc packet, RPCTableEntry::RetParamProc proc,
             const std::type_info* retType, RPCTableEntry::TypeList paramTypes, const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::ParamPacketProc packet, RPCTableEntry::ParamProc proc,
             RPCTableEntry::TypeList paramTypes, const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::RetPacketProc packet, RPCTableEntry::RetProc proc,
             const std::type_info* retType, const _PackageRPC* package);
  _CreateRPC(const char* name, RPCTableEntry::VoidPacketProc packet, RPCTableEntry::VoidProc proc,
             const _PackageRPC* package);
  ~_CreateRPC();
  _CreateRPC(const _CreateRPC&) = delete;
  _CreateRPC& operator=(const _CreateRPC&) = delete;

  bool Registered() const { return registered_; }

 private:
  template <class... Args>
  void Register(bool checkDuplicate, bool packetForm, const char* name, Args... args);

  const char* name_;
  bool registered_ = false;
};

// Enters an entry into the table, creating the table when needed. Unless `allowDuplicate`,
// a name already present is logged and refused with the Xmsg
// "_CreateRPC: Error: Duplicate RPC name " + name.
void RegisterRPC(std::unique_ptr<RPCTableEntry> entry, bool allowDuplicate);

// The entry registered under the name (the first registered when there are several), or null.
RPCTableEntry* LocateRPC(const LString& name);
// Removes and deletes the entry (the earliest of that name). A name not registered is logged
// and refused with the Xmsg "RemoveRPC: Error: could not find RPC name " + name; after the
// table has been destroyed it does nothing.
void RemoveRPC(const char* name);

// Appends the description of one function: "name", "returnType", "numParams", "params" (the
// parameter type names under 0, 1, ...) and "desc" (a C-like signature); an unknown name gives
// only "name" = name + " does not exist".
void GetRPCParams(VarArray& out, const LString& name);
// Appends one description per registered function, named by the list's count before it.
void GetAllRPCParams(VarArray& out);

// The table's life: created by the first registration or by the library's start (whichever
// comes first) and destroyed with every entry when the library stops.
void CreateRPCTable();
void DestroyRPCTable();

// Process-wide settings of remote calls.
enum RPCEncryptionLevel : DWORD { rpcEncryptionNone = 0 };
enum RPCCompressionLevel : DWORD { rpcCompressionNone = 0 };

// Seconds a synchronous call waits for its reply (60 at start; 0 is a broken invariant).
void SetSyncRPCTimeOut(const unsigned int& timeOutSecs);
unsigned int GetSyncRPCTimeOutSecs();
void SetDefaultRPCEncryptionLevel(const RPCEncryptionLevel& level);
RPCEncryptionLevel GetDefaultRPCEncryptionLevel();
void SetDefaultRPCCompressionLevel(const RPCCompressionLevel& level);
RPCCompressionLevel GetDefaultRPCCompressionLevel();
