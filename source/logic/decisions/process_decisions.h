// Decision processing: turns every firm's decisions of one period into the model rows the logic
// of that period reads.
//
// For each firm of the period, in the order of its period rows: the research projects its
// decisions ask for are created, new products are launched and new bonds issued, the decided
// values are copied into the period rows, and the firm's money is checked (its plans cut back,
// or the firm put into receivership). After the last firm the takeover bids of the period are
// settled against each other.
//
// `ProcessDecisions` is abstract: each simulated product has a variant that supplies how a
// product is tied to its design, how a firm's money is judged and what is cut when it runs
// short. The rollover creates the variant of the world's product type with
// `CreateProcessDecisions`, calls `Run` once and deletes it.
//
// Everything runs against the calling thread's model database. A broken pre-condition stops
// the run with `Xfatal`; an insert the database refuses stops it with `Xmsg`. A product launch,
// bond issue or project creation that fails midway removes what it made before the failure
// passes on; rows of earlier steps and earlier firms stay written. A decision that already
// names its product, project or bond (a run repeated after a failure) is not made a second
// time.
#pragma once

#include <memory>

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "standard/widths.h"

class ProcessDecisions {
 public:
  explicit ProcessDecisions(short decisionPeriod) : period(decisionPeriod) {}
  virtual ~ProcessDecisions() = default;
  ProcessDecisions(const ProcessDecisions&) = delete;
  ProcessDecisions& operator=(const ProcessDecisions&) = delete;

  // Processes the decisions of all firms of the period; ends with `Process`.
  virtual void Run() = 0;
  // The variant's own fields of a product's period row (its project or package), set before
  // anything is copied into it; the caller stores the row.
  virtual void SetProductPeriodFromDecision(ProductPeriodProductCursor& periodRow,
                                            const ProductDecisionFirmPeriodCursor& decision) = 0;
  // The variant's own fields of a new product, before it is inserted.
  virtual void InitNewProduct(Product& product, const ProductDecisionObjectCursor& decision) = 0;
  // The variant's own fields of a new product's first period row, on the fresh record.
  virtual void InitNewProductPeriod(ProductPeriod& periodRow, const ProductDecisionObjectCursor& decision) = 0;
  // What the firm's decisions leave over; negative is a shortfall.
  virtual double FundsAvailable(const OID_Firm& firm) = 0;
  // Cuts the firm's plans, lowering the shortfall (a positive amount) by what they save.
  virtual void PreventBankruptcy(double& shortfall, FirmPeriodFirmCursor& firmPeriod) = 0;
  // The research projects the firm's decisions of the period ask for (by product decision).
  virtual void CreateProjects(const OID_Firm& firm);

  short Period() const { return period; }

  // The steps, in the order `Process` runs them for each firm.
  void ProcessProductDecisions(const OID_Firm& firm);
  void CreateNewProduct(ProductDecisionObjectCursor& dec);
  void ProcessBondDecisions(const OID_Firm& firm);
  void IssueBond(BondDecisionObjectCursor& dec);
  void CopyDecisionsToPeriod(const OID_Firm& firm);
  void CheckCashPosition(const OID_Firm& firm);
  void ResolveTakeovers();

 protected:
  // The loop over the firms of the period, then the takeover settlement.
  void Process();
  // The projects of the firm's project decisions of the period, whether or not a product
  // decision refers to them.
  void CreateProjectsByProjectDecision(const OID_Firm& firm);

  const short period;
};

// The bicycle product (4096, 4101): products tied to existing projects; money judged by the cash
// surplus; dividends, repurchases, repayments, takeover bids and capacity purchase cut.
class GLProcessDecisions : public ProcessDecisions {
 public:
  explicit GLProcessDecisions(short decisionPeriod) : ProcessDecisions(decisionPeriod) {}
  void Run() override { Process(); }
  void SetProductPeriodFromDecision(ProductPeriodProductCursor& periodRow,
                                    const ProductDecisionFirmPeriodCursor& decision) override;
  void InitNewProduct(Product& product, const ProductDecisionObjectCursor& decision) override;
  void InitNewProductPeriod(ProductPeriod& periodRow, const ProductDecisionObjectCursor& decision) override;
  double FundsAvailable(const OID_Firm& firm) override;
  void PreventBankruptcy(double& shortfall, FirmPeriodFirmCursor& firmPeriod) override;
  void CreateProjects(const OID_Firm& firm) override { CreateProjectsByProjectDecision(firm); }
};

// The products tied to an existing project or to a project decided in the same period; the
// three variants below share these hooks.
class ProjectOrDecisionProcessDecisions : public ProcessDecisions {
 public:
  using ProcessDecisions::ProcessDecisions;
  void SetProductPeriodFromDecision(ProductPeriodProductCursor& periodRow,
                                    const ProductDecisionFirmPeriodCursor& decision) override;
  void InitNewProduct(Product& product, const ProductDecisionObjectCursor& decision) override;
  void InitNewProductPeriod(ProductPeriod& periodRow, const ProductDecisionObjectCursor& decision) override;
};

// The lite bicycle product (4097): money judged by the period's cash flow; dividends,
// repurchases and capacity purchase cut.
class LiteKelkProcessDecisions : public ProjectOrDecisionProcessDecisions {
 public:
  explicit LiteKelkProcessDecisions(short decisionPeriod)
      : ProjectOrDecisionProcessDecisions(decisionPeriod) {}
  void Run() override { Process(); }
  double FundsAvailable(const OID_Firm& firm) override;
  void PreventBankruptcy(double& shortfall, FirmPeriodFirmCursor& firmPeriod) override;
};

// The music product (4098): money judged by the marketing budget; promotion and sales reps
// scaled down.
class TNCProcessDecisions : public ProjectOrDecisionProcessDecisions {
 public:
  explicit TNCProcessDecisions(short decisionPeriod)
      : ProjectOrDecisionProcessDecisions(decisionPeriod) {}
  void Run() override { Process(); }
  double FundsAvailable(const OID_Firm& firm) override;
  void PreventBankruptcy(double& shortfall, FirmPeriodFirmCursor& firmPeriod) override;
};

// The advertising product (4099): the costs of the chosen promotion options replace the entered
// values first; money judged by the products' promotion budgets; over-budget advertising cut.
class SWCKProcessDecisions : public ProjectOrDecisionProcessDecisions {
 public:
  explicit SWCKProcessDecisions(short decisionPeriod)
      : ProjectOrDecisionProcessDecisions(decisionPeriod) {}
  void Run() override;
  double FundsAvailable(const OID_Firm& firm) override;
  void PreventBankruptcy(double& shortfall, FirmPeriodFirmCursor& firmPeriod) override;
};

// The variant of a product type code for the decision period; fatal assertion "false" for a
// code without one (4100 and unknown codes).
std::unique_ptr<ProcessDecisions> CreateProcessDecisions(DWORD productType, short decisionPeriod);
// Creates the variant, runs it once and deletes it; exceptions pass to the caller.
void RunProcessDecisions(DWORD productType, short decisionPeriod);

// The undo of failed creations, and the removal of a product's or bond's rows from a period on.
void UndoProductLaunch(ProductDecisionObjectCursor& p, short fromPeriod);
void DeleteProductFromPeriod(ProductObjectCursor& p, short fromPeriod);
void CreateProject(ProjectDecisionObjectCursor& projDecn);
void UndoCreateProject(ProjectDecisionObjectCursor& decn);
void UndoBondIssue(BondDecisionObjectCursor& p, short fromPeriod);
void DeleteBondFromPeriod(BondObjectCursor& p, short fromPeriod);

// The cuts of the cash check: each lowers the shortfall by what it saves and does nothing when
// the shortfall is already 0 or less. `firmPeriod` stands on the firm's row of the period.
void CutDividend(double& shortfall, FirmPeriodFirmCursor& firmPeriod);
void CutEquityRepurchase(double& shortfall, FirmPeriodFirmCursor& firmPeriod);
void CutDebtRepayment(double& shortfall, FirmPeriodFirmCursor& firmPeriod);
void CutOwningCoDebtRepayment(double& shortfall, FirmPeriodFirmCursor& firmPeriod);
void CancelTakeoverBids(double& shortfall, FirmPeriodFirmCursor& firmPeriod);
void CutCapacityPurchase(double& shortfall, FirmPeriodFirmCursor& firmPeriod);
void ScalePromotionSpend(double& shortfall, FirmPeriodFirmCursor& firmPeriod);
void ScaleSalesReps(double& shortfall, FirmPeriodFirmCursor& firmPeriod);
void CutOverBudgetAdvertising(double& shortfall, FirmPeriodFirmCursor& firmPeriod);

// Takeover settlement of a period.
void ClearSoldFirmDecisions(short period);
bool AnyOpenBid(short period);
void RejectInvalidBids(short period);
OID_OwnershipDecision TopBid(short period);
void AcceptTopBid(short period);
// 0 when the bid is valid, else the reason it is refused (1 outbid, 2 quashed, 3 too low).
short CheckBid(const OID_OwnershipDecision& bid);
bool IsInOwnedTree(const OID_Firm& firm, const OID_Firm& root, short period);
int OwnerChainDepth(const OID_Firm& firm, short period);
int OwnedChainDepth(const OID_Firm& firm, short period);
