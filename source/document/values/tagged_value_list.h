// Tagged value lists: mixes of named shares.
//
// A `TaggedValueItem` is one share: a tag (at most 50 characters), a value (0 to 1 in a
// balanced mix), an icon name (at most 50 characters) and an optional sub-list that splits the
// share further. A `TaggedValueList` is the mix; balanced, its values sum to 1. Both are data
// classes (data_record.h): the item a model item, the list an example list numbering its items,
// both at current version 15 with the old-form version word 1 for versions 0 and 1.
//
// Item stream: "baseModel", "version", "Tag", "value", and from version 2 "Icon", "testList"
// (whether the sub-list holds items) and, when it does, "list". Reading a version-2-or-later
// item empties its sub-list first; reading a version-1 item keeps its icon and sub-list. Field
// table: "version", the baseModel part, "tag", "value", "icon", "list".
// List stream: "version", "nextId" below version 3, "data"; field table "version", "nextId",
// "data".
//
// Shared storage: copies and assignments of a list share one item array (a holder count says
// how many); a copy starts with `nextId` 1 and load version 15, an assigned list keeps its own.
// `Append` and `ForceLoadVersion` first give the list an array of its own (`ForceCopy`), so
// they change only that list; `Clear` gives it a new empty array; everything else works on the
// array in place, so every list sharing it sees the change (`NormaliseData`, reading a stream).
// The holder count is a plain counter: a list and all lists sharing its array belong to one
// thread at a time.
//
// Tags compare exactly except in `GetItem` and `ExistsItem` (case ignored). Oddities that do
// not stop the work (values outside 0 to 1, missing tags, unbalanced levels being normalised)
// are written as debug lines; an unbalanced level where one must balance, a missing tag in
// `GetItem` and a third level in `MergeSubBranches` are fatal pre-condition checks (`Xfatal`).
#pragma once

#include "document/dataclass/record_lists.h"

class TaggedValueItem;
class _TaggedValueArray;

#define KS_TAGGED_VALUE_ITEM_FIELDS(X)                                                        \
  X(FIELD, FixedText<50>, tag, Tag, "Tag", TableName("tag"))                                 \
  X(FIELD, double, value, Value, "value", Always)                                            \
  X(FIELD, FixedText<50>, icon, Icon, "Icon", Since(2) | TableName("icon"))                  \
  X(FIELD, TaggedValueList, list, SubList, "list", Since(2) | OptionalPart("testList") | ByTypeName)

class TaggedValueList : public ExampleList<TaggedValueList, TaggedValueItem, _TaggedValueArray> {
 public:
  static constexpr char kClassName[] = "TaggedValueList";
  using LegacyHeader = LegacyVersionWord<1>;
  static constexpr DWORD kNextIdStreamedBelow = 3;

  TaggedValueList() = default;
  // Shares the other list's items; `nextId` 1, load version 15.
  TaggedValueList(const TaggedValueList& other);
  // Shares the other list's items; `nextId` and the load version stay.
  TaggedValueList& operator=(const TaggedValueList& other);
  ~TaggedValueList() override;

  void Append(const TaggedValueItem& item);
  // A new empty array of its own; `nextId` stays.
  void Clear();
  // An array of its own: the shared items copied (numbered as `Append` numbers them).
  void ForceCopy();
  void ForceLoadVersion(const VersionId& version) override;
  // Whether this list and the other hold the same array.
  bool SharesStorageWith(const TaggedValueList& other) const { return data == other.data; }

  // The first item whose tag equals the name ignoring case (fatal "i < data->Count()" when
  // none does); whether there is one.
  const TaggedValueItem& GetItem(const LString& name) const;
  bool ExistsItem(const LString& name) const;

  // The sum of the values (a value outside 0 to 1 is logged).
  long double Total() const;
  // Checks that this list and every sub-list sum to 1 within 0.005 (an empty list passes).
  void ValidateData() const;
  // Corrects this list and every sub-list to sum to 1: a surplus comes off the first items,
  // none below 0; a shortfall goes to the first item. Changes the shared array in place.
  void NormaliseData() const;
  // A rating from 0 to 1 of this mix against the ideal mix, sub-lists weighted in.
  long double CompareTo(const TaggedValueList& ideal) const;
  // One level from two: per distinct sub-level tag, the sum of item value times sub-value.
  TaggedValueList MergeSubBranches() const;

  void LoadExample() override;

  // Removing items in place would change lists that share them: a list is emptied by `Clear`.
  void Empty() = delete;
  void RemoveByOID(const OId&) = delete;
  void RemoveByIndex(const unsigned int&) = delete;
  bool Modify(const TaggedValueItem&) = delete;

 private:
  void Release() noexcept;
};

class TaggedValueItem : public ModelItem<TaggedValueItem> {
 public:
  static constexpr char kClassName[] = "TaggedValueItem";
  using LegacyHeader = LegacyVersionWord<1>;
  KS_RECORD_FIELDS(TaggedValueItem, KS_TAGGED_VALUE_ITEM_FIELDS)

  TaggedValueItem() = default;
  TaggedValueItem(const LString& tag, double value, const LString& icon = LString());
  // Load version 15, then as assignment.
  TaggedValueItem(const TaggedValueItem& other);
  // Copies the number, the tag and the value; the icon and the sub-list (shared) only from an
  // item of load version above 1; never the load version.
  TaggedValueItem& operator=(const TaggedValueItem& other);

  bool HasSubList() const { return list.Count() != 0; }
  // Number, tag (exactly) and value equal, and the sub-lists when the right-hand item's load
  // version is above 1; the icon is not compared.
  bool operator==(const TaggedValueItem& other) const;
  bool operator!=(const TaggedValueItem& other) const { return !(*this == other); }
  // (`ForceLoadVersion` sets this item's load version only; the sub-list keeps its own.)
};

KS_DECLARE_EXAMPLE_LIST(TaggedValueList)
KS_DECLARE_MODEL_ITEM(TaggedValueItem)
