#include "modproc/decision_cursors.h"

#include <iterator>

#include "collect/database/data_system.h"
#include "model/firm.h"
#include "model/firm_channel.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "model/world.h"
#include "modproc/model_functions.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/support_contact.h"

#define kSourcePath "source\\modproc\\decision_cursors"

// ---------------------------------------------------------------------------------------------
// The context readers

namespace {

OId ContextIdentifier(const Context& context, const char* key) {
  try {
    return context.GetOId(key);
  } catch (...) {
    throw Xmsg(LString("Expected to find ") + key + " in context - but failed");
  }
}

short ContextPeriod(const Context& context, const char* key) {
  try {
    return context.GetSmallInt(key);
  } catch (...) {
    throw Xmsg(LString("Expected to find ") + key + " in context - but failed");
  }
}

LONG IdentifierNumber(const OId& id) { return static_cast<LONG>(id.Number()); }

}  // namespace

OID_Firm ContextFirmOID(const Context& context) { return IdentifierNumber(ContextIdentifier(context, "FirmOID")); }

OID_Firm ContextOwnedFirmOID(const Context& context) {
  return IdentifierNumber(ContextIdentifier(context, "OwnedFirmOID"));
}

OID_ProductDecision ContextProductDecisionOID(const Context& context) {
  return IdentifierNumber(ContextIdentifier(context, "ProductDecisionOID"));
}

short ContextGamePeriod(const Context& context) { return ContextPeriod(context, "GamePeriod"); }

short ContextDecisionPeriod(const Context& context) { return ContextPeriod(context, "DecisionPeriod"); }

bool ContextOwnedFirm(const Context& context) {
  if (context.Exists("OwnedFirm") == rc_unknown) return false;
  return context.GetBoolean("OwnedFirm");
}

OID_ProductDecision ContextWrap::ProductDecisionOID() const { return ContextProductDecisionOID(*this); }

// ---------------------------------------------------------------------------------------------
// The world and the firm period

WORD WorldStartPeriod() {
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  return world->StartPeriod();
}

namespace {

[[noreturn]] void ThrowMissingFirmPeriod(short period) {
  const LString text =
      LString("Error:  Could not find Firm information for period ") + LString(std::to_string(period).c_str()) +
      ".\n\nThis usually happens in our Multi-Player Sims after a World has been Rolled Back or Restored to the "
      "start position.\n\nPlease disconnect and log in again in 5 minutes.\n\nIf the error persists, please "
      "contact " +
      GetHelpSupportEmail() + " for assistance.\n\n";
  DebugString(text, kSourcePath, __LINE__);
  throw Xmsg(text);
}

}  // namespace

FirmPeriodObjectCursor FirmPeriodCursorAt(const FirmObjectCursor& firm, short period) {
  FirmPeriodPeriodCursor periods;
  periods.Restrict(FirmPeriodPeriodKey(period, OID_Firm(firm)));
  if (periods.Items() != 1) ThrowMissingFirmPeriod(period);
  FirmPeriodObjectCursor record;
  record.Restrict(FirmPeriodObjectKey(periods->ObjectId()));
  return record;
}

// ---------------------------------------------------------------------------------------------
// The named cursors

namespace {

// What every name builds from: the request's copy of the context, the firm and the first
// report period of the prelude. The periods of the context are read when a name asks for them.
struct DecisionCursorRequest {
  const ContextWrap& context;
  OID_Firm firm;
  short firstReportPeriod;

  short GamePeriod() const { return ContextGamePeriod(context); }
  short DecisionPeriod() const { return ContextDecisionPeriod(context); }
};

using DecisionCursorBuilder = std::unique_ptr<baseCursor> (*)(const DecisionCursorRequest& request);

struct NamedDecisionCursor {
  const char* name;
  DecisionCursorBuilder build;
};

// A cursor of the class restricted to a key of the leading index fields with these values.
template <class Cursor, class... Values>
std::unique_ptr<Cursor> RestrictedCursor(const Values&... values) {
  auto cursor = std::make_unique<Cursor>();
  cursor->Restrict(typename Cursor::KeyType(values...));
  return cursor;
}

// A range cursor with its bounds set (the upper first); -1 leaves a side open.
template <class Cursor>
std::unique_ptr<baseCursor> WithPeriodRange(std::unique_ptr<Cursor> cursor, short from, short to) {
  cursor->ToPeriod(to);
  cursor->FromPeriod(from);
  return cursor;
}

// A product-period cursor of the firm's products (0: every firm), deleted products skipped.
template <class Cursor>
std::unique_ptr<Cursor> ProductsOfFirm(std::unique_ptr<Cursor> cursor, const OID_Firm& firm) {
  cursor->SetFirm(firm);
  cursor->ExcludeDeleted(true);
  return cursor;
}

std::unique_ptr<baseCursor> FirmPeriodAt(const DecisionCursorRequest& request, short period) {
  FirmObjectCursor firm;
  firm.Restrict(FirmObjectKey(request.firm));
  return std::make_unique<FirmPeriodObjectCursor>(FirmPeriodCursorAt(firm, period));
}

std::unique_ptr<baseCursor> FirmCapacities(const DecisionCursorRequest& request, const char* capacityType) {
  return RestrictedCursor<FirmCapacityFirmCapacityCursor>(request.firm, GetCapacityOID(capacityType),
                                                         request.GamePeriod());
}

std::unique_ptr<baseCursor> CapacityAllFirms(const char* capacityType) {
  return RestrictedCursor<FirmCapacityCapacityCursor>(GetCapacityOID(capacityType));
}

std::unique_ptr<baseCursor> FirmCapacityAllPeriods(const DecisionCursorRequest& request, const char* capacityType) {
  return RestrictedCursor<FirmCapacityFirmCapacityCursor>(request.firm, GetCapacityOID(capacityType));
}

using ProductsByPeriod = ProductPeriod::FirmPeriodProductCursor;
using ProductsByProduct = ProductPeriod::FirmProductPeriodCursor;

// The names in the order they are tried.
const NamedDecisionCursor kNamedDecisionCursors[] = {
    {"FIRM",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return std::make_unique<FirmObjectCursor>(FirmObjectKey(r.firm));
     }},
    {"FIRMPERIOD", [](const DecisionCursorRequest& r) { return FirmPeriodAt(r, r.GamePeriod()); }},
    {"PREVFIRMPERIOD",
     [](const DecisionCursorRequest& r) { return FirmPeriodAt(r, static_cast<short>(r.GamePeriod() - 1)); }},
    {"PRODUCTPERIOD",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return ProductsOfFirm(RestrictedCursor<ProductsByPeriod>(r.GamePeriod()), r.firm);
     }},
    {"ALLPRODUCTPERIOD",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return ProductsOfFirm(RestrictedCursor<ProductsByPeriod>(r.GamePeriod()), OID_Firm());
     }},
    {"PRODUCTALLPERIOD",
     [](const DecisionCursorRequest& r) {
       return WithPeriodRange(ProductsOfFirm(std::make_unique<ProductsByPeriod>(), r.firm), r.firstReportPeriod,
                              r.GamePeriod());
     }},
    {"ALLPERIODSALLPRODUCTS",
     [](const DecisionCursorRequest& r) {
       return WithPeriodRange(ProductsOfFirm(std::make_unique<ProductsByPeriod>(), OID_Firm()), r.firstReportPeriod,
                     r.GamePeriod());
     }},
    {"ALLPRODUCTSALLPERIODS",
     [](const DecisionCursorRequest& r) {
       return WithPeriodRange(ProductsOfFirm(std::make_unique<ProductsByProduct>(), OID_Firm()), r.firstReportPeriod,
                     r.GamePeriod());
     }},
    {"ONEPRODUCTALLPERIODS",
     [](const DecisionCursorRequest& r) {
       const ContextWrap& context = r.context;
       KS_REQUIRE(::Valid(context.ProductDecisionOID()));
       const ProductDecisionObjectCursor decision{ProductDecisionObjectKey(context.ProductDecisionOID())};
       const OID_Product product = decision->Product_OID();
       return WithPeriodRange(ProductsOfFirm(RestrictedCursor<ProductsByProduct>(product), OID_Firm()),
                              r.firstReportPeriod, r.GamePeriod());
     }},
    {"PREVPRODUCTDECISION",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<ProductDecisionFirmPeriodCursor>(r.firm, r.GamePeriod());
     }},
    {"PREVINVESTMENTDECISION",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<InvestmentDecisionFirmPeriodCursor>(r.firm, r.GamePeriod());
     }},
    {"SEGPERIOD",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<SegmentPeriodPeriodCursor>(r.GamePeriod());
     }},
    {"WORLD",
     [](const DecisionCursorRequest&) -> std::unique_ptr<baseCursor> { return std::make_unique<WorldObjectCursor>(); }},
    {"FIRMALLPERIODS",
     [](const DecisionCursorRequest& r) {
       return WithPeriodRange(RestrictedCursor<FirmPeriod::PeriodRangeCursor>(r.firm), r.firstReportPeriod,
                              r.GamePeriod());
     }},
    {"FIRMPREVCURRPERIODS",
     [](const DecisionCursorRequest& r) {
       const short game = r.GamePeriod();
       const short from = WorldStartPeriod() + 1 < game ? static_cast<short>(game - 1) : game;
       return WithPeriodRange(RestrictedCursor<FirmPeriod::PeriodRangeCursor>(r.firm), from, game);
     }},
    {"ALLFIRMSALLPERIOD",
     [](const DecisionCursorRequest& r) {
       return WithPeriodRange(std::make_unique<FirmPeriod::PeriodRangeCursor>(), r.firstReportPeriod, r.GamePeriod());
     }},
    {"ALLFIRMSINPERIOD",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<FirmPeriodPeriodCursor>(r.GamePeriod());
     }},
    {"PROJECTS",
     [](const DecisionCursorRequest& r) {
       return WithPeriodRange(RestrictedCursor<Project::FirmPeriodRangeCursor>(r.firm), -1, r.GamePeriod());
     }},
    {"PROJECTSINGAMEPERIOD",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<ProjectFirmPeriodCursor>(r.firm, r.GamePeriod());
     }},
    {"PREVPROJECTDECISION",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<ProjectDecisionFirmPeriodCursor>(r.firm, r.GamePeriod());
     }},
    {"ALLPROJECTSINGAMEPERIOD",
     [](const DecisionCursorRequest& r) {
       const short game = r.GamePeriod();
       return WithPeriodRange(std::make_unique<Project::FirmPeriodRangeCursor>(), game, game);
     }},
    {"FIRMCHANNEL",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<FirmChannelFirmCursor>(r.firm, r.GamePeriod());
     }},
    {"PREVDISTRIBUTIONDECISION",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<DistributionDecisionFirmPeriodCursor>(r.firm, r.GamePeriod());
     }},
    {"FIRMCHANNELINDECISIONPERIOD",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<FirmChannelFirmCursor>(r.firm, r.DecisionPeriod());
     }},
    {"FIRMCHANNELALLPERIODS",
     [](const DecisionCursorRequest& r) {
       return WithPeriodRange(RestrictedCursor<FirmChannel::FirmChannelPeriodRangeCursor>(r.firm), r.firstReportPeriod,
                     r.GamePeriod());
     }},
    {"ALLFIRMCHANNELSINGAMEPERIOD",
     [](const DecisionCursorRequest& r) {
       const short game = r.GamePeriod();
       return WithPeriodRange(std::make_unique<FirmChannel::FirmChannelPeriodRangeCursor>(), game, game);
     }},
    {"DECNOWN",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<OwnershipDecisionFirmPeriodCursor>(r.firm, r.GamePeriod());
     }},
    {"ALLDECNOWN",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<OwnershipDecisionPeriodOwnedFirmCursor>(r.GamePeriod());
     }},
    {"OWNPER",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<FirmOwnershipPeriodOwnerFirmPeriodCursor>(r.firm, r.GamePeriod());
     }},
    {"ALLOWNPER",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<FirmOwnershipPeriodPeriodOwnerFirmCursor>(r.GamePeriod());
     }},
    {"PRODMEDIA",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<ProductMediaFirmPeriodCursor>(r.firm, r.GamePeriod());
     }},
    {"PREVMEDIADECISION",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<MediaDecisionFirmPeriodCursor>(r.firm, r.GamePeriod());
     }},
    {"ALLPRODMEDIA",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<ProductMediaPeriodCursor>(r.GamePeriod());
     }},
    {"ROUTER", [](const DecisionCursorRequest& r) { return FirmCapacities(r, "Routers"); }},
    {"BACKBONE", [](const DecisionCursorRequest& r) { return FirmCapacities(r, "BackBone"); }},
    {"SERVER", [](const DecisionCursorRequest& r) { return FirmCapacities(r, "Servers"); }},
    {"ROUTERALLFIRMALLPERIODS", [](const DecisionCursorRequest&) { return CapacityAllFirms("Routers"); }},
    {"BACKBONEALLFIRMALLPERIODS", [](const DecisionCursorRequest&) { return CapacityAllFirms("BackBone"); }},
    {"SERVERALLFIRMALLPERIODS", [](const DecisionCursorRequest&) { return CapacityAllFirms("Servers"); }},
    {"ROUTERALLPERIODS", [](const DecisionCursorRequest& r) { return FirmCapacityAllPeriods(r, "Routers"); }},
    {"BACKBONEALLPERIODS", [](const DecisionCursorRequest& r) { return FirmCapacityAllPeriods(r, "BackBone"); }},
    {"SERVERALLPERIODS", [](const DecisionCursorRequest& r) { return FirmCapacityAllPeriods(r, "Servers"); }},
    {"PACKAGES",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<PackageFirmCursor>(r.firm);
     }},
    {"FIRMSERVICES",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<FirmServiceFirmCursor>(r.firm);
     }},
    {"FIRMSTAFF",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<FirmStaffFirmCursor>(r.firm, r.GamePeriod());
     }},
    {"INDUSTRY",
     [](const DecisionCursorRequest&) -> std::unique_ptr<baseCursor> {
       return std::make_unique<IndustryObjectCursor>();
     }},
    {"HELPDESKALLFIRMALLPERIODS",
     [](const DecisionCursorRequest&) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<FirmStaffStaffCursor>(GetStaffOID("Help Desk"));
     }},
    {"NETWORKALLFIRMALLPERIODS",
     [](const DecisionCursorRequest&) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<FirmStaffStaffCursor>(GetStaffOID("Network"));
     }},
    {"PEAKEVENTS",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<EventsPeriodCursor>(static_cast<short>(r.GamePeriod() + 1));
     }},
    {"FIRMSEGMENTPERIOD",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       auto cursor = RestrictedCursor<ProductSegment::FirmSegmentPeriodCursor>(r.GamePeriod());
       cursor->SetFirm(r.firm);
       return cursor;
     }},
    {"WORLDREPORTPERIODS",
     [](const DecisionCursorRequest& r) {
       return WithPeriodRange(std::make_unique<WorldPeriod::WorldPeriodPeriodRangeCursor>(), r.firstReportPeriod,
                     r.GamePeriod());
     }},
    {"PRODUCTDECN",
     [](const DecisionCursorRequest& r) -> std::unique_ptr<baseCursor> {
       return RestrictedCursor<ProductDecisionFirmPeriodCursor>(r.firm, r.DecisionPeriod());
     }},
};

static_assert(std::size(kNamedDecisionCursors) == 52);

}  // namespace

std::unique_ptr<ReportCursor> CreateDecisionCursor([[maybe_unused]] const DataSystem& database, const LString& name,
                                                   const Context& request) {
  const ContextWrap context(request);
  const OID_Firm firm = ContextOwnedFirm(context) ? ContextOwnedFirmOID(context) : ContextFirmOID(context);
  short firstReportPeriod = 0;
  {
    WorldObjectCursor world;
    world.ToFirst();
    KS_REQUIRE(world.Valid());
    firstReportPeriod = world->FirstReportPeriod();
  }
  if (firstReportPeriod < 1) firstReportPeriod = static_cast<short>(WorldStartPeriod() + 1);

  const DecisionCursorRequest cursorRequest{context, firm, firstReportPeriod};
  for (const NamedDecisionCursor& named : kNamedDecisionCursors) {
    if (name.compare(named.name) != 0) continue;
    try {
      return std::make_unique<ReportCursor>(name, named.build(cursorRequest), 0, false);
    } catch (const Xmsg& error) {
      throw Xmsg("Named Decision Cursor " + name + " had an error\n" + error.why());
    } catch (...) {
      throw Xmsg("Named Decision Cursor " + name + " had an unknown error");
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The generator

DecisionCursorGenerator::DecisionCursorGenerator(DataSystem& database, const Context& request)
    : ReportCursorGenerator(&database, request) {}

DecisionCursorGenerator::~DecisionCursorGenerator() = default;

std::unique_ptr<ReportCursor> DecisionCursorGenerator::MakeCursor(const LString& name) {
  return CreateDecisionCursor(static_cast<const DataSystem&>(*GetDatabase()), name, *this);
}

std::unique_ptr<internalReportCursorGenerator> MakeDecisionCursorGenerator(DataSystem& owner, const Context& request) {
  auto* generator = new DecisionCursorGenerator(owner, request);
  return std::unique_ptr<internalReportCursorGenerator>(generator->Generator());
}
