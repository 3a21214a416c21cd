// The choice sets of the music-product decisions: tabs (named groups under which a decision's
// choices are shown: logical name of at most 10 characters, the key; name and icon name of at
// most 50; a description) and options (advertising messages, sales-promotion and
// customer-service options: a tab with the logical name of its group and tagged values that
// carry its effects and costs).
//
// `TabItem` is a model item, `AdvertMessageItem` a record built on it with a load version of its
// own; `TabList` and `AdvertMessageList` are example lists (registered by name) that stream no
// "nextId" though their field tables list it. All are data classes (data_record.h) at current
// version 15.
// Tab stream: "baseModel", "version", "Logical", "Name", "Icon", "desc"; field table "version",
// the baseModel part, "logical", "name", "icon", "desc".
// Option stream: "version" (its own), "TabItem" (the tab part whole), "Group", "values"; field
// table "version", the TabItem part, "group", "values".
// Lists: stream "version", "data"; field table "version", "nextId", "data".
#pragma once

#include "document/values/tagged_value_list.h"

#define KS_TAB_ITEM_FIELDS(X)                                                     \
  X(FIELD, FixedText<10>, logical, Logical, "Logical", TableName("logical"))     \
  X(FIELD, FixedText<50>, name, Name, "Name", TableName("name"))                 \
  X(FIELD, FixedText<50>, icon, Icon, "Icon", TableName("icon"))                 \
  X(FIELD, LString, description, Description, "desc", Always)

class TabItem : public ModelItem<TabItem> {
 public:
  static constexpr char kClassName[] = "TabItem";
  KS_RECORD_FIELDS(TabItem, KS_TAB_ITEM_FIELDS)

  // Number, logical name, name and icon equal (exactly); not the description.
  bool operator==(const TabItem& other) const;
  bool operator!=(const TabItem& other) const { return !(*this == other); }
};

class TabList : public ExampleList<TabList, TabItem> {
 public:
  static constexpr char kClassName[] = "TabList";
  // Log1 to Log5, with Name, Icon and Desc likewise numbered.
  void LoadExample() override;
};

#define KS_ADVERT_MESSAGE_ITEM_FIELDS(X)                                         \
  X(BASE, TabItem, "TabItem", Always)                                           \
  X(FIELD, FixedText<10>, group, Group, "Group", TableName("group"))            \
  X(FIELD, TaggedValueList, values, Values, "values", Always)

class AdvertMessageItem : public DerivedItem<AdvertMessageItem, TabItem> {
 public:
  static constexpr char kClassName[] = "AdvertMessageItem";
  KS_RECORD_FIELDS(AdvertMessageItem, KS_ADVERT_MESSAGE_ITEM_FIELDS)

  // The tab parts equal (as tabs), the groups (exactly) and the values.
  bool operator==(const AdvertMessageItem& other) const;
  bool operator!=(const AdvertMessageItem& other) const { return !(*this == other); }
};

class AdvertMessageList : public ExampleList<AdvertMessageList, AdvertMessageItem> {
 public:
  static constexpr char kClassName[] = "AdvertMessageList";

  // A copy of the first option whose logical name equals the text ignoring case; none is fatal
  // ("i < data->Count()"). Whether there is one.
  AdvertMessageItem GetItem(const LString& logical) const;
  bool ExistsItem(const LString& logical) const;
  // Log1 to Log5 in the groups Group1, Group2, Group1, ..., each with the sample tagged values.
  void LoadExample() override;

 private:
  // The index of the first option of that logical name ignoring case, or the count.
  DWORD FindLogical(const LString& logical) const;
};

KS_DECLARE_MODEL_ITEM(TabItem)
KS_DECLARE_EXAMPLE_LIST(TabList)
KS_DECLARE_DERIVED_ITEM(AdvertMessageItem)
KS_DECLARE_EXAMPLE_LIST(AdvertMessageList)
