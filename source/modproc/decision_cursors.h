// The model database's named report cursors: the short upper-case names ("FIRMPERIOD",
// "ALLPRODUCTSALLPERIODS", ...) by which report definitions and trigger scripts walk the model,
// each a cursor over one model table restricted by the firm and the periods of the report's
// context.
//
// `CreateDecisionCursor` knows 52 names, compared exactly (case counts) in a fixed order; any
// other name yields null. Before it looks at the name it reads the firm from the context
// ("OwnedFirmOID" when "OwnedFirm" is true, else "FirmOID") and the world's first report
// period; those failures reach the caller as they are (an `Xmsg` for a missing key, the fatal
// check "world.Valid()" without a World record). A failure while a matched name builds its
// cursor reaches the caller as an `Xmsg` "Named Decision Cursor <name> had an error\n<text>"
// (or "... had an unknown error" for anything that is no `Xmsg`).
//
// `DecisionCursorGenerator` is the model data system's report-cursor generator: it answers the
// report engine's names through `CreateDecisionCursor` with its request's context and database.
// `MakeDecisionCursorGenerator` is the data system's generator function.
//
// Everything works on the calling thread's model database; one request, one thread.
#pragma once

#include <memory>

#include "collect/dbbase/context.h"
#include "gen/model/modeloid.h"
#include "report/report_cursor_generator.h"

class DataSystem;
class FirmObjectCursor;
class FirmPeriodObjectCursor;

// A private copy of a request's context, read by the context readers below.
class ContextWrap : public Context {
 public:
  explicit ContextWrap(const Context& request) : Context(request) {}

  OID_ProductDecision ProductDecisionOID() const;
};

// The context readers: each replaces any failure of the lookup by an `Xmsg` "Expected to find
// <key> in context - but failed".
OID_Firm ContextFirmOID(const Context& context);
OID_Firm ContextOwnedFirmOID(const Context& context);
OID_ProductDecision ContextProductDecisionOID(const Context& context);
short ContextGamePeriod(const Context& context);
short ContextDecisionPeriod(const Context& context);
// False without an "OwnedFirm" key, else its value.
bool ContextOwnedFirm(const Context& context);

// The world's start period (the lowest WorldPeriod period); fatal check "world.Valid()".
WORD WorldStartPeriod();

// The FirmPeriod record of the firm cursor's firm in that period, as a cursor over that one
// record. Anything but exactly one such record: the missing-firm-period `Xmsg` (also logged),
// which asks the user to reconnect and names the support address.
FirmPeriodObjectCursor FirmPeriodCursorAt(const FirmObjectCursor& firm, short period);

// A new report cursor for one of the 52 names, or null.
std::unique_ptr<ReportCursor> CreateDecisionCursor(const DataSystem& database, const LString& name,
                                                   const Context& request);

class DecisionCursorGenerator : public ReportCursorGenerator {
 public:
  DecisionCursorGenerator(DataSystem& database, const Context& request);
  ~DecisionCursorGenerator() override;

  std::unique_ptr<ReportCursor> MakeCursor(const LString& name) override;
};

// The request's generator: a new `DecisionCursorGenerator`'s inner generator, which owns it.
std::unique_ptr<internalReportCursorGenerator> MakeDecisionCursorGenerator(DataSystem& owner, const Context& request);
