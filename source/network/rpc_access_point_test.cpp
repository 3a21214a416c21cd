#include "network/rpc_access_point.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/containers/string_list.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "network/rpc_table.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/ini_resource.h"
#include "standard/mem_buffer.h"
#include "support/debug_log_capture.h"
#include "system/class_init.h"
#include "system/module_loader.h"

namespace {

// A data class taken as a parameter: a date, a nested member and a list of items.
class AccessSlot : public NamedDefinition {
 public:
  static void Describe(DataDefinition& definition) {
    MemberTable<AccessSlot>(definition).Member<&AccessSlot::start>("start").Member<&AccessSlot::seats>("seats");
  }
  DateTime start;
  LONG seats = 0;
};

class AccessBooking : public NamedDefinition {
 public:
  AccessBooking() : slots(std::make_unique<List<AccessSlot>>()) {}
  static void Describe(DataDefinition& definition) {
    MemberTable<AccessBooking>(definition)
        .Member<&AccessBooking::when>("when")
        .Member<&AccessBooking::main>("main")
        .Collection<&AccessBooking::slotsPointer>("slots");
  }
  Date when;
  AccessSlot main;
  std::unique_ptr<List<AccessSlot>> slots;
  List<AccessSlot>* slotsPointer = slots.get();
};

constexpr char kSlot[] = "AccessSlot";
constexpr char kBooking[] = "AccessBooking";
void RegisterRpcAccessPointClasses() {
  DataClass<AccessSlot>::Register(kSlot);
  DataClass<AccessBooking>::Register(kBooking);
}
void UnregisterRpcAccessPointClasses() {
  DataClass<AccessBooking>::Unregister();
  DataClass<AccessSlot>::Unregister();
}
baseClassInit g_rpcAccessPointClasses(RegisterRpcAccessPointClasses, UnregisterRpcAccessPointClasses, 1050, "source\\network\\rpcaccess_test", __LINE__);

// What the last procedure received.
VarArray g_received;

void Keep(Variable& result, const VarArray& params) {
  g_received = params;
  result = static_cast<DWORD>(params.Count());
}
void KeepParams(const VarArray& params) { g_received = params; }
void ReturnStrings(Variable& result) {
  StringList list;
  list.Append("one");
  list.Append("two");
  result = list;
}
void Mixed(Variable& result) {
  TwoTupleList list;
  list += TwoTuple("real", Variable(2.5));
  DateTime when;
  when.UnixDateTime(90061);  // 1970-01-02 01:01:01
  list += TwoTuple("when", Variable(when));
  list += TwoTuple("bytes", Variable(MemoryBuffer("abc", 3)));
  list += TwoTuple("settings", Variable(IniResource("[s]\nk=1", 7)));
  list += TwoTuple("", Variable(LString("unnamed")));
  TwoTupleList inner;
  inner += TwoTuple("flag", Variable(true));
  list += TwoTuple("inner", Variable(inner));
  result = list;
}
void Fails(Variable&) { ThrowXmsg("it went wrong"); }
void Remote(const RPCDirections&) {}

const _CreateRPC g_keep("TestAccessKeep", &Keep, &typeid(DWORD), RPCParamTypes<DWORD, Date>::list, __stdPackage());
const _CreateRPC g_keepBooking("TestAccessBooking", &KeepParams, RPCParamTypes<AccessBooking>::list,
                               __stdPackage());
const _CreateRPC g_strings("TestAccessStrings", &ReturnStrings, &typeid(StringList), __stdPackage());
const _CreateRPC g_mixed("TestAccessMixed", &Mixed, &typeid(TwoTupleList), __stdPackage());
const _CreateRPC g_fails("TestAccessFails", &Fails, &typeid(DWORD), __stdPackage());
const _CreateRPC g_remote("TestAccessRemote", &Remote, __stdPackage());

// Builds parameter chains; records and values stay where they are while the builder lives.
class Chain {
 public:
  VarData* Record(const char* name, DWORD type, const void* value = nullptr, DWORD length = 0) {
    records_.push_back(VarData{name, type, value, length, nullptr});
    return &records_.back();
  }
  VarData* Number(const char* name, LONG value) { return Record(name, 4, &longs_.emplace_back(value)); }
  VarData* Text(const char* name, const char* text) { return Record(name, 14, text); }
  VarData* Flag(const char* name, bool on) { return Record(name, 2, &bytes_.emplace_back(on ? 1 : 0)); }
  // A list record over the given records, linked in order.
  VarData* List(const char* name, std::initializer_list<VarData*> children) {
    VarData* previous = nullptr;
    for (VarData* child : children) {
      if (previous != nullptr) previous->next = child;
      previous = child;
    }
    return Record(name, 10, children.size() == 0 ? nullptr : *children.begin());
  }

 private:
  std::deque<VarData> records_;
  std::deque<LONG> longs_;
  std::deque<unsigned char> bytes_;
};

struct CallOutcome {
  VarData* result = nullptr;
  DWORD success = 7;
  std::string message;
};

CallOutcome Call(const char* name, const VarData* params, const char* target = nullptr, DWORD bufferSize = 256) {
  CallOutcome outcome;
  std::string buffer(bufferSize, 'x');
  outcome.result = CallVarRPC(name, target, params, &outcome.success, buffer.data(), bufferSize);
  outcome.message = buffer.c_str();
  return outcome;
}

}  // namespace

TEST(RPCSystemAccessPoint, FillsTheFourEntriesAndIsExportedByName) {
  EXPECT_EQ(RPCSystemAccessPoint(nullptr), 0);
  RPCSystemAccessTable table{};
  EXPECT_EQ(RPCSystemAccessPoint(&table), 1);
  EXPECT_EQ(table.CallLoadLibrary, &CallLoadLibrary);
  EXPECT_EQ(table.CallDropLibrary, &CallDropLibrary);
  EXPECT_EQ(table.KillVarArray, &KillVarArray);
  EXPECT_EQ(table.CallVarRPC, &CallVarRPC);

  ModuleWrapper base = AttachToExecutable("ksbase");
  EXPECT_EQ(Get_C_ExecutableEntry(base, "RPCSystemAccessPoint"), reinterpret_cast<void*>(&RPCSystemAccessPoint));
}

TEST(RPCSystemAccessPoint, LoadsAndDropsModulesByName) {
  DebugLogCapture log;
  void* handle = CallLoadLibrary("ksinittesta");
  ASSERT_NE(handle, nullptr);
  CallDropLibrary(handle);
  CallDropLibrary(nullptr);
  EXPECT_EQ(CallLoadLibrary("ksnosuchmodule"), nullptr);
  EXPECT_TRUE(log.Contains("CallLoadLibrary: Error - ksnosuchmodule.dll module  was not found"));
  EXPECT_EQ(CallLoadLibrary(nullptr), nullptr);
}

TEST(RPCSystemAccessPoint, RefusalsLeaveTheirTextInTheBuffer) {
  DebugLogCapture log;
  Chain chain;
  const VarData* two = chain.List(nullptr, {chain.Number("a", 1), chain.Number("b", 2)});
  const VarData* three = chain.List(nullptr, {chain.Number("a", 1), chain.Number("b", 2), chain.Number("c", 3)});
  const VarData* one = chain.List(nullptr, {chain.Number("a", 1)});
  struct Case {
    const char* name;
    const VarData* params;
    const char* target;
    std::string message;
  } const cases[] = {
      {"TestAccessMissing", nullptr, nullptr, "RPC TestAccessMissing does not exist"},
      {"TestAccessKeep", two, "somewhere", "RPC TestAccessKeep is not a remote RPC"},
      {"TestAccessRemote", nullptr, "", "RPC TestAccessRemote requires a target address"},
      {"TestAccessKeep", three, nullptr,
       "RPC TestAccessKeep failed VarDataToVarArray: Too many params.  Expected 2 params"},
      {"TestAccessKeep", one, nullptr,
       "RPC TestAccessKeep failed VarDataToVarArray: expected 2, only received 1 params"},
      {"TestAccessFails", nullptr, nullptr, "it went wrong"},
  };
  for (const Case& c : cases) {
    const CallOutcome outcome = Call(c.name, c.params, c.target);
    EXPECT_EQ(outcome.result, nullptr) << c.message;
    EXPECT_EQ(outcome.success, 0u) << c.message;
    EXPECT_EQ(outcome.message, c.message);
  }
  EXPECT_TRUE(log.Contains("CallVarRPC: Error - RPC TestAccessMissing does not exist"));
  EXPECT_TRUE(log.Contains("CallVarRPC: Error - RPC TestAccessKeep failed VarDataToVarArray: Too many params."));

  // A short buffer keeps the first size - 1 characters and a terminating zero.
  char small[8];
  std::memset(small, 'x', sizeof small);
  DWORD success = 1;
  EXPECT_EQ(CallVarRPC("TestAccessMissing", nullptr, nullptr, &success, small, sizeof small), nullptr);
  EXPECT_EQ(std::string(small, sizeof small), std::string("RPC Tes\0", 8));
}

TEST(RPCSystemAccessPoint, ParametersConvertByTheirDeclaredTypes) {
  Chain chain;
  // Declared (DWORD, Date): the text and the number records are ignored by code; the 4 arrives
  // as the date 1970-01-02 because its declared type is a date.
  const VarData* params =
      chain.List(nullptr, {chain.Record("ignored", 1, "text"), chain.Number("day", 86400)});
  const CallOutcome outcome = Call("TestAccessKeep", params, "");
  ASSERT_NE(outcome.result, nullptr) << outcome.message;
  EXPECT_EQ(outcome.success, 1u);
  EXPECT_EQ(outcome.result->type, 3u);
  EXPECT_EQ(*static_cast<const DWORD*>(outcome.result->value), 1u);
  KillVarArray(outcome.result);
  ASSERT_EQ(g_received.Count(), 1u);
  EXPECT_EQ(g_received[0].Name(), LString("day"));
  EXPECT_EQ(static_cast<Date>(g_received[0].Value()), Date::FromCollapsed("19700102"));

  // Unnamed parameters are named by their position, so none replaces another.
  const VarData* unnamed = chain.List(nullptr, {chain.Number(nullptr, 5), chain.Number(nullptr, 0)});
  const CallOutcome second = Call("TestAccessKeep", unnamed);
  ASSERT_NE(second.result, nullptr) << second.message;
  KillVarArray(second.result);
  ASSERT_EQ(g_received.Count(), 2u);
  EXPECT_EQ(g_received[0].Name(), LString("0"));
  EXPECT_EQ(static_cast<LONG>(g_received[0].Value()), 5);
  EXPECT_EQ(g_received[1].Name(), LString("1"));

  // Settings texts and byte buffers arrive as their bytes.
  const VarData* blocks = chain.List(nullptr, {chain.Record("settings", 11, "k=v", 3), chain.Record("raw", 15, "xy", 2)});
  const CallOutcome third = Call("TestAccessKeep", blocks);
  ASSERT_NE(third.result, nullptr) << third.message;
  KillVarArray(third.result);
  ASSERT_EQ(g_received.Count(), 2u);
  EXPECT_TRUE(g_received[0].Value() == Variable(IniResource("k=v", 3)));
  EXPECT_TRUE(g_received[1].Value() == Variable(MemoryBuffer("xy", 2)));
}

TEST(RPCSystemAccessPoint, RecordsOfADataClassFollowItsMembers) {
  Chain chain;
  const double real = 0;  // a code-5 record needs its 8 bytes
  const VarData* slot1 = chain.List(nullptr, {chain.Number("start", 90061), chain.Number("seats", 4)});
  const VarData* slot2 = chain.List(nullptr, {chain.Number("start", 86400), chain.Number("seats", 2)});
  const VarData* booking = chain.List(
      "booking", {chain.Number("when", 86400 * 3), chain.List("main", {chain.Number("start", 60)}),
                  chain.List("slots", {const_cast<VarData*>(slot1), const_cast<VarData*>(slot2)}),
                  chain.Record("extra", 5, &real)});
  const VarData* params = chain.List(nullptr, {const_cast<VarData*>(booking)});
  const CallOutcome outcome = Call("TestAccessBooking", params);
  EXPECT_EQ(outcome.result, nullptr);
  EXPECT_EQ(outcome.success, 1u) << outcome.message;

  ASSERT_EQ(g_received.Count(), 1u);
  AccessBooking made;
  ND_Poke(DataClass<AccessBooking>::Definition(), made, VarArray(static_cast<TwoTupleList>(g_received[0].Value())));
  EXPECT_EQ(made.when, Date::FromCollapsed("19700104"));
  EXPECT_EQ(made.main.start.UnixDateTime(), 60u);
  ASSERT_EQ(made.slots->Count(), 2u);
  EXPECT_EQ((*made.slots)[0]->start.UnixDateTime(), 90061u);
  EXPECT_EQ((*made.slots)[1]->seats, 2);
}

TEST(RPCSystemAccessPoint, ResultsBecomeRecordTrees) {
  const CallOutcome strings = Call("TestAccessStrings", nullptr);
  ASSERT_NE(strings.result, nullptr);
  EXPECT_EQ(strings.result->type, 12u);
  const auto* first = static_cast<const VarData*>(strings.result->value);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, nullptr);
  EXPECT_EQ(first->type, 1u);
  EXPECT_STREQ(static_cast<const char*>(first->value), "one");
  ASSERT_NE(first->next, nullptr);
  EXPECT_STREQ(static_cast<const char*>(first->next->value), "two");
  EXPECT_EQ(first->next->next, nullptr);
  KillVarArray(strings.result);

  const CallOutcome mixed = Call("TestAccessMixed", nullptr);
  ASSERT_NE(mixed.result, nullptr);
  EXPECT_EQ(mixed.result->type, 10u);
  const VarData* r = static_cast<const VarData*>(mixed.result->value);
  EXPECT_STREQ(r->name, "real");
  EXPECT_EQ(*static_cast<const double*>(r->value), 2.5);
  r = r->next;
  EXPECT_EQ(r->type, 8u);
  EXPECT_EQ(*static_cast<const DWORD*>(r->value), 90061u);
  r = r->next;
  EXPECT_EQ(r->type, 15u);
  EXPECT_EQ(r->length, 3u);
  EXPECT_EQ(std::string(static_cast<const char*>(r->value), 3), "abc");
  r = r->next;
  EXPECT_EQ(r->type, 11u);
  EXPECT_EQ(r->length, 7u);
  EXPECT_EQ(std::string(static_cast<const char*>(r->value), 7), "[s]\nk=1");
  r = r->next;
  EXPECT_EQ(r->name, nullptr);
  EXPECT_STREQ(static_cast<const char*>(r->value), "unnamed");
  r = r->next;
  EXPECT_EQ(r->type, 10u);
  const auto* flag = static_cast<const VarData*>(r->value);
  EXPECT_STREQ(flag->name, "flag");
  EXPECT_EQ(*static_cast<const unsigned char*>(flag->value), 1);
  EXPECT_EQ(r->next, nullptr);
  KillVarArray(mixed.result);
  KillVarArray(nullptr);
}

// A parameter chain is outside input: malformed chains fail the call with a message, never
// with a fatal check or a crash.
TEST(RPCSystemAccessPoint, MalformedChainsFailTheCall) {
  Chain chain;
  VarData* notAList = chain.Number("a", 1);
  VarData* notAlone = chain.List(nullptr, {});
  notAlone->next = chain.Number("b", 2);
  const VarData* noValue = chain.List(nullptr, {chain.Record("a", 5), chain.Number("b", 1)});
  const VarData* noBytes = chain.List(nullptr, {chain.Record("a", 11, nullptr, 4), chain.Number("b", 1)});
  VarData* loop = chain.List(nullptr, {});
  VarData* self = chain.List("self", {});
  self->value = self;
  loop->value = self;
  VarData* deep = chain.Number("leaf", 1);
  for (int i = 0; i < 100; ++i) deep = chain.List("level", {deep});
  const VarData* tooDeep = chain.List(nullptr, {deep, chain.Number("b", 2)});
  struct Case {
    const char* name;
    const VarData* params;
    const char* text;
  } const cases[] = {
      {"no parameters", nullptr, "_params != NULL"},
      {"not a list", notAList, "data->type == twoTuple"},
      {"not alone", notAlone, "data->next == NULL"},
      {"no value", noValue, "data->value != NULL"},
      {"no bytes", noBytes, "data->value != NULL || data->length == 0"},
      {"loop", loop, "firstVisit"},
      {"too deep", tooDeep, "depth <= kMaxDepth"},
  };
  for (const Case& c : cases) {
    const CallOutcome outcome = Call("TestAccessKeep", c.params);
    EXPECT_EQ(outcome.result, nullptr) << c.name;
    EXPECT_EQ(outcome.success, 0u) << c.name;
    EXPECT_EQ(outcome.message.rfind("RPC TestAccessKeep failed ", 0), 0u) << outcome.message;
    EXPECT_NE(outcome.message.find(c.text), std::string::npos) << c.name << ": " << outcome.message;
  }
}

TEST(RPCSystemAccessPoint, RedirectedFunctionsNeedTheNetworkCore) {
  const CallOutcome outcome = Call("TestAccessRemote", nullptr, "server:1");
  EXPECT_EQ(outcome.result, nullptr);
  EXPECT_EQ(outcome.success, 0u);
  EXPECT_EQ(outcome.message, "RPC TestAccessRemote failed calls to another process are not available here");
}
