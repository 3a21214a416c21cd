// `RobotSectionName`: the names of the sections of a fixed-robot profile, built from decision
// records or from a name and a period ("NewProduct Cruiser 7"). The period is decimal text.
// Stateless; the operations that take an identifier read the calling thread's model database and
// fail the fatal check "cursor.Items() == 1" when it does not find exactly one record.
#pragma once

#include "gen/model/modeloid.h"
#include "standard/lstring.h"

class RobotSectionName {
 public:
  RobotSectionName() = default;
  virtual ~RobotSectionName();

  virtual LString MakeProductSectionName(const OID_ProductDecision& decision) const;
  virtual LString MakeNewProductSectionName(const LString& name, const short& period) const;
  virtual LString MakeModifiedProductSectionName(const LString& name, const short& period) const;
  virtual LString MakeNewProjectSectionName(const LString& name, const short& period) const;
  virtual LString MakeDistributionSectionName(const OID_DistributionDecision& decision) const;
  virtual LString MakeInvestmentSectionName(const OID_InvestmentDecision& decision) const;
  virtual LString MakeManufacturingSectionName(const OID_InvestmentDecision& decision) const;
};

// "<word> <name> <period>" or, without a name, "<word> <period>": the one place that spells a
// section name, shared by the profile writer.
LString RobotProfileSectionName(const char* word, const LString& name, short period);
LString RobotProfileSectionName(const char* word, short period);
