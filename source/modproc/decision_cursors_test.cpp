#include "modproc/decision_cursors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

#include "db_testing/test_databases.h"
#include "model/firm.h"
#include "model/firm_channel.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "model/world.h"
#include "model/tables/model_table.h"
#include "modproc/model_data_system.h"
#include "pubdata/reports/report_data.h"
#include "report/server_report_cache.h"
#include "standard/check.h"
#include "standard/program_facts.h"
#include "standard/support_contact.h"
#include "support/lstring_text.h"
#include "support/model_table_database.h"
#include "support/scratch_folder.h"
#include "support/xmsg_text.h"

using testing_support::Str;
using testing_support::XmsgText;

namespace {

// The small world every test reads: start period 2, game period 4, decision period 5; firms A
// and B from period 2, C from period 3. Each record is labelled by table and identifier.
struct DecisionCursorWorld {
  testing_support::ScratchFolder folder;
  std::map<std::pair<std::string, DWORD>, std::string> labels;
  OID_Firm a, b, c;
  OID_ProductDecision p1Decision;
};

DecisionCursorWorld* decisionWorld = nullptr;

template <class Cursor, class Fill>
LONG AddLabelled(const char* label, Fill fill) {
  const LONG id = testing_support::InsertModelRecord<Cursor>(fill);
  decisionWorld->labels[{Cursor::EntityType::Spec().className, static_cast<DWORD>(id)}] = label;
  return id;
}

// One record of a table keyed by firm and period.
template <class Cursor>
void AddFirmPeriodRecord(const char* label, const OID_Firm& firm, short period) {
  AddLabelled<Cursor>(label, [&](auto& r) {
    r.Firm_OID(firm);
    r.Period(period);
  });
}

void FillDecisionCursorWorld(DecisionCursorWorld& w) {
  AddLabelled<WorldObjectCursor>("World", [](World&) {});
  AddLabelled<IndustryObjectCursor>("Industry", [](Industry&) {});
  for (short period : {2, 3, 4, 5})
    AddLabelled<WorldPeriodObjectCursor>(std::to_string(period).c_str(), [&](WorldPeriod& r) { r.Period(period); });
  w.a = AddLabelled<FirmObjectCursor>("A", [](Firm& r) { r.FirmName("Alpha"); });
  w.b = AddLabelled<FirmObjectCursor>("B", [](Firm& r) { r.FirmName("Beta"); });
  w.c = AddLabelled<FirmObjectCursor>("C", [](Firm& r) { r.FirmName("Gamma"); });
  const std::pair<const char*, OID_Firm> firms[] = {{"A", w.a}, {"B", w.b}, {"C", w.c}};
  for (const auto& [name, firm] : firms)
    for (short period = name[0] == 'C' ? 3 : 2; period <= 5; ++period)
      AddFirmPeriodRecord<FirmPeriodObjectCursor>((name + std::to_string(period)).c_str(), firm, period);

  // Products: P2 of A is deleted from period 4 on; P3 of B starts in period 3 as a new product.
  const OID_Product p1 = AddLabelled<ProductObjectCursor>("P1", [&](Product& r) { r.Firm_OID(w.a); });
  const OID_Product p2 = AddLabelled<ProductObjectCursor>("P2", [&](Product& r) { r.Firm_OID(w.a); });
  const OID_Product p3 = AddLabelled<ProductObjectCursor>("P3", [&](Product& r) { r.Firm_OID(w.b); });
  const std::tuple<const char*, OID_Product, short, short> productPeriods[] = {
      {"P1", p1, 2, 5}, {"P2", p2, 2, 5}, {"P3", p3, 3, 5}};
  for (const auto& [name, product, first, last] : productPeriods)
    for (short period = first; period <= last; ++period)
      AddLabelled<ProductPeriodObjectCursor>((std::string(name) + "@" + std::to_string(period)).c_str(),
                                             [&](ProductPeriod& r) {
                                               r.Product_OID(product);
                                               r.Period(period);
                                               if (product == p2 && period >= 4) r.State(0x1);
                                               if (product == p3 && period == 3) r.State(0x4);
                                             });
  const auto productDecision = [&](const char* label, const OID_Product& product, const OID_Firm& firm, short period) {
    return AddLabelled<ProductDecisionObjectCursor>(label, [&](ProductDecision& r) {
      r.Product_OID(product);
      r.Firm_OID(firm);
      r.Period(period);
    });
  };
  productDecision("P1@4", p1, w.a, 4);
  w.p1Decision = productDecision("P1@5", p1, w.a, 5);
  productDecision("P3@4", p3, w.b, 4);
  const OID_Segment segment = AddLabelled<SegmentObjectCursor>("S", [](Segment&) {});
  for (short period : {3, 4, 5})
    AddLabelled<SegmentPeriodObjectCursor>(("S" + std::to_string(period)).c_str(), [&](SegmentPeriod& r) {
      r.Segment_OID(segment);
      r.Period(period);
    });
  for (const auto& [label, product] : {std::pair{"P1S4", p1}, std::pair{"P3S4", p3}})
    AddLabelled<ProductSegmentObjectCursor>(label, [&](ProductSegment& r) {
      r.Product_OID(product);
      r.Segment_OID(segment);
      r.Period(4);
    });

  AddFirmPeriodRecord<InvestmentDecisionObjectCursor>("A3", w.a, 3);
  AddFirmPeriodRecord<InvestmentDecisionObjectCursor>("A4", w.a, 4);
  AddFirmPeriodRecord<InvestmentDecisionObjectCursor>("B4", w.b, 4);
  for (short period : {2, 4, 5})
    AddFirmPeriodRecord<ProjectObjectCursor>(("A" + std::to_string(period)).c_str(), w.a, period);
  AddFirmPeriodRecord<ProjectObjectCursor>("B4", w.b, 4);
  AddFirmPeriodRecord<ProjectDecisionObjectCursor>("A4", w.a, 4);
  AddFirmPeriodRecord<ProjectDecisionObjectCursor>("A5", w.a, 5);
  AddFirmPeriodRecord<DistributionDecisionObjectCursor>("A4", w.a, 4);
  AddFirmPeriodRecord<MediaDecisionObjectCursor>("A4", w.a, 4);
  AddFirmPeriodRecord<ProductMediaObjectCursor>("A4", w.a, 4);
  AddFirmPeriodRecord<ProductMediaObjectCursor>("B3", w.b, 3);
  AddFirmPeriodRecord<FirmServiceObjectCursor>("A4", w.a, 4);
  AddFirmPeriodRecord<FirmServiceObjectCursor>("B4", w.b, 4);
  AddLabelled<PackageObjectCursor>("pkgA", [&](Package& r) { r.Firm_OID(w.a); });

  const OID_Channel x = AddLabelled<ChannelObjectCursor>("X", [](Channel&) {});
  const OID_Channel y = AddLabelled<ChannelObjectCursor>("Y", [](Channel&) {});
  const std::tuple<const char*, OID_Firm, OID_Channel, short> channels[] = {
      {"AX3", w.a, x, 3}, {"AX4", w.a, x, 4}, {"AX5", w.a, x, 5}, {"AY2", w.a, y, 2}, {"BX4", w.b, x, 4}};
  for (const auto& [label, firm, channel, period] : channels)
    AddLabelled<FirmChannelObjectCursor>(label, [&](FirmChannel& r) {
      r.Firm_OID(firm);
      r.Channel_OID(channel);
      r.Period(period);
    });

  AddLabelled<OwnershipDecisionObjectCursor>("A4", [&](OwnershipDecision& r) {
    r.Firm_OID(w.a);
    r.OwnedFirm_OID(w.b);
    r.Period(4);
  });
  AddLabelled<OwnershipDecisionObjectCursor>("B3", [&](OwnershipDecision& r) {
    r.Firm_OID(w.b);
    r.OwnedFirm_OID(w.c);
    r.Period(3);
  });
  const std::tuple<const char*, OID_Firm, OID_Firm, short> owners[] = {
      {"A>B4", w.a, w.b, 4}, {"B>C4", w.b, w.c, 4}, {"A>B5", w.a, w.b, 5}};
  for (const auto& [label, owner, owned, period] : owners)
    AddLabelled<FirmOwnershipPeriodObjectCursor>(label, [&](FirmOwnershipPeriod& r) {
      r.OwnerFirm_OID(owner);
      r.OwnedFirm_OID(owned);
      r.Period(period);
    });

  std::map<std::string, OID_Capacity> capacities;
  for (const char* name : {"Routers", "BackBone", "Servers"}) {
    const OID_CapacityType type = AddLabelled<CapacityTypeObjectCursor>(name, [&](CapacityType& r) { r.Name(name); });
    capacities[name] = AddLabelled<CapacityObjectCursor>(name, [&](Capacity& r) { r.CapacityType_OID(type); });
  }
  const std::tuple<const char*, OID_Firm, const char*, short> firmCapacities[] = {
      {"A-R4", w.a, "Routers", 4}, {"A-R5", w.a, "Routers", 5}, {"B-R3", w.b, "Routers", 3},
      {"A-S4", w.a, "Servers", 4}, {"B-S4", w.b, "Servers", 4}};
  for (const auto& [label, firm, capacity, period] : firmCapacities)
    AddLabelled<FirmCapacityObjectCursor>(label, [&](FirmCapacity& r) {
      r.Firm_OID(firm);
      r.Capacity_OID(capacities[capacity]);
      r.Period(period);
    });
  std::map<std::string, OID_Staff> staff;
  for (const char* name : {"Help Desk", "Network"}) {
    const OID_StaffType type = AddLabelled<StaffTypeObjectCursor>(name, [&](StaffType& r) { r.Name(name); });
    staff[name] = AddLabelled<StaffObjectCursor>(name, [&](Staff& r) { r.StaffType_OID(type); });
  }
  const std::tuple<const char*, OID_Firm, const char*, short> firmStaff[] = {
      {"A-HD4", w.a, "Help Desk", 4}, {"B-HD3", w.b, "Help Desk", 3}, {"A-N5", w.a, "Network", 5}};
  for (const auto& [label, firm, kind, period] : firmStaff)
    AddLabelled<FirmStaffObjectCursor>(label, [&](FirmStaff& r) {
      r.Firm_OID(firm);
      r.Staff_OID(staff[kind]);
      r.Period(period);
    });
  for (short period : {4, 5})
    AddLabelled<EventsObjectCursor>(("E" + std::to_string(period)).c_str(), [&](Events& r) { r.Period(period); });
}

// "Table: label label ..." for the records the cursor walks from its first one.
std::string DecisionWalk(baseCursor& cursor) {
  const auto& typeBuffer = dynamic_cast<const ModelTypeBuffer&>(cursor.TypeBuffer());
  std::string text = std::string(typeBuffer.Spec().className) + ":";
  for (cursor.ToFirst(); cursor.Valid(); cursor++) {
    const auto found = decisionWorld->labels.find({typeBuffer.Spec().className, static_cast<OId>(cursor).Number()});
    text += " " + (found == decisionWorld->labels.end() ? std::string("?") : found->second);
  }
  return text;
}

Context DecisionRequest(const OID_Firm& firm) {
  Context request;
  request.Add("FirmOID", OId(firm), true);
  request.Add("GamePeriod", short{4}, true);
  request.Add("DecisionPeriod", short{5}, true);
  request.Add("ProductDecisionOID", OId(decisionWorld->p1Decision), true);
  return request;
}

// The walk of the named cursor for the request, or the text of its error.
std::string NamedWalk(const char* name, const Context& request) {
  try {
    std::unique_ptr<ReportCursor> cursor = CreateDecisionCursor(*ThreadModelDataSystem(), name, request);
    if (cursor == nullptr) return "(null)";
    std::unique_ptr<internalReportCursor> inner = cursor->Take();
    return DecisionWalk(inner->Cursor());
  } catch (const Xmsg& error) {
    return Str(error.why());
  }
}

class DecisionCursors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    decisionWorld = new DecisionCursorWorld();
    ASSERT_TRUE(testing_support::CreateModelDatabase(*ThreadModelDataSystem(), decisionWorld->folder, db_testing::BackEndModule()));
    FillDecisionCursorWorld(*decisionWorld);
  }
  static void TearDownTestSuite() {
    ThreadModelDataSystem()->Close();
    delete decisionWorld;
    decisionWorld = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(ThreadModelDataSystem()->IsOpen()); }
};

// Sets the World record's first report period while it lives.
class FirstReportPeriodScope {
 public:
  explicit FirstReportPeriodScope(short period) { Set(period); }
  ~FirstReportPeriodScope() { Set(0); }

 private:
  static void Set(short period) {
    WorldObjectCursor world;
    world.ToFirst();
    world().FirstReportPeriod(period);
    world.Update();
  }
};

}  // namespace

TEST_F(DecisionCursors, EachNameWalksItsTablesRecordsForTheFirmAndPeriods) {
  // Firm A, game period 4, decision period 5, first report period 3 (start period 2 + 1).
  const struct {
    const char* name;
    const char* walk;
  } cases[] = {
      {"FIRM", "Firm: A B C"},  // positioned on A, but not restricted
      {"FIRMPERIOD", "FirmPeriod: A4"},
      {"PREVFIRMPERIOD", "FirmPeriod: A3"},
      {"PRODUCTPERIOD", "ProductPeriod: P1@4"},
      {"ALLPRODUCTPERIOD", "ProductPeriod: P1@4 P3@4"},
      {"PRODUCTALLPERIOD", "ProductPeriod: P1@3 P2@3 P1@4"},
      {"ALLPERIODSALLPRODUCTS", "ProductPeriod: P1@3 P2@3 P3@3 P1@4 P3@4"},
      {"ALLPRODUCTSALLPERIODS", "ProductPeriod: P1@3 P1@4 P2@3 P3@3 P3@4"},
      {"ONEPRODUCTALLPERIODS", "ProductPeriod: P1@3 P1@4"},
      {"PREVPRODUCTDECISION", "ProductDecision: P1@4"},
      {"PREVINVESTMENTDECISION", "InvestmentDecision: A4"},
      {"SEGPERIOD", "SegmentPeriod: S4"},
      {"WORLD", "World: World"},
      {"FIRMALLPERIODS", "FirmPeriod: A3 A4"},
      {"FIRMPREVCURRPERIODS", "FirmPeriod: A3 A4"},
      {"ALLFIRMSALLPERIOD", "FirmPeriod: A3 A4 B3 B4 C3 C4"},
      {"ALLFIRMSINPERIOD", "FirmPeriod: A4 B4 C4"},
      {"PROJECTS", "Project: A2 A4"},
      {"PROJECTSINGAMEPERIOD", "Project: A4"},
      {"PREVPROJECTDECISION", "ProjectDecision: A4"},
      {"ALLPROJECTSINGAMEPERIOD", "Project: A4 B4"},
      {"FIRMCHANNEL", "FirmChannel: AX4"},
      {"PREVDISTRIBUTIONDECISION", "DistributionDecision: A4"},
      {"FIRMCHANNELINDECISIONPERIOD", "FirmChannel: AX5"},
      {"FIRMCHANNELALLPERIODS", "FirmChannel: AX3 AX4"},
      {"ALLFIRMCHANNELSINGAMEPERIOD", "FirmChannel: AX4 BX4"},
      {"DECNOWN", "OwnershipDecision: A4"},
      {"ALLDECNOWN", "OwnershipDecision: A4"},
      {"OWNPER", "FirmOwnershipPeriod: A>B4"},
      {"ALLOWNPER", "FirmOwnershipPeriod: A>B4 B>C4"},
      {"PRODMEDIA", "ProductMedia: A4"},
      {"PREVMEDIADECISION", "MediaDecision: A4"},
      {"ALLPRODMEDIA", "ProductMedia: A4"},
      {"ROUTER", "FirmCapacity: A-R4"},
      {"BACKBONE", "FirmCapacity:"},
      {"SERVER", "FirmCapacity: A-S4"},
      {"ROUTERALLFIRMALLPERIODS", "FirmCapacity: B-R3 A-R4 A-R5"},
      {"BACKBONEALLFIRMALLPERIODS", "FirmCapacity:"},
      {"SERVERALLFIRMALLPERIODS", "FirmCapacity: A-S4 B-S4"},
      {"ROUTERALLPERIODS", "FirmCapacity: A-R4 A-R5"},
      {"BACKBONEALLPERIODS", "FirmCapacity:"},
      {"SERVERALLPERIODS", "FirmCapacity: A-S4"},
      {"PACKAGES", "Package: pkgA"},
      {"FIRMSERVICES", "FirmService: A4"},
      {"FIRMSTAFF", "FirmStaff: A-HD4"},
      {"INDUSTRY", "Industry: Industry"},
      {"HELPDESKALLFIRMALLPERIODS", "FirmStaff: B-HD3 A-HD4"},
      {"NETWORKALLFIRMALLPERIODS", "FirmStaff: A-N5"},
      {"PEAKEVENTS", "Events: E5"},
      {"FIRMSEGMENTPERIOD", "ProductSegment: P1S4"},
      {"WORLDREPORTPERIODS", "WorldPeriod: 3 4"},
      {"PRODUCTDECN", "ProductDecision: P1@5"},
  };
  static_assert(std::size(cases) == 52);
  const Context request = DecisionRequest(decisionWorld->a);
  for (const auto& named : cases) EXPECT_EQ(NamedWalk(named.name, request), named.walk) << named.name;

  // "FIRM" stands on the firm's record; a firm that does not exist leaves it invalid.
  std::unique_ptr<internalReportCursor> firm = CreateDecisionCursor(*ThreadModelDataSystem(), "FIRM", request)->Take();
  EXPECT_EQ(static_cast<OId>(firm->Cursor()), decisionWorld->a);
  EXPECT_EQ(Str(firm->Name()), "FIRM");
  EXPECT_FALSE(CreateDecisionCursor(*ThreadModelDataSystem(), "FIRM", DecisionRequest(OID_Firm(LONG{999})))
                   ->Take()
                   ->Cursor()
                   .Valid());
}

TEST_F(DecisionCursors, NamesAreExactAndTheFirmComesFromTheOwnedFirmWhenAsked) {
  const Context request = DecisionRequest(decisionWorld->a);
  EXPECT_EQ(NamedWalk("firmperiod", request), "(null)");
  EXPECT_EQ(NamedWalk("NOSUCHCURSOR", request), "(null)");

  // "OwnedFirm" true: every firm name uses "OwnedFirmOID"; "FirmOID" need not be there.
  Context owned;
  owned.Add("OwnedFirm", true, true);
  owned.Add("OwnedFirmOID", OId(decisionWorld->b), true);
  owned.Add("GamePeriod", short{4}, true);
  EXPECT_EQ(NamedWalk("FIRMPERIOD", owned), "FirmPeriod: B4");
  EXPECT_EQ(NamedWalk("PRODUCTALLPERIOD", owned), "ProductPeriod: P3@3 P3@4");
  Context notOwned = request;
  notOwned.Add("OwnedFirm", false, true);
  notOwned.Add("OwnedFirmOID", OId(decisionWorld->b), true);
  EXPECT_EQ(NamedWalk("FIRMPERIOD", notOwned), "FirmPeriod: A4");

  // The firm key is read before the name is looked at, and its failure is not wrapped.
  Context noFirm;
  noFirm.Add("GamePeriod", short{4}, true);
  EXPECT_EQ(NamedWalk("NOSUCHCURSOR", noFirm), "Expected to find FirmOID in context - but failed");
  Context ownedWithoutKey;
  ownedWithoutKey.Add("OwnedFirm", true, true);
  ownedWithoutKey.Add("FirmOID", OId(decisionWorld->a), true);
  EXPECT_EQ(NamedWalk("FIRMPERIOD", ownedWithoutKey), "Expected to find OwnedFirmOID in context - but failed");
}

TEST_F(DecisionCursors, PeriodsFollowTheWorldAndTheGamePeriod) {
  const Context request = DecisionRequest(decisionWorld->a);
  {
    const FirstReportPeriodScope firstReport(4);
    EXPECT_EQ(NamedWalk("FIRMALLPERIODS", request), "FirmPeriod: A4");
    EXPECT_EQ(NamedWalk("WORLDREPORTPERIODS", request), "WorldPeriod: 4");
  }
  EXPECT_EQ(NamedWalk("WORLDREPORTPERIODS", request), "WorldPeriod: 3 4");
  EXPECT_EQ(WorldStartPeriod(), 2);

  // One period before the game period only once it is past the start period + 1.
  const auto atGamePeriod = [&](short period) {
    Context moved = request;
    moved.Add("GamePeriod", period, true);
    return moved;
  };
  EXPECT_EQ(NamedWalk("FIRMPREVCURRPERIODS", atGamePeriod(3)), "FirmPeriod: A3");
  EXPECT_EQ(NamedWalk("FIRMPREVCURRPERIODS", atGamePeriod(2)), "FirmPeriod: A2");
  EXPECT_EQ(NamedWalk("FIRMPREVCURRPERIODS", atGamePeriod(5)), "FirmPeriod: A4 A5");
  EXPECT_EQ(NamedWalk("PEAKEVENTS", atGamePeriod(5)), "Events:");
  // Deleted products stay away in every period.
  EXPECT_EQ(NamedWalk("PRODUCTPERIOD", atGamePeriod(5)), "ProductPeriod: P1@5");
  EXPECT_EQ(NamedWalk("PRODUCTALLPERIOD", atGamePeriod(5)), "ProductPeriod: P1@3 P2@3 P1@4 P1@5");
}

TEST_F(DecisionCursors, BuildFailuresAreWrappedWithTheName) {
  const Context request = DecisionRequest(decisionWorld->a);
  Context first = request;
  first.Add("GamePeriod", short{2}, true);
  const std::string missing =
      "Named Decision Cursor PREVFIRMPERIOD had an error\nError:  Could not find Firm information for period 1.\n\n"
      "This usually happens in our Multi-Player Sims after a World has been Rolled Back or Restored to the start "
      "position.\n\nPlease disconnect and log in again in 5 minutes.\n\nIf the error persists, please contact " +
      Str(GetHelpSupportEmail()) + " for assistance.\n\n";
  EXPECT_EQ(NamedWalk("PREVFIRMPERIOD", first), missing);
  // Firm C has no record of period 2 either.
  Context late = DecisionRequest(decisionWorld->c);
  late.Add("GamePeriod", short{3}, true);
  EXPECT_NE(NamedWalk("PREVFIRMPERIOD", late).find("for period 2."), std::string::npos);
  EXPECT_EQ(NamedWalk("FIRMPERIOD", late), "FirmPeriod: C3");

  Context noPeriods;
  noPeriods.Add("FirmOID", OId(decisionWorld->a), true);
  EXPECT_EQ(NamedWalk("FIRMPERIOD", noPeriods),
            "Named Decision Cursor FIRMPERIOD had an error\nExpected to find GamePeriod in context - but failed");
  EXPECT_EQ(NamedWalk("PRODUCTDECN", noPeriods),
            "Named Decision Cursor PRODUCTDECN had an error\nExpected to find DecisionPeriod in context - but failed");
  EXPECT_EQ(NamedWalk("FIRM", noPeriods), "Firm: A B C");

  Context noProduct = request;
  noProduct.Add("ProductDecisionOID", OId(), true);
  const std::string fatal = NamedWalk("ONEPRODUCTALLPERIODS", noProduct);
  EXPECT_EQ(fatal.rfind("Named Decision Cursor ONEPRODUCTALLPERIODS had an error\n", 0), 0u) << fatal;
  EXPECT_NE(fatal.find("::Valid(context.ProductDecisionOID())"), std::string::npos) << fatal;
}

TEST_F(DecisionCursors, TheModelDataSystemsReportsWalkTheNamedCursors) {
  // A report definition beside the program, where the data system's report cache looks.
  const std::string reportName = "DecisionCursorRows" + std::to_string(getpid());
  const std::filesystem::path file =
      std::filesystem::path(Str(GetExecutableDirectory())) / (reportName + ".rep");
  std::ofstream(file) << "[REPORT]\n[NAME " << reportName
                      << "]\n[TRIGGER]\n\nCURSOR periods=FIRMALLPERIODS\nFIRST periods\nWHILE (VALID(periods))\n"
                         "  WRITELN \"period \" & periods.Period\n  NEXT periods\nEND\n";
  Context request = DecisionRequest(decisionWorld->a);
  request.NoCache(true);
  ReportData data;
  ModelDoReport(request, reportName.c_str(), data);
  std::filesystem::remove(file);
  EXPECT_FALSE(data.HasError()) << Str(data.ErrorMsg());
  EXPECT_NE(Str(data.Text()).find("period 3"), std::string::npos) << Str(data.Text());
  EXPECT_NE(Str(data.Text()).find("period 4"), std::string::npos) << Str(data.Text());
  EXPECT_EQ(Str(data.Text()).find("period 5"), std::string::npos) << Str(data.Text());

  // The request's generator also reaches the data system's report cache.
  ModelDataSystem& database = *ThreadModelDataSystem();
  ReportCacheAccess* cache = &database.ReportCache();
  EXPECT_EQ(database.MakeGenerator(request)->GetReportCache(), cache);
}
