#include "schema_history.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The item name of a line "name=value", upper-cased; empty for other lines.
std::string ItemName(const std::string& line) {
  const std::string text = Trimmed(line);
  if (text.empty() || text[0] == ';' || text[0] == '[' || text.rfind("//", 0) == 0) return std::string();
  const size_t equals = text.find('=');
  return equals == std::string::npos ? std::string() : Upper(Trimmed(text.substr(0, equals)));
}

// The definition text as lines, edited by section ("[<table> fields]") and item name; names
// compare ignoring case, as the definition reader compares them.
class DefinitionEditor {
 public:
  explicit DefinitionEditor(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }

  std::string Text() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

  void Remove(const std::string& section, std::initializer_list<const char*> items) {
    for (const char* item : items) lines.erase(lines.begin() + static_cast<long>(ItemLine(section, item)));
  }
  // Puts the item line back after the item `after`.
  void InsertAfter(const std::string& section, const std::string& after, const std::string& line) {
    lines.insert(lines.begin() + static_cast<long>(ItemLine(section, after)) + 1, line);
  }
  // Moves an item to stand after another.
  void Move(const std::string& section, const std::string& item, const std::string& after) {
    const std::string line = lines[ItemLine(section, item)];
    Remove(section, {item.c_str()});
    InsertAfter(section, after, line);
  }
  void Replace(const std::string& section, const std::string& item, const std::string& line) {
    lines[ItemLine(section, item)] = line;
  }
  // Sets the default of a field line (its seventh value); an empty default is none.
  void SetDefault(const std::string& table, const std::string& field, const std::string& value) {
    std::string& line = lines[ItemLine(table + " fields", field)];
    const size_t equals = line.find('=');
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line.substr(equals + 1));
    while (std::getline(in, part, ',')) parts.push_back(part);
    if (line.back() == ',') parts.push_back(std::string());
    if (parts.size() < 7) throw std::runtime_error("field line without a default: " + line);
    parts[6] = value.empty() ? std::string() : "\"" + value + "\"";
    std::string rebuilt = line.substr(0, equals + 1);
    for (size_t i = 0; i < parts.size(); ++i) rebuilt += (i == 0 ? "" : ",") + parts[i];
    line = rebuilt;
  }
  void Append(const std::string& section, const std::string& line) {
    lines.insert(lines.begin() + static_cast<long>(LastItemLine(section)) + 1, line);
  }
  // Adds a table to the "tables" section, in name order.
  void AddTable(const std::string& line) {
    const size_t start = SectionLine("tables");
    size_t at = start + 1;
    while (at < lines.size() && !ItemName(lines[at]).empty() && ItemName(lines[at]) < ItemName(line)) ++at;
    lines.insert(lines.begin() + static_cast<long>(at), line);
  }
  void AddSection(const std::string& header, std::initializer_list<const char*> items) {
    lines.push_back(std::string());
    lines.push_back("[" + header + "]");
    for (const char* item : items) lines.push_back(item);
  }

 private:
  size_t SectionLine(const std::string& section) const {
    const std::string header = "[" + Upper(section) + "]";
    for (size_t i = 0; i < lines.size(); ++i)
      if (Upper(Trimmed(lines[i])) == header) return i;
    throw std::runtime_error("the definition has no section [" + section + "]");
  }
  size_t LastItemLine(const std::string& section) const {
    size_t last = SectionLine(section);
    for (size_t i = last + 1; i < lines.size() && Trimmed(lines[i]).rfind('[', 0) != 0; ++i)
      if (!ItemName(lines[i]).empty()) last = i;
    return last;
  }
  size_t ItemLine(const std::string& section, const std::string& item) const {
    const std::string wanted = Upper(item);
    for (size_t i = SectionLine(section) + 1; i < lines.size() && Trimmed(lines[i]).rfind('[', 0) != 0; ++i)
      if (ItemName(lines[i]) == wanted) return i;
    throw std::runtime_error("the definition has no item " + item + " in [" + section + "]");
  }

  std::vector<std::string> lines;
};

std::string FloatField(const std::string& name) { return name + "=dbFLOAT,1,0,FALSE,,,,,"; }

// Each function turns the definition of one version into that of the version before it.
void To6_81(DefinitionEditor& d) {
  d.Remove("INDUSTRY fields", {"NewPlantAccumEfficPerSCUScalar", "NewPlantAccumQualSysPerSCUScalar",
                               "MinSharePriceForEquityRepurchase", "MinSharePriceForDividend", "MinIssueSharePrice",
                               "EqRepurchPcNewIssuedShares"});
  d.InsertAfter("INDUSTRY fields", "DivMaxPcRetainedEarnings", "MinIssuedSharesPcStarting=dbFLOAT,1,0,FALSE,,,\"0.5\",,");
  d.SetDefault("INDUSTRY", "EqIssuePcIssuedShares", "0.25");
  d.Remove("WORLD fields", {"MaxNumProjectsPerPeriod", "MaxNumProducts", "MaxNumProductsPerSegment"});
  d.Move("WORLD fields", "EquityContractionLimitPc", "ShortTermIntRate");
}
void To6_80(DefinitionEditor& d) { d.Remove("WORLD fields", {"WhenLastAccessed", "EventNonce"}); }
void To6_79(DefinitionEditor& d) {
  d.Remove("FIRMPER fields", {"TotalAccumulatedDiv", "TotalAccumulatedDivInt"});
  d.Remove("INDUSTRY fields", {"MinNumberShares", "AdvertisingMin", "AdvertisingMax", "PRMin", "PRMax"});
  d.Remove("WORLD fields", {"ScenarioFlags", "DebtEquityRiskYIntercept"});
}
void To6_76(DefinitionEditor& d) {
  d.Remove("INDUSTRY fields", {"BrandingCarryover"});
  d.Remove("WORLD fields", {"DebtEquityRiskThreshold"});
}
void To6_74(DefinitionEditor& d) { d.Remove("WORLD fields", {"DisableRevert"}); }
void To6_63(DefinitionEditor& d) { d.Remove("SEGMENT fields", {"StartPeriod", "EndPeriod"}); }
void To6_62(DefinitionEditor& d) {
  d.Remove("INDUSTRY fields", {"SCUPurchasedMaxMin", "WorkersHiredMaxMin"});
  d.SetDefault("INDUSTRY", "SCUPurchasedMaxPc", "0");
}
void To6_61(DefinitionEditor& d) {
  d.Remove("INDUSTRY fields",
           {"ForecastUnitSalesMin",      "BatchSizeMin",           "BatchSizeMax",
            "InspectionMin",             "InspectionMax",          "MaintenanceMinPc",
            "MaintenanceMaxPc",          "RawMaterialsInvWeeksMin", "RawMaterialsInvWeeksMax",
            "SCUPurchasedMin",           "SCUPurchasedMaxPc",      "SCUSoldMin",
            "SCUSoldMaxPc",              "SetupReductionMinPc",    "SetupReductionMaxPc",
            "SuppRelationsMin",          "SuppRelationsMax",       "TrainingMin",
            "TrainingMax",               "WorkersFiredMaxPc",      "WorkersHiredMaxPc",
            "BrandingMin",               "SalaryLevelMin",         "SalaryLevelMax",
            "QualitySystemsMinPc",       "QualitySystemsMaxPc",    "InvestorPRMin",
            "InvestorPRMaxPc",           "ProductionEfficiencyMinPc", "ProductionEfficiencyMaxPc",
            "ProjectExpenditureMax",     "TargetCostMin",          "TargetCostMax",
            "FinGoodsInvWeeksMin",       "FinGoodsInvWeeksMax",    "ProductionMin",
            "ProductionMax",             "PromotionBudgetMin",     "PromotionBudgetMax",
            "CanOfflineDefault",         "CanCompetitorDefault"});
  d.InsertAfter("INDUSTRY fields", "HireCost", FloatField("LowPriceThreshold"));
  d.InsertAfter("INDUSTRY fields", "ProdCostRednYIntercept", FloatField("ProductionEfficiency"));
  d.InsertAfter("INDUSTRY fields", "RanddCostSCUConv", FloatField("RepositionAdjustment"));
  d.InsertAfter("INDUSTRY fields", "trainingCostPerHour", "numDemandIterations=dbINT32,1,0,FALSE,,,,,");
  d.InsertAfter("INDUSTRY fields", "numDemandIterations", FloatField("startFinGoodsChange"));
  d.InsertAfter("INDUSTRY fields", "startFinGoodsChange", FloatField("finishFinGoodsChange"));
  const char* const afterLeadTime[] = {"StartSafetyStockChange",  "FinishSafetyStockChange",  "StdDevOfDemand",
                                       "StartServiceLevelChange", "FinishServiceLevelChange", "UnitRunTime"};
  std::string previous = "LeadTimeFactor";
  for (const char* field : afterLeadTime) {
    d.InsertAfter("INDUSTRY fields", previous, FloatField(field));
    previous = field;
  }
  d.SetDefault("INDUSTRY", "ForecastUnitSalesMax", "");
  d.SetDefault("INDUSTRY", "BrandingMax", "");
  d.Move("INDUSTRY fields", "BrandingMax", "ForecastUnitSalesMax");
  d.Remove("MEDIA fields", {"AdvertisingMin", "PRMin"});
  d.SetDefault("MEDIA", "AdvertisingMax", "");
  d.SetDefault("MEDIA", "PRMax", "");
  d.Remove("WORLD fields", {"FirstDecisionPeriod", "FirstReportPeriod", "MaxNumDecisionPeriods", "OfflineDecisionPeriod"});
}
void To6_42(DefinitionEditor& d) {
  d.AddTable("SCRIPT=SCRIPT,_SCRIPT,Script,");
  d.AddSection("SCRIPT fields", {"ObjectId=dbAUTOINC(OID_Script),1,0,FALSE,,,,,",
                                 "LogicalName=dbSTRING,100,0,FALSE,,,,,",
                                 "LogicalType=dbSTRING,20,0,FALSE,,,,,",
                                 "FileName=dbSTRING,100,0,FALSE,,,,,",
                                 "VersionHi=dbUINT32,1,0,FALSE,,,,,",
                                 "VersionLo=dbUINT32,1,0,FALSE,,,,,",
                                 "Data=dbBLOB(String),1,0,FALSE,,,,,",
                                 "DefaultScriptSet=dbBOOL,1,0,FALSE,,,\"true\",,",
                                 "WhenMade=dbTIMESTAMP,1,0,FALSE,,,,,",
                                 "Modified=dbBOOL,1,0,FALSE,,,\"false\",,",
                                 "WhenModified=dbTIMESTAMP,1,0,FALSE,,,,,"});
  d.AddSection("SCRIPT indexes", {"PrimaryIndex=UNIQUE,CASE,ObjectId", "LogicalName=UNIQUE,CASE,LogicalName,LogicalType",
                                  "LogicalType=UNIQUE,CASE,LogicalType,LogicalName"});
  d.InsertAfter("WORLD fields", "AppTigName", "ScriptSetName=dbSTRING,25,0,FALSE,,,,,");
}
void To6_40(DefinitionEditor& d) { d.Remove("WORLD fields", {"ScenarioProdType"}); }
void To6_02(DefinitionEditor& d) {
  d.Remove("DECNMKTRESEARCH fields", {"AvailablePeriod", "Text", "Icon"});
  d.InsertAfter("DECNMKTRESEARCH fields", "Decision_OID", "Period=dbINT16,1,0,FALSE,,,,,");
  d.InsertAfter("DECNMKTRESEARCH fields", "Name", "Description=dbSTRING,254,0,FALSE,,,,,");
  d.Replace("DECNMKTRESEARCH fields", "ProviderName", "ProviderName=dbSTRING,254,0,FALSE,,,,,");
  d.Replace("DECNMKTRESEARCH fields", "LogicalName", "LogicalName=dbSTRING,254,0,FALSE,,,,,");
  d.Remove("DECNMKTRESEARCH indexes", {"Decision", "Availability"});
  for (const char* index : {"Decision=NONUNIQUE,CASE,Decision_OID", "FirmPeriod=NONUNIQUE,CASE,Firm_OID,Period",
                            "Period=NONUNIQUE,CASE,Period,Firm_OID",
                            "FirmPeriodSubject=NONUNIQUE,CASE,Firm_OID,Period,Subject_OID",
                            "DecisionSubject=NONUNIQUE,CASE,Decision_OID,Subject_OID"})
    d.Append("DECNMKTRESEARCH indexes", index);
  d.Remove("DECNPROD fields", {"Agency", "AgencyStandardPlan", "PromotionBudget", "CustServiceExpenditure",
                               "SelectedMessages", "SalesPromoSelOptions", "CustServiceSelOptions"});
  d.Remove("FIRMPER fields", {"TotalAgencyCost", "TotalCustServiceExp"});
  d.Remove("INDUSTRY fields", {"CustServiceExpenditureMin", "CustServiceExpenditureMax", "CustServiceExpNorm",
                               "CustServiceSubCatMultMin", "MessageSubCatMultMin"});
  d.Remove("PRODPER fields", {"MergedMessageSubCat", "AgencyCost", "MktResearchExpense", "CustServiceExpenditure",
                              "CustServiceSubCat", "SelectedMessages", "SalesPromoSelOptions", "CustServiceSelOptions"});
  d.Remove("PRODSEG fields", {"ServiceIndex", "SalesPromotionIndex", "MessageMultiplier", "TOMAwarenessIndex",
                              "UnaidedAwarenessIndex"});
  d.Remove("SEGMENT fields", {"ServiceSensitivity", "SalesPromotionSensitivity", "ServiceTarget", "SalesPromotionTarget",
                              "ServiceBeta", "SalesPromotionBeta", "ServicePower", "SalesPromotionPower"});
  d.Remove("SEGPER fields", {"AvgServiceIndex", "AvgSalesPromotionIndex", "Agencies", "MessageGroups", "Messages",
                             "SalesPromotionGroups", "SalesPromotionOptions", "CustServiceGroups", "CustServiceOptions"});
}

struct HistoryStep {
  const char* name;
  unsigned streamVersion;
  void (*toThis)(DefinitionEditor&);  // from the definition of the step before
};

const HistoryStep kModelHistory[] = {
    {"dd_mproc_6_84", 2002, nullptr}, {"dd_mproc_6_81", 2002, To6_81}, {"dd_mproc_6_80", 2002, To6_80},
    {"dd_mproc_6_79", 2002, To6_79},  {"dd_mproc_6_76", 2002, To6_76}, {"dd_mproc_6_74", 2002, To6_74},
    {"dd_mproc_6_63", 2002, To6_63},  {"dd_mproc_6_62", 2001, To6_62}, {"dd_mproc_6_61", 2001, To6_61},
    {"dd_mproc_6_42", 2000, To6_42},  {"dd_mproc_6_40", 2000, To6_40}, {"dd_mproc_6_02", 1001, To6_02},
};

}  // namespace

std::vector<SchemaVersionText> ModelSchemaHistory(const std::string& currentDefinition) {
  std::vector<SchemaVersionText> versions;
  DefinitionEditor editor(currentDefinition);
  for (const HistoryStep& step : kModelHistory) {
    if (step.toThis != nullptr) step.toThis(editor);
    versions.push_back({step.name, step.streamVersion, editor.Text()});
  }
  return versions;
}
