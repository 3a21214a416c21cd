// The option lists of a segment period: agencies, decision templates and the sales-promotion
// sub-categories by buyer age, each decoded once per object and kept while it holds its record.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "collect/containers/variant.h"
#include "document/values/aged_value_list.h"
#include "model/blob_tables.h"
#include "model/segment.h"
#include "support/model_entity_fixture.h"

namespace {

class SegmentOptionLists : public testing_support::ModelEntityTest {
 protected:
  SegmentOptionLists() = default;
  explicit SegmentOptionLists(const std::string& backEnd) : ModelEntityTest(backEnd) {}

  static AgencyList Agencies(std::initializer_list<const char*> names) {
    AgencyList list;
    for (const char* name : names) {
      AgencyItem item;
      item.Name(name);
      list.Append(item);
    }
    return list;
  }
  // Sub-category lists for the ages, each one value of 10 x the age.
  static AgedValueList SubCats(std::initializer_list<DWORD> ages) {
    AgedValueList list;
    for (DWORD age : ages) {
      TaggedValueList values;
      values.Append(TaggedValueItem("Age" + DWord2Str(age), age * 10.0));
      list.Append(AgedValueItem(age, values));
    }
    return list;
  }
  static VariantList Age(DWORD age) {
    Variant value;
    value = age;
    return VariantList(&value);
  }
};

std::string OptionXmsg(const std::function<void()>& action) {
  try {
    action();
  } catch (const Xmsg& error) {
    return error.why().c_str();
  }
  return "(no exception)";
}

std::string AgencyNames(AgencyObjectCursor cursor) {
  std::string names;
  for (; cursor.Valid(); cursor++) names += std::string(cursor.Get().Name().c_str()) + ",";
  return names;
}

// On the engine that stores blob fields.
class SegmentOptionListsStored : public SegmentOptionLists {
 protected:
  SegmentOptionListsStored() : SegmentOptionLists("kstable") {}
};

}  // namespace

TEST_F(SegmentOptionLists, SubCategoriesByAgeWithinTheStoredAges) {
  SegmentPeriod row;
  row.SalesPromotionSubCats(SubCats({25, 18, 40}));
  EXPECT_EQ(row.LowSalesPromotionSubCats(), 18u);
  EXPECT_EQ(row.HighSalesPromotionSubCats(), 40u);
  const TaggedValueObjectCursor quarter = row.SalesPromotionSubCatsValues(Age(25));
  ASSERT_TRUE(quarter.Valid());
  EXPECT_EQ(quarter.Get().Value(), 250);
  EXPECT_EQ(std::string(quarter.Get().Tag().c_str()), "Age25");
  // The second request walks the list cached for the age: the record's own list is not read.
  row.SalesPromotionSubCats(SubCats({18, 25, 26}));
  EXPECT_EQ(row.SalesPromotionSubCatsValues(Age(25)).Get().Value(), 250);
  row.SalesPromotionSubCats(SubCats({18, 25, 40}));

  for (DWORD age : {10u, 41u})
    EXPECT_EQ(OptionXmsg([&] { row.SalesPromotionSubCatsValues(Age(age)); }),
              "MediaHabit::SalesPromotionSubCatsValues: Error - " + std::to_string(age) + " is out of range");
  EXPECT_EQ(OptionXmsg([&] { row.SalesPromotionSubCatsValues(Age(30)); }),
            "GetSalesPromotionSubCats: Error - unable to get list for age 30");
  EXPECT_EQ(OptionXmsg([&] { row.SalesPromotionSubCatsValues(VariantList()); }),
            "MediaHabit::SalesPromotionSubCatsValues: Error - 0 is out of range");

  SegmentPeriod empty;
  EXPECT_EQ(empty.LowSalesPromotionSubCats(), 0u);
  EXPECT_EQ(empty.HighSalesPromotionSubCats(), 0u);
  EXPECT_EQ(OptionXmsg([&] { empty.SalesPromotionSubCatsValues(Age(0)); }),
            "MediaHabit::SalesPromotionSubCatsValues: Error - 0 is out of range");
}

TEST_F(SegmentOptionLists, ListsAreDecodedOncePerRecordOfTheObject) {
  SegmentPeriod row;
  row.Agencies(Agencies({"Ads & Co", "Bright"}));
  const AgencyObjectCursor first = row.AgencyValues();
  EXPECT_EQ(AgencyNames(first), "Ads & Co,Bright,");
  // Changing the blob of the same record object does not decode again...
  row.Agencies(Agencies({"Other"}));
  EXPECT_EQ(AgencyNames(row.AgencyValues()), "Ads & Co,Bright,");
  // ...another record given to the object (assigned, or copied by the type buffer) does.
  SegmentPeriod other;
  other.Agencies(Agencies({"Cheap"}));
  row = other;
  EXPECT_EQ(AgencyNames(row.AgencyValues()), "Cheap,");
  SegmentPeriod viaTypeBuffer;
  viaTypeBuffer.Agencies(Agencies({"Old"}));
  EXPECT_EQ(AgencyNames(viaTypeBuffer.AgencyValues()), "Old,");
  SegmentPeriod_TB().Assign(viaTypeBuffer, other);
  EXPECT_EQ(AgencyNames(viaTypeBuffer.AgencyValues()), "Cheap,");
  // A copy starts without the cache; a cursor handed out keeps its list.
  const SegmentPeriod copy(row);
  EXPECT_EQ(AgencyNames(copy.AgencyValues()), "Cheap,");
  EXPECT_EQ(AgencyNames(first), "Ads & Co,Bright,");

  // The two template lists are kept apart.
  DecisionTemplateItem radio;
  radio.Tag("radio");
  DecisionTemplateList media;
  media.Append(radio);
  DecisionTemplateItem coupon;
  coupon.Tag("coupon");
  DecisionTemplateList promotion;
  promotion.Append(coupon);
  SegmentPeriod templates;
  templates.MediaAdvtgDecnTemplates(media);
  templates.SalesPromotionDecnTempl(promotion);
  EXPECT_EQ(std::string(templates.MediaAdvtgDecnTemplatesValues().Get().Tag().c_str()), "radio");
  EXPECT_EQ(std::string(templates.SalesPromotionDecnTemplValues().Get().Tag().c_str()), "coupon");
  EXPECT_FALSE(SegmentPeriod().AgencyValues().Valid());  // an empty list
}

TEST_F(SegmentOptionListsStored, ReportsReachTheListsOfAStoredSegmentPeriod) {
  const OID_SegmentPeriod stored = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& row) {
    row.Period(2);
    row.Agencies(Agencies({"Ads & Co"}));
    row.SalesPromotionSubCats(SubCats({18, 25}));
  });
  const SegmentPeriodObjectCursor cursor{SegmentPeriodObjectKey(stored)};
  ASSERT_TRUE(cursor.Valid());
  std::unique_ptr<baseCursor> agencies = cursor.GetCursorFromFieldName("AgencyValues");
  ASSERT_TRUE(agencies && agencies->Valid());
  EXPECT_EQ(std::string(agencies->GetStringFromFieldName("Name").c_str()), "Ads & Co");
  EXPECT_EQ(std::string(cursor.GetStringFromFieldName("HighSalesPromotionSubCats").c_str()), "25");
  EXPECT_EQ(std::string(cursor.GetStringFromFieldName("LowSalesPromotionSubCats").c_str()), "18");
  EXPECT_EQ(cursor->SalesPromotionSubCatsValues(Age(18)).Get().Value(), 180);
}
