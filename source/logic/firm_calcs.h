// What the components computed once per firm share: the firm as the only identifier, the
// factory every such class registers, and the guard that keeps a value that is not a finite
// number out of the model tables.
#pragma once

#include <cstdint>

#include "collect/containers/oid_list.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "gen/model/modeloid.h"
#include "logic/compbase.h"

// A component whose only identifier is a firm.
class FirmCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  FirmCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 1; }
  OID_Firm Firm() const { return firm; }

 protected:
  // The firm's FirmPeriod record of the calculation period and of the one before, each on a
  // cursor standing on it (the document's checks: exactly one record).
  FirmPeriodPeriodCursor CurrentFirmPeriod() const;
  FirmPeriodPeriodCursor PreviousFirmPeriod() const;

  OID_Firm firm;
};

// Pre-condition "params.Count() == 1" of every per-firm factory.
void RequireOneFirmParam(const OIDList& params);

// The factory of a per-firm component class `C` (constructed from the framework's lists).
template <class C>
ComponentBase* CreateFirmCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  RequireOneFirmParam(params);
  return new C(doc, paramTypes, params);
}

// `value` when it is a finite number; otherwise an `Xmsg` "<component>: <field> is not a finite
// number", so that a period calculation fails rather than store NaN or infinity.
double FiniteField(double value, const char* component, const char* field);

// `value` truncated toward zero to a whole 32-bit number; a value that is not a finite number or
// does not fit is an `Xmsg` "<component>: <what> is out of range" rather than an undefined
// conversion.
std::int32_t Trunc32Field(long double value, const char* component, const char* what);
