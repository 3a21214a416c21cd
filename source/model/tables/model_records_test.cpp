// The generated record, key and cursor classes through their typed members: declared defaults
// and text widths, blob fields in every content form (in memory and stored), copies, the
// type-access registration, typed cursors and keys, and tables used from two threads.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "collect/containers/string_list.h"
#include "collect/database/base_db.h"
#include "collect/dbbase/context.h"
#include "collect_testing/expect_fatal.h"
#include "document/decisions/agency.h"
#include "document/values/tagged_value_list.h"
#include "standard/exceptions.h"
#include "standard/ini_resource.h"
#include "standard/memory_stream.h"
#include "support/lstring_text.h"
#include "support/model_table_database.h"

namespace {

using testing_support::AllModelTables;
using testing_support::ModelTableDatabase;
using testing_support::Str;

// The XDR form of a content object, to compare contents by.
template <class Content>
std::string XdrOf(const Content& content) {
  XDRInOutStream stream;
  content >> static_cast<InStream&>(stream);
  Blob bytes;
  bytes.Set(static_cast<const MemBuffer&>(stream));
  return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
}

TEST(ModelRecordDefaults, DeclaredDefaultsOfEveryTable) {
  struct DefaultCase {
    const char* field;
    double actual;
    double expected;
  } cases[] = {
      {"Industry.NewPlantAccumEfficPerSCUScalar", IndustryData().NewPlantAccumEfficPerSCUScalar(), 0.33333},
      {"Industry.BrandingCarryover", IndustryData().BrandingCarryover(), 0.5},
      {"Industry.ForecastUnitSalesMax", IndustryData().ForecastUnitSalesMax(), 1000000.0},
      {"Industry.MinSharePriceForEquityRepurchase", IndustryData().MinSharePriceForEquityRepurchase(), 5.0},
      {"Industry.EqRepurchPcIssuedShares", IndustryData().EqRepurchPcIssuedShares(), 0.1},
      {"Industry.BatchSizeMin", static_cast<double>(IndustryData().BatchSizeMin()), 50},
      {"Industry.BatchSizeMax", static_cast<double>(IndustryData().BatchSizeMax()), 10000},
      {"Industry.RawMaterialsInvWeeksMax", static_cast<double>(IndustryData().RawMaterialsInvWeeksMax()), 50},
      {"Industry.SCUPurchasedMaxMin", IndustryData().SCUPurchasedMaxMin(), 25000.0},
      {"Industry.SuppRelationsMax", IndustryData().SuppRelationsMax(), 10000000.0},
      {"Industry.AdvertisingMax", IndustryData().AdvertisingMax(), 0.0},
      {"Industry.PRMax", IndustryData().PRMax(), 0.0},
      {"Industry.SalaryLevelMin", IndustryData().SalaryLevelMin(), 15000.0},
      {"Industry.SalaryLevelMax", IndustryData().SalaryLevelMax(), 35000.0},
      {"Industry.ProjectExpenditureMax", IndustryData().ProjectExpenditureMax(), 100000000.0},
      {"Industry.TargetCostMax", IndustryData().TargetCostMax(), 1000.0},
      {"Industry.FinGoodsInvWeeksMax", static_cast<double>(IndustryData().FinGoodsInvWeeksMax()), 50},
      {"Industry.PromotionBudgetMax", IndustryData().PromotionBudgetMax(), 50000000.0},
      {"Industry.CanOfflineDefault", IndustryData().CanOfflineDefault() ? 1.0 : 0.0, 1},
      {"Industry.CanCompetitorDefault", IndustryData().CanCompetitorDefault() ? 1.0 : 0.0, 0},
      {"Media.AdvertisingMax", MediaData().AdvertisingMax(), 20000000.0},
      {"Media.PRMax", MediaData().PRMax(), 20000000.0},
      {"Media.AdvertisingMin", MediaData().AdvertisingMin(), 0.0},
      {"Segment.StartPeriod", static_cast<double>(SegmentData().StartPeriod()), 0},
      {"World.ScenarioProdType", static_cast<double>(WorldData().ScenarioProdType()), 0},
      {"FirmPeriod.TotalAccumulatedDiv", FirmPeriodData().TotalAccumulatedDiv(), 0.0},
  };
  for (const DefaultCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;
  EXPECT_EQ(Str(WorldData().RobotTIG()), "DERorUdered");
}

TEST(ModelRecordDefaults, EveryOtherFieldIsZeroAndEveryBlobBoundEmpty) {
  for (const ModelTableSpec* table : AllModelTables()) {
    SCOPED_TRACE(table->className);
    std::unique_ptr<baseModel> record(table->newRecord());
    const ModelRecordParts parts = table->parts(*record);
    EXPECT_EQ(record->objID, 0);
    unsigned stored = 8;
    for (WORD i = 0; i < table->fieldCount; ++i) stored += table->fields[i].width;
    EXPECT_EQ(stored, table->storedRecordSize);
    for (WORD i = 1; i < table->fieldCount; ++i) {
      const ModelFieldSpec& field = table->fields[i];
      if (field.kind == ModelFieldKind::Blob || field.hasDefault) continue;
      for (WORD b = 0; b < field.width; ++b) ASSERT_EQ(parts.block[field.place + b], 0) << field.name;
    }
    for (size_t b = 0; b < parts.blobCount; ++b) {
      EXPECT_EQ(parts.blobs[b].FieldNumber(), table->blobFields[b]);
      EXPECT_FALSE(HasModelBlob(parts.blobs[b]));
      EXPECT_FALSE(parts.blobs[b].Changed());
    }
  }
}

TEST(ModelRecordText, SetterKeepsAtMostWidthLessOne) {
  const std::string long150(150, 'x');
  struct TextCase {
    const char* field;
    std::string given;
    size_t kept;
  } cases[] = {{"Attribute.Name", long150, 100},        {"Attribute.Name", std::string(100, 'y'), 100},
               {"Attribute.Name", "", 0},                {"WorldPeriod.LogicTIG", long150, 25},
               {"World.EventNonce", long150, 15},        {"Package.ServiceOIDs", std::string(1200, 'z'), 1000}};
  for (const TextCase& c : cases) {
    std::string kept;
    const std::string field = c.field;
    if (field == "Attribute.Name") {
      AttributeData record;
      record.Name(c.given.c_str());
      kept = Str(record.Name());
    } else if (field == "WorldPeriod.LogicTIG") {
      WorldPeriodData record;
      record.LogicTIG(c.given.c_str());
      kept = Str(record.LogicTIG());
    } else if (field == "World.EventNonce") {
      WorldData record;
      record.EventNonce(c.given.c_str());
      kept = Str(record.EventNonce());
    } else {
      PackageData record;
      record.ServiceOIDs(c.given.c_str());
      kept = Str(record.ServiceOIDs());
    }
    EXPECT_EQ(kept, c.given.substr(0, c.kept)) << c.field;
  }
  // A shorter text leaves nothing of the longer one behind it.
  WorldData world;
  world.RobotTIG("ab");
  EXPECT_EQ(std::string(world.robotTIG, sizeof world.robotTIG), std::string("ab") + std::string(24, '\0'));
}

TEST(ModelRecordIdentifiers, TypedIdentifiersAndIconsPlainOne) {
  static_assert(std::is_same_v<decltype(AttributeData().Industry_OID()), const OID_Industry>);
  // Icon records are identified by their own kind; only the field that names no class, and the
  // object key over Icon's identifier field, hold a plain OId.
  static_assert(std::is_same_v<decltype(IconData().ObjectId()), const OID_Icon>);
  static_assert(std::is_convertible_v<const IconObjectCursor&, OID_Icon>);
  static_assert(std::is_convertible_v<const IconData&, OID_Icon>);
  static_assert(std::is_same_v<decltype(IconObjectKey().f1), OId>);
  static_assert(std::is_same_v<decltype(PackageData().Icon_OID()), const OId>);
  IconData icon;
  icon.ObjectId(OID_Icon(3));
  const OID_Icon iconId = icon;
  EXPECT_EQ(iconId.Number(), 3u);
  AttributeData attribute;
  attribute.ObjectId(OID_Attribute(7));
  attribute.Industry_OID(-1);
  EXPECT_EQ(static_cast<OID_Attribute>(attribute).Number(), 7u);
  EXPECT_EQ(attribute.Industry_OID().Number(), 4294967295u);
}

TEST(ModelRecordBlobs, ContentFormsRoundTripInMemory) {
  MediaDecisionData media;
  EXPECT_EQ(XdrOf(media.AdvtgSubCat()), XdrOf(TaggedValueList()));  // never set: an empty list
  ProductPeriodData period;
  StringList messages;
  messages.Append("first");
  messages.Append("second");
  period.SelectedMessages(messages);
  EXPECT_TRUE(period.HasSelectedMessages());
  EXPECT_EQ(XdrOf(period.SelectedMessages()), XdrOf(messages));
  EXPECT_EQ(period.SelectedMessages().Count(), 2u);
  MarketResearchDecisionData research;
  Context context;
  context.Add("Period", LONG{4}, true);
  research.ReportContext(context);
  EXPECT_EQ(XdrOf(research.ReportContext()), XdrOf(context));
  research.Text("report text");
  EXPECT_EQ(Str(research.Text()), "report text");
  SegmentPeriodData segment;
  segment.Agencies(AgencyList());
  EXPECT_EQ(XdrOf(segment.Agencies()), XdrOf(AgencyList()));
  RobotData robot;
  robot.FixbotData(IniResource());
  EXPECT_EQ(XdrOf(robot.FixbotData()), XdrOf(IniResource()));
  IconData icon;
  Blob picture;
  picture.Set("\x89PNG", 4);
  icon.Display(picture);
  EXPECT_EQ(icon.Display().Size(), 4u);
}

TEST(ModelRecordBlobs, ReadingABlobWithNothingToReadLeavesTheRecordAsItWas) {
  // A new record, and a copy of a stored one whose identifier was cleared: the getter answers
  // an empty blob and loads and changes nothing.
  IconData fresh;
  EXPECT_EQ(fresh.Display().Size(), 0u);
  EXPECT_FALSE(fresh.HasDisplay());
  EXPECT_FALSE(IconData::PartsOf(fresh).blobs[0].Loaded());
  IconData bound;
  IconData::PartsOf(bound).blobs[0].Address() = 40;
  EXPECT_EQ(bound.Display().Size(), 0u);
  const BlobData& slot = IconData::PartsOf(bound).blobs[0];
  EXPECT_FALSE(slot.Loaded());
  EXPECT_FALSE(slot.Changed());
  EXPECT_EQ(slot.Address(), 40u);
}

TEST(ModelRecordKeys, ValuesAreCheckedAsTheBaseKeyChecksThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(InterestPeriodStepKey(OID_World(1), short{2}, nan), Xmsg);
  const InterestPeriodStepKey key(OID_World(1), short{2}, 0.25);
  EXPECT_EQ(key.f3, 0.25);
  EXPECT_EQ(key.FieldsUsed(), 3u);
}

TEST(ModelRecordBlobs, DamagedContentIsAnErrorAndEmptyContentAnEmptyObject) {
  MediaDecisionData media;
  Blob damaged;
  damaged.Set("\x00\x00\x00", 3);
  MediaDecisionData::PartsOf(media).blobs[0].Replace(damaged);
  EXPECT_THROW(media.AdvtgSubCat(), Xmsg);
  MediaDecisionData::PartsOf(media).blobs[0].Replace(Blob());
  EXPECT_EQ(XdrOf(media.AdvtgSubCat()), XdrOf(TaggedValueList()));
}

TEST(ModelRecordBlobs, TextIsReadWithinItsStoredSize) {
  MarketResearchDecisionData research;
  Blob unterminated;
  unterminated.Set("abc", 3);  // a damaged or foreign blob: no zero byte
  MarketResearchDecisionData::PartsOf(research).blobs[1].Replace(unterminated);
  EXPECT_EQ(Str(research.Text()), "abc");
  Blob empty;
  MarketResearchDecisionData::PartsOf(research).blobs[1].Replace(empty);
  EXPECT_EQ(Str(research.Text()), "");
  MarketResearchDecisionData unstored;
  EXPECT_FATAL(unstored.Text(), "::Valid(ObjectId())");
}

TEST(ModelRecordBlobs, CopiesOwnTheirContentAndKeepStoredBindings) {
  ProductPeriodData source;
  StringList one;
  one.Append("one");
  source.SelectedMessages(one);
  ProductPeriodData copy(source);
  ModelRecordParts from = ProductPeriodData::PartsOf(source), to = ProductPeriodData::PartsOf(copy);
  ASSERT_TRUE(to.blobs[2].Loaded());
  EXPECT_TRUE(to.blobs[2].Changed());
  EXPECT_NE(to.blobs[2].BlobPointer().Data(), from.blobs[2].BlobPointer().Data());
  StringList two;
  two.Append("two");
  copy.SelectedMessages(two);
  EXPECT_EQ(Str(source.SelectedMessages()[0]), "one");
  // Assigning into a record with loaded content replaces it; assigning to itself keeps all.
  copy = source;
  EXPECT_EQ(Str(copy.SelectedMessages()[0]), "one");
  from.blobs[3].Address() = 77;
  copy = source;
  EXPECT_EQ(to.blobs[3].Address(), 77u);
  EXPECT_FALSE(to.blobs[3].Loaded());
  source = source;
  EXPECT_TRUE(from.blobs[2].Loaded());
  EXPECT_EQ(from.blobs[3].Address(), 77u);
  EXPECT_EQ(Str(source.SelectedMessages()[0]), "one");
  // Clone is the assignment.
  ProductPeriodData cloned;
  cloned.Clone(source);
  EXPECT_EQ(XdrOf(cloned.SelectedMessages()), XdrOf(one));
}

class StoredModelRecords : public ::testing::Test {
 protected:
  ModelTableDatabase model{"kstable"};
};

TEST_F(StoredModelRecords, BlobsAreReadFromStorageOnFirstUse) {
  ASSERT_TRUE(model.Created());
  ProductPeriodObjectCursor cursor;
  ProductPeriod record;
  StringList messages;
  messages.Append("stored");
  record.SelectedMessages(messages);
  ASSERT_TRUE(cursor.Insert(record));
  const OID_ProductPeriod id = cursor;
  MarketResearchDecisionObjectCursor research;
  MarketResearchDecision decision;
  decision.Text("stored text");
  ASSERT_TRUE(research.Insert(decision));
  const OID_MarketResearchDecision researchId = research;
  ASSERT_TRUE(model.Reopen());

  ProductPeriodObjectCursor again{ProductPeriodObjectKey(id)};
  ASSERT_TRUE(again.Valid());
  ProductPeriod copy = *static_cast<const ProductPeriodObjectCursor&>(again);
  EXPECT_TRUE(copy.HasSelectedMessages());
  EXPECT_FALSE(copy.HasCustServiceSelOptions());
  EXPECT_EQ(XdrOf(copy.SelectedMessages()), XdrOf(messages));
  EXPECT_EQ(XdrOf(copy.CustServiceSelOptions()), XdrOf(StringList()));
  MarketResearchDecisionObjectCursor researchAgain{MarketResearchDecisionObjectKey(researchId)};
  MarketResearchDecision stored = *static_cast<const MarketResearchDecisionObjectCursor&>(researchAgain);
  EXPECT_EQ(Str(stored.Text()), "stored text");
}

TEST_F(StoredModelRecords, ACopyWithoutIdentifierLeavesTheStoredBlobAlone) {
  ASSERT_TRUE(model.Created());
  IconObjectCursor cursor;
  Icon icon;
  Blob picture;
  picture.Set("\x89PNG", 4);
  icon.Display(picture);
  ASSERT_TRUE(cursor.Insert(icon));
  const OID_Icon id = cursor;
  ASSERT_TRUE(model.Reopen());

  IconObjectCursor stored{IconObjectKey(id)};
  ASSERT_TRUE(stored.Valid());
  Icon copy = *std::as_const(stored);
  copy.ObjectId(OID_Icon());
  EXPECT_EQ(copy.Display().Size(), 0u);  // no identifier: nothing to read it by
  IconObjectCursor inserter;
  ASSERT_TRUE(inserter.Insert(copy));
  ASSERT_TRUE(model.Reopen());
  IconObjectCursor again{IconObjectKey(id)};
  ASSERT_TRUE(again.Valid());
  Icon original = *std::as_const(again);
  EXPECT_EQ(original.Display().Size(), 4u);
}

TEST_F(StoredModelRecords, TypedCursorsWalkFindAndChange) {
  ASSERT_TRUE(model.Created());
  AttributeIndustryCursor cursor;
  for (int i = 0; i < 6; ++i) {
    Attribute attribute;
    attribute.Name(("attribute " + std::to_string(5 - i)).c_str());
    attribute.Industry_OID(i % 2 + 1);
    ASSERT_TRUE(cursor.Insert(attribute));
  }
  // Restricted to industry 2, in name order.
  AttributeIndustryCursor walk;
  walk.Restrict(AttributeIndustryKey(OID_Industry(2)));
  std::string names;
  for (; walk.Valid(); walk += 1) names += Str(std::as_const(walk)->Name()) + ";";
  EXPECT_EQ(names, "attribute 0;attribute 2;attribute 4;");
  AttributeIndustryCursor found(AttributeIndustryKey(OID_Industry(1), "attribute 3"));
  ASSERT_TRUE(found.Valid());
  EXPECT_FALSE(AttributeIndustryCursor(AttributeIndustryKey(OID_Industry(3), "attribute 3")).Valid());
  // A copy stands where the original stands; a change is written back when the cursor moves.
  AttributeIndustryCursor copy(found);
  EXPECT_EQ(static_cast<OID_Attribute>(copy), static_cast<OID_Attribute>(found));
  AttributeNameCursor byName(found);
  EXPECT_EQ(Str(std::as_const(byName)->Name()), "attribute 3");
  found->Name("renamed");
  found.ToFirst();
  AttributeNameCursor renamed(AttributeNameKey("renamed"));
  EXPECT_TRUE(renamed.Valid());
  AttributeIndustryCursor assigned;
  assigned = copy;
  EXPECT_EQ(static_cast<OID_Attribute>(assigned), static_cast<OID_Attribute>(copy));
  AttributeIndustryCursor none(AttributeIndustryKey(OID_Industry(9)));
  EXPECT_FATAL(std::as_const(none)->Name(), "Valid()");
  // Fields by name, the table by its three spellings.
  EXPECT_EQ(Str(GetFieldStringAttribute(const_cast<Attribute&>(*std::as_const(byName)), "Name")), "renamed");
  EXPECT_EQ(GetTableAttribute(), AttributeTableDB());
  EXPECT_EQ(AttributeData::TableDB(), AttributeTableDB());
}

TEST(ModelTypeAccess, EveryTableIsRegisteredByItsClassNameIgnoringCase) {
  for (const ModelTableSpec* table : AllModelTables()) {
    std::string lower = table->className;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const baseTypeBuffer::Factory factory = baseTypeBuffer::Get(lower.c_str());
    ASSERT_NE(factory, nullptr) << table->className;
    EXPECT_EQ(factory()->DeclareFunction(), table->declare) << table->className;
  }
  EXPECT_EQ(baseTypeBuffer::Get("NoSuchTable"), nullptr);
  ModelTableDatabase model("ksfaketable");
  ASSERT_TRUE(model.Created());
  baseDB* serviceType = model.Get().FindDB_FromClassName("ServiceType");
  ASSERT_NE(serviceType, nullptr);
  EXPECT_EQ(Str(serviceType->TableName()), "servicetype");
}

TEST(ModelTablesInThreads, EachThreadDeclaresInItsOwnDatabaseUnderOneIndex) {
  int indexes[2] = {-2, -2};
  unsigned short numbers[2] = {0, 0};
  auto declare = [&](int i) {
    ModelTableDatabase model("ksfaketable", i == 0 ? "first" : "second");
    if (!model.Created()) return;
    DeclareTableStaffType();
    indexes[i] = StaffTypeTableSpec.tableIndex->load();
    numbers[i] = model.Get().GetTableIndex(static_cast<unsigned>(indexes[i]));
  };
  std::thread first(declare, 0), second(declare, 1);
  first.join();
  second.join();
  EXPECT_EQ(indexes[0], indexes[1]);
  EXPECT_NE(indexes[0], -1);
  EXPECT_NE(numbers[0], 0);
  EXPECT_NE(numbers[1], 0);
}

TEST(ModelXdrStreams, ReadBackWhatWasWrittenAndRefuseShortReads) {
  XDRInOutStream stream;
  const unsigned char seven[] = {0, 0, 0, 7, 1};
  stream.Put(seven, sizeof seven);
  EXPECT_TRUE(stream.TestDWord(7));
  EXPECT_FALSE(stream.TestDWord(8));
  EXPECT_EQ(stream.Available(), 5u);
  unsigned char eight[8];
  EXPECT_FALSE(static_cast<MemBuffer&>(stream).Get(eight, 8));
  EXPECT_EQ(stream.Available(), 5u);
  unsigned char four[4];
  EXPECT_TRUE(static_cast<MemBuffer&>(stream).Get(four, 4));
  EXPECT_FALSE(stream.TestDWord(1));  // one byte left: no word to compare
}

}  // namespace
