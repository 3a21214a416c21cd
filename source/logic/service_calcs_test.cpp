// The components of a firm that sells service packages, over a one-firm model world (period 3
// calculated, period 2 the previous one) with routers, a backbone and servers, one segment whose
// subscribers load the capacities over two day periods, and two staff categories.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "logic/depreciation.h"
#include "logic/logicdoc.h"
#include "logic/motivation.h"
#include "logic/service_capacity.h"
#include "logic/supplier_relations.h"
#include "logic/training.h"
#include "model/capacity.h"
#include "model/decision.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/scurve.h"
#include "model/segment.h"
#include "model/service.h"
#include "model/staff.h"
#include "model/world.h"
#include "standard/formatters.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;
using testing_support::XmsgText;

std::string ServiceFirmText(const LString& text) { return text.c_str(); }

TEST(ServiceCapacityValues, LeasesWholeChunksBeyondTheShortfall) {
  struct Case {
    double shortfall, chunk, leased;
  } cases[] = {
      {25, 10, 30},  // 2.5 chunks lease 3
      {20, 10, 30},  // exactly 2 chunks lease 3 as well
      {0, 10, 0},    // no shortfall, nothing leased
      {-5, 0, 0},
      {45, 10, 50},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeasedChunks(c.shortfall, c.chunk), c.leased) << c.shortfall;
  EXPECT_EQ(XmsgText([] { LeasedChunks(5, 0); }), "CapacityCalcsQRP: a capacity's SCU chunk size must be above 0");
  EXPECT_EQ(ServiceFirmText(PairListText({0, 1}, {2.5, 0})),
            ServiceFirmText(Real2Str(0.0) + "," + Real2Str(2.5) + "," + Real2Str(1.0) + "," + Real2Str(0.0)));
  EXPECT_EQ(ServiceFirmText(PairListText({}, {})), "");
  EXPECT_EQ(XmsgText([] { PairListText({1}, {}); }),
            "PairListText: the two lists differ in length (flist1.Count() == flist2.Count())");
}

class SilentServiceFirmNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class FirmServiceCalcs : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) {
      w.NextPeriod(3);
      w.HoursPerDay(8);
      w.DaysPerWeek(5);
      w.WeeksPerYear(48);
      w.DepreciationRate(0.1);
      w.SuppRelations(0.25);
    });
    industry = Add<IndustryObjectCursor>([](Industry& i) { i.NumberOfDayPeriods(2); });
    for (const char* type : {"SuppRel", "SalMotiv", "JobSec", "StaffTurn", "NewSkillLevel", "Training"})
      Add<SCurveObjectCursor>([&](SCurve& c) {
        c.Period(3);
        c.Industry_OID(industry);
        c.Type(type);
        c.Slope(1);
        c.XCompression(1);
        c.Minimum(0);
        c.Maximum(1);
      });
    firm = AddFirm("Alpha", industry);
    AddFirmPeriod(firm, 2);
    AddFirmPeriod(firm, 3, [](FirmPeriod& f) { f.ExternalDefectRate(0.25); });
    const OID_Decision decision = AddDecision(firm, 3);
    Add<DecisionModifiersObjectCursor>([&](DecisionModifiers& m) {
      m.Decision_OID(decision);
      m.Firm_OID(firm);
      m.Period(3);
      m.TrainingMod(1);
    });

    // Each capacity: 105 SCU held, 100 last period; the routers lose a tenth to maintenance.
    routers = AddCapacity("Routers", 5, 0.9);
    backbone = AddCapacity("BackBone", 3, 1);
    servers = AddCapacity("Servers", 1, 1);
    // One service needing 1 router, 2 backbone and 1 server unit per user, in one package.
    service = Add<ServiceObjectCursor>([](Service& s) { s.Name("Mail"); });
    const OID_Package package = Add<PackageObjectCursor>([&](Package& p) {
      p.Firm_OID(firm);
      p.ServiceOIDs(OID2Str(service));
    });
    // A weekday loads the second day period three times as much as the first; a weekend day
    // loads only the first.
    const OID_UsageProfile weekday = AddUsageProfile("0.5,1.5");
    const OID_UsageProfile weekend = AddUsageProfile("1,0");
    segment = Add<SegmentObjectCursor>([](Segment&) {});
    Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& s) {
      s.Segment_OID(segment);
      s.Period(3);
      s.WeekdayProfile_OID(weekday);
      s.WeekendProfile_OID(weekend);
      s.BaseComplaintRate(0.1);
    });
    product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.Package_OID(package);
    });
    productSegment = Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
      s.Product_OID(product);
      s.Segment_OID(segment);
      s.Period(3);
      s.UnitSales(100);
    });
    for (const auto& [capacity, units] : {std::pair{routers, 1}, std::pair{backbone, 2}, std::pair{servers, 1}})
      AddNeed(capacity, units);
  }
  // The service's need of a capacity per user, and the product segment's requirement row.
  void AddNeed(const OID_Capacity& capacity, LONG units) {
    Add<ServiceAttribObjectCursor>([&](ServiceAttrib& a) {
      a.Service_OID(service);
      a.Capacity_OID(capacity);
      a.EstCapacityReqPerUser(units);
    });
    Add<ProdSegmentCapacityObjectCursor>([&](ProdSegmentCapacity& c) {
      c.ProductSegment_OID(productSegment);
      c.Capacity_OID(capacity);
    });
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Capacity AddCapacity(const char* typeName, double leaseCost, double maintenance) {
    const OID_CapacityType type = Add<CapacityTypeObjectCursor>([&](CapacityType& t) { t.Name(typeName); });
    const OID_Capacity capacity = Add<CapacityObjectCursor>([&](Capacity& c) {
      c.CapacityType_OID(type);
      c.SCUChunkSize(10);
      c.LeaseCostPerSCU(leaseCost);
      c.CostPerSCU(2);
    });
    Add<CapacityPeriodObjectCursor>([&](CapacityPeriod& p) {
      p.Capacity_OID(capacity);
      p.Period(3);
    });
    for (short period : {2, 3})
      Add<FirmCapacityObjectCursor>([&](FirmCapacity& f) {
        f.Firm_OID(firm);
        f.Capacity_OID(capacity);
        f.Period(period);
        f.TotalSCU(period == 2 ? 100 : 105);
        f.MaintenanceIndex(maintenance);
        f.WeekdayDayPeriodProfile("7,7");
        f.WeekendDayPeriodProfile("7,7");
      });
    return capacity;
  }
  OID_UsageProfile AddUsageProfile(const char* averages) {
    return Add<UsageProfileObjectCursor>([&](UsageProfile& u) {
      u.NumberOfDayPeriods(2);
      u.DayPeriodAverages(averages);
    });
  }
  OID_Staff AddStaff(const char* name, double scuPerWorker, double annualCost) {
    const OID_StaffType type = Add<StaffTypeObjectCursor>([&](StaffType& t) { t.Name(name); });
    return Add<StaffObjectCursor>([&](Staff& s) {
      s.StaffType_OID(type);
      s.TheoreticalSCUPerWorker(scuPerWorker);
      s.AnnualWorkerCost(annualCost);
      s.CurrentSalaryWeighting(1);
      s.CurrentJobSecurityWeight(1);
    });
  }
  void AddFirmStaff(const OID_Staff& staff, LONG number) {
    for (short period : {2, 3})
      Add<FirmStaffObjectCursor>([&](FirmStaff& f) {
        f.Firm_OID(firm);
        f.Staff_OID(staff);
        f.Period(period);
        f.NumberOfStaff(number);
        f.SalaryLevel(200);
        f.MotivationIndex(1);
      });
  }
  FirmCapacity CapacityOf(const OID_Capacity& capacity, short period = 3) {
    FirmCapacityFirmCapacityCursor cursor{FirmCapacityFirmCapacityKey(firm, capacity, period)};
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? *cursor : FirmCapacity();
  }
  FirmStaff StaffOf(const OID_Staff& staff) {
    FirmStaffFirmStaffCursor cursor{FirmStaffFirmStaffKey(firm, staff, 3)};
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? *cursor : FirmStaff();
  }
  void EditCapacity(const OID_Capacity& capacity, const std::function<void(FirmCapacity&)>& edit) {
    FirmCapacityFirmCapacityCursor cursor{FirmCapacityFirmCapacityKey(firm, capacity, 3)};
    ASSERT_TRUE(cursor.Valid());
    edit(cursor());
    cursor.Update();
  }
  void Compute(const char* className) {
    OIDList ids;
    ids.Append(firm);
    const CreationEntry* entry = ClassTable().Find(className);
    ASSERT_NE(entry, nullptr) << className;
    entry->creator(&doc, StringListOf({"OID_Firm"}), ids)->Recalc();  // owned by the instance table
  }

  OID_Industry industry;
  OID_Firm firm;
  OID_Capacity routers, backbone, servers;
  OID_Service service;
  OID_Segment segment;
  OID_Product product;
  OID_ProductSegment productSegment;
  SilentServiceFirmNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(FirmServiceCalcs, LoadProfilesOverloadsLeasesAndComplaints) {
  Compute("CapacityCalcsQRP");
  // Routers: 105 SCU at maintenance 0.9 leave trunc(10.5) = 10 unusable, 95 usable. 100
  // subscribers load a weekday with 50 and 150 and a weekend day with 100 and 0: the overloads of
  // 55 (weekday) and 5 (weekend) stand for 55 x 12 x 5 + 5 x 12 x 2 = 3420 of the 7980 router
  // hours of a week, so availability is 4/7.
  const FirmCapacity r = CapacityOf(routers);
  EXPECT_EQ(r.UnusableSCU(), 10u);
  EXPECT_EQ(ServiceFirmText(r.WeekdayDayPeriodProfile()), ServiceFirmText(Real2Str(50.0) + "," + Real2Str(150.0)));
  EXPECT_EQ(ServiceFirmText(r.WeekendDayPeriodProfile()), ServiceFirmText(Real2Str(100.0) + "," + Real2Str(0.0)));
  EXPECT_EQ(ServiceFirmText(r.WeekdayExceedences()), ServiceFirmText(PairListText({0, 1}, {0, 55})));
  EXPECT_EQ(ServiceFirmText(r.WeekendExceedences()), ServiceFirmText(PairListText({0, 1}, {5, 0})));
  EXPECT_DOUBLE_EQ(r.PeakCapacityUsage(), 150);
  EXPECT_NEAR(r.AverageCapacityUsage(), 100 / 2184.0, 1e-12);
  EXPECT_EQ(r.LeasedSCU(), 0);
  // Backbone: 200 needed against 105 leases 10 chunks; servers: a peak 45 over 105 leases 5.
  EXPECT_DOUBLE_EQ(CapacityOf(backbone).LeasedSCU(), 100);
  EXPECT_DOUBLE_EQ(CapacityOf(backbone).PeakCapacityUsage(), 200);
  EXPECT_EQ(ServiceFirmText(CapacityOf(backbone).WeekdayExceedences()), "");
  EXPECT_DOUBLE_EQ(CapacityOf(servers).LeasedSCU(), 50);
  EXPECT_DOUBLE_EQ(CapacityOf(servers).PeakCapacityUsage(), 150);
  EXPECT_DOUBLE_EQ(FirmPeriodOf(firm, 3).CapacityLeaseCost(), 100 * 3 + 50 * 1);

  ProductPeriodProductCursor p{ProductPeriodProductKey(product, 3)};
  EXPECT_NEAR(p->DeliveryIndex(), 4 / 7.0, 1e-12);
  ProductSegmentProductSegmentPeriodCursor s{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
  EXPECT_EQ(s->OverloadComplaints(), 4);   // 0.1 x 100 x 3/7
  EXPECT_EQ(s->DowntimeComplaints(), 2);   // 0.1 x 100 x 0.25
  ProdSegmentCapacityProductSegmentCursor need{ProdSegmentCapacityProductSegmentKey(OID_ProductSegment(s), backbone)};
  EXPECT_DOUBLE_EQ(need->CapacityRequirement(), 200);
}

TEST_F(FirmServiceCalcs, RoutersWithoutUsableCapacityAreUnavailable) {
  EditCapacity(routers, [](FirmCapacity& f) { f.MaintenanceIndex(0); });
  Compute("CapacityCalcsQRP");
  ProductPeriodProductCursor p{ProductPeriodProductKey(product, 3)};
  EXPECT_EQ(p->DeliveryIndex(), 0);
  ProductSegmentProductSegmentPeriodCursor s{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
  EXPECT_EQ(s->OverloadComplaints(), 10);  // every subscriber at the base rate
}

TEST_F(FirmServiceCalcs, OtherCapacityTypesLeaseNothing) {
  const OID_Capacity storage = AddCapacity("Storage", 7, 1);
  AddNeed(storage, 3);
  Compute("CapacityCalcsQRP");
  const FirmCapacity c = CapacityOf(storage);
  EXPECT_EQ(c.LeasedSCU(), 0);
  EXPECT_EQ(c.PeakCapacityUsage(), 0);  // usable + (-usable)
  EXPECT_DOUBLE_EQ(FirmPeriodOf(firm, 3).CapacityLeaseCost(), 100 * 3 + 50 * 1);
}

TEST_F(FirmServiceCalcs, UsageProfilesMustMatchTheIndustrysDayPeriods) {
  IndustryObjectCursor cursor;
  cursor.ToFirst();
  cursor().NumberOfDayPeriods(3);
  cursor.Update();
  EXPECT_EQ(XmsgText([&] { Compute("CapacityCalcsQRP"); }),
            "CapacityCalcsQRP: a usage profile's day periods differ from the industry's "
            "(weekdayUsageProfile->NumberOfDayPeriods() == indInfo->NumberOfDayPeriods())");
  cursor().NumberOfDayPeriods(2);
  cursor.Update();
  // A profile text shorter than its day periods, and a maintenance index that would make more
  // SCU unusable than there are, are clear errors rather than reads past the end or a wrapped
  // unsigned count.
  {
    UsageProfileObjectCursor profiles;
    profiles.ToFirst();
    profiles().DayPeriodAverages("1");
    profiles.Update();
  }
  ResetLogicTables();
  EXPECT_EQ(XmsgText([&] { Compute("CapacityCalcsQRP"); }),
            "CapacityCalcsQRP: a usage profile holds fewer averages than the industry's day periods");
  {
    UsageProfileObjectCursor profiles;
    profiles.ToFirst();
    profiles().DayPeriodAverages("0.5,1.5");
    profiles.Update();
  }
  EditCapacity(routers, [](FirmCapacity& f) { f.MaintenanceIndex(-0.5); });
  ResetLogicTables();
  EXPECT_EQ(XmsgText([&] { Compute("CapacityCalcsQRP"); }),
            "CapacityCalcsQRP: a capacity's maintenance index must lie between 0 and 1");
}

TEST_F(FirmServiceCalcs, NewCapacityAddsAndRemoves) {
  EditCapacity(routers, [](FirmCapacity& f) {
    f.SCUToAdd(20);
    f.SCUToSubtract(30);
  });
  Compute("NewCapacityCalcsQRP");
  EXPECT_EQ(CapacityOf(routers).TotalSCU(), 90u);
  EXPECT_EQ(CapacityOf(servers).TotalSCU(), 100u);
  // A removal beyond what is held would wrap round in the unsigned total.
  EditCapacity(routers, [](FirmCapacity& f) { f.SCUToSubtract(121); });
  ResetLogicTables();
  EXPECT_EQ(XmsgText([&] { Compute("NewCapacityCalcsQRP"); }),
            "NewCapacityCalcsQRP: more capacity is removed than the firm holds");
  EXPECT_EQ(CapacityOf(routers).TotalSCU(), 90u);
}

TEST_F(FirmServiceCalcs, DepreciationKeepsOneBookPerCapacity) {
  // 100 SCU at cost 2 with 50 depreciated; 10 sold at a fifth of cost less 0.5 x 0.8, 20 bought.
  for (const OID_Capacity& capacity : {routers, backbone})
    EditCapacity(capacity, [](FirmCapacity& f) {
      f.TotalSCU(100);
      f.AccumulatedDepreciation(50);
      f.SCUToSubtract(10);
      f.SCUToAdd(20);
      f.QualitySystemsIndex(0.5);
      f.MaintenanceIndex(0.8);
    });
  EditCapacity(servers, [](FirmCapacity& f) { f.TotalSCU(0); });
  Compute("DepreciationCalcsQRP");
  const FirmCapacity r = CapacityOf(routers);
  EXPECT_DOUBLE_EQ(r.SellValue(), 8);
  EXPECT_DOUBLE_EQ(r.BuyValue(), 40);
  EXPECT_DOUBLE_EQ(r.GainOnSale(), 0);
  EXPECT_DOUBLE_EQ(r.LossOnSale(), 7);  // book value 20 - 5
  EXPECT_DOUBLE_EQ(r.Value(), 220);
  EXPECT_DOUBLE_EQ(r.Depreciation(), 17.5);
  EXPECT_DOUBLE_EQ(r.AccumulatedDepreciation(), 62.5);
  const FirmPeriod f = FirmPeriodOf(firm, 3);
  EXPECT_DOUBLE_EQ(f.LossOnSalePlant(), 14);
  EXPECT_DOUBLE_EQ(f.Depreciation(), 35);
  EXPECT_DOUBLE_EQ(f.AccumulatedDepreciation(), 125);
}

TEST_F(FirmServiceCalcs, StaffCategoriesTrainAndMeasureAgainstTheRouters) {
  const OID_Staff engineers = AddStaff("Engineers", 100, 400);
  const OID_Staff support = AddStaff("Support", 5, 400);
  AddFirmStaff(engineers, 10);
  AddFirmStaff(support, 10);
  Compute("TrainingCalcsQRP");
  // Skill weighting 0: effectiveness is the motivation 1. 10 engineers at 100 SCU against 105
  // router SCU exceed 1.5; 10 support staff at 5 give 50 / 105.
  EXPECT_DOUBLE_EQ(StaffOf(engineers).StaffSCUIndex(), 1.5);
  EXPECT_NEAR(StaffOf(support).StaffSCUIndex(), 50 / 105.0, 1e-12);
  EXPECT_DOUBLE_EQ(FirmPeriodOf(firm, 3).LabourTotalCost(), 2 * 10 * 200);

  // Pay perception with full weight is this period's pay over the category's worker cost.
  Compute("MotivationCalcsQRP");
  EXPECT_DOUBLE_EQ(StaffOf(engineers).SalaryPerception(), 0.5);
  EXPECT_EQ(StaffOf(engineers).NumberOfStaff(), 10);
  {
    StaffObjectCursor cursor{StaffObjectKey(support)};
    cursor().AnnualWorkerCost(0);
    cursor.Update();
  }
  ResetLogicTables();
  EXPECT_EQ(XmsgText([&] { Compute("MotivationCalcsQRP"); }),
            "MotivationCalcsQRP: the staff category's annual worker cost is 0 (staff->AnnualWorkerCost()!=0)");
}

TEST_F(FirmServiceCalcs, SupplierRelationsWithoutStockOuts) {
  for (short period : {2, 3}) {
    FirmPeriodFirmCursor cursor{FirmPeriodFirmKey(firm, period)};
    cursor().AccumulatedSupRelations(4);
    cursor().SupplierRelations(10);
    cursor().TotalRawMtrlsStockout(0.5);
    cursor.Update();
  }
  Compute("SupplierRelationsCalcsQRP");
  const FirmPeriod f = FirmPeriodOf(firm, 3);
  EXPECT_DOUBLE_EQ(f.AccumulatedSupRelations(), 10 + 0.75 * 4);
  EXPECT_NEAR(f.SupplierRelationsIndex(), 13 / 14.0, 1e-12);
  EXPECT_EQ(f.TotalRawMtrlsStockout(), 0.5);  // left as it was
}

}  // namespace

namespace {

// The classes a component depends on after its Init, by name, sorted.
std::vector<std::string> DependencyClasses(ComponentBase& component) {
  std::vector<std::string> names;
  component.ForEachDependency([&](ComponentBase& dependency) {
    const std::string key = dependency.Key().c_str();
    names.push_back(key.substr(0, key.find('(')));
    return true;
  });
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FirmServiceCalcs, ComponentsDependOnTheSlotsTheyRead) {
  const std::pair<const char*, const char*> bindings[] = {
      {"slotTraining", "TrainingCalcsQRP"},         {"slotMotivation", "MotivationCalcsQRP"},
      {"slotNewCapacity", "NewCapacityCalcsQRP"},   {"slotSupplierRelations", "SupplierRelationsCalcsQRP"},
      {"slotMaintenance", "MaintenanceCalcsGL"},    {"slotQuality", "QualityCalcsGL"},
      {"slotProductionVolume", "ProductionVolumeCalcsQRP"}, {"slotCapacity", "CapacityCalcsQRP"},
  };
  struct Case {
    const char* className;
    std::vector<std::string> dependencies;
  } cases[] = {
      {"QualityCalcsGL", {"MaintenanceCalcsGL", "SupplierRelationsCalcsQRP", "TrainingCalcsQRP"}},
      {"TrainingCalcsQRP", {"MotivationCalcsQRP", "NewCapacityCalcsQRP"}},
      {"CapacityCalcsQRP",
       {"MaintenanceCalcsGL", "NewCapacityCalcsQRP", "ProductionVolumeCalcsQRP", "QualityCalcsGL"}},
      {"DepreciationCalcsQRP", {"CapacityCalcsQRP", "MaintenanceCalcsGL", "NewCapacityCalcsQRP", "QualityCalcsGL"}},
      {"ProductQualityCalcsGL", {"QualityCalcsGL"}},
      {"QualityCalcsLiteKelk", {}},
      {"EfficiencyCalcsLiteKelk", {}},
  };
  OIDList ids;
  ids.Append(firm);
  for (const Case& c : cases) {
    ResetLogicTables();  // each component made afresh
    for (const auto& [slot, className] : bindings) BindLogicSlot(slot, className);
    ComponentBase* component = ClassTable().Find(c.className)->creator(&doc, StringListOf({"OID_Firm"}), ids);
    component->Init();
    EXPECT_EQ(DependencyClasses(*component), c.dependencies) << c.className;
  }
}

}  // namespace
