#include "modproc/model_helpers.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/scurve.h"
#include "model/world.h"
#include "modproc/model_functions.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\modproc\\modelfunc"

namespace {

constexpr std::int32_t kFirstQuarterYear = 1990;
const char* const kQuarterNames[4] = {"1st Quarter", "2nd Quarter", "3rd Quarter", "4th Quarter"};

}  // namespace

LString QRPQuarterPeriod2String(const WORD& period) {
  return LargeInt2Str(period / 4 + kFirstQuarterYear) + " " + kQuarterNames[period % 4];
}

WORD QRPQuarterString2Period(const LString& text) {
  LString rest = text;
  std::int32_t year = 0;
  if (!Str2Int(GetField(rest, ' '), year)) KS_REQUIRE(false);
  const std::int32_t yearPart = (year - kFirstQuarterYear) * 4;
  KS_ENSURE(yearPart >= 0);
  std::int32_t quarter = 0;
  if (!Str2Int(rest.substr(0, 1), quarter)) KS_REQUIRE(false);
  const std::int32_t quarterPart = quarter - 1;
  KS_ENSURE(quarterPart >= 0);
  return static_cast<WORD>(yearPart + quarterPart);
}

LString GLYearPeriod2String(const WORD& period) { return LargeInt2Str(period); }

WORD GLYearString2Period(const LString& text) {
  std::uint32_t period = 0;
  if (!Str2Word(text, period)) KS_REQUIRE(false);
  return static_cast<WORD>(period);
}

namespace {

const PeriodConverterRegistration kQuarterToText("QRPQuarterPeriod2String", &QRPQuarterPeriod2String);
const PeriodConverterRegistration kQuarterToPeriod("QRPQuarterString2Period", &QRPQuarterString2Period);
const PeriodConverterRegistration kYearToText("GLYearPeriod2String", &GLYearPeriod2String);
const PeriodConverterRegistration kYearToPeriod("GLYearString2Period", &GLYearString2Period);

}  // namespace

double ComputeY(const SCurve& curve, const double& x) { return curve.Y(x); }

LString FloatList2Str(const FloatList& values) {
  LString text;
  for (DWORD i = 0; i < values.Count(); ++i) {
    if (i > 0) text += ",";
    text += Real2Str(values[i]);
  }
  return text;
}

std::vector<OID_SegmentPeriod> SegmentsContainingPoint(const short& period, const FloatList& values) {
  std::vector<OID_SegmentPeriod> segments;
  SegmentPeriodPeriodCursor cursor;
  cursor.Restrict(SegmentPeriodPeriodKey(period));
  const SegmentPeriodPeriodCursor& reader = cursor;
  for (; reader.Valid(); cursor++)
    if (PointInSegment(*reader, values)) segments.push_back(reader->ObjectId());
  return segments;
}

void GetPriceRange(const short& period, const FloatList& values, double& minPrice, double& maxPrice, double& price) {
  price = 0;
  const std::vector<OID_SegmentPeriod> inside = SegmentsContainingPoint(period, values);
  if (!inside.empty()) {
    minPrice = 9e307;
    maxPrice = 0;
    for (const OID_SegmentPeriod& id : inside) {
      const SegmentPeriodObjectCursor cursor{SegmentPeriodObjectKey(id)};
      KS_REQUIRE(cursor.Valid());
      const SegmentObjectCursor seg{SegmentObjectKey(cursor->Segment_OID())};
      KS_REQUIRE(seg.Valid());
      minPrice = std::min(minPrice, seg->MinPrice());
      maxPrice = std::max(maxPrice, seg->MaxPrice());
      if (inside.size() == 1 && seg->PriceTarget() > 0) price = seg->PriceTarget();
    }
    if (minPrice > maxPrice) minPrice = maxPrice = 0;
  } else {
    minPrice = 0;
    maxPrice = 0;
    SegmentObjectCursor segments;
    const SegmentObjectCursor& reader = segments;
    for (segments.ToFirst(); reader.Valid(); segments++) maxPrice = std::max(maxPrice, reader->MaxPrice());
  }
  if (price == 0) price = DefaultPrice(minPrice, maxPrice);
}

double DefaultPrice(const double& minPrice, const double& maxPrice) {
  KS_REQUIRE(maxPrice >= minPrice);
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  double share = 0.5;
  switch (GetProductType(std::as_const(world)->ScenarioProdType())) {
    case productGearloftAdvanced:
    case productGearloftAccounting:
      share = 0.35;
      break;
    case productTunecart:
      share = 0.7;
      break;
    default:
      break;
  }
  return std::floor(minPrice + (maxPrice - minPrice) * share);
}

double CheckLowerLimit(const double& value, const double& minimum) {
  if (value >= minimum) return value;
  DebugString("modelfunc CheckLowerLimit Decision < Min. Decision = " + Real2Str(value) + " Min = " + Real2Str(minimum),
              kSourcePath, __LINE__);
  return minimum;
}

double CheckUpperLimit(const double& value, const double& maximum) {
  if (!(value > maximum)) return value;
  DebugString("modelfunc CheckUpperLimit Decision > Max. Decision = " + Real2Str(value) + " Max = " + Real2Str(maximum),
              kSourcePath, __LINE__);
  return maximum;
}

double CheckLimits(const double& value, const double& minimum, const double& maximum) {
  const double& Min = minimum;
  const double& Max = maximum;
  if (!(Max >= Min))
    DebugString("modelfunc CheckLimits Max < Min. Min = " + Real2Str(Min) + " Max = " + Real2Str(Max), kSourcePath,
                __LINE__);
  KS_REQUIRE(Min <= Max);
  return CheckUpperLimit(CheckLowerLimit(value, Min), Max);
}

// The converters' C entries, under the names that worlds give them.
extern "C" __attribute__((visibility("default"))) LString ExportedQuarterPeriod2String(const WORD&) __asm__(
    "QRPQuarterPeriod2String");
extern "C" __attribute__((visibility("default"))) WORD ExportedQuarterString2Period(const LString&) __asm__(
    "QRPQuarterString2Period");
extern "C" __attribute__((visibility("default"))) LString ExportedYearPeriod2String(const WORD&) __asm__(
    "GLYearPeriod2String");
extern "C" __attribute__((visibility("default"))) WORD ExportedYearString2Period(const LString&) __asm__(
    "GLYearString2Period");

LString ExportedQuarterPeriod2String(const WORD& period) { return QRPQuarterPeriod2String(period); }
WORD ExportedQuarterString2Period(const LString& text) { return QRPQuarterString2Period(text); }
LString ExportedYearPeriod2String(const WORD& period) { return GLYearPeriod2String(period); }
WORD ExportedYearString2Period(const LString& text) { return GLYearString2Period(text); }
