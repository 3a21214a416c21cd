#include <gtest/gtest.h>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "network/rpc_table.h"

namespace {

// Calls a registered function with the given parameters; false with the error text on failure.
bool CallByName(const char* name, const VarArray& params, Variable& result, LString& error) {
  RPCTableEntry* entry = LocateRPC(name);
  if (entry == nullptr) {
    error = "not registered";
    return false;
  }
  return entry->Call(result, params, error);
}

VarArray One(const Variable& value) {
  VarArray params;
  params.Append(value);
  return params;
}

}  // namespace

TEST(AppKindRemoteQueries, AnswerThroughTheQueryOfTheirName) {
  const struct {
    const char* name;
    Variable parameter;
    LString answer;
  } cases[] = {
      {"GetPlayerType", Variable(DWORD{0x00010003}), "8"},
      {"IsClient", Variable(DWORD{0x10000002}), "True"},
      {"IsSolo", Variable(DWORD{0x10000001}), "True"},
      {"IsOffline", Variable(DWORD{0x10000001}), "False"},
      {"ClientProduct", Variable(DWORD{0x10020007}), "268566530"},
      {"SoloProduct", Variable(DWORD{0x10000002}), "268435457"},
      {"OfflineProduct", Variable(DWORD{0x10000001}), "268435459"},
      {"PrimaryDisplayName", Variable(DWORD{0x10020004}), "Tunecart (Edition X)"},
      {"DisplayName", Variable(DWORD{0x0FFF0001}), "World Server"},
      {"LogicalName", Variable(DWORD{0x10000002}), "AdvCI"},
      {"ProdTypeFromLogicalName", Variable(LString("clientkelk")), "268435458"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RPCTableEntry* entry = LocateRPC(c.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->RequiresAuthentication());
    EXPECT_FALSE(entry->IsLazy() || entry->IsThread());
    Variable result;
    LString error;
    ASSERT_TRUE(CallByName(c.name, One(c.parameter), result, error)) << error.c_str();
    EXPECT_STREQ(static_cast<LString>(result).c_str(), c.answer.c_str());
  }
  EXPECT_EQ(LocateRPC("GetProductType"), nullptr);  // not every query is remote
}

TEST(AppKindRemoteQueries, RefuseAParameterListThatIsNotOne) {
  VarArray two;
  two.Append(Variable(DWORD{1}));
  two.Append(Variable(DWORD{2}));
  Variable result;
  LString error;
  EXPECT_FALSE(CallByName("LogicalName", two, result, error));
  EXPECT_STREQ(error.c_str(), "params.Count() == 1 does not hold");
  EXPECT_FALSE(CallByName("IsClient", VarArray(), result, error));
}
