// Decision templates: named presets of one decision - a tag (at most 50 characters), a value, a
// tagged value list (one share per component of the decision) and named variables.
// `DecisionTemplateList` holds them, numbering its items, and finds one by tag ignoring case.
// The model keeps the advertising and sales-promotion templates of each segment this way, and
// every agency carries its own list.
//
// The item is a model item, the list an example list (registered by name), both data classes
// (data_record.h) at current version 15 with the old-form version word 1 for versions 0 and 1.
// Item stream: "baseModel", "version", "Tag", "value", "taggedValues" and from version 6
// "variables"; field table "version", the baseModel part, "tag", "value", "taggedValues",
// "variables". List stream: "version", "nextId" below version 3, "data"; field table
// "version", "nextId", "data".
#pragma once

#include "collect/containers/two_tuple.h"
#include "document/values/tagged_value_list.h"

#define KS_DECISION_TEMPLATE_ITEM_FIELDS(X)                                                   \
  X(FIELD, FixedText<50>, tag, Tag, "Tag", TableName("tag"))                                 \
  X(FIELD, double, value, Value, "value", Always)                                            \
  X(FIELD, TaggedValueList, taggedValues, TaggedValues, "taggedValues", Always)              \
  X(FIELD, TwoTupleList, variables, Variables, "variables", Since(6))

class DecisionTemplateItem : public ModelItem<DecisionTemplateItem> {
 public:
  static constexpr char kClassName[] = "DecisionTemplateItem";
  using LegacyHeader = LegacyVersionWord<1>;
  KS_RECORD_FIELDS(DecisionTemplateItem, KS_DECISION_TEMPLATE_ITEM_FIELDS)

  // Number, tag (exactly), value, tagged values and variables equal.
  bool operator==(const DecisionTemplateItem& other) const;
  bool operator!=(const DecisionTemplateItem& other) const { return !(*this == other); }
  // Sets the load version; the tagged values take it too (at least 1), the variables their
  // own form of it (2 from version 6, else 0).
  void ForceLoadVersion(const VersionId& version) override;
};

class DecisionTemplateList : public ExampleList<DecisionTemplateList, DecisionTemplateItem> {
 public:
  static constexpr char kClassName[] = "DecisionTemplateList";
  using LegacyHeader = LegacyVersionWord<1>;
  static constexpr DWORD kNextIdStreamedBelow = 3;

  // A copy of the first template whose tag equals the text ignoring case; none is fatal
  // ("i < data->Count()"), after a debug line naming the tag.
  DecisionTemplateItem GetItem(const LString& tag) const;
  // Decision1 to Decision3, value 0, with the sample tagged values and variables.
  void LoadExample() override;
};

KS_DECLARE_MODEL_ITEM(DecisionTemplateItem)
KS_DECLARE_EXAMPLE_LIST(DecisionTemplateList)
