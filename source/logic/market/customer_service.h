// Customer service of the period (slot "slotCustomerService", one instance for the period): each
// live product's chosen service options become its service index in every segment, and each
// firm's service spending is totalled. The scripts without customer service bind the dummy.
#pragma once

#include "logic/compbase.h"

class CustServiceOptionCalcs : public ComponentBase {
 public:
  CustServiceOptionCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  void Init() override {}
  bool Recalc() override;
};

class ServiceDummyCalcs : public ComponentBase {
 public:
  ServiceDummyCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  void Init() override {}
  bool Recalc() override { return true; }
};
