#include "logic/depreciation.h"

#include <utility>
#include <vector>

#include "logic/logicdoc.h"
#include "model/capacity.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/model_zero.h"
#include "model/world.h"

namespace {

RegisterLogic g_depreciationCalcsGL("DepreciationCalcsGL", "OID_Firm", &CreateFirmCalcs<DepreciationCalcsGL>);
RegisterLogic g_depreciationCalcsQRP("DepreciationCalcsQRP", "OID_Firm", &CreateFirmCalcs<DepreciationCalcsQRP>);
RegisterLogic g_depreciationCalcsLK("DepreciationCalcsLK", "OID_Firm", &CreateFirmCalcs<DepreciationCalcsLK>);

constexpr const char* kDepreciationName = "DepreciationCalcs";

}  // namespace

void KeepPlantBook(PlantBook& book, double indexRaise, double maintenanceIndex, bool atBookValue) {
  const double c = book.scuCost;
  const double prevCost = c * book.prevSCU;
  const double soldAtCost = c * book.scuSold;
  const double adSold =
      book.prevSCU >= kModelZeroTolerance ? book.scuSold / book.prevSCU * book.prevAccumulated : 0.0;
  book.sellValue = atBookValue ? soldAtCost - adSold : indexRaise * (maintenanceIndex * soldAtCost);
  book.buyValue = c * book.scuPurchased;
  const double gain = book.sellValue - (soldAtCost - adSold);
  book.gain = gain >= 0 ? gain : 0.0;
  book.loss = gain >= 0 ? 0.0 : -gain;
  book.plantSCU = book.scuPurchased + book.prevSCU - book.scuSold;
  book.plantValue = book.buyValue + prevCost - soldAtCost;
  book.depreciation = (book.plantValue - (book.prevAccumulated - adSold)) * book.depreciationRate;
  book.accumulated = book.depreciation + book.prevAccumulated - adSold;
}

void DepreciationCalcs::Init() { Depend("slotQuality", firm); }

void DepreciationCalcs::BookPlant(bool withIndices) {
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  auto world = doc->WorldCursor();
  world.ToFirst();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto prev = previousDoc.FirmPeriodCursor(firm);
  prev.ToFirst();
  auto cur = CurrentFirmPeriod();
  const FirmPeriod& in = std::as_const(cur)();

  PlantBook book;
  book.scuCost = industry->PlantSCUCost();
  book.prevSCU = prev->PlantSCU();
  book.prevAccumulated = prev->AccumulatedDepreciation();
  book.scuSold = in.SCUSold();
  book.scuPurchased = in.SCUPurchased();
  book.depreciationRate = world->DepreciationRate();
  // The GL sale value: cost x maintenance index x (1 + the average of the set-up reduction and
  // quality-systems indices); without the indices plant sells at its book value.
  const double indexRaise = withIndices ? (in.SetupTimeRednIndex() + in.QualitySystemsIndex()) * 0.5 + 1 : 1.0;
  KeepPlantBook(book, indexRaise, withIndices ? in.MaintenanceIndex() : 1.0, !withIndices);

  const double values[] = {book.sellValue, book.buyValue, book.gain, book.loss,
                           book.plantSCU, book.plantValue, book.depreciation, book.accumulated};
  const char* const names[] = {"PlantSellValue", "PlantBuyValue", "GainOnSaleOfPlant", "LossOnSalePlant",
                               "PlantSCU", "PlantValue", "Depreciation", "AccumulatedDepreciation"};
  for (size_t i = 0; i < std::size(values); ++i) FiniteField(values[i], kDepreciationName, names[i]);

  FirmPeriod& out = cur();
  out.PlantSellValue(book.sellValue);
  out.PlantBuyValue(book.buyValue);
  out.GainOnSaleOfPlant(book.gain);
  out.LossOnSalePlant(book.loss);
  out.PlantSCU(book.plantSCU);
  out.PlantValue(book.plantValue);
  out.Depreciation(book.depreciation);
  out.AccumulatedDepreciation(book.accumulated);
  cur.Update();
}

DepreciationCalcsGL::DepreciationCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : DepreciationCalcs(doc, "DepreciationCalcsGL", paramTypes, oids) {}

void DepreciationCalcsGL::Init() {
  DepreciationCalcs::Init();
  Depend("slotMaintenance", firm);
  Depend("slotLeadTime", firm);
}

bool DepreciationCalcsGL::Recalc() {
  BookPlant(true);
  return true;
}

DepreciationCalcsLK::DepreciationCalcsLK(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : DepreciationCalcs(doc, "DepreciationCalcsLK", paramTypes, oids) {}

void DepreciationCalcsLK::Init() {
  DepreciationCalcs::Init();
  Depend("slotLeadTime", firm);
}

bool DepreciationCalcsLK::Recalc() {
  BookPlant(false);
  return true;
}

DepreciationCalcsQRP::DepreciationCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : DepreciationCalcs(doc, "DepreciationCalcsQRP", paramTypes, oids) {}

void DepreciationCalcsQRP::Init() {
  DepreciationCalcs::Init();
  Depend("slotMaintenance", firm);
  Depend("slotCapacity", firm);
  Depend("slotNewCapacity", firm);
}

bool DepreciationCalcsQRP::Recalc() {
  constexpr const char* kCapacityBookName = "DepreciationCalcsQRP";
  auto world = doc->WorldCursor();
  world.ToFirst();
  const double rate = world->DepreciationRate();
  std::vector<OID_Capacity> capacities;
  for (auto cursor = doc->FirmCapacitiesCursor(firm); cursor.Valid(); cursor++)
    capacities.push_back(OID_Capacity(std::as_const(cursor)->Capacity_OID()));
  double accumulated = 0, depreciation = 0, gain = 0, loss = 0;
  for (const OID_Capacity& capacity : capacities) {
    auto capacityCursor = doc->CapacityCursor(capacity);
    capacityCursor.ToFirst();
    auto cursor = doc->FirmCapacityCursor(firm, capacity);
    cursor.ToFirst();
    const FirmCapacity& in = std::as_const(cursor)();
    PlantBook book;
    book.scuCost = capacityCursor->CostPerSCU();
    book.prevSCU = in.TotalSCU();
    book.prevAccumulated = in.AccumulatedDepreciation();
    book.scuSold = in.SCUToSubtract();
    book.scuPurchased = in.SCUToAdd();
    book.depreciationRate = rate;
    KeepPlantBook(book, in.QualitySystemsIndex(), in.MaintenanceIndex(), false);
    const double values[] = {book.sellValue, book.buyValue, book.gain, book.loss,
                             book.plantValue, book.depreciation, book.accumulated};
    const char* const names[] = {"SellValue", "BuyValue", "GainOnSale", "LossOnSale",
                                 "Value", "Depreciation", "AccumulatedDepreciation"};
    for (size_t i = 0; i < std::size(values); ++i) FiniteField(values[i], kCapacityBookName, names[i]);
    FirmCapacity& out = cursor();
    out.SellValue(book.sellValue);
    out.BuyValue(book.buyValue);
    out.GainOnSale(book.gain);
    out.LossOnSale(book.loss);
    out.Value(book.plantValue);
    out.Depreciation(book.depreciation);
    out.AccumulatedDepreciation(book.accumulated);
    cursor.Update();
    accumulated += book.accumulated;
    depreciation += book.depreciation;
    gain += book.gain;
    loss += book.loss;
  }
  auto cur = CurrentFirmPeriod();
  FirmPeriod& out = cur();
  out.AccumulatedDepreciation(accumulated);
  out.Depreciation(depreciation);
  out.GainOnSaleOfPlant(gain);
  out.LossOnSalePlant(loss);
  cur.Update();
  return true;
}
