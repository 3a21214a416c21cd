// More of the model's shared helper functions over the calling thread's model database: the
// period converters that worlds name, a firm by name, the value of an S-curve, number lists as
// text, the segments around a design point with the price range that follows, and the clamping
// of decision values.
//
// Period converters (registered under their entry names for the World's converter lookup):
// quarters count from the first quarter of 1990 ("1995 3rd Quarter" is period 22); years are the
// period itself. A text that is no number is the fatal check "false"; a quarter text before 1990
// fails "yearPart >= 0", a quarter digit of 0 (or none) "quarterPart >= 0".
//
// `GetFirmOID`: the one firm of that name; none or several is `Xfatal` ("... doesn't exist -
// probably a robot issue", "... is not unique - probably a robot issue").
//
// `GetPriceRange`: over the segments whose circles hold the point, the lowest MinPrice and the
// highest MaxPrice (both 0 when they cross), the price the one segment's PriceTarget when the
// point lies in exactly one segment that has a target; in no segment, 0 up to the highest
// MaxPrice of all segments. A price still 0 becomes `DefaultPrice`: the minimum plus a share of
// the range that depends on the world's product (0.35 bicycles, 0.5 the lite edition and every
// product without a share of its own, 0.7 music), rounded down.
//
// The limit functions return the value clamped and write each correction to the debug log;
// `CheckLimits` with a maximum below the minimum fails "Min <= Max".
#pragma once

#include <vector>

#include "collect/containers/number_lists.h"
#include "gen/model/modeloid.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class SCurve;

LString QRPQuarterPeriod2String(const WORD& period);
WORD QRPQuarterString2Period(const LString& text);
LString GLYearPeriod2String(const WORD& period);
WORD GLYearString2Period(const LString& text);

double ComputeY(const SCurve& curve, const double& x);
LString FloatList2Str(const FloatList& values);

std::vector<OID_SegmentPeriod> SegmentsContainingPoint(const short& period, const FloatList& values);
void GetPriceRange(const short& period, const FloatList& values, double& minPrice, double& maxPrice, double& price);
double DefaultPrice(const double& minPrice, const double& maxPrice);

double CheckLowerLimit(const double& value, const double& minimum);
double CheckUpperLimit(const double& value, const double& maximum);
double CheckLimits(const double& value, const double& minimum, const double& maximum);
