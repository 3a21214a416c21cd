#include "robot/robot_profile_writer.h"

#include <utility>
#include <vector>

#include "collect/database/database_parameters.h"
#include "model/bond.h"
#include "model/channels.h"
#include "model/decision.h"
#include "model/decision_children.h"
#include "model/firm.h"
#include "model/investment_decision.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/project.h"
#include "model/segment.h"
#include "model/world.h"
#include "modproc/model_data_system.h"
#include "robot/robot_section_name.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/profile.h"
#include "standard/string_stream.h"

#define kSourcePath "source\\robot\\robot2ini"

namespace {

// Reals within this distance count as equal (or as zero).
constexpr double kProfileTolerance = 1.0842021724855041e-19;

bool SameReal(double a, double b) { return IsFloatEqual(a, b, kProfileTolerance); }
bool ZeroReal(double a) { return IsFloatZero(a, kProfileTolerance); }

// The product variant word of the world's product type code.
LString SimTypeWord() {
  switch (World::ProductType()) {
    case 0x1000:
    case 0x1005: return "Adv";
    case 0x1001: return "Lite";
    case 0x1002: return "tcx";
    case 0x1003: return "Swck";
    default: KS_ASSERT(false);
  }
  return LString();
}

// The text the system's string stream writes for a list.
template <class List>
LString ListStreamText(const List& list) {
  StringInStream sink;
  list >> static_cast<InStream&>(sink);
  return sink.Text();
}

// One section being written: counts the items it gets.
class ProfileSectionWriter {
 public:
  ProfileSectionWriter(Profile& profile, const LString& name) : profile(profile), name(name) { profile.Add(name); }

  void Text(const char* key, const LString& value) {
    profile.Add(name, key, value);
    ++items;
  }
  void Real(const char* key, double value) { Text(key, Real2Str(value)); }
  void Whole(const char* key, LONG value) { Text(key, LargeInt2Str(value)); }
  void RealIf(bool write, const char* key, double value) {
    if (write) Real(key, value);
  }
  void WholeIf(bool write, const char* key, LONG value) {
    if (write) Whole(key, value);
  }
  // Removes the section, and the index item that names it, when it got no item.
  bool RemoveIfEmpty(const LString& indexSection, const LString& indexKey) {
    if (items > 0) return false;
    profile.Remove(name);
    profile.Remove(indexSection, indexKey);
    return true;
  }
  int Items() const { return items; }
  const LString& Name() const { return name; }

 private:
  Profile& profile;
  LString name;
  int items = 0;
};

class FirmProfileWriter {
 public:
  FirmProfileWriter(Profile& profile, const OID_Firm& firm) : profile(profile), firm(firm), simType(SimTypeWord()) {}

  void Write();

 private:
  void WriteManufacturing(short period, const LString& index);
  void WriteInvestment(short period, const LString& index);
  void WriteProducts(short period, const LString& index);
  void WriteProduct(const ProductDecision& decision, const LString& kind, short period);
  void WriteMedia(const ProductDecision& decision, const LString& productName, short period);
  void WriteProjects(short period, const LString& index);
  void WriteDistribution(short period, const LString& index);
  void WriteBond(short period, const LString& index);
  InvestmentDecision InvestmentOf(short period) const;
  FirmPeriod FirmPeriodOf(short period) const;

  Profile& profile;
  OID_Firm firm;
  LString simType;
};

InvestmentDecision FirmProfileWriter::InvestmentOf(short period) const {
  InvestmentDecisionFirmPeriodCursor investDecn;
  investDecn.Restrict(InvestmentDecisionFirmPeriodKey(firm, period));
  KS_ASSERT(investDecn.Items() == 1);
  return *std::as_const(investDecn);
}

FirmPeriod FirmProfileWriter::FirmPeriodOf(short period) const {
  FirmPeriodFirmCursor firmPeriod;
  firmPeriod.Restrict(FirmPeriodFirmKey(firm, period));
  return firmPeriod.Valid() ? *std::as_const(firmPeriod) : FirmPeriod();
}

void FirmProfileWriter::WriteManufacturing(short period, const LString& index) {
  const InvestmentDecision decision = InvestmentOf(period);
  InvestmentDecisionFirmPeriodCursor prevInvestDecn;
  prevInvestDecn.Restrict(InvestmentDecisionFirmPeriodKey(firm, static_cast<short>(period - 1)));
  KS_ASSERT(prevInvestDecn.Valid());
  const InvestmentDecision previous = *std::as_const(prevInvestDecn);
  const FirmPeriod before = FirmPeriodOf(static_cast<short>(period - 1));

  profile.Add(index, "Manufacturing", LString("Manufacturing"));
  ProfileSectionWriter section(profile, RobotProfileSectionName("Manufacturing", period));
  section.WholeIf(decision.BatchSize() != before.BatchSize(), "BatchSize", decision.BatchSize());
  section.WholeIf(decision.WorkersFired() != 0, "WorkersFired", decision.WorkersFired());
  section.WholeIf(decision.WorkersHired() != 0, "WorkersHired", decision.WorkersHired());
  section.WholeIf(decision.RawMaterialsInvWeeks() != before.RawMaterialsInvWeeks(), "RawMaterialsInvWeeks",
                  decision.RawMaterialsInvWeeks());
  section.RealIf(!ZeroReal(decision.SCUPurchased()), "SCUPurchased", decision.SCUPurchased());
  section.RealIf(!ZeroReal(decision.SCUSold()), "SCUSold", decision.SCUSold());
  section.RealIf(!SameReal(decision.Inspection(), before.Inspection()), "Inspection",
                 RoundToDP(decision.Inspection() * 100, 0));
  section.RealIf(!SameReal(decision.Maintenance(), before.Maintenance()), "Maintenance", decision.Maintenance());
  section.RealIf(!SameReal(decision.Training(), before.Training()), "Training", decision.Training());
  section.RealIf(!SameReal(decision.SetupReduction(), before.SetupReduction()), "SetupReduction",
                 decision.SetupReduction());
  section.RealIf(!SameReal(decision.SuppRelations(), before.SupplierRelations()), "SuppRelations",
                 decision.SuppRelations());
  section.RealIf(!SameReal(decision.SalaryLevel(), before.SalaryLevel()), "SalaryLevel", decision.SalaryLevel());
  section.RealIf(!SameReal(decision.QualitySystems(), before.QualitySystems()), "QualitySystems",
                 decision.QualitySystems());
  section.RealIf(!SameReal(decision.ProductionEfficiency(), previous.ProductionEfficiency()),
                 "ProductionEfficiency", decision.ProductionEfficiency());
  section.RemoveIfEmpty(index, "Manufacturing");
}

void FirmProfileWriter::WriteInvestment(short period, const LString& index) {
  const InvestmentDecision decision = InvestmentOf(period);
  const FirmPeriod before = FirmPeriodOf(static_cast<short>(period - 1));
  profile.Add(index, "Investment", LString("Investment"));
  ProfileSectionWriter section(profile, RobotProfileSectionName("Investment", period));
  section.RealIf(!ZeroReal(decision.DividendPerShare()), "DividendPerShare", decision.DividendPerShare());
  section.RealIf(!ZeroReal(decision.LongTermDebtRaised()), "LongTermDebtRaised", decision.LongTermDebtRaised());
  section.RealIf(!ZeroReal(decision.LongTermDebtRepaid()), "LongTermDebtRepaid", decision.LongTermDebtRepaid());
  section.RealIf(!ZeroReal(decision.EquityRaisedDollars()), "EquityRaisedDollars", decision.EquityRaisedDollars());
  section.RealIf(!ZeroReal(decision.EquityRepurchasedDollars()), "EquityRepurchasedDollars",
                 decision.EquityRepurchasedDollars());
  section.RealIf(!SameReal(decision.InvestorPR(), before.InvestorPR()), "InvestorPR", decision.InvestorPR());
  section.RealIf(!SameReal(decision.Branding(), before.Branding()), "Branding", decision.Branding());
  section.RealIf(!ZeroReal(decision.MiscEquityInjection()), "MiscEquityInjection", decision.MiscEquityInjection());
  section.RealIf(!ZeroReal(decision.MiscEquityWithdrawal()), "MiscEquityWithdrawal",
                 decision.MiscEquityWithdrawal());
  section.RemoveIfEmpty(index, "Investment");
}

void FirmProfileWriter::WriteMedia(const ProductDecision& decision, const LString& productName, short period) {
  const bool subCategories = simType == "tcx" || simType == "Swck";
  ProfileSectionWriter advertising(profile, RobotProfileSectionName("Media", productName + "_Advtg", period));
  ProfileSectionWriter publicRelations(profile, RobotProfileSectionName("Media", productName + "_PR", period));
  MediaDecisionProductDecisionMediaCursor media;
  media.Restrict(MediaDecisionProductDecisionMediaKey(decision.ObjectId()));
  for (; media.Valid(); media++) {
    const MediaDecision& row = *std::as_const(media);
    MediaObjectCursor medium;
    medium.SetTo(row.Media_OID());
    const LString mediaName = medium.Valid() ? std::as_const(medium)->Name() : LString();
    advertising.Real(mediaName.c_str(), row.Proportion());
    if (subCategories) advertising.Text((mediaName + "_AdvtgSubCat").c_str(), ListStreamText(row.AdvtgSubCat()));
    publicRelations.Real(mediaName.c_str(), row.PRProportion());
  }
  if (simType != "tcx") return;
  ProfileSectionWriter channels(profile, RobotProfileSectionName("ProdDistribution", productName + "_ProdChan", period));
  ProdChannelDecisionProductDecisionChannelCursor productChannels;
  productChannels.Restrict(ProdChannelDecisionProductDecisionChannelKey(decision.ObjectId()));
  for (; productChannels.Valid(); productChannels++) {
    const ProdChannelDecision& row = *std::as_const(productChannels);
    ChannelObjectCursor channel;
    channel.SetTo(row.Channel_OID());
    const LString channelName = channel.Valid() ? std::as_const(channel)->Name() : LString();
    channels.Real(channelName.c_str(), row.DontUseThisChannel() ? -1.0 : row.ForecastUnitSales());
  }
}

void FirmProfileWriter::WriteProduct(const ProductDecision& decision, const LString& kind, short period) {
  const LString name = decision.ProductName();
  ProfileSectionWriter section(profile, RobotProfileSectionName(kind.c_str(), name, period));
  section.Text("ProductName", name);
  if (kind != "Product") section.Text("ProjectName", decision.ProjectName());

  ProductDecisionFirmProductNameCursor earlier;
  earlier.Restrict(ProductDecisionFirmProductNameKey(firm, name, static_cast<short>(period - 1)));
  const bool hasEarlier = earlier.Valid();
  const ProductDecision previous = hasEarlier ? *std::as_const(earlier) : ProductDecision();
  auto real = [&](const char* key, double now, double was) { section.RealIf(!hasEarlier || !SameReal(now, was), key, now); };
  auto text = [&](const char* key, const LString& now, const LString& was) {
    if (!hasEarlier || now.icompare(was) != 0) section.Text(key, now);
  };
  auto list = [&](const char* key, const auto& now, const auto& was) {
    if (!hasEarlier || !(now == was)) section.Text(key, ListStreamText(now));
  };
  real("Price", decision.Price(), previous.Price());
  real("Advertising", decision.Advertising(), previous.Advertising());
  real("PublicRelations", decision.PublicRelations(), previous.PublicRelations());
  real("Production", decision.Production(), previous.Production());
  section.WholeIf(!hasEarlier || decision.FinGoodsInvWeeks() != previous.FinGoodsInvWeeks(), "FinGoodsInvWeeks",
                  decision.FinGoodsInvWeeks());
  real("ForecastSales", decision.ForecastSales(), previous.ForecastSales());
  real("SalesPromotion", decision.SalesPromotion(), previous.SalesPromotion());
  real("RetailerMarginPc", decision.RetailerMarginPc(), previous.RetailerMarginPc());
  list("SalesPromotionSubCat", decision.SalesPromotionSubCat(), previous.SalesPromotionSubCat());
  text("SalesPromoTemplate", decision.SalesPromoTemplate(), previous.SalesPromoTemplate());
  text("MediaAdvtgTemplate", decision.MediaAdvtgTemplate(), previous.MediaAdvtgTemplate());
  text("Agency", decision.Agency(), previous.Agency());
  if (!hasEarlier || decision.AgencyStandardPlan() != previous.AgencyStandardPlan())
    section.Text("AgencyStandardPlan", decision.AgencyStandardPlan() ? "True" : "False");
  real("PromotionBudget", decision.PromotionBudget(), previous.PromotionBudget());
  real("CustServiceExpenditure", decision.CustServiceExpenditure(), previous.CustServiceExpenditure());
  list("SelectedMessages", decision.SelectedMessages(), previous.SelectedMessages());
  list("SalesPromoSelOptions", decision.SalesPromoSelOptions(), previous.SalesPromoSelOptions());
  list("CustServiceSelOptions", decision.CustServiceSelOptions(), previous.CustServiceSelOptions());

  const LString advertising = RobotProfileSectionName("Media", name + "_Advtg", period);
  const LString publicRelations = RobotProfileSectionName("Media", name + "_PR", period);
  section.Text("AdvertisingMediaProportions", "[" + advertising + "]");
  section.Text("PublicRelationsMediaProportions", "[" + publicRelations + "]");
  if (simType == "tcx")
    section.Text("ProdDistributionSalesForecasts",
                 "[" + RobotProfileSectionName("ProdDistribution", name + "_ProdChan", period) + "]");
  WriteMedia(decision, name, period);
}

void FirmProfileWriter::WriteProducts(short period, const LString& index) {
  ProductDecisionFirmPeriodCursor decisions;
  decisions.Restrict(ProductDecisionFirmPeriodKey(firm, period));
  std::vector<ProductDecision> rows;
  for (; decisions.Valid(); decisions++) rows.push_back(*std::as_const(decisions));
  int k = 1;
  for (const ProductDecision& decision : rows) {
    const LString kind = decision.IsNew()               ? "NewProduct"
                         : decision.IsChangedProject()  ? "ModifyProduct"
                         : decision.IsDeleted()         ? "AbandonProduct"
                                                        : "Product";
    profile.Add(index, kind + LargeInt2Str(k), decision.ProductName());
    if (kind != "AbandonProduct") WriteProduct(decision, kind, period);
    ++k;
  }
}

void FirmProfileWriter::WriteProjects(short period, const LString& index) {
  std::vector<OID_ProjectDecision> usedByProducts;
  ProductDecisionFirmPeriodCursor products;
  products.Restrict(ProductDecisionFirmPeriodKey(firm, period));
  for (; products.Valid(); products++) usedByProducts.push_back(std::as_const(products)->ProjectDecision_OID());
  auto used = [&](const OID_ProjectDecision& id) {
    for (const OID_ProjectDecision& each : usedByProducts)
      if (::Compare(each, id) == 0) return true;
    return false;
  };

  ProjectDecisionFirmPeriodCursor decisions;
  decisions.Restrict(ProjectDecisionFirmPeriodKey(firm, period));
  int j = 1;
  for (; decisions.Valid(); decisions++) {
    const ProjectDecision& decision = *std::as_const(decisions);
    const bool servesSomething = ::Valid(decision.ForProduct_OID()) || ::Valid(decision.ForSegment_OID());
    if (servesSomething && !used(decision.ObjectId())) continue;
    const LString name = decision.ProjectName();
    profile.Add(index, LString("Project") + LargeInt2Str(j), name);
    ProfileSectionWriter section(profile, RobotProfileSectionName("Project", name, period));
    section.Real("ProjectExpenditure", decision.ProjectExpenditure());
    section.Real("TargetCost", decision.TargetCost());
    section.Real("TargetSCU", decision.TargetSCU());
    section.Real("AttrTechnical", decision.AttrTechnical());
    section.Real("AttrStyle", decision.AttrStyle());
    ProductObjectCursor product;
    product.SetTo(decision.ForProduct_OID());
    if (::Valid(decision.ForProduct_OID()) && product.Valid())
      section.Text("ForProduct", std::as_const(product)->ProdName());
    SegmentObjectCursor segment;
    segment.SetTo(decision.ForSegment_OID());
    if (::Valid(decision.ForSegment_OID()) && segment.Valid())
      section.Text("ForSegment", std::as_const(segment)->SegmentName());
    ++j;
  }
}

void FirmProfileWriter::WriteDistribution(short period, const LString& index) {
  DistributionDecisionFirmPeriodCursor decisions;
  decisions.Restrict(DistributionDecisionFirmPeriodKey(firm, period));
  std::vector<DistributionDecision> rows;
  for (; decisions.Valid(); decisions++) rows.push_back(*std::as_const(decisions));
  for (const DistributionDecision& decision : rows) {
    const LString channelName = decision.ChannelName();
    const LString key = "Distribution " + channelName;
    profile.Add(index, key, channelName);
    ProfileSectionWriter section(profile, RobotProfileSectionName("Distribution", channelName, period));
    section.Text("ChannelName", channelName);
    const short before = static_cast<short>(period - 1);
    DistributionDecisionFirmChannelCursor earlier;
    earlier.Restrict(DistributionDecisionFirmChannelKey(firm, decision.Channel_OID(), before));
    if (earlier.Valid()) {
      const DistributionDecision previous = *std::as_const(earlier);
      FirmChannelFirmChannelCursor channel;
      channel.Restrict(FirmChannelFirmChannelKey(firm, decision.Channel_OID(), before));
      const FirmChannel firmChannel = channel.Valid() ? *std::as_const(channel) : FirmChannel();
      section.RealIf(!SameReal(decision.RetailerMarginPc(), firmChannel.RetailerMarginPc()), "RetailerMarginPc",
                     decision.RetailerMarginPc());
      section.RealIf(!SameReal(decision.ExtraChannelSupport(), firmChannel.ExtraChannelSupport()),
                     "ExtraChannelSupport", decision.ExtraChannelSupport());
      section.WholeIf(decision.SalesReps() != previous.SalesReps(), "SalesReps", decision.SalesReps());
      section.RealIf(!SameReal(decision.SalesRepSalary(), previous.SalesRepSalary()), "SalesRepSalary",
                     decision.SalesRepSalary());
    } else {
      section.Real("RetailerMarginPc", decision.RetailerMarginPc());
      section.Real("ExtraChannelSupport", decision.ExtraChannelSupport());
      section.Whole("SalesReps", decision.SalesReps());
      section.Real("SalesRepSalary", decision.SalesRepSalary());
    }
    if (section.Items() == 1) {  // the channel name alone: nothing changed
      profile.Remove(section.Name());
      profile.Remove(index, key);
    }
  }
}

void FirmProfileWriter::WriteBond(short period, const LString& index) {
  BondDecisionFirmPeriodCursor bondDecn;
  bondDecn.Restrict(BondDecisionFirmPeriodKey(firm, period));
  KS_ASSERT(bondDecn.Items() == 1);
  const BondDecision decision = *std::as_const(bondDecn);
  double maturing = 0;
  BondPeriodFirmPeriodCursor bondPeriods;
  bondPeriods.Restrict(BondPeriodFirmPeriodKey(firm, static_cast<short>(period - 1)));
  for (; bondPeriods.Valid(); bondPeriods++) {
    const BondPeriod& row = *std::as_const(bondPeriods);
    BondObjectCursor bond;
    bond.SetTo(row.Bond_OID());
    if (bond.Valid() && std::as_const(bond)->MaturityPeriod() <= period) maturing += row.FaceValueOutstanding();
  }
  profile.Add(index, "Bond", LString("Bond"));
  ProfileSectionWriter section(profile, RobotProfileSectionName("Bond", period));
  if (!ZeroReal(decision.FaceValueOfIssue() - maturing) || !ZeroReal(decision.FaceValueToCall())) {
    section.Real("FaceValueOfIssue", decision.FaceValueOfIssue());
    section.Real("ActualValueOfIssue", decision.ActualValueOfIssue());
    section.Real("FaceValueToCall", decision.FaceValueToCall());
  }
  section.RemoveIfEmpty(index, "Bond");
}

void FirmProfileWriter::Write() {
  FirmObjectCursor firmCursor;
  firmCursor.SetTo(firm);
  KS_ASSERT(firmCursor.Valid());
  ProfileSectionWriter properties(profile, "Properties");
  properties.Text("Description", "DESCRIBE YOUR ROBOT HERE!!");
  properties.Text("FirmName", std::as_const(firmCursor)->FirmName());
  properties.Text("Level", "150");
  properties.Whole("Features", 16383);
  properties.Text("SimType", simType);

  DecisionDecisionCursor cursor;
  cursor.Restrict(DecisionDecisionKey(firm));
  KS_ASSERT(cursor.Valid());
  WorldObjectCursor world;
  world.ToFirst();
  KS_ASSERT(world.Valid());
  const short firstPeriod = static_cast<short>(std::as_const(world)->StartPeriod());
  std::vector<short> periods;
  for (; cursor.Valid(); cursor++) periods.push_back(std::as_const(cursor)->Period());
  for (const short period : periods) {
    if (period == firstPeriod || period == firstPeriod + 1) continue;
    const LString index = LargeInt2Str(period);
    profile.Add(index);
    WriteManufacturing(period, index);
    WriteInvestment(period, index);
    WriteProducts(period, index);
    WriteProjects(period, index);
    WriteDistribution(period, index);
    if (simType == "Lite") WriteBond(period, index);
  }
}

}  // namespace

void WriteRobotProfile(Profile& profile, const OID_Firm& firm) { FirmProfileWriter(profile, firm).Write(); }

void Robot2Ini(LString& address, OID_Firm firm, LString& profileText) {
  LString first, second, third;
  if (!DatabaseParameters::SplitAddress(address, first, second, third)) ThrowXmsg("Failed to SplitAddress " + address);
  ModelDataSystem& database = *ThreadModelDataSystem();
  const DatabaseParameters parameters(first, third, second);
  database = parameters;
  if (!database.Open(true)) ThrowXmsg("Failed to open " + parameters.Description());
  Profile profile(static_cast<Profile::Type>(Profile::file | Profile::memory), static_cast<Profile::Area>(0), Context());
  WriteRobotProfile(profile, firm);
  profileText = profile.IniFileString();
}
