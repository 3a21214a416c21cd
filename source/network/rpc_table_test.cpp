#include "network/rpc_table.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/dbbase/oid.h"
#include "collect/containers/var_array.h"
#include "platform/dynamic_library.h"
#include "standard/formatters.h"
#include "support/debug_log_capture.h"

namespace {

int g_voidCalls = 0;
void VoidA() { ++g_voidCalls; }
void VoidB() { g_voidCalls += 10; }
void VoidThrowsXmsg() { ThrowXmsg("it went wrong"); }
void VoidThrowsOther() { throw 42; }
void VoidRedirect(const RPCDirections&) {}
void RetA(Variable&) {}
void RetB(Variable&) {}
void Params(const VarArray&) {}
void Sum(Variable& result, const VarArray& params) {
  DWORD total = 0;
  for (DWORD i = 0; i < params.Count(); ++i) total += static_cast<DWORD>(params[i].Value());
  result = total;
}
void SumRedirected(Variable& result, const VarArray& params, const RPCDirections&) { Sum(result, params); }

}  // namespace

TEST(RPCPackages, FlagsAndIdentity) {
  struct Case {
    const _PackageRPC* package;
    bool authenticate, lazy, thread;
  } const cases[] = {{__stdPackage(), true, false, false},
                     {__noauthPackage(), false, false, false},
                     {__lazyPackage(), true, true, false},
                     {__threadPackage(), true, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.package->authenticate, c.authenticate);
    EXPECT_EQ(c.package->lazy, c.lazy);
    EXPECT_EQ(c.package->thread, c.thread);
  }
  EXPECT_EQ(__lazyPackage(), __lazyPackage());
  EXPECT_EQ(__threadPackage(), __threadPackage());
  EXPECT_THROW(_PackageRPC(true, true, true), Xfatal);
}

TEST(RPCTable, DuplicateNamesAreRefusedExceptByResultOnlyForms) {
  DebugLogCapture log;
  {
    _CreateRPC first("TestVoidDuplicate", &VoidA, __stdPackage());
    _CreateRPC second("TestVoidDuplicate", &VoidB, __stdPackage());
    EXPECT_TRUE(first.Registered());
    EXPECT_FALSE(second.Registered());
    EXPECT_TRUE(log.Contains("_CreateRPC: Error: Duplicate RPC name TestVoidDuplicate"));
    RPCTableEntry* found = LocateRPC("TestVoidDuplicate");
    ASSERT_NE(found, nullptr);
    LString error;
    g_voidCalls = 0;
    EXPECT_TRUE(found->Call(error));
    EXPECT_EQ(g_voidCalls, 1);  // the first registration stays
    // The refused object's destruction must not take the first one's entry.
  }
  EXPECT_EQ(LocateRPC("TestVoidDuplicate"), nullptr);

  // The throwing primitive gives the Xmsg itself.
  _CreateRPC kept("TestParamDuplicate", &Params, RPCParamTypes<int>::list, __stdPackage());
  try {
    RegisterRPC(std::make_unique<RPCTableEntry>("TestParamDuplicate", RPCTableEntry::ParamProc(&Params),
                                                RPCParamTypes<int>::list, __stdPackage()),
                false);
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "_CreateRPC: Error: Duplicate RPC name TestParamDuplicate");
  }

  // Result-only forms add a second entry; the first stays the one found, removal takes the
  // earliest. (Two registrations by different libraries: two name texts.)
  static const char firstName[] = "TestRetDuplicate";
  static const char secondName[] = "TestRetDuplicate";
  auto first = std::make_unique<_CreateRPC>(firstName, &RetA, &typeid(bool), __stdPackage());
  _CreateRPC second(secondName, &RetB, &typeid(int), __stdPackage());
  EXPECT_TRUE(second.Registered());
  EXPECT_EQ(LocateRPC("TestRetDuplicate")->RetType(), &typeid(bool));
  first.reset();
  ASSERT_NE(LocateRPC("TestRetDuplicate"), nullptr);
  EXPECT_EQ(LocateRPC("TestRetDuplicate")->RetType(), &typeid(int));
}

TEST(RPCTable, LookUpIsCaseSensitiveAndRemovalOfUnknownNamesThrows) {
  _CreateRPC entry("GetScheduleItem", &VoidA, __noauthPackage());
  EXPECT_NE(LocateRPC("GetScheduleItem"), nullptr);
  EXPECT_EQ(LocateRPC("getscheduleitem"), nullptr);
  DebugLogCapture log;
  try {
    RemoveRPC("NeverRegistered");
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "RemoveRPC: Error: could not find RPC name NeverRegistered");
  }
  EXPECT_TRUE(log.Contains("RemoveRPC: Error: could not find RPC name NeverRegistered"));
}

TEST(RPCTable, EntryFields) {
  _CreateRPC params("TestParamsEntry", &Params, RPCParamTypes<bool, LString, unsigned int>::list, __lazyPackage());
  const RPCTableEntry* e = LocateRPC("TestParamsEntry");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Type(), RPCTableEntry::Param);
  EXPECT_FALSE(e->Redirected());
  EXPECT_EQ(e->NumParams(), 3u);
  EXPECT_EQ(e->RetType(), nullptr);
  EXPECT_EQ(ReadableTypeName(*e->ParamTypes()[0]), "bool");
  EXPECT_EQ(ReadableTypeName(*e->ParamTypes()[1]), "LString");
  EXPECT_EQ(ReadableTypeName(*e->ParamTypes()[2]), "unsigned int");
  EXPECT_TRUE(e->RequiresAuthentication());
  EXPECT_TRUE(e->IsLazy());
  EXPECT_FALSE(e->IsThread());
  EXPECT_TRUE(e->IsFlagSet(RPCTableEntry::registered));
  RPCTableEntry* writable = LocateRPC("TestParamsEntry");
  writable->SetFlag(RPCTableEntry::registered, false);
  EXPECT_FALSE(writable->IsFlagSet(RPCTableEntry::registered));
}

TEST(RPCTable, RefusedArgumentsAreLoggedNotThrown) {
  DebugLogCapture log;
  _CreateRPC noName(nullptr, &VoidA, __stdPackage());
  _CreateRPC noProc("TestNoProc", static_cast<RPCTableEntry::VoidProc>(nullptr), __stdPackage());
  _CreateRPC noPackage("TestNoPackage", &VoidA, nullptr);
  _CreateRPC noTypes("TestNoTypes", &Params, nullptr, __stdPackage());
  _CreateRPC noRet("TestNoRet", &RetA, nullptr, __stdPackage());
  for (const _CreateRPC* r : {&noName, &noProc, &noPackage, &noTypes, &noRet}) EXPECT_FALSE(r->Registered());
  EXPECT_EQ(LocateRPC("TestNoProc"), nullptr);
  EXPECT_TRUE(log.Contains("name != NULL"));
  EXPECT_TRUE(log.Contains("var_procedure != NULL"));
  EXPECT_TRUE(log.Contains("package != NULL"));
  EXPECT_TRUE(log.Contains("paramTypes != NULL"));
  EXPECT_TRUE(log.Contains("retType != NULL"));
}

TEST(RPCTable, CallsReportFailuresAndInsistOnTheKind) {
  DebugLogCapture log;
  _CreateRPC ok("TestCallOk", &VoidA, __stdPackage());
  _CreateRPC failing("TestCallXmsg", &VoidThrowsXmsg, __stdPackage());
  _CreateRPC other("TestCallOther", &VoidThrowsOther, __stdPackage());
  _CreateRPC redirected("TestCallRedirected", &VoidRedirect, __stdPackage());
  _CreateRPC ret("TestCallRet", &RetA, &typeid(bool), __stdPackage());
  LString error = "stale";
  EXPECT_TRUE(LocateRPC("TestCallOk")->Call(error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(LocateRPC("TestCallXmsg")->Call(error));
  EXPECT_EQ(error, "it went wrong");
  EXPECT_TRUE(log.Contains("RPCTableEntry::Call: Error : TestCallXmsg : it went wrong"));
  EXPECT_FALSE(LocateRPC("TestCallOther")->Call(error));
  EXPECT_EQ(error, "Unknown Exception");
  EXPECT_TRUE(log.Contains("RPCTableEntry::Call: Error : TestCallOther : unknown"));

  EXPECT_THROW(LocateRPC("TestCallRet")->Call(error), Xfatal);
  EXPECT_TRUE(log.Contains("type == Void"));
  EXPECT_THROW(LocateRPC("TestCallRedirected")->Call(error), Xfatal);
  EXPECT_TRUE(log.Contains("redirected == false"));
  // A plain entry has no packet procedure: the packet form refuses it with an Xmsg.
  try {
    LocateRPC("TestCallOk")->Call();
    FAIL();
  } catch (const Xfatal&) {
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "RPCTableEntry::Call: Error : TestCallOk : no packet procedure");
  }
  _CreateRPC packet("TestCallPacket", &VoidB, &VoidA, __stdPackage());
  g_voidCalls = 0;
  LocateRPC("TestCallPacket")->Call();
  EXPECT_EQ(g_voidCalls, 10);
  EXPECT_TRUE(LocateRPC("TestCallPacket")->Call(error));
  EXPECT_EQ(g_voidCalls, 11);
}

TEST(RPCTable, Settings) {
  EXPECT_EQ(GetSyncRPCTimeOutSecs(), 60u);
  DebugLogCapture log;
  EXPECT_THROW(SetSyncRPCTimeOut(0), Xfatal);
  SetSyncRPCTimeOut(1);
  EXPECT_EQ(GetSyncRPCTimeOutSecs(), 1u);
  EXPECT_TRUE(log.Contains("SetSyncRPCTimeOut: timeOutSecs=1"));
  SetSyncRPCTimeOut(60);
  SetDefaultRPCEncryptionLevel(static_cast<RPCEncryptionLevel>(100));
  EXPECT_EQ(GetDefaultRPCEncryptionLevel(), 100u);
  EXPECT_TRUE(log.Contains("SetDefaultRPCEncryptionLevel: rpcEncryptionLevel=100"));
  SetDefaultRPCCompressionLevel(static_cast<RPCCompressionLevel>(100));
  EXPECT_EQ(GetDefaultRPCCompressionLevel(), 100u);
  SetDefaultRPCEncryptionLevel(rpcEncryptionNone);
  SetDefaultRPCCompressionLevel(rpcCompressionNone);
}

TEST(RPCTable, RemovalAfterTheTableIsGoneIsQuiet) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        DestroyRPCTable();
        RemoveRPC("Anything");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A library whose start-up makes refused registrations still loads; its functions come and go
// with it.
TEST(RPCTable, RefusedRegistrationsAtLibraryStartUpAreLogged) {
  DebugLogCapture log;
  std::string self = platform::ModulePathOf(reinterpret_cast<const void*>(&VoidA));
  std::string path = self.substr(0, self.rfind('/') + 1) + "libksrpcstartup.so";
  std::string error;
  void* library = platform::OpenLibrary(path, error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_TRUE(log.Contains("_CreateRPC: Error: Duplicate RPC name StartupModuleFunction"));
  EXPECT_TRUE(log.Contains("var_procedure != NULL"));
  RPCTableEntry* entry = LocateRPC("StartupModuleFunction");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(LocateRPC("StartupModuleBroken"), nullptr);
  LString callError;
  EXPECT_TRUE(entry->Call(callError));
  auto calls = reinterpret_cast<int (*)()>(platform::LibrarySymbol(library, "StartupModuleCalls"));
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(calls(), 1);  // the first registration is the one that stays
  platform::CloseLibrary(library);
  EXPECT_EQ(LocateRPC("StartupModuleFunction"), nullptr);
}

TEST(RPCTable, Descriptions) {
  _CreateRPC params("DetachUserFromAllFirms", &Params, RPCParamTypes<OId, LString>::list, __stdPackage());
  _CreateRPC ret("TestDescribeRet", &RetA, &typeid(bool), __stdPackage());
  _CreateRPC none("TestDescribeVoid", &VoidA, __stdPackage());
  struct Case {
    const char* name;
    const char* returnType;
    DWORD numParams;
    const char* desc;
  } const cases[] = {{"DetachUserFromAllFirms", "void", 2, "void DetachUserFromAllFirms(OId, LString)"},
                     {"TestDescribeRet", "bool", 0, "const bool TestDescribeRet(void)"},
                     {"TestDescribeVoid", "void", 0, "void TestDescribeVoid(void)"}};
  for (const Case& c : cases) {
    VarArray d;
    GetRPCParams(d, c.name);
    EXPECT_EQ(static_cast<LString>(d[Variable("name")]), c.name);
    EXPECT_EQ(static_cast<LString>(d[Variable("returnType")]), c.returnType);
    EXPECT_EQ(static_cast<DWORD>(d[Variable("numParams")]), c.numParams);
    EXPECT_EQ(static_cast<LString>(d[Variable("desc")]), c.desc);
    EXPECT_EQ(VarArray(static_cast<TwoTupleList>(d[Variable("params")])).Count(), c.numParams);
  }
  VarArray d;
  GetRPCParams(d, "DetachUserFromAllFirms");
  VarArray types(static_cast<TwoTupleList>(d[Variable("params")]));
  EXPECT_EQ(static_cast<LString>(types[Variable("1")]), "LString");

  VarArray unknown;
  GetRPCParams(unknown, "NoSuchFunction");
  ASSERT_EQ(unknown.Count(), 1u);
  EXPECT_EQ(static_cast<LString>(unknown[Variable("name")]), "NoSuchFunction does not exist");

  VarArray all;
  all.Append(Variable("x"));  // the elements are named by the count before them
  GetAllRPCParams(all);
  EXPECT_GE(all.Count(), 4u);
  EXPECT_TRUE(all.Exists(Variable("1")));
  bool found = false;
  for (DWORD i = 1; i < all.Count(); ++i) {
    VarArray one(static_cast<TwoTupleList>(all[Variable(DWord2Str(i))]));
    if (static_cast<LString>(one[Variable("name")]) == "TestDescribeVoid") found = true;
  }
  EXPECT_TRUE(found);
}

TEST(RPCTable, ValueFormsPassResultsAndParameters) {
  _CreateRPC sum("TestSum", &Sum, &typeid(DWORD), RPCParamTypes<DWORD, DWORD>::list, __stdPackage());
  _CreateRPC redirected("TestSumRedirected", &SumRedirected, &typeid(DWORD), RPCParamTypes<DWORD, DWORD>::list,
                        __stdPackage());
  VarArray params;
  params.Append(Variable(DWORD(2)));
  params.Append(Variable(DWORD(40)));
  Variable result;
  LString error;
  EXPECT_TRUE(LocateRPC("TestSum")->Call(result, params, error));
  EXPECT_EQ(static_cast<DWORD>(result), 42u);
  EXPECT_TRUE(LocateRPC("TestSumRedirected")->Redirected());
  // The form without a result on a result-and-parameters entry, and the plain form on a
  // redirected entry, are broken invariants of the caller.
  EXPECT_THROW(LocateRPC("TestSum")->Call(params, error), Xfatal);
  EXPECT_THROW(LocateRPC("TestSumRedirected")->Call(result, params, error), Xfatal);
}
