// Built-in arithmetic, comparison and logic functions of report expressions.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "collect/dbbase/oid.h"
#include "report/functions/function_params.h"
#include "report/functions/report_number_rules.h"
#include "report/tig_functions.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "system/class_init.h"

#define kSourcePath "source\\report\\functions\\arithmetic_functions"

double PercentZeroTolerance() {
  const std::uint64_t bits = 0x3BFFFFFFFFFFFFFDull;
  double tolerance = 0;
  std::memcpy(&tolerance, &bits, sizeof tolerance);
  return tolerance;
}

int CompareRelative(double a, double b, double tolerance) {
  if (b == 0) return 0;
  const double r = a / b;
  if (b > 0) return r >= 1 + tolerance ? 1 : (r <= 1 - tolerance ? -1 : 0);
  return r <= 1 - tolerance ? 1 : (r >= 1 + tolerance ? -1 : 0);
}

namespace {

using tig_params::Flag;
using tig_params::Number;
using tig_params::Truth;

LString ArithmeticReal(double value) { return FtoA(value); }

LString TigAdd(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return ArithmeticReal(Number(params, 0) + Number(params, 1));
}

LString TigSubtract(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return ArithmeticReal(Number(params, 0) - Number(params, 1));
}

LString TigMultiply(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return ArithmeticReal(Number(params, 0) * Number(params, 1));
}

LString TigDivide(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const double a = Number(params, 0);
  const double b = Number(params, 1);
  if (a == 0) return "0";
  if (b == 0) throw Xmsg("Error - second parameter for DIVIDE evaluates to ZERO (can't divide by zero)");
  return ArithmeticReal(a / b);
}

LString TigPowerOf(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return ArithmeticReal(static_cast<double>(fixedpowl(Number(params, 0), Number(params, 1))));
}

LString TigSqrt(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return ArithmeticReal(static_cast<double>(fixedpowl(Number(params, 0), 0.5)));
}

LString TigRoundToSigFig(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const double figures = Number(params, 1);
  // Below one figure there is nothing to round to: a clear error rather than the fatal check.
  if (!(figures >= 1) || figures > 2147483647.0)
    throw Xmsg("Error - ROUNDTOSIGFIG needs at least 1 significant figure, not " + ArithmeticReal(figures));
  return ArithmeticReal(RoundToSigFig(Number(params, 0), static_cast<std::int32_t>(figures)));
}

LString TigMin2(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const double a = Number(params, 0);
  const double b = Number(params, 1);
  return ArithmeticReal(b < a ? b : a);
}

LString TigMax2(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const double a = Number(params, 0);
  const double b = Number(params, 1);
  return ArithmeticReal(b > a ? b : a);
}

LString TigPCChange(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const double a = Number(params, 0);
  const double b = Number(params, 1);
  if (IsFloatZero(a, PercentZeroTolerance())) return "1";
  return ArithmeticReal((b - a) / a);
}

LString TigPCOf(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const double a = Number(params, 0);
  const double b = Number(params, 1);
  if (IsFloatZero(b, PercentZeroTolerance())) return "0";
  return ArithmeticReal(a / b);
}

LString TigCompare(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 3);
  return LargeInt2Str(static_cast<std::int32_t>(CompareRelative(Number(params, 0), Number(params, 1), Number(params, 2))));
}

LString TigIsGreater(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Flag(Number(params, 0) > Number(params, 1));
}

LString TigIsGreaterEq(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Flag(Number(params, 0) >= Number(params, 1));
}

LString TigIsLess(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Flag(Number(params, 0) < Number(params, 1));
}

LString TigIsLessEq(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Flag(Number(params, 0) <= Number(params, 1));
}

LString TigIsEqual(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Flag(Number(params, 0) == Number(params, 1));
}

LString TigOr(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const bool a = Truth(params, 0);
  const bool b = Truth(params, 1);
  return Flag(a || b);
}

LString TigAnd(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const bool a = Truth(params, 0);
  const bool b = Truth(params, 1);
  return Flag(a && b);
}

LString TigNot(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return Flag(!Truth(params, 0));
}

// Only the chosen branch is evaluated; the other is cut off unevaluated.
LString TigSimpleIf(TigFunctions& functions, const VariantList& _params) {
  KS_REQUIRE(_params.Count() == 1);
  LString rest = static_cast<LString>(_params[0]);
  try {
    const LString condition = functions.NextParam(rest, false, false);
    if (AtoF(condition) == 1) {
      const LString chosen = functions.NextParam(rest, false, false);
      functions.NextParamRaw(rest, true, false);
      return chosen;
    }
    functions.NextParamRaw(rest, false, false);
    return functions.NextParam(rest, true, false);
  } catch (const Xmsg& error) {
    throw Xmsg("Expected to find 3 parameters in SIMPLEIF \n" + rest + "\n" + error.why());
  } catch (...) {
    throw Xmsg("Expected to find 3 parameters in SIMPLEIF \n" + rest);
  }
}

LString TigHide(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return "";
}

LString TigValidOID(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return Flag(static_cast<OId>(params[0]).Number() != 0);
}

LString TigOIDZero(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 0);
  return "0";
}

const TigFunctionEntry kArithmeticFunctions[] = {
    {"Compare", &TigCompare, 3},     {"ValidOID", &TigValidOID, 1},   {"OIDZero", &TigOIDZero, 0},
    {"Min2", &TigMin2, 2},           {"Max2", &TigMax2, 2},           {"Subtract", &TigSubtract, 2},
    {"Add", &TigAdd, 2},             {"Multiply", &TigMultiply, 2},   {"RoundToSigFig", &TigRoundToSigFig, 2},
    {"Divide", &TigDivide, 2},       {"PowerOf", &TigPowerOf, 2},     {"Sqrt", &TigSqrt, 1},
    {"PCChange", &TigPCChange, 2},   {"PCOf", &TigPCOf, 2},           {"IsGreater", &TigIsGreater, 2},
    {"IsGreaterEq", &TigIsGreaterEq, 2}, {"IsLess", &TigIsLess, 2},   {"IsLessEq", &TigIsLessEq, 2},
    {"IsEqual", &TigIsEqual, 2},     {"SimpleIf", &TigSimpleIf, -1},  {"Hide", &TigHide, 1},
    {"Or", &TigOr, 2},               {"Not", &TigNot, 1},             {"And", &TigAnd, 2},
};

void RegisterArithmeticFunctions() { AddHardTigFuncs(kArithmeticFunctions, std::size(kArithmeticFunctions)); }

}  // namespace

baseClassInit g_arithmeticFunctions(&RegisterArithmeticFunctions, nullptr, 0xFFFFFFFEu, kSourcePath, __LINE__);
