// Growth of a segment for the period (slot "slotSegmentGrowth"): the size factor grows by the
// period's growth rate, and the segment's ideal point moves towards its future point, pulled by
// where the products sold. The point movements are the functions below; the light variant
// grows the size factor only.
#pragma once

#include <cstdint>
#include <vector>

#include "gen/model/modeloid.h"
#include "logic/compbase.h"

// (growth rate + 1) x last period's size factor.
double GrownSizeFactor(double growthRate, double previousSizeFactor);
// The sales point, or last period's point when nothing sold (every entry zero).
std::vector<double> SalesPointOrPrevious(const std::vector<double>& salesPoint,
                                         const std::vector<double>& previousPoint);
// previous x P + sales x S + future x ((1 - P) - S) per attribute. Every list must have as many
// entries as the sales point (`Xmsg` otherwise).
std::vector<double> WeightedPointMove(const std::vector<double>& previousPoint, const std::vector<double>& salesPoint,
                                      const std::vector<double>& futurePoint, double previousWeight,
                                      double salesWeight);
// A step of 1 / periodsToGo of the way from last period's point to the future point, blended
// with the sales point by S; from `periodsToGo` <= 0 on, the future point itself.
std::vector<double> SteadyPointMove(const std::vector<double>& previousPoint, const std::vector<double>& salesPoint,
                                    const std::vector<double>& futurePoint, double salesWeight,
                                    std::int32_t periodsToGo);

class SegmentGrowthCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  SegmentGrowthCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 1; }
  // The demand of the segment comes first.
  void Init() override;

 protected:
  // Stores the grown size factor in the segment's record of the period.
  void GrowSize();
  // The inputs of a point movement: the sales point of the segment's demand component (which
  // must be of class `Demand`), this period's current and future points and last period's point.
  template <class Demand>
  void PointInputs(std::vector<double>& salesPoint, std::vector<double>& future, std::vector<double>& previous);
  // Writes the moved point into the segment's points of the period.
  void StorePoint(const std::vector<double>& point);

  OID_Segment segment;
};

// The first world period plus 10 minus the period: the steps the steady movement has left.
std::int32_t PeriodsToGo(std::int32_t firstWorldPeriod, std::int32_t period);

class SegmentGrowthCalcsGL : public SegmentGrowthCalcs {
 public:
  SegmentGrowthCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;

 private:
  void MovePoint();
};

class SegmentGrowthCalcsSteadyMvmt : public SegmentGrowthCalcs {
 public:
  SegmentGrowthCalcsSteadyMvmt(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;

 private:
  void MovePoint();
};

class SegmentGrowthCalcsLiteKelk : public SegmentGrowthCalcs {
 public:
  SegmentGrowthCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};
