#include "logic/decisions/process_decisions.h"

#include "model/model_rows.h"
#include "model/product_decision.h"
#include "model/project.h"
#include "standard/check.h"

#define kSourcePath "source\\modproc\\procdecn"

using model_rows::RowIds;

void ProcessDecisions::Process() {
  // The firms are read first: the steps change the firms' period rows through cursors of
  // their own.
  for (const OID_FirmPeriod& row : RowIds<FirmPeriodPeriodCursor>(FirmPeriodPeriodKey(period))) {
    const FirmPeriodObjectCursor firmPeriod{FirmPeriodObjectKey(row)};
    KS_REQUIRE(firmPeriod.Valid());
    const OID_Firm firm = firmPeriod->Firm_OID();
    CreateProjects(firm);
    ProcessProductDecisions(firm);
    ProcessBondDecisions(firm);
    CopyDecisionsToPeriod(firm);
    CheckCashPosition(firm);
  }
  ResolveTakeovers();
}

std::unique_ptr<ProcessDecisions> CreateProcessDecisions(DWORD productType, short decisionPeriod) {
  switch (productType) {
    case 0x1000:
    case 0x1005:
      return std::make_unique<GLProcessDecisions>(decisionPeriod);
    case 0x1001:
      return std::make_unique<LiteKelkProcessDecisions>(decisionPeriod);
    case 0x1002:
      return std::make_unique<TNCProcessDecisions>(decisionPeriod);
    case 0x1003:
      return std::make_unique<SWCKProcessDecisions>(decisionPeriod);
    default:
      KS_ASSERT(false);
      return nullptr;
  }
}

void RunProcessDecisions(DWORD productType, short decisionPeriod) {
  const std::unique_ptr<ProcessDecisions> variant = CreateProcessDecisions(productType, decisionPeriod);
  variant->Run();
}

// ---------------------------------------------------------------------------------------------
// How a product is tied to its design

void GLProcessDecisions::SetProductPeriodFromDecision(ProductPeriodProductCursor& periodRow,
                                                      const ProductDecisionFirmPeriodCursor& decision) {
  const ProductDecisionFirmPeriodCursor& decn = decision;
  KS_REQUIRE(::Valid(decn->Project_OID()));
  periodRow->CurrentProject_OID(decn->Project_OID());
}

void GLProcessDecisions::InitNewProduct(Product& product, const ProductDecisionObjectCursor& decision) {
  const ProjectObjectCursor proj{ProjectObjectKey(decision->Project_OID())};
  KS_REQUIRE(proj.Valid());
  product.BasedOnProject_OID(proj->ObjectId());
}

void GLProcessDecisions::InitNewProductPeriod(ProductPeriod& periodRow, const ProductDecisionObjectCursor& decision) {
  const ProjectObjectCursor proj{ProjectObjectKey(decision->Project_OID())};
  KS_REQUIRE(proj.Valid());
  periodRow.CurrentProject_OID(proj->ObjectId());
  periodRow.Package_OID(OID_Package());
  periodRow.ProdCost(proj->AchievedPrimeCost());
}

void ProjectOrDecisionProcessDecisions::SetProductPeriodFromDecision(ProductPeriodProductCursor& periodRow,
                                                                     const ProductDecisionFirmPeriodCursor& decision) {
  const ProductDecisionFirmPeriodCursor& decn = decision;
  KS_REQUIRE(::Valid(decn->GetProject_OID()));
  periodRow->CurrentProject_OID(decn->GetProject_OID());
}

void ProjectOrDecisionProcessDecisions::InitNewProduct(Product& product, const ProductDecisionObjectCursor& decision) {
  product.BasedOnProject_OID(decision->GetProject_OID());
}

void ProjectOrDecisionProcessDecisions::InitNewProductPeriod(ProductPeriod& periodRow,
                                                             const ProductDecisionObjectCursor& decision) {
  const OID_Project project = decision->GetProject_OID();
  periodRow.CurrentProject_OID(project);
  const ProjectObjectCursor proj{ProjectObjectKey(project)};
  KS_REQUIRE(proj.Valid());
  periodRow.ProdCost(proj->AchievedPrimeCost());
}

void SWCKProcessDecisions::Run() {
  // The costs of the chosen promotion and service options replace what was entered.
  for (const OID_ProductDecision& id : RowIds<ProductDecisionPeriodCursor>(ProductDecisionPeriodKey(period))) {
    ProductDecisionObjectCursor decision{ProductDecisionObjectKey(id)};
    const double promotion = static_cast<const ProductDecisionObjectCursor&>(decision)->RepSalesPromotion();
    const double service = static_cast<const ProductDecisionObjectCursor&>(decision)->RepCustServiceExpenditure();
    decision->SalesPromotion(promotion);
    decision->CustServiceExpenditure(service);
    decision.Update();
  }
  Process();
}

// ---------------------------------------------------------------------------------------------
// Research projects

void ProcessDecisions::CreateProjects(const OID_Firm& firm) {
  for (const OID_ProductDecision& id : RowIds<ProductDecisionFirmPeriodCursor>(ProductDecisionFirmPeriodKey(firm, period))) {
    const ProductDecisionObjectCursor prodDecn{ProductDecisionObjectKey(id)};
    if (!::Valid(prodDecn->ProjectDecision_OID())) continue;
    KS_REQUIRE(prodDecn->IsNew() || prodDecn->IsChangedProject());
    ProjectDecisionObjectCursor decisionCursor{ProjectDecisionObjectKey(prodDecn->ProjectDecision_OID())};
    const ProjectDecisionObjectCursor& projDecn = decisionCursor;
    KS_REQUIRE(projDecn.Valid());
    KS_REQUIRE(projDecn->Period() == period);
    CreateProject(decisionCursor);
  }
}

void ProcessDecisions::CreateProjectsByProjectDecision(const OID_Firm& firm) {
  for (const OID_ProjectDecision& id : RowIds<ProjectDecisionFirmPeriodCursor>(ProjectDecisionFirmPeriodKey(firm, period))) {
    ProjectDecisionObjectCursor projDecn{ProjectDecisionObjectKey(id)};
    CreateProject(projDecn);
  }
}

namespace {

// The project a decision made earlier (a run repeated after a failure): the decision's link
// names a project of the decision's own period and name. An improvement decision links the
// older project it is based on, which is not one of these.
bool ProjectAlreadyCreated(const ProjectDecision& decision) {
  if (!::Valid(decision.Project_OID())) return false;
  const ProjectObjectCursor made{ProjectObjectKey(decision.Project_OID())};
  return made.Valid() && made->Period() == decision.Period() && made->ProjectName() == decision.ProjectName() &&
         made->Firm_OID() == decision.DecisionFirm_OID();
}

}  // namespace

void CreateProject(ProjectDecisionObjectCursor& projDecn) {
  KS_REQUIRE(projDecn.Valid());
  const ProjectDecision decision = static_cast<const ProjectDecisionObjectCursor&>(projDecn)();
  if (ProjectAlreadyCreated(decision)) return;
  try {
    const FirmObjectCursor firm{FirmObjectKey(decision.DecisionFirm_OID())};
    KS_REQUIRE(firm.Valid());
    Project record;
    record.Period(decision.Period());
    record.ProjectName(decision.ProjectName());
    record.Firm_OID(firm->ObjectId());
    record.DesiredPrimeCost(decision.TargetCost());
    record.AchievedPrimeCost(decision.TargetCost());
    record.StandardCapacity(decision.TargetSCU());
    record.ProjectBudget(decision.ProjectExpenditure());
    record.ForProduct_OID(decision.ForProduct_OID());
    record.ForSegment_OID(decision.ForSegment_OID());
    ProjectObjectCursor proj;
    model_rows::InsertRow(proj, record, "ProcessDecisions", "Project");
    KS_REQUIRE(proj.Valid());
    const OID_Project project = static_cast<const ProjectObjectCursor&>(proj)->ObjectId();
    // The link goes in first, so that an undo reaches the rows made below.
    projDecn->Project_OID(project);
    projDecn.Update();

    const FloatList target = decision.GetAttributes();
    AttributeObjectCursor attrib;
    attrib.ToFirst();
    KS_REQUIRE(attrib.Items() == target.Count());
    for (DWORD i = 0; i < target.Count(); ++i) {
      ProjectAttribute value;
      value.DesiredAttrValue(target[i]);
      value.AchievedAttributeValue(target[i]);
      value.Project_OID(project);
      value.Attribute_OID(static_cast<const AttributeObjectCursor&>(attrib)->ObjectId());
      ProjectAttributeObjectCursor inserted;
      model_rows::InsertRow(inserted, value, "ProcessDecisions", "ProjectAttribute");
      attrib++;
    }
  } catch (...) {
    UndoCreateProject(projDecn);
    throw;
  }
}

void UndoCreateProject(ProjectDecisionObjectCursor& decn) {
  KS_REQUIRE(decn.Valid());
  const OID_Project project = static_cast<const ProjectDecisionObjectCursor&>(decn)->Project_OID();
  ProjectObjectCursor made{ProjectObjectKey(project)};
  if (made.Valid()) {
    model_rows::RemoveRows<ProjectAttributeProjectAttributeCursor, ProjectAttributeObjectCursor>(
        ProjectAttributeProjectAttributeKey(project));
    made.Remove();
  }
  decn->Project_OID(OID_Project());
  decn.Update();
}

// ---------------------------------------------------------------------------------------------
// Bonds

void ProcessDecisions::ProcessBondDecisions(const OID_Firm& firm) {
  for (const OID_BondDecision& id : RowIds<BondDecisionFirmPeriodCursor>(BondDecisionFirmPeriodKey(firm, period))) {
    BondDecisionObjectCursor dec{BondDecisionObjectKey(id)};
    if (static_cast<const BondDecisionObjectCursor&>(dec)->IsIssue()) IssueBond(dec);
  }
}

void ProcessDecisions::IssueBond(BondDecisionObjectCursor& dec) {
  KS_REQUIRE(dec.Valid());
  KS_REQUIRE(dec->IsIssue());
  const BondDecision decision = static_cast<const BondDecisionObjectCursor&>(dec)();
  {
    // Issued by an earlier run of this period.
    const BondObjectCursor issued{BondObjectKey(decision.Bond_OID())};
    if (::Valid(decision.Bond_OID()) && issued.Valid() && issued->Period() == period) return;
  }
  const FirmObjectCursor firm{FirmObjectKey(decision.Firm_OID())};
  KS_REQUIRE(firm.Valid());
  try {
    Bond record;
    record.Name(decision.Name());
    record.Firm_OID(decision.Firm_OID());
    record.Period(period);
    record.MaturityPeriod(decision.MaturityPeriod());
    record.FirstCallPeriod(decision.FirstCallPeriod());
    record.CouponRate(decision.CouponRate());
    record.FaceValueOfIssue(decision.FaceValueOfIssue());
    record.ActualValueOfIssue(decision.ActualValueOfIssue());
    record.CallPremiumPc(decision.CallPremiumPc());
    BondObjectCursor bond;
    model_rows::InsertRow(bond, record, "ProcessDecisions", "Bond");
    const OID_Bond bondId = static_cast<const BondObjectCursor&>(bond)->ObjectId();
    dec->Bond_OID(bondId);
    dec.Update();

    BondDecisionBondPeriodCursor cursor;
    cursor.Restrict(BondDecisionBondPeriodKey(bondId, period));
    KS_REQUIRE(cursor.Valid());
    KS_REQUIRE(cursor.Items() == 1);

    BondPeriod first;
    first.Bond_OID(bondId);
    first.Period(period);
    first.Firm_OID(decision.Firm_OID());
    first.MarketValue(0);
    first.CurrentYield(0);
    first.YieldToMaturity(0);
    first.FaceValueOutstanding(0);
    first.InterestPayment(0);
    first.DecisionFaceValueToCall(0);
    first.CallPremiumAmount(0);
    BondPeriodObjectCursor inserted;
    model_rows::InsertRow(inserted, first, "ProcessDecisions", "BondPeriod");
  } catch (...) {
    UndoBondIssue(dec, period);
    throw;
  }
}

void UndoBondIssue(BondDecisionObjectCursor& p, short fromPeriod) {
  KS_REQUIRE(p.Valid());
  BondObjectCursor bond{BondObjectKey(static_cast<const BondDecisionObjectCursor&>(p)->Bond_OID())};
  if (bond.Valid()) {
    DeleteBondFromPeriod(bond, fromPeriod);
    bond.Remove();
  }
  p->Bond_OID(OID_Bond());
  p.Update();
}

void DeleteBondFromPeriod(BondObjectCursor& p, short fromPeriod) {
  const short from_period = fromPeriod;
  KS_REQUIRE(p.Valid() && from_period >= 0);
  const OID_Bond bond = static_cast<const BondObjectCursor&>(p)->ObjectId();
  for (const OID_BondPeriod& id : RowIds<BondPeriodBondPeriodCursor>(BondPeriodBondPeriodKey(bond))) {
    BondPeriodObjectCursor row{BondPeriodObjectKey(id)};
    if (row.Valid() && static_cast<const BondPeriodObjectCursor&>(row)->Period() >= from_period) row.Remove();
  }
}
