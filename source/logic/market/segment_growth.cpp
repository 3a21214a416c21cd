#include "logic/market/segment_growth.h"

#include <string>
#include <utility>

#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "logic/market/market_lists.h"
#include "logic/market/demand.h"
#include "model/model_zero.h"
#include "model/segment.h"
#include "model/world.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\seggrow"

namespace {

ComponentBase* CreateSegmentGrowthLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 1);
  return new SegmentGrowthCalcsLiteKelk(doc, paramTypes, params);
}

template <class C>
ComponentBase* CreateSegmentGrowth(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 1);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_segmentGrowthCalcsGL("SegmentGrowthCalcsGL", "OID_Segment", &CreateSegmentGrowth<SegmentGrowthCalcsGL>);
RegisterLogic g_segmentGrowthCalcsSteadyMvmt("SegmentGrowthCalcsSteadyMvmt", "OID_Segment",
                                             &CreateSegmentGrowth<SegmentGrowthCalcsSteadyMvmt>);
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

std::int32_t PeriodsToGo(std::int32_t firstWorldPeriod, std::int32_t period) { return firstWorldPeriod + 10 - period; }

template <class Demand>
void SegmentGrowthCalcs::PointInputs(std::vector<double>& salesPoint, std::vector<double>& future,
                                     std::vector<double>& previous) {
  const auto* demandCalc = dynamic_cast<const Demand*>(GetDependency("slotDemand", segment));
  if (demandCalc == NULL)
    ThrowXmsg(LString(kSegmentGrowthName) + ": the segment's demand is not calculated by the expected class "
                                            "(demandCalc != NULL)");
  auto cur = doc->SegmentPeriodCursor(segment);
  cur.ToFirst();
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto old = previousDoc.SegmentPeriodCursor(segment);
  old.ToFirst();
  const std::vector<double> desired = VectorOf(std::as_const(cur)->CurrentPointAttrValues());
  future = VectorOf(std::as_const(cur)->FuturePointAttrValues());
  previous = VectorOf(std::as_const(old)->CurrentPointAttrValues());
  salesPoint = VectorOf(demandCalc->SalesPoint());
  if (salesPoint.size() != desired.size())
    ThrowXmsg(LString(kSegmentGrowthName) + ": the sales point has " +
              LString(std::to_string(salesPoint.size()).c_str()) + " attribute values, the segment's point " +
              LString(std::to_string(desired.size()).c_str()) + " (numAttribs == desiredAttr.Count())");
}

void SegmentGrowthCalcs::StorePoint(const std::vector<double>& point) {
  FloatList values;
  for (double v : point) values.Add(FiniteField(v, kSegmentGrowthName, "CurrentPointAttrValue"));
  auto cur = doc->SegmentPeriodCursor(segment);
  cur.ToFirst();
  SegmentPeriod copy = *std::as_const(cur);
  copy.SetCurrentPointAttrValues(values);
}

SegmentGrowthCalcsGL::SegmentGrowthCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : SegmentGrowthCalcs(doc, "SegmentGrowthCalcsGL", paramTypes, oids) {}

void SegmentGrowthCalcsGL::MovePoint() {
  std::vector<double> sales, future, previous;
  PointInputs<DemandCalcsGL>(sales, future, previous);
  auto seg = doc->SegmentCursor(segment);
  seg.ToFirst();
  StorePoint(WeightedPointMove(previous, sales, future, std::as_const(seg)->PrevPointWeight(),
                               std::as_const(seg)->SalesPointWeight()));
}

bool SegmentGrowthCalcsGL::Recalc() {
  GrowSize();
  MovePoint();
  return true;
}

SegmentGrowthCalcsSteadyMvmt::SegmentGrowthCalcsSteadyMvmt(LogicDoc* doc, const StringList& paramTypes,
                                                           const OIDList& oids)
    : SegmentGrowthCalcs(doc, "SegmentGrowthCalcsSteadyMvmt", paramTypes, oids) {}

void SegmentGrowthCalcsSteadyMvmt::MovePoint() {
  std::vector<double> sales, future, previous;
  PointInputs<DemandCalcsTNC>(sales, future, previous);
  auto world = doc->WorldCursor();
  world.ToFirst();
  const std::int32_t first = std::as_const(world)->StartPeriod();
  auto seg = doc->SegmentCursor(segment);
  seg.ToFirst();
  StorePoint(SteadyPointMove(previous, sales, future, std::as_const(seg)->SalesPointWeight(),
                             PeriodsToGo(first, doc->Period())));
}

bool SegmentGrowthCalcsSteadyMvmt::Recalc() {
  GrowSize();
  MovePoint();
  return true;
}
