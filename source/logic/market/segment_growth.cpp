#include "logic/market/segment_growth.h"

#include <string>
#include <utility>

#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "model/model_zero.h"
#include "model/segment.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\seggrow"

namespace {

ComponentBase* CreateSegmentGrowthLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 1);
  return new SegmentGrowthCalcsLiteKelk(doc, paramTypes, params);
}

RegisterLogic g_segmentGrowthCalcsLiteKelk("SegmentGrowthCalcsLiteKelk", "OID_Segment",
                                           &CreateSegmentGrowthLiteKelk);

constexpr const char* kSegmentGrowthName = "SegmentGrowthCalcs";

void RequirePointLength(const std::vector<double>& list, size_t numAttribs, const char* what) {
  if (list.size() != numAttribs)
    ThrowXmsg(LString(kSegmentGrowthName) + ": the " + what + " has " + LString(std::to_string(list.size()).c_str()) +
              " attribute values, the sales point " + LString(std::to_string(numAttribs).c_str()));
}

}  // namespace

double GrownSizeFactor(double growthRate, double previousSizeFactor) { return (growthRate + 1.0) * previousSizeFactor; }

std::vector<double> SalesPointOrPrevious(const std::vector<double>& salesPoint,
                                         const std::vector<double>& previousPoint) {
  for (double value : salesPoint)
    if (!IsFloatZero(value)) return salesPoint;
  return previousPoint;
}

std::vector<double> WeightedPointMove(const std::vector<double>& previousPoint, const std::vector<double>& salesPoint,
                                      const std::vector<double>& futurePoint, double previousWeight,
                                      double salesWeight) {
  const size_t numAttribs = salesPoint.size();
  RequirePointLength(previousPoint, numAttribs, "previous point");
  RequirePointLength(futurePoint, numAttribs, "future point");
  const std::vector<double> sales = SalesPointOrPrevious(salesPoint, previousPoint);
  std::vector<double> moved(numAttribs);
  for (size_t i = 0; i < numAttribs; ++i)
    moved[i] = previousPoint[i] * previousWeight + sales[i] * salesWeight +
               futurePoint[i] * ((1.0 - previousWeight) - salesWeight);
  return moved;
}

std::vector<double> SteadyPointMove(const std::vector<double>& previousPoint, const std::vector<double>& salesPoint,
                                    const std::vector<double>& futurePoint, double salesWeight,
                                    std::int32_t periodsToGo) {
  const size_t numAttribs = salesPoint.size();
  RequirePointLength(previousPoint, numAttribs, "previous point");
  RequirePointLength(futurePoint, numAttribs, "future point");
  const std::vector<double> sales = SalesPointOrPrevious(salesPoint, previousPoint);
  const double toGo = static_cast<double>(periodsToGo);
  std::vector<double> moved(numAttribs);
  for (size_t i = 0; i < numAttribs; ++i)
    moved[i] = toGo > 0 ? (previousPoint[i] + (futurePoint[i] - previousPoint[i]) * (1.0 / toGo)) * (1.0 - salesWeight) +
                              sales[i] * salesWeight
                        : futurePoint[i] * (1.0 - salesWeight) + sales[i] * salesWeight;
  return moved;
}

SegmentGrowthCalcs::SegmentGrowthCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes,
                                       const OIDList& oids)
    : ComponentBase(doc, className, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
  segment = OID_Segment(static_cast<LONG>(oids._At(0).Number()));
}

void SegmentGrowthCalcs::Init() { Depend("slotDemand", segment); }

void SegmentGrowthCalcs::GrowSize() {
  auto cur = doc->SegmentPeriodCursor(segment);
  cur.ToFirst();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto old = previousDoc.SegmentPeriodCursor(segment);
  old.ToFirst();
  const double sizeFactor = FiniteField(GrownSizeFactor(std::as_const(cur)->SegmentGrowthRate(), old->SizeFactor()),
                                        kSegmentGrowthName, "SizeFactor");
  cur().SizeFactor(sizeFactor);
  cur.Update();
}

SegmentGrowthCalcsLiteKelk::SegmentGrowthCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes,
                                                       const OIDList& oids)
    : SegmentGrowthCalcs(doc, "SegmentGrowthCalcsLiteKelk", paramTypes, oids) {}

bool SegmentGrowthCalcsLiteKelk::Recalc() {
  GrowSize();
  return true;
}
