// A firm's decision for one of its products in one period: the decided values (advertising,
// public relations, price, production, finished-goods weeks, project, name, icon) and the
// context the model fills in for the screens to show and bound them (price and production
// ranges, finished-goods week range, the period's results, stock, unit prime cost, forecast
// limit). The record is the wire form of the product-decision remote calls, so it reads back
// exactly as written; the model bounds a stored record by its own context fields, which must
// therefore travel back unchanged. `ProductDecisionList` holds a period decision's products.
//
// Both are data classes (data_record.h), current version 15. Item stream and field table, after
// "version": the entries of KS_PRODUCT_DECISION_ITEM_FIELDS in order. Version gates: the
// production bounds from 2, the finished-goods week bounds from 7, the unit prime cost from 9
// and "result_ActualProduction" (between "result_ActualSales" and "currentFinishedGoodsUnits")
// from 10. List stream and field table: "version", "data".
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/modeloid.h"

#define KS_PRODUCT_DECISION_ITEM_FIELDS(X)                                                              \
  X(FIELD, OID_ProductDecision, objectId, OID, "objectId", Always)                                     \
  X(FIELD, OID_Decision, decisionOID, DecisionOID, "decisionOID", Always)                              \
  X(FIELD, short, period, Period, "period", Always)                                                    \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                                              \
  X(FIELD, OID_Product, productOID, ProductOID, "productOID", Always)                                  \
  X(FIELD, double, advertising, Advertising, "advertising", Always)                                    \
  X(FIELD, double, publicRelations, PublicRelations, "publicRelations", Always)                        \
  X(FIELD, short, finGoodsInvWeeks, FinGoodsInvWeeks, "finGoodsInvWeeks", Always)                      \
  X(FIELD, OID_Project, projectOID, ProjectOID, "projectOID", Always)                                  \
  X(FIELD, OID_Project, originalProjectOID, OriginalProjectOID, "originalProjectOID", Always)          \
  X(FIELD, double, price, Price, "price", Always)                                                      \
  X(FIELD, double, production, Production, "production", Always)                                       \
  X(FIELD, LONG, state, State, "state", Always)                                                        \
  X(FIELD, LString, productName, ProductName, "productName", Always)                                   \
  X(FIELD, short, robotPos, RobotPos, "robotPos", Always)                                              \
  X(FIELD, OID_Icon, iconOID, IconOID, "iconOID", Always)                                              \
  X(FIELD, OID_PackageDecision, decisionPackageOID, DecisionPackageOID, "decisionPackageOID", Always)  \
  X(FIELD, double, forecastSales, ForecastSales, "forecastSales", Always)                              \
  X(FIELD, double, maxForecastSales, MaxForecastSales, "maxForecastSales", Always)                     \
  X(FIELD, OID_ProjectDecision, projectDecisionOID, ProjectDecisionOID, "projectDecisionOID", Always)  \
  X(FIELD, double, result_ActualSales, Result_ActualSales, "result_ActualSales", Always)               \
  X(FIELD, double, result_ActualProduction, Result_ActualProduction, "result_ActualProduction", Since(10)) \
  X(FIELD, double, currentFinishedGoodsUnits, CurrentFinishedGoodsUnits, "currentFinishedGoodsUnits", Always) \
  X(FIELD, double, currentMinPrice, CurrentMinPrice, "currentMinPrice", Always)                        \
  X(FIELD, double, currentMaxPrice, CurrentMaxPrice, "currentMaxPrice", Always)                        \
  X(FIELD, double, currentProjectSCU, CurrentProjectSCU, "currentProjectSCU", Always)                  \
  X(FIELD, double, minProduction, MinProduction, "minProduction", Since(2))                            \
  X(FIELD, double, maxProduction, MaxProduction, "maxProduction", Since(2))                            \
  X(FIELD, short, finGoodsInvWeeksMin, FinGoodsInvWeeksMin, "finGoodsInvWeeksMin", Since(7))           \
  X(FIELD, short, finGoodsInvWeeksMax, FinGoodsInvWeeksMax, "finGoodsInvWeeksMax", Since(7))           \
  X(FIELD, double, unitPrimeCost, UnitPrimeCost, "unitPrimeCost", Since(9))

class ProductDecisionItem : public TypedItem<ProductDecisionItem, OID_ProductDecision> {
 public:
  static constexpr char kClassName[] = "ProductDecisionItem";
  KS_RECORD_FIELDS(ProductDecisionItem, KS_PRODUCT_DECISION_ITEM_FIELDS)

  // The bits of the state word (other bits are carried unchanged).
  static constexpr LONG kStateDeleted = 1;
  static constexpr LONG kStateNew = 4;
  static constexpr LONG kStateChangedProject = 8;
  bool IsDeleted() const { return (state & kStateDeleted) != 0; }
  bool IsNew() const { return (state & kStateNew) != 0; }
  bool IsChangedProject() const { return (state & kStateChangedProject) != 0; }

  // Folds what a screen changed into this record: each decided field (and the product, robot
  // position, icon, package, forecast and its limit, project decision) whose value differs
  // between the item as the screen received it and as the screen left it takes the latter
  // value; the rest, the context fields and the load version stay. Numbers that are not a
  // number compare as equal. Fatal (`Xfatal`) unless all three carry the same identifier.
  void Merge(const ProductDecisionItem& screenOriginalItem, const ProductDecisionItem& screenCurrentItem);
};

class ProductDecisionList : public DataList<ProductDecisionList, ProductDecisionItem, OID_ProductDecision> {
 public:
  static constexpr char kClassName[] = "ProductDecisionList";
};

KS_DECLARE_TYPED_ITEM(ProductDecisionItem)
KS_DECLARE_DATA_LIST(ProductDecisionList)
