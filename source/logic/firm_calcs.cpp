#include "logic/firm_calcs.h"

#include <cmath>

#include "logic/logicdoc.h"
#include "model/firm.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\firmcalcs"

FirmCalcs::FirmCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, className, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
  firm = OID_Firm(static_cast<LONG>(oids._At(0).Number()));
}

FirmPeriodPeriodCursor FirmCalcs::CurrentFirmPeriod() const {
  auto cursor = doc->FirmPeriodCursor(firm);
  cursor.ToFirst();
  return cursor;
}

FirmPeriodPeriodCursor FirmCalcs::PreviousFirmPeriod() const {
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto cursor = previousDoc.FirmPeriodCursor(firm);
  cursor.ToFirst();
  return cursor;
}

void RequireOneFirmParam(const OIDList& params) { KS_REQUIRE(params.Count() == 1); }

double FiniteField(double value, const char* component, const char* field) {
  if (!std::isfinite(value)) ThrowXmsg(LString(component) + ": " + field + " is not a finite number");
  return value;
}

std::int32_t Trunc32Field(long double value, const char* component, const char* what) {
  if (!std::isfinite(value) || value >= 2147483648.0L || value <= -2147483649.0L)
    ThrowXmsg(LString(component) + ": " + what + " is out of range");
  return static_cast<std::int32_t>(value);
}
