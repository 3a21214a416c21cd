// The capacity, staff and service entities of the service variant, events and ownership periods.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "model/capacity.h"
#include "model/events.h"
#include "model/ownership.h"
#include "model/service.h"
#include "model/staff.h"
#include "support/model_entity_fixture.h"

namespace {

class ServiceEntities : public testing_support::ModelEntityTest {
 protected:
  OID_Capacity AddCapacityOfType(const char* typeName) {
    const OID_CapacityType type = Add<CapacityTypeObjectCursor>([&](CapacityType& t) { t.Name(typeName); });
    return Add<CapacityObjectCursor>([&](Capacity& c) { c.CapacityType_OID(type); });
  }
  OID_Service AddService(const char* name) {
    return Add<ServiceObjectCursor>([&](Service& s) { s.Name(name); });
  }
  void AddNeed(const OID_Service& service, const OID_Capacity& capacity, LONG units) {
    Add<ServiceAttribObjectCursor>([&](ServiceAttrib& a) {
      a.Service_OID(service);
      a.Capacity_OID(capacity);
      a.EstCapacityReqPerUser(units);
    });
  }
};

std::string EntityText(const LString& text) { return text.c_str(); }

}  // namespace

TEST_F(ServiceEntities, FirmCapacityPercentagesAndProfiles) {
  struct Case {
    DWORD total, unusable;
    double leased, peak;
    double effective, theoretical, maintenance, leasedPc, unused, owned;
  };
  const std::vector<Case> cases = {
      {100, 10, 50, 120, 90, 150, 6.6666666667, 33.3333333333, 13.3333333333, 46.6666666667},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {10, 20, 0, 0, 4294967286.0, 10, 200, 0, 42949672860.0, 0},  // the unsigned difference
  };
  for (const Case& c : cases) {
    FirmCapacity capacity;
    capacity.TotalSCU(c.total);
    capacity.UnusableSCU(c.unusable);
    capacity.LeasedSCU(c.leased);
    capacity.PeakCapacityUsage(c.peak);
    SCOPED_TRACE(std::to_string(c.total) + " " + std::to_string(c.unusable));
    EXPECT_EQ(capacity.EffectiveSCU(), c.effective);
    EXPECT_EQ(capacity.TotalTheoreticalSCU(), c.theoretical);
    EXPECT_NEAR(capacity.MaintenancePercent(), c.maintenance, 1e-9 * std::max(1.0, c.maintenance));
    EXPECT_NEAR(capacity.LeasedPercent(), c.leasedPc, 1e-9 * std::max(1.0, c.leasedPc));
    EXPECT_NEAR(capacity.UnusedPercent(), c.unused, 1e-9 * std::max(1.0, std::fabs(c.unused)));
    EXPECT_NEAR(capacity.OwnedPercent(), c.owned, 1e-9 * std::max(1.0, c.owned));
  }
  FirmCapacity profiled;
  profiled.WeekdayDayPeriodProfile("2,4.5,,7");
  profiled.WeekendDayPeriodProfile("1.5,");
  EXPECT_EQ(profiled.WeekdayValue1(), 2);
  EXPECT_EQ(profiled.WeekdayValue2(), 4.5);
  EXPECT_EQ(profiled.WeekdayValue3(), 0);
  EXPECT_EQ(profiled.WeekdayValue4(), 7);
  EXPECT_EQ(profiled.WeekdayValue5(), 0);  // past the list
  EXPECT_EQ(profiled.WeekendValue1(), 1.5);
  EXPECT_EQ(profiled.WeekendValue2(), 0);
}

TEST_F(ServiceEntities, FirmCapacityLookupsAndShare) {
  const OID_Firm firm = AddFirm("A");
  const OID_Capacity routers = AddCapacityOfType("Routers");
  const OID_Capacity servers = AddCapacityOfType("Servers");
  for (const auto& [capacity, units] : {std::pair{routers, DWORD{30}}, std::pair{servers, DWORD{90}}})
    Add<FirmCapacityObjectCursor>([&](FirmCapacity& fc) {
      fc.Firm_OID(firm);
      fc.Capacity_OID(capacity);
      fc.Period(2);
      fc.TotalSCU(units);
    });
  const FirmCapacityFirmCapacityCursor held{FirmCapacityFirmCapacityKey(firm, routers, short{2})};
  EXPECT_EQ(held->ShareOfFirmSCU(), 0.25);
  EXPECT_EQ(EntityText(held->CapacityName()), "Routers");
  EXPECT_EQ(EntityText(held->FirmName()), "A");
  EXPECT_EQ(EntityText(held.GetStringFromFieldName("FirmName")), "A");
  EXPECT_FATAL(held->PreviousPeriodLink(), "cursor.Items() == 1");
  FirmCapacity empty;
  empty.Firm_OID(firm);
  empty.Period(7);
  EXPECT_EQ(empty.ShareOfFirmSCU(), 0);

  // A capacity whose type is missing stops in the type lookup.
  Capacity orphan;
  orphan.CapacityType_OID(OID_CapacityType(LONG{99}));
  EXPECT_FATAL(orphan.Name(), "cursor.Items() == 1");
  // Period rows in period order.
  for (short period : {3, 1, 2})
    Add<CapacityPeriodObjectCursor>([&](CapacityPeriod& p) {
      p.Capacity_OID(routers);
      p.Period(period);
    });
  std::string periods;
  const CapacityObjectCursor level{CapacityObjectKey(routers)};
  for (CapacityPeriodCapacityCursor walk = level->CapacityPeriods(); walk.Valid(); walk++)
    periods += std::to_string(walk->Period());
  EXPECT_EQ(periods, "123");
}

TEST_F(ServiceEntities, FirmStaffRatesAndRouterCapacity) {
  Add<WorldObjectCursor>([](World& w) { w.WeeksPerYear(52); });
  const OID_Firm firm = AddFirm("A");
  const OID_StaffType type = Add<StaffTypeObjectCursor>([](StaffType& t) { t.Name("Support"); });
  const OID_Staff staff = Add<StaffObjectCursor>([&](Staff& s) {
    s.StaffType_OID(type);
    s.HoursWorkedPerWeek(40);
    s.TheoreticalSCUPerWorker(3);
  });
  const OID_Capacity routers = AddCapacityOfType("Routers");
  Add<FirmCapacityObjectCursor>([&](FirmCapacity& fc) {
    fc.Firm_OID(firm);
    fc.Capacity_OID(routers);
    fc.Period(1);
    fc.TotalSCU(75);
  });
  FirmStaff record;
  record.Firm_OID(firm);
  record.Staff_OID(staff);
  record.Period(1);
  record.SalaryLevel(52000);
  EXPECT_EQ(record.HourlyRate(), 25);
  EXPECT_EQ(record.RouterSCU(), 75);
  EXPECT_EQ(EntityText(record.Name()), "Support");
  EXPECT_EQ(record.TheoreticalSCUPerWorker(), 3);
  EXPECT_EQ(record.TotalSalary(), 0);
  record.Period(2);
  EXPECT_FATAL(record.RouterSCU(), "cursor.Items() == 1");
  record.Staff_OID(OID_Staff(LONG{99}));
  EXPECT_FATAL(record.Name(), "staff.Valid()");
  {
    StaffObjectCursor idle{StaffObjectKey(staff)};
    idle->HoursWorkedPerWeek(0);
    idle.Update();
  }
  record.Staff_OID(staff);
  EXPECT_FATAL(record.HourlyRate(), "cursor->HoursWorkedPerWeek() != 0");
}

TEST_F(ServiceEntities, PackageCapacityNeedsSumItsServices) {
  const OID_Capacity routers = AddCapacityOfType("Routers");
  const OID_Service mail = AddService("Mail");
  const OID_Service web = AddService("Web");
  const OID_Service bulk = AddService("Bulk");
  AddNeed(mail, routers, 3);
  AddNeed(web, routers, 4);
  AddNeed(bulk, routers, 69993);
  struct Case {
    std::string services;
    LONG requirement;
    unsigned short router;
  };
  const std::vector<Case> cases = {
      {"", 0, 0},
      {std::to_string(mail.Number()) + "," + std::to_string(web.Number()), 7, 7},
      {std::to_string(web.Number()) + "," + std::to_string(bulk.Number()), 69997, 69997 % 65536},
  };
  for (const Case& c : cases) {
    Package package;
    package.ServiceOIDs(c.services.c_str());
    SCOPED_TRACE(c.services);
    EXPECT_EQ(package.CapacityRequirement(routers), c.requirement);
    EXPECT_EQ(package.RouterCapacity(), c.router);
  }
  const OID_Service unmapped = AddService("Chat");
  Package missing;
  missing.ServiceOIDs((std::to_string(mail.Number()) + "," + std::to_string(unmapped.Number())).c_str());
  EXPECT_FATAL(missing.RouterCapacity(), "attrib.Items() == 1");
  Package broken;
  broken.ServiceOIDs("4,x");
  EXPECT_FATAL(broken.CapacityRequirement(routers), "::Valid(currentOID)");
}

TEST_F(ServiceEntities, FilteredServiceCursorPassesTheFilteredServices) {
  for (int i = 0; i < 9; ++i) AddService("S");
  ServiceObjectFilteredCursor cursor;
  cursor.ToFirst();
  const std::unique_ptr<baseCursor> clone = cursor.Clone();  // filtered, but with an empty filter
  cursor.AddFilter(OIDFilter(""));
  EXPECT_EQ(cursor.Items(), 9u);
  cursor.AddFilter(OIDFilter("4,9"));
  ASSERT_TRUE(cursor.Valid());
  EXPECT_EQ(static_cast<OId>(cursor).Number(), 4u);
  std::string walk;
  for (; cursor.Valid(); cursor++) walk += std::to_string(static_cast<OId>(cursor).Number()) + " ";
  EXPECT_EQ(walk, "4 9 ");
  int cloned = 0;
  for (clone->ToFirst(); clone->Valid(); (*clone)++) ++cloned;
  EXPECT_EQ(cloned, 9);
  EXPECT_THROW(cursor.AddFilter(baseFilter()), std::bad_cast);
  // Reports open it by name.
  const std::unique_ptr<baseCursor> named(model.Get().CreateNamedCursor("Service", "ObjectFilteredCursor"));
  ASSERT_NE(named, nullptr);
}

TEST_F(ServiceEntities, SegmentServiceEventsReadTheirDetails) {
  // The details name the twelfth segment and the seventh service type by their identifiers
  // (which an engine may number across tables).
  OID_Segment segment;
  for (int i = 0; i < 12; ++i)
    segment = Add<SegmentObjectCursor>([&](Segment& s) { s.SegmentName(("Seg" + std::to_string(i + 1)).c_str()); });
  OID_ServiceType type;
  for (int i = 0; i < 7; ++i)
    type = Add<ServiceTypeObjectCursor>([&](ServiceType& t) { t.Name(("Type" + std::to_string(i + 1)).c_str()); });
  const std::string ids = std::to_string(segment.Number()) + "," + std::to_string(type.Number());
  struct Case {
    const char* type;
    const char* state;
    bool segmentData;
  };
  const std::vector<Case> cases = {{"NewSegmentService", "new", true},
                                   {"ChangedSegmentService", "modified", true},
                                   {"DeleteSegmentService", "deleted", true},
                                   {"newsegmentservice", "unknown", false},
                                   {"PriceShock", "unknown", false}};
  for (const Case& c : cases) {
    Events event;
    event.Type(c.type);
    event.Details((ids + ",80,2,40").c_str());
    SCOPED_TRACE(c.type);
    EXPECT_EQ(EntityText(event.State()), c.state);
    EXPECT_EQ(event.IsSegmentData(), c.segmentData);
    EXPECT_EQ(event.DesiredUtility(), 80);
    EXPECT_EQ(EntityText(event.SegmentName()), "Seg12");
    EXPECT_EQ(EntityText(event.ServiceName()), "Type7");
  }
  Events unknownSegment;
  unknownSegment.Details(("999," + std::to_string(type.Number()) + ",80,2,40").c_str());
  EXPECT_FATAL(unknownSegment.SegmentName(), "seg.Valid()");
  Events notDetails;
  notDetails.Details("news");
  EXPECT_FATAL(notDetails.DesiredUtility(), "::Valid(segOID)");
  EXPECT_FATAL(StrategyPeriod().FirmLink(), "cursor.Items() == 1");
}

TEST_F(ServiceEntities, OwnershipPeriodFlowsAreTheOwnedFirmsCapitalTransfers) {
  const OID_Firm owner = AddFirm("Owner");
  const OID_Firm owned = AddFirm("Owned");
  AddFirmPeriod(owner, 2);
  AddFirmPeriod(owned, 1, [](FirmPeriod& p) {
    p.NumberSharesOutstanding(50);
    p.DebtToOwningCo(200);
  });
  AddFirmPeriod(owned, 2);
  const OID_Decision decision = AddDecision(owned, 2);
  Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& id) {
    id.Decision_OID(decision);
    id.EquityRaisedDollars(30);
    id.DividendPerShare(1);
    id.DebtToOwningCoRaised(100);
    id.DebtToOwningCoRepaid(20);
    id.DebtToOwningCoIntPc(0.05);
  });
  FirmOwnershipPeriod holding;
  holding.OwnerFirm_OID(owner);
  holding.OwnedFirm_OID(owned);
  holding.Period(2);
  EXPECT_EQ(EntityText(holding.OwnerName()), "Owner");
  EXPECT_EQ(EntityText(holding.OwnedName()), "Owned");
  EXPECT_EQ(holding.EquityTransferCashflows(), -30);
  EXPECT_EQ(holding.DividendTransferCashflows(), 50);
  EXPECT_EQ(holding.LoanTransferCashflows(), -80);
  EXPECT_NEAR(holding.ProposedInterestTransferCashflows(), 14, 1e-12);
  EXPECT_NEAR(holding.CapitalTransferCashflows(), FirmPeriodOf(owned, 2).CapitalTransferCashflows(), 1e-12);
  EXPECT_EQ(holding.OwnerFirm()->ObjectId(), owner);
  holding.Period(5);
  EXPECT_EQ(holding.EquityRaisedDollars(), 0);  // no owned firm period: 0
}
