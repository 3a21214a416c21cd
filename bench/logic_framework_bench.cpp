// The price of the logic component framework apart from any formula: a calculation graph of
// empty components (Recalc answers true at once) shaped like a period of N firms with M
// products each and K segments: 22 components per firm, 3 per product, 2 per product and
// segment, 3 per segment and 6 single ones (about 700 for 8 firms, 5 products, 5 segments).
// Each run resets the thread's tables, binds the slots, builds the graph through Depend,
// initialises it and calculates it, with the real keys, dependency sets, yields and notifier.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "collect/dbbase/context.h"
#include "logic/compbase.h"
#include "logic/logic.h"
#include "logic/logicdoc.h"
#include "system/notifier.h"

namespace {

const char* const kFirmSlots[] = {
    "slotAdvertCost",    "slotBrand",         "slotBond",         "slotCapacity",          "slotCapitalTransfer",
    "slotDepreciation",  "slotDistributionSalesAndCost",           "slotFinance",           "slotIntRate",
    "slotLeadTime",      "slotMaintenance",   "slotMotivation",   "slotPerformanceEvaluation",
    "slotProductionVolume", "slotProductQuality", "slotQuality",  "slotSellCompany",       "slotSupplierRelations",
    "slotTakeOver",      "slotTraining",      "slotFinancePR"};  // and slotCosting, which the others need
const char* const kProductSlots[] = {"slotSCUConv", "slotNewProd"};  // and slotDelivery (firm, product)
const char* const kProductSegmentSlots[] = {"slotAdvertSegment", "slotProductPRSegment"};
const char* const kSegmentSlots[] = {"slotDemand", "slotDistanceIndex", "slotSegmentGrowth"};
const char* const kSingleSlots[] = {"slotAdvert",         "slotAntiTrustLimit", "slotDistributionCoverage",
                                    "slotProductPR",      "slotAdvertSubCategories", "slotSalesPromotion"};

// An empty component; those of a firm (other than its costing) and of a product need the firm's
// costing, so the graph has shared members as a real one does.
class EmptyCalcs : public ComponentBase {
 public:
  EmptyCalcs(LogicDoc* doc, const LString& name, const StringList& types, const OIDList& params, bool needsCosting)
      : ComponentBase(doc, name, types, params), firm(params.Count() > 0 && types[0] == "OID_Firm" ? params._At(0) : OId()),
        needsCosting(needsCosting) {}
  void Init() override {
    if (needsCosting && ::Valid(firm)) Depend("slotCosting", firm);
  }
  bool Recalc() override { return true; }

 private:
  OId firm;
  bool needsCosting;
};

// One registered class per slot, each with a creator of its own (a creator is not told its
// class name).
template <size_t I>
ComponentBase* CreateEmpty(LogicDoc* doc, const StringList& types, const OIDList& params) {
  return new EmptyCalcs(doc, ("EmptyCalcs" + std::to_string(I)).c_str(), types, params, I != 0);
}

template <size_t... I>
constexpr std::array<LogicCreator, sizeof...(I)> EmptyCreators(std::index_sequence<I...>) {
  return {&CreateEmpty<I>...};
}

// Registers one empty class per slot the graph uses (class 0 fills slotCosting) and answers the
// slot-to-class list.
const std::vector<std::pair<std::string, std::string>>& RegisterEmptyClasses() {
  static const std::vector<std::pair<std::string, std::string>> bindings = [] {
    std::vector<std::pair<const char*, StringList>> slots;
    auto types = [](std::initializer_list<const char*> names) {
      StringList list;
      for (const char* name : names) list.Append(name);
      return list;
    };
    slots.push_back({"slotCosting", types({"OID_Firm"})});
    for (const char* slot : kFirmSlots) slots.push_back({slot, types({"OID_Firm"})});
    for (const char* slot : kProductSlots) slots.push_back({slot, types({"OID_Product"})});
    slots.push_back({"slotDelivery", types({"OID_Firm", "OID_Product"})});
    for (const char* slot : kProductSegmentSlots) slots.push_back({slot, types({"OID_Firm", "OID_Product", "OID_Segment"})});
    for (const char* slot : kSegmentSlots) slots.push_back({slot, types({"OID_Segment"})});
    for (const char* slot : kSingleSlots) slots.push_back({slot, types({})});
    constexpr auto creators = EmptyCreators(std::make_index_sequence<40>());
    std::vector<std::pair<std::string, std::string>> made;
    for (size_t i = 0; i < slots.size(); ++i) {
      const std::string name = "EmptyCalcs" + std::to_string(i);
      RegisterLogicClass(name.c_str(), slots[i].second, creators.at(i));
      made.push_back({slots[i].first, name});
    }
    return made;
  }();
  return bindings;
}

void BM_EmptyComponentGraph(benchmark::State& state) {
  const DWORD firms = static_cast<DWORD>(state.range(0));
  const DWORD products = static_cast<DWORD>(state.range(1));
  const DWORD segments = static_cast<DWORD>(state.range(2));
  const auto& bindings = RegisterEmptyClasses();
  DummyNotifier notifier;
  DWORD components = 0;
  for (auto _ : state) {
    LogicDoc doc(notifier, Context());
    ResetLogicTables();
    for (const auto& [slot, name] : bindings) BindLogicSlot(slot.c_str(), name.c_str());
    auto* top = new LogicTop(&doc);  // owned by the thread's instance table
    DWORD product = 0;
    for (DWORD f = 1; f <= firms; ++f) {
      const OId firm(f);
      top->Depend("slotCosting", firm);
      for (const char* slot : kFirmSlots) top->Depend(slot, firm);
      for (DWORD m = 0; m < products; ++m) {
        const OId id(++product);
        for (const char* slot : kProductSlots) top->Depend(slot, id);
        top->Depend("slotDelivery", firm, id);
        for (DWORD s = 1; s <= segments; ++s)
          for (const char* slot : kProductSegmentSlots) top->Depend(slot, firm, id, OId(s));
      }
    }
    for (DWORD s = 1; s <= segments; ++s)
      for (const char* slot : kSegmentSlots) top->Depend(slot, OId(s));
    for (const char* slot : kSingleSlots) top->Depend(slot);
    top->InitAll();
    top->Invalidate();
    top->Calculate();
    components = ComponentBase::Instances().Count() - 1;
    ResetLogicTables();
  }
  state.counters["components"] = static_cast<double>(components);
  state.counters["per_component"] =
      benchmark::Counter(static_cast<double>(components), benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyComponentGraph)
    ->Args({2, 1, 2})
    ->Args({8, 5, 5})
    ->Args({16, 8, 6})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
