// What both report value evaluators offer to the request's generator: named values set as
// numbers or texts and removed by name. The generator publishes the request's context through
// it (`internalReportCursorGenerator::ReportValueAttach` / `ReportValueDetach`): the script
// evaluator (`ReportValue3`) keeps them as report variables, the older one (`ReportValue`) as
// totals.
#pragma once

#include "standard/lstring.h"

class BaseReportValue {
 public:
  virtual ~BaseReportValue();
  virtual void AddValue(const LString& name, double number) = 0;
  virtual void AddValue(const LString& name, const LString& text) = 0;
  virtual bool Remove(const LString& name) = 0;
};
