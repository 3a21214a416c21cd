// The computed fields that the model schema registers for its tables: the names by which
// reports, trigger scripts and logic scripts read derived values of the entity classes, each
// table's fields listed with the kind of value they yield.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "collect/database/named_cursor_access.h"
#include "support/model_entity_fixture.h"

namespace {

struct ComputedFieldGroup {
  const char* table;
  VirtualFieldTypes kind;
  bool arguments;  // a cursor whose method takes a parameter list
  const char* names;  // comma-separated
};

// 38 tables, 415 fields: 273 real, 59 text, 31 truth values, 28 cursors, 9 unsigned short,
// 7 unsigned long, 6 identifiers and 2 cursors with arguments.
const ComputedFieldGroup kComputedFields[] = {
    {"TaggedValue", vfCursor, false, "Values"},
    {"DecisionTemplate", vfCursor, false, "Values"},
    {"Agency", vfCursor, false, "Advertising"},
    {"ProductDecision", vfFloat, false,
     "EstProductCashFlow,EstProductSales,EstProductUnitSales,RawMaterialCostOfProduction,"
     "ProdCost,DumpedStock,DevelopmentExpenditure,RepForecastSales,RepForecastMargin,"
     "RepForecastRevenue,ForecastUnitMfgCost,RepProduction,RepForecastTotalDirectMfgCost,"
     "RepForecastTotalMfgOverhead,ForecastCOGS,CurrentFinishedGoodsUnits,"
     "CurrentFinishedGoodsValue,ForecastClosingFGUnits,ForecastFGHoldingCost,RepAdvertising,"
     "RepPR,RepSalesPromotion,RepCustServiceExpenditure,LossOnDumpedInventory,AgencyCost,"
     "MktResearchCost"},
    {"ProductDecision", vfString, false, "ProjectName,StateString,FirmName"},
    {"ProductDecision", vfBoolean, false, "IsDeleted,IsNew,IsChangedProject"},
    {"ProductDecision", vfOId, false, "ForSegment_OID"},
    {"ProductDecision", vfCursor, false,
     "SalesPromotionSubCatValues,SelectedAdvertMessages,SelectedSalesPromotionOptions,"
     "SelectedCustServiceOptions"},
    {"MediaDecision", vfString, false, "ProductName,MediaName,FirmName"},
    {"MediaDecision", vfBoolean, false, "IsDeleted"},
    {"MediaDecision", vfCursor, false, "AdvtgSubCatValues"},
    {"MediaHabit", vfFloat, false, "AdvtgMaxReach,PRMaxReach"},
    {"MediaHabit", vfString, false, "SegmentName,MediaName"},
    {"MediaHabit", vfDWord, false, "HighAdvtgSubCat,LowAdvtgSubCat"},
    {"MediaHabit", vfCursor, false, "AdvtgSubCatNewProductValues"},
    {"MediaHabit", vfCursor, true, "AdvtgSubCatValues"},
    {"ProductMedia", vfString, false, "ProductName,MediaName"},
    {"ProductMedia", vfBoolean, false, "IsDeleted"},
    {"ProductMedia", vfCursor, false, "AdvtgSubCatValues"},
    {"ProductChannel", vfString, false, "ProductName,ChannelName"},
    {"ProductChannel", vfBoolean, false, "IsDeleted"},
    {"ProductChannel", vfCursor, false, "SalesPromotionSubCatValues"},
    {"SegmentPeriod", vfFloat, false,
     "CurrentStyleDesign,CurrentTechnicalSpec,UnitSales,EstimatedPotentialDemandUnits"},
    {"SegmentPeriod", vfString, false, "Name"},
    {"SegmentPeriod", vfBoolean, false, "IsAvailable,IsAvailableNextPeriod,IsNew,IsNewNextPeriod"},
    {"SegmentPeriod", vfDWord, false, "HighSalesPromotionSubCats,LowSalesPromotionSubCats"},
    {"SegmentPeriod", vfCursor, false,
     "SalesPromotionDecnTemplValues,MediaAdvtgDecnTemplatesValues,AgencyValues"},
    {"SegmentPeriod", vfCursor, true, "SalesPromotionSubCatsValues"},
    {"Decision", vfCursor, false,
     "Investments,MarketResearchReports,Modifiers,Distribution,RandD,Products,Ownership,FirmPer,"
     "Packages,Services,Staff,Capacities,BondDecisionSet"},
    {"Firm", vfCursor, false, "IndustryLink"},
    {"FirmPeriod", vfFloat, false,
     "Advertising,SoldGoodsCost,ReworkPercent,SetupPercent,SetupTimeInHours,BreakdownPercent,"
     "StockoutPercent,ProductionPercent,WastagePercent,IdlePercent,BreakdownDowntimeProportion,"
     "EarningsPerShare,CompanyTaxToPay,ReportCumulativeValueChange,TrainingTimePercent,"
     "WorkforceSCU,EffectivePlantSCU,NewDERatio,InterestCharge,NoPAT,InvestmentEarnings,EVA,"
     "EVA_Combined,EVA_Subsidiaries,TotalEVA,TotalEVA_Combined,TotalEVA_Subsidiaries,"
     "EquityCharge,WACC,StartingCash,PrevCompanyTaxToPay,UnusedOverdraft,PlantToPurchase,"
     "TakeoverCashflows,Equity,Dividend,Loan,Interest,CapitalTransferCashflows,"
     "OwnedCoCapitalTransferCashflows,MajorInvestmentCashflows,ProposedDividends,EquityCashflows,"
     "DebtCashflows,MajorFinanceCashflows,MajorCashFlows,EstOpsCashFlows,MinorCashReqmts,"
     "CashSurplus,Zero,EstProductCashFlows,EstDistributionCashFlows,EstManufacturingCashFlows,"
     "ResponsivenessCashFlows,EstWageCost,QualityCashFlows,EstTrainingCost,EstInspectionCost,"
     "ProductDevptCashFlows,EstFinanceCashFlows,EstInterestOnLTDebt,NumProdDevptProjects,"
     "NumProducts,AdminSalaries,MarketingSalaries,ProductionAdminSalaries,FactoryWorkforceWages,"
     "ReworkMaterialCost,TotalDirectMaterialCost,TotalDirectLaborHours,TotalDirectMachineHours,"
     "MaterialOHRate,LaborOHRate,MachineOHRate,UnallocatedFactoryOverhead,RetailSales,"
     "TotalCostofGoodsManufactured,LossOnDumpedStock,CustomerValue,CumNetMktgContribution,"
     "AdjustedThisPeriodBudget,DemandForecastAccuracy,SharePrice_Market,"
     "SharePrice_SubsidiariesWeighted,SharePrice_Issue,MaxEquityRepurchase,"
     "EqRepurchPcIssuedShares,MaxEquityIssue,MarketCapitalization,TotalShareholderValue,"
     "NewPlantAccumulatedEfficiencyPerSCU,NewPlantAccumulatedQualSysPerSCU"},
    {"FirmPeriod", vfString, false, "Name,OwnerName,PeriodString"},
    {"FirmPeriod", vfBoolean, false, "HasOwnedAFirm,HasReceivedInjections,WasBankruptcyPrevented"},
    {"FirmPeriod", vfWord, false, "LeadTimeInDays"},
    {"FirmPeriod", vfDWord, false, "OriginalNumberSharesOutstanding"},
    {"FirmPeriod", vfOId, false, "OwnerOID"},
    {"ProductPeriod", vfFloat, false,
     "ContributionMarginPercent,GrossMarginPc,Awareness,AwarenessPercent,CurrentStyleDesign,"
     "CurrentTechnicalSpec,StdDMaterialCostPerUnit,StdDLaborCostPerUnit,StdDLaborHoursPerUnit,"
     "StdDMachineHoursPerUnit,UnitsInspected,InspectionCost,ReworkCost,ReworkMaterialCost,"
     "ReworkLaborCost,WarrantyClaimsUnits,WarrantyClaimsCost,NumBatches,AvgRMStockValue,"
     "AvgFGInventoryValue,AverageWholesalePrice,RecRetailPrice,OpeningRMStockUnits,"
     "OpeningFGInventoryUnits,OpeningRMStockValue,OpeningFGInventoryValue,StdDLaborCost,"
     "StdDLaborHours,StdDMachineHours,MaterialOHApplied,LaborOHApplied,MachineOHApplied,"
     "DLaborCostVariance,AvgManufacturingCostPerUnit,RetailSales,AvgCustomerValue,AvgCVQuality,"
     "AvgCVPrice,AvgRelCustomerValue,AvgCVRelQuality,AvgCVRelPrice,AvgDistanceIndex,"
     "AvgDistributionIndex,AvgAwarenessIndex,AvgPRInfluenceIndex,LossOnDumpedInventory,"
     "ForecastSales,PromotionBudget,ForecastDemand,DemandForecastAccuracy"},
    {"ProductPeriod", vfString, false, "Name,FirmName,ProjectName,PeriodCreatedString,StateString,Agency"},
    {"ProductPeriod", vfBoolean, false, "IsDeleted,IsNew,IsChangedProject"},
    {"ProductPeriod", vfWord, false, "ProductAge,PeriodsSinceModified"},
    {"ProductPeriod", vfOId, false, "Firm_OID,ForSegment_OID,ClosestSegment_OID"},
    {"Project", vfFloat, false,
     "AchievedDesignAttribute,AchievedDurabilityAttribute,DesiredDesignAttribute,"
     "DesiredDurabilityAttribute,DistanceIndex"},
    {"Project", vfString, false, "FirmName"},
    {"Project", vfOId, false, "ClosestSegment_OID"},
    {"World", vfFloat, false, "HoursPerYear,MaxDebtToOwningCoIntPc"},
    {"World", vfString, false, "GamePeriodString"},
    {"World", vfBoolean, false,
     "GLIntroStoryline_2012,GLIntroTree_2012,GLIntroAutocalcForecastSales,"
     "UseNewBetaLeveredAndNewDERatioCalc,TotalSHVDataCalced,RestrictMarketDemandByNumProducts,"
     "GLIntroNewPlantAccumulatedEfficiency,GLIntroNewPlantAccumulatedQualSys,"
     "GLATakeoverIncreaseInValueRetainedEarningsFixed"},
    {"World", vfWord, false, "GamePeriod,StartPeriod"},
    {"ProductSegment", vfFloat, false,
     "CustomerValue,CVQuality,CVQProduct,CVQService,CVPrice,RelCustomerValue,CVRelQuality,"
     "CVRelPrice,AdvtgEffectiveReach,AveBackboneUse,AveServerUse,AveRouterUse"},
    {"ProductSegment", vfString, false, "SegmentName,ProductName"},
    {"FirmChannel", vfFloat, false,
     "DistributorCost,ChannelCost,StoresStockingOurBikesPc,NumStoresStockingBikes"},
    {"FirmChannel", vfString, false, "FirmName,ChannelName"},
    {"FirmChannel", vfWord, false, "MaxNumDistributors"},
    {"FirmOwnershipPeriod", vfFloat, false,
     "EquityRaisedDollars,EquityRepurchasedDollars,DividendPerShare,DebtToOwningCoRaised,"
     "DebtToOwningCoRepaid,DebtToOwningCoIntPc,CapitalTransferCashflows,EquityTransferCashflows,"
     "DividendTransferCashflows,LoanTransferCashflows,ProposedInterestTransferCashflows"},
    {"FirmOwnershipPeriod", vfString, false, "OwnerName,OwnedName"},
    {"OwnershipDecision", vfString, false, "OwnerName,OwnedName,SoldString,BidStatusString,ReasonString"},
    {"OwnershipDecision", vfBoolean, false, "TakeoverUndecided,TakeoverFailed,TakeoverSucceeded"},
    {"InvestmentDecision", vfFloat, false,
     "AdjustedThisPeriodBudget,MktResearchExpenseMax,MktResearchExpense,PlantSaleValuePerSCU,"
     "ForecastMfgOverhead,ForecastDirectMfgCost,ForecastRevenue,ForecastCOGS,ForecastGrossMargin,"
     "ForecastIncome"},
    {"DistributionDecision", vfFloat, false, "ForecastSalesRepCost"},
    {"DistributionDecision", vfString, false, "ChannelName"},
    {"Industry", vfFloat, false,
     "StdPrimeCostPerSCU,StdLaborCostPerSCU,StdMaterialCostPerSCU,MaterialsPcOfPrimeCost,"
     "CogmPercentage,MinPlantSCU,GetBudgetMax"},
    {"Industry", vfBoolean, false, "TakeoversOn"},
    {"Industry", vfDWord, false, "GetTakeoverValuationModel,MinWorkers"},
    {"IndustryPeriod", vfFloat, false,
     "TotalProductAdvertising,TotalBrandAdvertising,TotalAdvertising,TotalSalesRevenue,"
     "SalesConcentrationIndex,TotalProductDevpt,TotalCapacity,TotalNumberOfProducts,"
     "TotalNumberOfProjects,TotalRetailSales,ConsumerSurplus,TotalProfit,TotalBookEquityValue,"
     "TotalMarketEquityValue,TotalEndingCash,TotalShortTermDebt,TotalLongTermDebt,"
     "AverageQualityIndex,AverageManufacturingCycleTime,TotalCostOfGoodsManufactured,"
     "TotalProductionSCU,TotalIdleCapacitySCU"},
    {"FirmCapacity", vfFloat, false,
     "EffectiveSCU,TotalTheoreticalSCU,MaintenancePercent,LeasedPercent,UnusedPercent,"
     "OwnedPercent,WeekdayValue1,WeekdayValue2,WeekdayValue3,WeekdayValue4,WeekdayValue5,"
     "WeekdayValue6,WeekendValue1,WeekendValue2,WeekendValue3,WeekendValue4,WeekendValue5,"
     "WeekendValue6"},
    {"FirmCapacity", vfString, false, "FirmName,PeriodString"},
    {"Package", vfWord, false, "RouterCapacity,ServerCapacity,BackboneCapacity"},
    {"FirmService", vfFloat, false, "SetupCost,Utility"},
    {"FirmService", vfString, false, "Name,ImplementationPeriod"},
    {"ServiceDecision", vfString, false, "Name"},
    {"StaffDecision", vfFloat, false, "EstWageCost,EstTrainingCost"},
    {"StaffDecision", vfString, false, "Name"},
    {"FirmStaff", vfFloat, false, "TheoreticalSCUPerWorker"},
    {"FirmStaff", vfString, false, "Name,FirmName"},
    {"CapacityDecision", vfFloat, false, "EstPurchaseCost"},
    {"CapacityDecision", vfString, false, "Name"},
    {"SegmentService", vfString, false, "ServiceName"},
    {"Events", vfFloat, false, "DesiredUtility"},
    {"Events", vfString, false, "SegmentName,ServiceName,State"},
    {"Events", vfBoolean, false, "IsSegmentData"},
    {"Shopping", vfString, false, "SegmentName,ChannelName"},
    {"ChannelPeriod", vfString, false, "Name"},
    {"ProdChannelDecision", vfString, false, "FirmName,ProductName,ChannelName"},
    {"ProdChannelDecision", vfBoolean, false, "IsDeleted"},
    {"ProjectDecision", vfString, false, "StateString"},
    {"MarketResearchDecision", vfString, false, "SubjectTypeName,ReportContextString"},
    {"AttributePeriod", vfString, false, "AttribName"},
};
constexpr size_t kComputedFieldTables = 38;
constexpr size_t kComputedFieldCount = 415;

struct ListedField {
  VirtualFieldTypes kind;
  bool arguments;
};

// Table -> field name in lower case (as the registry keeps it) -> what the list says of it.
std::map<std::string, std::map<std::string, ListedField>> ListedComputedFields() {
  std::map<std::string, std::map<std::string, ListedField>> listed;
  for (const ComputedFieldGroup& group : kComputedFields) {
    std::istringstream names(group.names);
    for (std::string name; std::getline(names, name, ',');) {
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      listed[group.table].emplace(name, ListedField{group.kind, group.arguments});
    }
  }
  return listed;
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += name + " ";
  return joined;
}

class ModelComputedFields : public testing_support::ModelEntityTest {
 protected:
  const NamedCursorAccess& Names() { return *model.Get().GetNamedCursorAccess(); }
};

}  // namespace

TEST_F(ModelComputedFields, RegisteredFieldsAreListedWithTheirKinds) {
  const auto listed = ListedComputedFields();
  size_t count = 0;
  for (const auto& [table, fields] : listed) count += fields.size();
  EXPECT_EQ(listed.size(), kComputedFieldTables);
  EXPECT_EQ(count, kComputedFieldCount);

  std::vector<std::string> unlisted;
  std::vector<std::string> wrongKind;
  for (const auto& [table, fields] : listed)
    Names().ForEachMethod(table.c_str(), [&](const virtualData& method) {
      const std::string name = method.methodName.c_str();
      const auto found = fields.find(name);
      if (found == fields.end()) {
        unlisted.push_back(table + "::" + name);
      } else if (method.kind != found->second.kind || method.hasArguments != found->second.arguments) {
        wrongKind.push_back(table + "::" + name);
      }
    });
  EXPECT_EQ(unlisted.size(), 0u) << JoinedNames(unlisted);
  EXPECT_EQ(wrongKind.size(), 0u) << JoinedNames(wrongKind);
}

TEST_F(ModelComputedFields, EveryListedFieldIsRegistered) {
  std::vector<std::string> missing;
  size_t registered = 0;
  for (const auto& [table, fields] : ListedComputedFields()) {
    for (const auto& [name, field] : fields)
      if (Names().FindMethod(table.c_str(), name.c_str()) == nullptr) missing.push_back(table + "::" + name);
    Names().ForEachMethod(table.c_str(), [&](const virtualData&) { ++registered; });
  }
  EXPECT_EQ(missing.size(), 0u) << JoinedNames(missing);
  EXPECT_EQ(registered, kComputedFieldCount);
}
