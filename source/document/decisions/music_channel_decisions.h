// The music-business variant's advertising and channel decisions of a product decision.
//
// `HarmelAdvertisingDecisionItem`: the spending on one medium, the advertising share, the
// sub-categories chosen (tagged values) and, as context, the medium's expenditure bounds and a
// revenue ratio; its identifier is a media decision's. Forcing its version forces the same on
// the sub-categories. Items and lists compare field by field (doubles exactly).
// `HarmelProdChannelDecisionItem`: whether the product is sold through one channel, the discount
// and the units forecast, and as context the channel's name, discount bounds, wholesale price,
// units sold and forecast bounds; it derives the discounted price and the revenues.
//
// All are data classes (data_record.h), current version 15. Item streams and field tables:
// "version", then the entries of the field lists in order; the expenditure bounds and the
// forecast bounds from version 7. Lists stream and table "version", "data".
#pragma once

#include "document/dataclass/record_lists.h"
#include "document/values/tagged_value_list.h"
#include "gen/model/modeloid.h"

#define KS_HARMEL_ADVERTISING_DECISION_ITEM_FIELDS(X)                                                    \
  X(FIELD, OID_MediaDecision, objectId, OID, "objectId", Always)                                        \
  X(FIELD, OID_ProductDecision, productDecisionOID, HarmelProductDecisionOID, "productDecisionOID", Always) \
  X(FIELD, short, period, Period, "period", Always)                                                     \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                                               \
  X(FIELD, OID_Media, mediaOID, MediaOID, "mediaOID", Always)                                           \
  X(FIELD, LString, name, Name, "name", Always)                                                         \
  X(FIELD, double, expenditure, Expenditure, "expenditure", Always)                                     \
  X(FIELD, double, advertisingPc, AdvertisingPc, "advertisingPc", Always)                               \
  X(FIELD, double, revenuePc, RevenuePc, "revenuePc", Always)                                           \
  X(FIELD, short, robotPos, RobotPos, "robotPos", Always)                                               \
  X(FIELD, TaggedValueList, advtgSubCat, AdvtgSubCat, "advtgSubCat", Always)                            \
  X(FIELD, double, expenditureMin, ExpenditureMin, "expenditureMin", Since(7))                          \
  X(FIELD, double, expenditureMax, ExpenditureMax, "expenditureMax", Since(7))

class HarmelAdvertisingDecisionItem : public TypedItem<HarmelAdvertisingDecisionItem, OID_MediaDecision> {
 public:
  static constexpr char kClassName[] = "HarmelAdvertisingDecisionItem";
  KS_RECORD_FIELDS(HarmelAdvertisingDecisionItem, KS_HARMEL_ADVERTISING_DECISION_ITEM_FIELDS)

  // Every field but the load version equal (names exactly, doubles exactly).
  bool operator==(const HarmelAdvertisingDecisionItem& other) const;
  bool operator!=(const HarmelAdvertisingDecisionItem& other) const { return !(*this == other); }
  // Sets the load version, and the sub-categories' too.
  void ForceLoadVersion(const VersionId& version) override;
};

class HarmelAdvertisingDecisionList
    : public DataList<HarmelAdvertisingDecisionList, HarmelAdvertisingDecisionItem, OID_MediaDecision> {
 public:
  static constexpr char kClassName[] = "HarmelAdvertisingDecisionList";
};

#define KS_HARMEL_PROD_CHANNEL_DECISION_ITEM_FIELDS(X)                                                   \
  X(FIELD, OID_ProdChannelDecision, objectId, OID, "objectId", Always)                                  \
  X(FIELD, OID_ProductDecision, productDecisionOID, HarmelProductDecisionOID, "productDecisionOID", Always) \
  X(FIELD, short, period, Period, "period", Always)                                                     \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                                               \
  X(FIELD, OID_Channel, channelOID, ChannelOID, "channelOID", Always)                                   \
  X(FIELD, bool, active, Active, "active", Always)                                                      \
  X(FIELD, LString, name, Name, "name", Always)                                                         \
  X(FIELD, double, discount, Discount, "discount", Always)                                              \
  X(FIELD, double, maxDiscount, MaxDiscount, "maxDiscount", Always)                                     \
  X(FIELD, double, minDiscount, MinDiscount, "minDiscount", Always)                                     \
  X(FIELD, DWORD, forecastUnits, ForecastUnits, "forecastUnits", Always)                                \
  X(FIELD, double, wholesalePrice, WholesalePrice, "wholesalePrice", Always)                            \
  X(FIELD, DWORD, actualUnits, ActualUnits, "actualUnits", Always)                                      \
  X(FIELD, short, robotPos, RobotPos, "robotPos", Always)                                               \
  X(FIELD, DWORD, forecastUnitsMin, ForecastUnitsMin, "forecastUnitsMin", Since(7))                     \
  X(FIELD, DWORD, forecastUnitsMax, ForecastUnitsMax, "forecastUnitsMax", Since(7))

class HarmelProdChannelDecisionItem : public TypedItem<HarmelProdChannelDecisionItem, OID_ProdChannelDecision> {
 public:
  static constexpr char kClassName[] = "HarmelProdChannelDecisionItem";
  KS_RECORD_FIELDS(HarmelProdChannelDecisionItem, KS_HARMEL_PROD_CHANNEL_DECISION_ITEM_FIELDS)

  // The wholesale price after the discount, and the revenues of the forecast and actual units.
  double WholesalePriceDisc() const { return (1 - discount) * wholesalePrice; }
  double ForecastRevenue() const { return (1 - discount) * wholesalePrice * static_cast<double>(forecastUnits); }
  double ActualRevenue() const { return (1 - discount) * wholesalePrice * static_cast<double>(actualUnits); }
};

class HarmelProdChannelDecisionList
    : public DataList<HarmelProdChannelDecisionList, HarmelProdChannelDecisionItem, OID_ProdChannelDecision> {
 public:
  static constexpr char kClassName[] = "HarmelProdChannelDecisionList";
};

KS_DECLARE_TYPED_ITEM(HarmelAdvertisingDecisionItem)
KS_DECLARE_DATA_LIST(HarmelAdvertisingDecisionList)
KS_DECLARE_TYPED_ITEM(HarmelProdChannelDecisionItem)
KS_DECLARE_DATA_LIST(HarmelProdChannelDecisionList)
