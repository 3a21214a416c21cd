#include "modproc/world_mash.h"

#include <gtest/gtest.h>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect/dbbase/context.h"
#include "network/client_context_stack.h"
#include "network/rpc_table.h"
#include "support/debug_log_capture.h"
#include "support/model_entity_fixture.h"

namespace {

constexpr short kMashPeriod = 5;

class WorldMASHTest : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    firm = AddFirm("Ace");
    rival = AddFirm("Bolt");
    decision = AddDecision(firm, kMashPeriod);
    AddDecision(rival, kMashPeriod);
    product = Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Decision_OID(decision);
      d.Firm_OID(firm);
      d.Period(kMashPeriod);
      d.State(4);
    });
  }
  Context View(const OID_Firm& viewed, short period = kMashPeriod) const {
    Context context;
    context.Add("CourseProdType", DWORD{0x1000}, false);
    context.Add("useroid", OId(7), false);
    context.Add("institutionoid", OId(8), false);
    context.Add("courseoid", OId(9), false);
    context.Add("appoid", OId(10), false);
    context.Add("appattachtooid", OId(viewed.Number()), false);
    context.Add("decisionPeriod", period, false);
    return context;
  }
  // The caller's own context as the server issued it: user 7 of firm `firm` in world 10.
  ClientContext Caller() const {
    ClientContext caller;
    caller.UserOID(OId(7));
    caller.InstitutionOID(OId(8));
    caller.CourseOID(OId(9));
    caller.AppOID(OId(10));
    caller.AppAttachToOID(OId(firm.Number()));
    return caller;
  }
  static bool CallMASH(const Context& context, DWORD& answer, LString& error) {
    RPCTableEntry* entry = LocateRPC("GetWorldMASH");
    if (entry == nullptr) return false;
    Variable value;
    context >> value;
    VarArray params;
    params.Append(value);
    Variable result;
    if (!entry->Call(result, params, error)) return false;
    answer << result;
    return true;
  }

  OID_Firm firm;
  OID_Firm rival;
  OID_Decision decision;
  OID_ProductDecision product;
};

TEST_F(WorldMASHTest, TheFingerprintFollowsTheFirmsDecisions) {
  const DWORD first = ComputeWorldMASH(View(firm));
  EXPECT_EQ(ComputeWorldMASH(View(firm)), first);
  {
    ProductDecisionObjectCursor d{ProductDecisionObjectKey(product)};
    d->Icon_OID(OID_Icon(3));
    d.Update();
  }
  const DWORD iconChanged = ComputeWorldMASH(View(firm));
  EXPECT_NE(iconChanged, first);
  Add<MarketResearchDecisionObjectCursor>([&](MarketResearchDecision& m) { m.Decision_OID(decision); });
  EXPECT_NE(ComputeWorldMASH(View(firm)), iconChanged);

  // Without a firm only the identifiers count: no name, no decisions.
  const DWORD noFirm = ComputeWorldMASH(View(OID_Firm()));
  EXPECT_EQ(ComputeWorldMASH(View(OID_Firm())), noFirm);

  // A period without the firm's decision gives a random number each time, with a warning.
  DebugLogCapture log;
  EXPECT_NE(ComputeWorldMASH(View(firm, 9)), ComputeWorldMASH(View(firm, 9)));
  EXPECT_TRUE(log.Contains("GetWorldMASH: Warning: setting random MASH "));
  EXPECT_TRUE(log.Contains("Could not find period=9 for firmOID=" + std::to_string(firm.Number())));
}

TEST_F(WorldMASHTest, RemoteCallersMayAskForTheirOwnViewOnly) {
  DWORD answer = 0;
  LString error;
  {
    RPCClientContextScope own(Caller());
    ASSERT_TRUE(CallMASH(View(firm), answer, error)) << error.c_str();
    EXPECT_EQ(answer, ComputeWorldMASH(View(firm)));
    // Another firm, or another user or world named in the parameter, is refused.
    EXPECT_FALSE(CallMASH(View(rival), answer, error));
    EXPECT_NE(std::string(error.c_str()).find("own firm"), std::string::npos);
    Context otherUser = View(firm);
    otherUser.Add("useroid", OId(99), false);
    EXPECT_FALSE(CallMASH(otherUser, answer, error));
    Context otherWorld = View(firm);
    otherWorld.Add("appoid", OId(11), false);
    EXPECT_FALSE(CallMASH(otherWorld, answer, error));
  }
  {
    ClientContext admin = Caller();
    admin.AppAttachToOID(OId());
    admin.IsCourseAdmin(true);
    RPCClientContextScope courseAdmin(admin);
    EXPECT_TRUE(CallMASH(View(rival), answer, error)) << error.c_str();
    Context otherWorld = View(rival);
    otherWorld.Add("appoid", OId(11), false);
    EXPECT_FALSE(CallMASH(otherWorld, answer, error));
  }
  VarArray none;
  Variable result;
  EXPECT_FALSE(LocateRPC("GetWorldMASH")->Call(result, none, error));
}

}  // namespace
