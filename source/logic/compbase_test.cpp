// The component framework over fake components: instance sharing, keys, the graph walks and
// the slot bindings with their failure texts.
#include "logic/compbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "kernel_testing/fresh_thread.h"
#include "logic/logic.h"
#include "logic/logicdoc.h"
#include "support/lstring_text.h"
#include "support/string_list_of.h"
#include "system/notifier.h"

namespace {

using testing_support::Str;
using testing_support::StringListOf;

// What the fake components did, in order ("init:<key>", "recalc:<key>", "deleted:<key>").
std::vector<std::string> fakeEvents;
// How often each fake's Recalc answers false before it answers true, by class name.
std::map<std::string, int> falseAnswers;
// The slots each fake class depends on in its Init, with its own identifiers.
std::map<std::string, std::vector<const char*>> fakeNeeds;

class FakeCalcs : public ComponentBase {
 public:
  FakeCalcs(LogicDoc* doc, const char* className, const StringList& types, const OIDList& params)
      : ComponentBase(doc, className, types, params), className_(className), ids(params) {}
  ~FakeCalcs() override { fakeEvents.push_back("deleted:" + Str(Key())); }

  void Init() override {
    fakeEvents.push_back("init:" + Str(Key()));
    for (const char* slot : fakeNeeds[className_]) {
      OId p[3];
      for (DWORD i = 0; i < ids.Count() && i < 3; ++i) p[i] = ids._At(i);
      Depend(slot, p[0], p[1], p[2]);
    }
  }
  bool Recalc() override {
    fakeEvents.push_back("recalc:" + Str(Key()));
    int& left = falseAnswers[className_];
    if (left > 0) {
      --left;
      return false;
    }
    return true;
  }

 private:
  std::string className_;
  OIDList ids;
};

template <const char* Name>
ComponentBase* CreateFake(LogicDoc* doc, const StringList& types, const OIDList& params) {
  return new FakeCalcs(doc, Name, types, params);
}

constexpr char kFirmLeaf[] = "FakeFirmLeafCalcs";
constexpr char kFirmUser[] = "FakeFirmUserCalcs";
constexpr char kCycleA[] = "FakeCycleACalcs";
constexpr char kCycleB[] = "FakeCycleBCalcs";
constexpr char kSingle[] = "FakeSingleCalcs";
constexpr char kFirmProduct[] = "FakeFirmProductCalcs";
constexpr char kProductFirm[] = "FakeProductFirmCalcs";

RegisterLogic g_fakeFirmLeaf(kFirmLeaf, "OID_Firm", &CreateFake<kFirmLeaf>);
RegisterLogic g_fakeFirmUser(kFirmUser, "OID_Firm", &CreateFake<kFirmUser>);
RegisterLogic g_fakeCycleA(kCycleA, "OID_Firm", &CreateFake<kCycleA>);
RegisterLogic g_fakeCycleB(kCycleB, "OID_Firm", &CreateFake<kCycleB>);
RegisterLogic g_fakeSingle(kSingle, &CreateFake<kSingle>);
RegisterLogic g_fakeFirmProduct(kFirmProduct, "OID_Firm", "OID_Product", &CreateFake<kFirmProduct>);
RegisterLogic g_fakeProductFirm(kProductFirm, "OID_Product", "OID_Firm", &CreateFake<kProductFirm>);

// Records what the framework reports: "doing:<text>" and "tick".
class RecordingNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int& item, const type&) override {
    if (item == kDoing) events.push_back("doing:" + testing_support::Str(baseNotifier::Str(kDoing)));
    if (item == kCurrentOperation) events.push_back("tick");
  }
  std::vector<std::string> events;
};

class ComponentFramework : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogicTables();
    fakeEvents.clear();
    falseAnswers.clear();
    fakeNeeds.clear();
    top = new LogicTop(&doc);  // owned by the thread's instance table
  }
  void TearDown() override { ResetLogicTables(); }

  RecordingNotifier notifier;
  LogicDoc doc{notifier, Context()};
  LogicTop* top = nullptr;
};

TEST_F(ComponentFramework, KeysNameTheClassAndEachTypedIdentifier) {
  OIDList none, two;
  two.Append(OId(DWORD{3}));
  two.Append(OId(DWORD{41}));
  EXPECT_EQ(Str(ComponentBase::MakeKey("LogicTop", StringList(), none)), "LogicTop()");
  EXPECT_EQ(Str(ComponentBase::MakeKey("DeliveryCalcsGL", StringListOf({"OID_Firm", "OID_Product"}), two)),
            "DeliveryCalcsGL(OID_Firm 3,OID_Product 41)");
  EXPECT_FATAL(ComponentBase::MakeKey("X", StringListOf({"OID_Firm"}), two), "paramTypes.Count() == params.Count()");
  EXPECT_EQ(Str(top->Key()), "LogicTop()");
}

TEST_F(ComponentFramework, TwoComponentsNeedingOneSlotShareItsInstanceCalculatedOnce) {
  BindLogicSlot("slotCosting", kFirmLeaf);
  BindLogicSlot("slotFinance", kFirmUser);
  fakeNeeds[kFirmUser] = {"slotCosting"};
  top->Depend("slotFinance", OId(DWORD{12}));
  top->Depend("slotCosting", OId(DWORD{12}));
  top->InitAll();
  top->Invalidate();
  top->Calculate();
  const std::string leaf = "FakeFirmLeafCalcs(OID_Firm 12)";
  const std::string user = "FakeFirmUserCalcs(OID_Firm 12)";
  // Each initialised once (in the root's set order), the shared leaf calculated once, first.
  ASSERT_EQ(fakeEvents.size(), 4u) << ::testing::PrintToString(fakeEvents);
  std::vector<std::string> inits(fakeEvents.begin(), fakeEvents.begin() + 2);
  std::sort(inits.begin(), inits.end());
  EXPECT_EQ(inits, (std::vector<std::string>{"init:" + leaf, "init:" + user}));
  EXPECT_EQ(std::vector<std::string>(fakeEvents.begin() + 2, fakeEvents.end()),
            (std::vector<std::string>{"recalc:" + leaf, "recalc:" + user}));
  EXPECT_EQ(ComponentBase::Instances().Count(), 3u);
  ComponentBase* shared = top->GetDependency("slotCosting", OId(DWORD{12}));
  ComponentBase* viaUser = top->GetDependency("slotFinance", OId(DWORD{12}))->GetDependency("slotCosting", OId(DWORD{12}));
  EXPECT_EQ(shared, viaUser);
  ASSERT_NE(dynamic_cast<FakeCalcs*>(shared), nullptr);
  std::vector<std::string> dependents;
  shared->ForEachDependent([&](ComponentBase& c) {
    dependents.push_back(Str(c.Key()));
    return true;
  });
  std::sort(dependents.begin(), dependents.end());
  EXPECT_EQ(dependents, (std::vector<std::string>{"FakeFirmUserCalcs(OID_Firm 12)", "LogicTop()"}));

  // Calculated: a second walk computes nothing until a change invalidates the dependents.
  fakeEvents.clear();
  top->Calculate();
  EXPECT_TRUE(fakeEvents.empty());
  shared->Invalidate();
  top->Calculate();
  EXPECT_EQ(fakeEvents, (std::vector<std::string>{"recalc:" + leaf, "recalc:" + user}));
}

TEST_F(ComponentFramework, KeysDifferingOnlyInCaseNameOneInstance) {
  BindLogicSlot("slotCosting", kFirmLeaf);
  top->Depend("slotCosting", OId(DWORD{7}));
  ComponentBase* made = ComponentBase::Instances().Find("fakefirmleafcalcs(oid_firm 7)");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Str(made->Key()), "FakeFirmLeafCalcs(OID_Firm 7)");
  // A component whose class name differs only in case takes the same key: refused.
  OIDList seven;
  seven.Append(OId(DWORD{7}));
  EXPECT_FATAL(new FakeCalcs(&doc, "FAKEFIRMLEAFCALCS", StringListOf({"oid_firm"}), seven), "Assertion failure");
  EXPECT_EQ(ComponentBase::Instances().Count(), 2u);
}

TEST_F(ComponentFramework, ACycleFailsWhenTheSecondComponentCalculatesTheFirst) {
  BindLogicSlot("slotCosting", kCycleA);
  BindLogicSlot("slotFinance", kCycleB);
  fakeNeeds[kCycleA] = {"slotFinance"};
  fakeNeeds[kCycleB] = {"slotCosting"};
  top->Depend("slotCosting", OId(DWORD{1}));
  top->InitAll();
  EXPECT_FATAL(top->Calculate(), "!calculating");
  // Nothing reached Recalc.
  EXPECT_EQ(fakeEvents, (std::vector<std::string>{"init:FakeCycleACalcs(OID_Firm 1)", "init:FakeCycleBCalcs(OID_Firm 1)"}));
}

TEST_F(ComponentFramework, ARecalcAnsweringFalseTwiceIsCalledThreeTimesAndTicksOnce) {
  BindLogicSlot("slotAdvert", kSingle);
  top->Depend("slotAdvert");
  top->InitAll();
  falseAnswers[kSingle] = 2;
  notifier.events.clear();
  fakeEvents.clear();
  top->GetDependency("slotAdvert")->Calculate();
  const std::string key = "FakeSingleCalcs()";
  EXPECT_EQ(fakeEvents, (std::vector<std::string>{"recalc:" + key, "recalc:" + key, "recalc:" + key}));
  EXPECT_EQ(notifier.events, (std::vector<std::string>{"doing:" + key, "doing:" + key, "doing:" + key, "tick"}));
  EXPECT_FALSE(top->GetDependency("slotAdvert")->Dirty());
}

TEST_F(ComponentFramework, DependencyFailuresAndTheirTexts) {
  BindLogicSlot("slotCosting", kFirmLeaf);
  BindLogicSlot("slotDelivery", kFirmProduct);
  EXPECT_FATAL(top->Depend("slotCosting", OId()), "::Valid(param1)");
  EXPECT_FATAL(top->Depend("slotDelivery", OId(DWORD{1}), OId()), "::Valid(param2)");
  EXPECT_FATAL(top->Depend("slotFinance", OId(DWORD{1})), "Logic slot slotFinance does not have a slot member");
  EXPECT_FATAL(top->Depend("slotNowhere"), "Logic slot slotNowhere does not exist");
  EXPECT_FATAL(top->GetDependency("slotCosting", OId(DWORD{5})), "item != NULL");
  // Identifiers beyond the slot's count are ignored.
  top->Depend("slotCosting", OId(DWORD{5}), OId(DWORD{99}));
  EXPECT_NE(ComponentBase::Instances().Find("FakeFirmLeafCalcs(OID_Firm 5)"), nullptr);
  // Depending twice on one component from one component.
  EXPECT_FATAL(top->Depend("slotCosting", OId(DWORD{5})), "Assertion failure");
}

TEST_F(ComponentFramework, ResetDeletesEveryComponentAndRedeclaresTheSlotsUnbound) {
  BindLogicSlot("slotCosting", kFirmLeaf);
  top->Depend("slotCosting", OId(DWORD{1}));
  top->Depend("slotCosting", OId(DWORD{2}));
  fakeEvents.clear();
  ResetLogicTables();
  top = nullptr;
  EXPECT_EQ(ComponentBase::Instances().Count(), 0u);
  std::sort(fakeEvents.begin(), fakeEvents.end());
  EXPECT_EQ(fakeEvents, (std::vector<std::string>{"deleted:FakeFirmLeafCalcs(OID_Firm 1)",
                                                  "deleted:FakeFirmLeafCalcs(OID_Firm 2)"}));
  CreationTable& slots = SlotTable();
  EXPECT_EQ(slots.Count(), 49u);
  DictionaryRefCursor<CreationEntry, LString> c(slots);
  for (c.ToFirst(); c.Valid(); c.Next()) {
    EXPECT_TRUE(c().slotMember.empty()) << Str(c().name);
    EXPECT_EQ(c().creator, nullptr);
  }
  struct SlotTypes {
    const char* slot;
    std::vector<std::string> types;
  } samples[] = {
      {"slotAdvert", {}},
      {"slotDelivery", {"OID_Firm", "OID_Product"}},
      {"slotAdvertSegment", {"OID_Firm", "OID_Product", "OID_Segment"}},
      {"slotProductPRSegment", {"OID_Firm", "OID_Product", "OID_Segment"}},
      {"slotProj", {"OID_Project"}},
      {"slotDistanceIndex", {"OID_Segment"}},
  };
  for (const SlotTypes& s : samples) {
    const CreationEntry* entry = slots.Find(s.slot);
    ASSERT_NE(entry, nullptr) << s.slot;
    std::vector<std::string> types;
    for (DWORD i = 0; i < entry->paramTypes.Count(); ++i) types.push_back(Str(entry->paramTypes[i]));
    EXPECT_EQ(types, s.types) << s.slot;
  }
  EXPECT_FATAL(DeclareLogicSlots(), "Duplicate logic slot slotAdvert");
}

TEST_F(ComponentFramework, BindingChecksTheSlotTheClassAndTheTypes) {
  struct BindCase {
    const char* slot;
    const char* className;
    const char* failure;  // null: bound
  } cases[] = {
      {"slotCosting", kSingle, "Parameter number mismatch for logic FakeSingleCalcs for slot slotCosting"},
      {"slotDelivery", kProductFirm, "Type mismatch on param 1 for logic FakeProductFirmCalcs for slot slotDelivery"},
      {"slotNowhere", "NoSuchCalcs", "Failed to find slot slotNowhere"},
      {"slotCosting", "NoSuchCalcs", "Failed to find logic component NoSuchCalcs for slot slotCosting"},
      {"slotCosting", "", "Failed to find logic component  for slot slotCosting"},
      {"SLOTDELIVERY", "fakefirmproductcalcs", nullptr},
  };
  for (const BindCase& c : cases) {
    if (c.failure != nullptr) {
      EXPECT_FATAL(BindLogicSlot(c.slot, c.className), c.failure);
    } else {
      BindLogicSlot(c.slot, c.className);
    }
  }
  // Bound under the class's registered name; the failed bindings left their slots unbound.
  EXPECT_EQ(Str(SlotTable().Find("slotDelivery")->slotMember), "FakeFirmProductCalcs");
  EXPECT_TRUE(SlotTable().Find("slotCosting")->slotMember.empty());
  // A later binding replaces the earlier one.
  BindLogicSlot("slotCosting", kFirmLeaf);
  BindLogicSlot("slotCosting", kFirmUser);
  EXPECT_EQ(Str(SlotTable().Find("slotCosting")->slotMember), kFirmUser);
}

TEST_F(ComponentFramework, EachThreadHasItsOwnSlotsAndComponents) {
  BindLogicSlot("slotCosting", kFirmLeaf);
  top->Depend("slotCosting", OId(DWORD{3}));
  DWORD otherSlots = 99, otherInstances = 99, afterReset = 0;
  bool otherBound = true;
  OnFreshThread([&] {
    otherSlots = SlotTable().Count();
    otherInstances = ComponentBase::Instances().Count();
    ResetLogicTables();
    afterReset = SlotTable().Count();
    otherBound = !SlotTable().Find("slotCosting")->slotMember.empty();
  });
  EXPECT_EQ(otherSlots, 0u);
  EXPECT_EQ(otherInstances, 0u);
  EXPECT_EQ(afterReset, 49u);
  EXPECT_FALSE(otherBound);
  // This thread's binding and components are untouched.
  EXPECT_EQ(Str(SlotTable().Find("slotCosting")->slotMember), kFirmLeaf);
  EXPECT_EQ(ComponentBase::Instances().Count(), 2u);
}

TEST_F(ComponentFramework, AClassNameRegisteredTwiceInAnyCaseIsRefused) {
  EXPECT_FATAL(RegisterLogicClass("fakesinglecalcs", StringList(), &CreateFake<kSingle>), "Assertion failure");
  EXPECT_EQ(Str(ClassTable().Find("FAKESINGLECALCS")->name), kSingle);
}

}  // namespace
