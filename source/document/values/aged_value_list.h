// Aged value lists: tagged value mixes by age.
//
// An `AgedValueItem` holds the mix (`TaggedValueList`) for one age; an `AgedValueList` holds
// items by age and answers the mix at any age by linear interpolation between the item at or
// below it and the item above it (`IdealTVL`). Both are data classes (data_record.h): the item
// a model item, the list an example list, current version 15, with the old-form version word 1
// for versions 0 and 1. Item stream: "baseModel", "version", "age", "taggedValues"; list stream:
// "version", "nextId" below version 3, "data". The list owns its items (never shared); an item's
// mix shares its storage as tagged value lists do. One thread at a time.
#pragma once

#include "document/dataclass/record_lists.h"
#include "document/values/tagged_value_list.h"

class AgedValueItem;

#define KS_AGED_VALUE_ITEM_FIELDS(X)           \
  X(FIELD, DWORD, age, Age, "age", Always)     \
  X(FIELD, TaggedValueList, taggedValues, TaggedValues, "taggedValues", Always)

class AgedValueItem : public ModelItem<AgedValueItem> {
 public:
  static constexpr char kClassName[] = "AgedValueItem";
  using LegacyHeader = LegacyVersionWord<1>;
  KS_RECORD_FIELDS(AgedValueItem, KS_AGED_VALUE_ITEM_FIELDS)

  AgedValueItem() = default;
  AgedValueItem(DWORD itemAge, const TaggedValueList& values);

  // Sets the item's load version, and the mix's: the same when above 1, else 1.
  void ForceLoadVersion(const VersionId& version) override;
};

class AgedValueList : public ExampleList<AgedValueList, AgedValueItem> {
 public:
  static constexpr char kClassName[] = "AgedValueList";
  using LegacyHeader = LegacyVersionWord<1>;
  static constexpr DWORD kNextIdStreamedBelow = 3;

  // The mix at an age: none for an empty list, the only item's for one item; otherwise the mix
  // of the item at or below the age (the first of its age) interpolated with that of the item
  // above it, the nearer weighing more; below every item the lowest item's, above every item
  // (a negative age counts as above all) the highest item's. Tags only the upper mix holds are
  // left out; a tag the upper mix lacks keeps the lower value (logged), and a result that does
  // not sum to 1 within 0.005 is logged. The chosen item's mix is returned sharing its storage.
  TaggedValueList IdealTVL(const short& age) const;

  // Three items of age 1, each with the example mix of `TaggedValueList::LoadExample`.
  void LoadExample() override;
};

KS_DECLARE_MODEL_ITEM(AgedValueItem)
KS_DECLARE_EXAMPLE_LIST(AgedValueList)
