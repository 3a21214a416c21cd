// The music-business variant's product decision: the decided values (retail price and margin,
// advertising and sales-promotion budgets, production, forecast sales, customer-service
// expenditure) with their bounds, figures of the period (finished goods, actual sales, unit
// prime cost), and the choice sets the promotion decisions are made from (decision templates,
// agencies, advertising messages, sales-promotion and customer-service options with their
// groups, the sub-categories of the sales-promotion budget) with the choices made. The bounds
// are carried, not enforced. `HarmelProductDecisionList` holds such items.
//
// Both are data classes (data_record.h), current version 15. Item stream and field table:
// "version", then the entries of KS_HARMEL_PRODUCT_DECISION_ITEM_FIELDS in order; actual sales,
// unit prime cost and the production bounds from version 8, the current finished goods from 11,
// the advertising bounds from 4, the messages and options from 5. The upper bounds default to
// 4294967295, the margin's to 1, "agencyStandardPlan" to true. List stream and table
// "version", "data".
#pragma once

#include "collect/containers/string_list.h"
#include "document/decisions/agency.h"
#include "document/decisions/option_lists.h"
#include "gen/model/modeloid.h"

#define KS_HARMEL_PRODUCT_DECISION_ITEM_FIELDS(X)                                                              \
  X(FIELD, OID_ProductDecision, objectId, OID, "objectId", Always)                                            \
  X(FIELD, OID_Decision, decisionOID, DecisionOID, "decisionOID", Always)                                     \
  X(FIELD, short, period, Period, "period", Always)                                                           \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                                                     \
  X(FIELD, OID_Product, productOID, ProductOID, "productOID", Always)                                         \
  X(FIELD, LString, name, Name, "name", Always)                                                               \
  X(FIELD, LONG, state, State, "state", Always)                                                               \
  X(FIELD, short, robotPos, RobotPos, "robotPos", Always)                                                     \
  X(FIELD, OID_Project, projectOID, ProjectOID, "projectOID", Always)                                         \
  X(FIELD, OID_Project, originalProjectOID, OriginalProjectOID, "originalProjectOID", Always)                 \
  X(FIELD, OID_ProjectDecision, projectDecisionOID, ProjectDecisionOID, "projectDecisionOID", Always)         \
  X(FIELD, double, retailPrice, RetailPrice, "retailPrice", Always)                                           \
  X(FIELD, double, maxRetailPrice, MaxRetailPrice, "maxRetailPrice", Always)                                  \
  X(FIELD, double, minRetailPrice, MinRetailPrice, "minRetailPrice", Always)                                  \
  X(FIELD, double, retailMargin, RetailMargin, "retailMargin", Always)                                        \
  X(FIELD, double, maxRetailMargin, MaxRetailMargin, "maxRetailMargin", Always)                               \
  X(FIELD, double, minRetailMargin, MinRetailMargin, "minRetailMargin", Always)                               \
  X(FIELD, double, advertising, Advertising, "advertising", Always)                                           \
  X(FIELD, double, salesPromotion, SalesPromotion, "salesPromotion", Always)                                  \
  X(FIELD, double, minSalesPromotion, MinSalesPromotion, "minSalesPromotion", Always)                         \
  X(FIELD, double, maxSalesPromotion, MaxSalesPromotion, "maxSalesPromotion", Always)                         \
  X(FIELD, double, finGoodsInvUnits, FinGoodsInvUnits, "finGoodsInvUnits", Always)                            \
  X(FIELD, double, forecastSales, ForecastSales, "forecastSales", Always)                                     \
  X(FIELD, double, actualSales, ActualSales, "actualSales", Since(8))                                         \
  X(FIELD, double, unitPrimeCost, UnitPrimeCost, "unitPrimeCost", Since(8))                                   \
  X(FIELD, double, currentFinishedGoodsUnits, CurrentFinishedGoodsUnits, "currentFinishedGoodsUnits", Since(11)) \
  X(FIELD, double, production, Production, "production", Always)                                              \
  X(FIELD, double, minProduction, MinProduction, "minProduction", Since(8))                                   \
  X(FIELD, double, maxProduction, MaxProduction, "maxProduction", Since(8))                                   \
  X(FIELD, TaggedValueList, salesPromotionSubCat, SalesPromotionSubCat, "salesPromotionSubCat", Always)       \
  X(FIELD, DecisionTemplateList, mediaAdvtgDecnTemplates, MediaAdvtgDecnTemplates, "mediaAdvtgDecnTemplates", Always) \
  X(FIELD, DecisionTemplateList, salesPromotionDecnTempl, SalesPromotionDecnTempl, "salesPromotionDecnTempl", Always) \
  X(FIELD, LString, mediaAdvtgTemplate, MediaAdvtgTemplate, "mediaAdvtgTemplate", Always)                     \
  X(FIELD, LString, salesPromoTemplate, SalesPromoTemplate, "salesPromoTemplate", Always)                     \
  X(FIELD, LString, currentAgency, CurrentAgency, "currentAgency", Always)                                    \
  X(FIELD, bool, agencyStandardPlan, AgencyStandardPlan, "agencyStandardPlan", Always)                        \
  X(FIELD, AgencyList, agencies, Agencies, "agencies", Always)                                                \
  X(FIELD, double, maxAdvertising, MaxAdvertising, "maxAdvertising", Since(4))                                \
  X(FIELD, double, minAdvertising, MinAdvertising, "minAdvertising", Since(4))                                \
  X(FIELD, StringList, selectedMsgs, SelectedMsgs, "selectedMsgs", Since(5))                                  \
  X(FIELD, TabList, messageGroups, AdvertisingMessageGroups, "messageGroups", Since(5))                       \
  X(FIELD, AdvertMessageList, messageList, AvailableAdvertisingMessages, "messageList", Since(5))             \
  X(FIELD, double, custServiceExpenditure, CustServiceExpenditure, "custServiceExpenditure", Since(5))        \
  X(FIELD, TabList, salesPromotionGroups, SalesPromotionGroups, "salesPromotionGroups", Since(5))             \
  X(FIELD, AdvertMessageList, salesPromotionOptions, SalesPromotionOptions, "salesPromotionOptions", Since(5)) \
  X(FIELD, StringList, salesPromotionSelectedOptions, SalesPromotionSelectedOptions, "salesPromotionSelectedOptions", Since(5)) \
  X(FIELD, TabList, custServiceGroups, CustServiceGroups, "custServiceGroups", Since(5))                      \
  X(FIELD, AdvertMessageList, custServiceOptions, CustServiceOptions, "custServiceOptions", Since(5))         \
  X(FIELD, StringList, custServiceSelectedOptions, CustServiceSelectedOptions, "custServiceSelectedOptions", Since(5))

class HarmelProductDecisionItem : public TypedItem<HarmelProductDecisionItem, OID_ProductDecision> {
 public:
  static constexpr char kClassName[] = "HarmelProductDecisionItem";
  KS_RECORD_FIELDS(HarmelProductDecisionItem, KS_HARMEL_PRODUCT_DECISION_ITEM_FIELDS)

  // Every field at its default: the upper bounds 4294967295, the margin's 1, the standard plan.
  HarmelProductDecisionItem();

  bool IsDeleted() const { return (state & 1) != 0; }
  bool IsNew() const { return (state & 4) != 0; }
  bool IsChangedProject() const { return (state & 8) != 0; }
  // The retail price less the retailer's margin.
  double WholesalePrice() const { return (1 - retailMargin) * retailPrice; }

  // Every field but the load version equal (doubles and texts exactly, nested lists by their
  // own equality).
  bool operator==(const HarmelProductDecisionItem& other) const;
  bool operator!=(const HarmelProductDecisionItem& other) const { return !(*this == other); }
  // Sets the load version, and the same on the ten nested lists that carry one.
  void ForceLoadVersion(const VersionId& version) override;
};

class HarmelProductDecisionList
    : public DataList<HarmelProductDecisionList, HarmelProductDecisionItem, OID_ProductDecision> {
 public:
  static constexpr char kClassName[] = "HarmelProductDecisionList";
};

KS_DECLARE_TYPED_ITEM(HarmelProductDecisionItem)
KS_DECLARE_DATA_LIST(HarmelProductDecisionList)
