// Services and packages of a firm: the budget ratio with a setup cost of 0, the mean index of a
// package as tables of cases, and the packages of a firm over a model world (only those created
// in the period change).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/logicdoc.h"
#include "logic/market/service_package.h"
#include "model/service.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;
using testing_support::XmsgText;

TEST(ServicePackageValues, BudgetRatioAndPackageMean) {
  EXPECT_DOUBLE_EQ(ServiceBudgetRatio(300, 100), 3);
  EXPECT_DOUBLE_EQ(ServiceBudgetRatio(-50, 100), -0.5);
  EXPECT_EQ(XmsgText([] { ServiceBudgetRatio(300, 0); }),
            "ServiceCalcs: a service with a SetupCost of 0 has no implementation index for its budget of 300");
  struct Case {
    std::vector<double> indexes;
    double expected;
  } cases[] = {{{}, 0}, {{0.4}, 0.4}, {{0.2, 0.6, 0.7}, 0.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(PackageImplementationIndex(c.indexes), c.expected);
}

class SilentPackageNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class FirmPackages : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    firm = AddFirm("Alpha");
    AddFirmPeriod(firm, 3);
    for (const auto& [service, index] : {std::pair{LONG{11}, 0.2}, std::pair{LONG{12}, 0.6}})
      Add<FirmServiceObjectCursor>([&](FirmService& s) {
        s.Firm_OID(firm);
        s.Service_OID(OID_Service(service));
        s.Period(3);
        s.ImplementationIndex(index);
      });
    bundle = AddPackage(3, "11,12");
    empty = AddPackage(3, "");
    older = AddPackage(2, "11");
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Package AddPackage(short created, const char* services) {
    return Add<PackageObjectCursor>([&](Package& p) {
      p.Firm_OID(firm);
      p.PeriodCreated(created);
      p.ServiceOIDs(services);
      p.ImplementationIndex(0.33);
    });
  }
  double IndexOf(const OID_Package& package) {
    const PackageObjectCursor cursor{PackageObjectKey(package)};
    return std::as_const(cursor)->ImplementationIndex();
  }

  OID_Firm firm;
  OID_Package bundle, empty, older;
  SilentPackageNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(FirmPackages, NewPackagesTakeTheMeanOfTheirServices) {
  OIDList ids;
  ids.Append(firm);
  const CreationEntry* entry = ClassTable().Find("PackageCalcs");
  ASSERT_NE(entry, nullptr);
  entry->creator(&doc, StringListOf({"OID_Firm"}), ids)->Recalc();
  EXPECT_DOUBLE_EQ(IndexOf(bundle), 0.4);
  EXPECT_DOUBLE_EQ(IndexOf(empty), 0);
  EXPECT_DOUBLE_EQ(IndexOf(older), 0.33);
}

}  // namespace
