// Built-in layout cell, total, context, debug and product-kind functions of report expressions.
#include <cstdlib>
#include <iterator>

#include "network/client_context.h"
#include "network/client_context_stack.h"
#include "report/functions/function_params.h"
#include "report/tig_functions.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/number_tools.h"
#include "standard/version_info.h"
#include "system/class_init.h"

#define kSourcePath "source\\report\\functions\\layout_functions"

namespace {

using tig_params::Flag;
using tig_params::Number;
using tig_params::Text;
using tig_params::Truth;

// The cell separator of report output lines (backslash and t) and the right-alignment mark.
constexpr char kReportCellSeparator[] = "\\t";
constexpr char kCellRightAlignMark = '\x05';

LString TigCell(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 0);
  return kReportCellSeparator;
}

LString TigRCell(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 0);
  return LString(kReportCellSeparator) + LString(kCellRightAlignMark);
}

LString TigRFirstCell(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 0);
  return LString(kCellRightAlignMark);
}

// Each total returns the amount it was given, so a line shows its own amount.
LString TigSetTotal(TigFunctions& functions, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const double v = Number(params, 1);
  functions.AddValue(Text(params, 0), v);
  return FtoA(v);
}

LString TigAddTotal(TigFunctions& functions, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const LString name = Text(params, 0);
  const double v = Number(params, 1);
  const double t = static_cast<double>(functions.GetValue(name));
  functions.AddValue(name, v + t);
  return FtoA(v);
}

LString TigMinusTotal(TigFunctions& functions, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const LString name = Text(params, 0);
  const double v = Number(params, 1);
  const double t = static_cast<double>(functions.GetValue(name));
  functions.AddValue(name, t - v);
  return FtoA(v);
}

LString TigContextHas(TigFunctions& functions, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return Flag(functions.ContextHas(Text(params, 0)));
}

LString TigDumpContextToDebug(TigFunctions& functions, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  functions.DumpContextToDebug(Text(params, 0));
  return "";
}

LString TigRPCClientContextHas(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return Flag(TipRPCClientContextHas(Text(params, 0)));
}

LString TigRPCClientContextField(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return TipRPCClientContextField(Text(params, 0));
}

LString TigPreCond(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  if (!Truth(params, 0)) throw Xmsg(Text(params, 1));
  return "";
}

LString TigReportDebugString(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  DebugString(Text(params, 0), kSourcePath, __LINE__);
  return "";
}

// Servers and offline products of version 6.41 or later no longer log the client context.
LString TigDumpTipClientContext(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 0);
  ClientContext context;
  GetTipRPCClientContext(context);
  if (!IsClient(context.GetProdType()) && context.ClientVersion().Compare(VersionInfo(6, 41, 0, 0)) >= 0) return "";
  DebugString("DumpTipClientContext: " + context.AsString(), kSourcePath, __LINE__);
  return "";
}

// The leading whole number of the text as a 32-bit kind (0 when there is none).
DWORD ProductKindParam(const VariantList& params) {
  long long kind = std::strtoll(Text(params, 0).c_str(), nullptr, 10);
  if (kind > 2147483647LL) kind = 2147483647LL;
  if (kind < -2147483648LL) kind = -2147483648LL;
  return static_cast<DWORD>(static_cast<LONG>(kind));
}

LString TigLogicalName(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return LogicalName(ProductKindParam(params));
}

LString TigDisplayName(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return DisplayName(ProductKindParam(params));
}

LString TigIsClient(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return Flag(IsClient(ProductKindParam(params)));
}

LString TigIsSolo(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return Flag(IsSolo(ProductKindParam(params)));
}

LString TigIsOffline(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return Flag(IsOffline(ProductKindParam(params)));
}

const TigFunctionEntry kLayoutFunctions[] = {
    {"DumpContextToDebug", &TigDumpContextToDebug, 1},
    {"ContextHas", &TigContextHas, 1},
    {"RPCClientContextHas", &TigRPCClientContextHas, 1},
    {"RPCClientContextField", &TigRPCClientContextField, 1},
    {"PreCond", &TigPreCond, 2},
    {"Cell", &TigCell, 0},
    {"RCell", &TigRCell, 0},
    {"RFirstCell", &TigRFirstCell, 0},
    {"SetTotal", &TigSetTotal, 2},
    {"AddTotal", &TigAddTotal, 2},
    {"MinusTotal", &TigMinusTotal, 2},
    {"LogicalName", &TigLogicalName, 1},
    {"DisplayName", &TigDisplayName, 1},
    {"IsClient", &TigIsClient, 1},
    {"IsSolo", &TigIsSolo, 1},
    {"IsOffline", &TigIsOffline, 1},
    {"DumpTipClientContext", &TigDumpTipClientContext, 0},
    {"ReportDebugString", &TigReportDebugString, 1},
};

void RegisterLayoutFunctions() { AddHardTigFuncs(kLayoutFunctions, std::size(kLayoutFunctions)); }

}  // namespace

baseClassInit g_layoutFunctions(&RegisterLayoutFunctions, nullptr, 0xFFFFFFFEu, kSourcePath, __LINE__);
