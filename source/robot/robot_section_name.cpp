#include "robot/robot_section_name.h"

#include "model/decision_children.h"
#include "model/investment_decision.h"
#include "model/product_decision.h"
#include "standard/check.h"
#include "standard/formatters.h"

#define kSourcePath "source\\robot\\robotsectionname"

LString RobotProfileSectionName(const char* word, const LString& name, short period) {
  return LString(word) + " " + name + " " + LargeInt2Str(period);
}

LString RobotProfileSectionName(const char* word, short period) {
  return LString(word) + " " + LargeInt2Str(period);
}

RobotSectionName::~RobotSectionName() = default;

LString RobotSectionName::MakeProductSectionName(const OID_ProductDecision& decision) const {
  ProductDecisionObjectCursor cursor;
  cursor.Restrict(ProductDecisionObjectKey(decision));
  KS_ASSERT(cursor.Items() == 1);
  return RobotProfileSectionName("Product", std::as_const(cursor)->ProductName(), std::as_const(cursor)->Period());
}

LString RobotSectionName::MakeNewProductSectionName(const LString& name, const short& period) const {
  return RobotProfileSectionName("NewProduct", name, period);
}

LString RobotSectionName::MakeModifiedProductSectionName(const LString& name, const short& period) const {
  return RobotProfileSectionName("ModifyProduct", name, period);
}

LString RobotSectionName::MakeNewProjectSectionName(const LString& name, const short& period) const {
  return RobotProfileSectionName("Project", name, period);
}

LString RobotSectionName::MakeDistributionSectionName(const OID_DistributionDecision& decision) const {
  DistributionDecisionObjectCursor cursor;
  cursor.Restrict(DistributionDecisionObjectKey(decision));
  KS_ASSERT(cursor.Items() == 1);
  return RobotProfileSectionName("Distribution", std::as_const(cursor)->ChannelName(), std::as_const(cursor)->Period());
}

LString RobotSectionName::MakeInvestmentSectionName(const OID_InvestmentDecision& decision) const {
  InvestmentDecisionObjectCursor cursor;
  cursor.Restrict(InvestmentDecisionObjectKey(decision));
  KS_ASSERT(cursor.Items() == 1);
  return RobotProfileSectionName("Investment", std::as_const(cursor)->Period());
}

LString RobotSectionName::MakeManufacturingSectionName(const OID_InvestmentDecision& decision) const {
  InvestmentDecisionObjectCursor cursor;
  cursor.Restrict(InvestmentDecisionObjectKey(decision));
  KS_ASSERT(cursor.Items() == 1);
  return RobotProfileSectionName("Manufacturing", std::as_const(cursor)->Period());
}
