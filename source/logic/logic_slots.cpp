// The logic slots: the fixed names through which components ask for calculations and through
// which a logic script chooses, per product, the class that performs each one.
#include "logic/compbase.h"

#include "standard/lstring.h"

#define kSourcePath "source\\logic\\logic_slots"

namespace {

struct LogicSlotRow {
  const char* name;
  const char* paramTypes[3];  // unused places null
};

// In the order of declaration, with the identifier classes of their parameters in order.
const LogicSlotRow kLogicSlots[] = {
    {"slotAdvert", {}},
    {"slotAdvertCost", {"OID_Firm"}},
    {"slotAdvertSegment", {"OID_Firm", "OID_Product", "OID_Segment"}},
    {"slotAdvertSubCategories", {}},
    {"slotAntiTrustLimit", {}},
    {"slotBrand", {"OID_Firm"}},
    {"slotBond", {"OID_Firm"}},
    {"slotCapacity", {"OID_Firm"}},
    {"slotCapitalTransfer", {"OID_Firm"}},
    {"slotChangeProd", {"OID_Product"}},
    {"slotCosting", {"OID_Firm"}},
    {"slotDelivery", {"OID_Firm", "OID_Product"}},
    {"slotDelProd", {"OID_Product"}},
    {"slotDemand", {"OID_Segment"}},
    {"slotDepreciation", {"OID_Firm"}},
    {"slotDistributionCoverage", {}},
    {"slotDistributionSalesAndCost", {"OID_Firm"}},
    {"slotFinance", {"OID_Firm"}},
    {"slotIntRate", {"OID_Firm"}},
    {"slotLeadTime", {"OID_Firm"}},
    {"slotMaintenance", {"OID_Firm"}},
    {"slotMotivation", {"OID_Firm"}},
    {"slotNewCapacity", {"OID_Firm"}},
    {"slotNewProd", {"OID_Product"}},
    {"slotPackage", {"OID_Firm"}},
    {"slotPerformanceEvaluation", {"OID_Firm"}},
    {"slotProductionVolume", {"OID_Firm"}},
    {"slotProductQuality", {"OID_Firm"}},
    {"slotProj", {"OID_Project"}},
    {"slotQuality", {"OID_Firm"}},
    {"slotEfficiency", {"OID_Firm"}},
    {"slotSCUConv", {"OID_Product"}},
    {"slotSegmentGrowth", {"OID_Segment"}},
    {"slotSellCompany", {"OID_Firm"}},
    {"slotService", {"OID_Firm"}},
    {"slotSupplierRelations", {"OID_Firm"}},
    {"slotTakeOver", {"OID_Firm"}},
    {"slotTraining", {"OID_Firm"}},
    {"slotFinancePR", {"OID_Firm"}},
    {"slotProductPR", {}},
    {"slotProductPRSegment", {"OID_Firm", "OID_Product", "OID_Segment"}},
    {"slotProductPRCost", {"OID_Firm"}},
    {"slotSalesPromotion", {}},
    {"slotSalesPromotionSubCategories", {}},
    {"slotSalesPromotionCost", {}},
    {"slotCustomerService", {}},
    {"slotAdvertTOM", {}},
    {"slotMessageSubCategories", {}},
    {"slotDistanceIndex", {"OID_Segment"}},
};

}  // namespace

void DeclareLogicSlots() {
  for (const LogicSlotRow& row : kLogicSlots) {
    StringList types;
    for (const char* type : row.paramTypes)
      if (type != nullptr) types.Append(type);
    DeclareLogicSlot(row.name, types);
  }
}
