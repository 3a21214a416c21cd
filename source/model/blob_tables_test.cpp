#include "model/blob_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collect/database/base_db.h"
#include "standard/exceptions.h"
#include "support/lstring_text.h"
#include "support/model_table_database.h"

using testing_support::ModelTableDatabase;
using testing_support::Str;

namespace {

TaggedValueList BlobTagList(std::initializer_list<std::pair<const char*, double>> values) {
  TaggedValueList list;
  for (const auto& [tag, value] : values) list.Append(TaggedValueItem(tag, value));
  return list;
}

// The tags a cursor walks, from its first record.
std::vector<std::string> BlobWalkTags(TaggedValueObjectCursor cursor) {
  std::vector<std::string> tags;
  for (cursor.ToFirst(); cursor.Valid(); cursor++) tags.push_back(Str(cursor.Get().Tag()));
  return tags;
}

// A cursor that passes only records of at least a given value.
class TaggedValueAtLeastCursor : public TaggedValueObjectCursor {
 public:
  TaggedValueAtLeastCursor(const TaggedValueObjectCursor& all, double least)
      : TaggedValueObjectCursor(all), least(least) {
    Filtered(true);
  }
  bool FilterValid() const override { return Get().Value() >= least; }

 private:
  double least;
};

class BlobHeldTables : public ::testing::Test {
 protected:
  ModelTableDatabase model{"ksfaketable"};
};

}  // namespace

TEST_F(BlobHeldTables, SubListsAreWalkedThroughCachedRecordsByName) {
  ASSERT_TRUE(model.Created());
  TaggedValueItem item("parent", 1);
  item.SubList(BlobTagList({{"a", 0.25}, {"b", 0.5}, {"c", 0.25}}));
  TaggedValue record(item);
  EXPECT_FALSE(record.HasCache());

  TaggedValueObjectCursor one = record.Values();
  EXPECT_TRUE(record.HasCache());
  ASSERT_TRUE(one.Valid());
  EXPECT_EQ(one.Items(), 3u);
  EXPECT_EQ(BlobWalkTags(one), (std::vector<std::string>{"a", "b", "c"}));
  // A second cursor is independent of the first.
  TaggedValueObjectCursor two = record.Values();
  one++;
  EXPECT_EQ(Str(one.Get().Tag()), "b");
  EXPECT_EQ(Str(two.Get().Tag()), "a");
  // Columns by name through the table's buffer.
  EXPECT_EQ(Str(two.GetStringFromFieldName("Tag")), "a");

  // SetTo by identifier lands on the first record with it; an unknown one leaves it invalid.
  const OId second = TaggedValueObjectCursor(record.Values()).CurrentId();
  two.SetTo(second);
  EXPECT_TRUE(two.Valid());
  two.SetTo(OId(DWORD{9999}));
  EXPECT_FALSE(two.Valid());
  EXPECT_FALSE(two.Find(ValueObjectKey(), EQ));
}

TEST_F(BlobHeldTables, TheCacheIsFilledOnceByLowerCaseName) {
  ASSERT_TRUE(model.Created());
  BlobListCache<TaggedValue> cache;
  int calls = 0;
  auto getter = [&calls] {
    ++calls;
    return TaggedValueList();
  };
  EXPECT_FALSE(cache.GetValue(getter, "Values").Valid());
  EXPECT_FALSE(cache.GetValue(getter, "VALUES").Valid());
  EXPECT_FALSE(cache.GetValue(getter, "values").Valid());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cache.Count(), 1u);

  // A getter that throws leaves no entry; the next call tries again.
  EXPECT_THROW(cache.GetValue([]() -> TaggedValueList { ThrowXmsg("no list"); }, "Other"), Xmsg);
  EXPECT_EQ(cache.Count(), 1u);
}

TEST_F(BlobHeldTables, CursorsOutliveReassignedAndDestroyedRecords) {
  ASSERT_TRUE(model.Created());
  TaggedValueItem first("first", 1);
  first.SubList(BlobTagList({{"old 1", 0.5}, {"old 2", 0.5}}));
  TaggedValueItem second("second", 1);
  second.SubList(BlobTagList({{"new", 1}}));

  auto record = std::make_unique<TaggedValue>(first);
  TaggedValueObjectCursor before = record->Values();
  *record = second;
  EXPECT_FALSE(record->HasCache());
  EXPECT_EQ(BlobWalkTags(record->Values()), (std::vector<std::string>{"new"}));
  // The cursor made before still walks the list it was made over.
  EXPECT_EQ(BlobWalkTags(before), (std::vector<std::string>{"old 1", "old 2"}));
  TaggedValueObjectCursor after = record->Values();
  record.reset();
  EXPECT_EQ(BlobWalkTags(after), (std::vector<std::string>{"new"}));
  TaggedValueObjectCursor copied(after);
  EXPECT_EQ(Str(copied.Get().Tag()), "new");
}

TEST_F(BlobHeldTables, AgenciesTemplatesTabsAndMessages) {
  ASSERT_TRUE(model.Created());
  DecisionTemplateItem banner;
  banner.Tag("banner");
  banner.Value(2);
  banner.TaggedValues(BlobTagList({{"x", 0.75}, {"y", 0.25}}));
  DecisionTemplateList templates;
  templates.Append(banner);
  AgencyItem item;
  item.Name("agency");
  item.Logical("AG");
  item.Cost(1500);
  item.AdvertisingTemplate(templates);
  const Agency agency(item);

  DecisionTemplateObjectCursor advertising = agency.Advertising();
  ASSERT_TRUE(advertising.Valid());
  EXPECT_EQ(Str(advertising.Get().Tag()), "banner");
  EXPECT_EQ(BlobWalkTags(advertising.Get().Values()), (std::vector<std::string>{"x", "y"}));
  EXPECT_DOUBLE_EQ(advertising.Get().Value(), 2);

  AgencyList agencies;
  agencies.Append(item);
  AgencyObjectCursor walk = BlobListCursorOver<Agency>(agencies);
  ASSERT_TRUE(walk.Valid());
  EXPECT_EQ(Str(walk.GetStringFromFieldName("Name")), "agency");
  EXPECT_EQ(Str(walk.GetStringFromFieldName("Logical")), "AG");

  TabItem tabItem;
  tabItem.Name("tab");
  Tab tab(tabItem);
  tab = tabItem;
  TabList tabs;
  tabs.Append(tabItem);
  EXPECT_EQ(Str(BlobListCursorOver<Tab>(tabs).GetStringFromFieldName("Name")), "tab");

  AdvertMessageItem messageItem;
  messageItem.Group("G1");
  messageItem.Values(BlobTagList({{"m", 1}}));
  const AdvertMessage message(messageItem);
  EXPECT_EQ(BlobWalkTags(message.Values()), (std::vector<std::string>{"m"}));
  AdvertMessageList messages;
  messages.Append(messageItem);
  EXPECT_EQ(Str(BlobListCursorOver<AdvertMessage>(messages).GetStringFromFieldName("Group")), "G1");
}

TEST_F(BlobHeldTables, DeclaredOncePerDatabase) {
  ASSERT_TRUE(model.Created());
  DeclareTaggedValueTable();
  baseDB* table = GetBlobTable(TaggedValue::Table());
  DeclareTaggedValueTable();
  EXPECT_EQ(GetBlobTable(TaggedValue::Table()), table);
}

TEST(BlobHeldTablesStored, AnOwnersListIsWalkedFilteredAndWrittenBack) {
  ModelTableDatabase model("kstable");
  ASSERT_TRUE(model.Created());
  OID_MediaDecision id;
  {
    MediaDecisionObjectCursor cursor;
    MediaDecision decision;
    decision.AdvtgSubCat(BlobTagList({{"print", 0.5}, {"radio", 0.1}, {"web", 0.4}}));
    ASSERT_TRUE(cursor.Insert(decision));
    id = cursor;
  }
  ASSERT_TRUE(model.Reopen());

  MediaDecisionObjectCursor stored{MediaDecisionObjectKey(id)};
  ASSERT_TRUE(stored.Valid());
  const MediaDecision owner = *static_cast<const MediaDecisionObjectCursor&>(stored);
  TaggedValueObjectCursor all = BlobListCursorOver<TaggedValue>(owner.AdvtgSubCat());
  EXPECT_EQ(BlobWalkTags(all), (std::vector<std::string>{"print", "radio", "web"}));
  TaggedValueAtLeastCursor large(all, 0.3);
  std::vector<std::string> kept;
  for (large.ToFirst(); large.Valid(); large++) kept.push_back(Str(large.Get().Tag()));
  EXPECT_EQ(kept, (std::vector<std::string>{"print", "web"}));

  // Written back: the filtered records, their values doubled, become the owner's list.
  TaggedValueList changed;
  for (large.ToFirst(); large.Valid(); large++) {
    TaggedValueItem item = large.Get();
    item.Value(item.Value() * 2);
    changed.Append(item);
  }
  static_cast<MediaDecision&>(stored.Buffer()).AdvtgSubCat(changed);
  stored.Update();
  ASSERT_TRUE(model.Reopen());
  MediaDecisionObjectCursor again{MediaDecisionObjectKey(id)};
  ASSERT_TRUE(again.Valid());
  const MediaDecision reread = *static_cast<const MediaDecisionObjectCursor&>(again);
  TaggedValueObjectCursor walk = BlobListCursorOver<TaggedValue>(reread.AdvtgSubCat());
  EXPECT_EQ(BlobWalkTags(walk), (std::vector<std::string>{"print", "web"}));
  walk.ToFirst();
  EXPECT_DOUBLE_EQ(walk.Get().Value(), 1.0);
}
