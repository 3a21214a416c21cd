// Advertising agencies a music-product firm can engage: a logical name (at most 10 characters,
// the key decisions name it by), a display name and icon name (at most 50 each), a description,
// a cost and the agency's advertising plans (decision templates). `AgencyList` holds them,
// numbering its items, and finds one by logical name ignoring case.
//
// The item is a model item, the list an example list (registered by name), both data classes
// (data_record.h) at current version 15. Item stream: "baseModel", "version", "Logical",
// "Name", "Icon", "cost", "desc", "advertising"; field table "version", the baseModel part,
// "logical", "name", "cost", "icon", "desc", "advertising" (the cost before the icon). List
// stream: "version", "nextId" below version 3, "data"; field table "version", "nextId", "data".
#pragma once

#include "document/decisions/decision_template.h"

#define KS_AGENCY_ITEM_FIELDS(X)                                                                \
  X(FIELD, FixedText<10>, logical, Logical, "Logical", TableName("logical"))                   \
  X(FIELD, FixedText<50>, name, Name, "Name", TableName("name"))                               \
  X(FIELD, FixedText<50>, icon, Icon, "Icon", TableName("icon"))                               \
  X(FIELD, double, cost, Cost, "cost", Always)                                                 \
  X(FIELD, LString, description, Description, "desc", Always)                                  \
  X(FIELD, DecisionTemplateList, advertising, AdvertisingTemplate, "advertising", Always)

class AgencyItem : public ModelItem<AgencyItem> {
 public:
  static constexpr char kClassName[] = "AgencyItem";
  static constexpr const char* kTableOrder[] = {"version", "baseModel", "logical", "name",
                                                "cost",    "icon",      "desc",    "advertising"};
  KS_RECORD_FIELDS(AgencyItem, KS_AGENCY_ITEM_FIELDS)

  // Number, logical name, name, icon (exactly), cost and plans equal; not the description.
  bool operator==(const AgencyItem& other) const;
  bool operator!=(const AgencyItem& other) const { return !(*this == other); }
};

class AgencyList : public ExampleList<AgencyList, AgencyItem> {
 public:
  static constexpr char kClassName[] = "AgencyList";
  static constexpr DWORD kNextIdStreamedBelow = 3;

  // A copy of the first agency whose logical name equals the text ignoring case; none is fatal
  // ("i < data->Count()").
  AgencyItem GetItem(const LString& logical) const;
  // Log1 to Log3 (Name, Icon, Desc likewise), cost 0, 100000, 200000, the sample plans.
  void LoadExample() override;
};

KS_DECLARE_MODEL_ITEM(AgencyItem)
KS_DECLARE_EXAMPLE_LIST(AgencyList)
