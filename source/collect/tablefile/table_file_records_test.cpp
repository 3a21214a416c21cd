// Changing stored records: insertion, change and deletion through record objects, field-value
// records with tokens, and restructuring the stored tables to a new schema.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "collect/containers/string_hash.h"
#include "collect/containers/string_list.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/internal_key_cache.h"
#include "collect/tablefile/internal_rec_cache.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/tables.h"
#include "collect_testing/expect_fatal.h"
#include "network/base64.h"
#include "standard/date_time.h"
#include "standard/example_registry.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/memory_stream.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "support/tablefile_schema.h"

namespace {

// A class whose stored form changes with its version: version 1 holds a text, version 2 the
// text and its length.
class VersionedNote : public BaseExample, public VersionedObject {
 public:
  static const BaseExample::Registration registration;
  VersionId GetLoadVersion() const override { return version; }
  void ForceLoadVersion(const VersionId& v) override { version = v; }
  void LoadExample() override { text = "example"; }
  void StreamExample(InStream* in, OutStream* out) override {
    if (in != nullptr) {
      *in << version << text;
      if (version.Number() >= 2) *in << text.length();
    } else {
      *out >> version >> text;
      if (version.Number() >= 2) {
        unsigned int length = 0;
        *out >> length;
      }
    }
  }
  VersionId version{2};
  LString text;
};
const BaseExample::Registration VersionedNote::registration(
    "VersionedNote", []() -> std::unique_ptr<BaseExample> { return std::make_unique<VersionedNote>(); });

std::string NoteBytes(DWORD version, const char* text) {
  VersionedNote note;
  note.version = VersionId(version);
  note.text = text;
  XDRInOutStream bytes;
  note.Stream(static_cast<InStream&>(bytes));
  return std::string(bytes.DataPtr(), bytes.Len());
}

std::string Base64Of(const std::string& bytes) {
  Base64String encoded;
  encoded.Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
  return encoded.Base64Str().c_str();
}

testing_support::FieldLines ShopFields(const char* noteVersion = "1") {
  static std::string note;
  note = std::string("dbBLOB(VersionedNote*note.h*kstable_tests*") + noteVersion + "),0,0,FALSE,,,,,";
  return {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"},
          {"Owner", "dbOID,4,0,FALSE,,,,,"},
          {"Title", "dbSTRING,20,0,FALSE,,,,,"},
          {"Price", "dbMONEY,8,2,FALSE,,,,,"},
          {"Note", note.c_str()}};
}

const testing_support::IndexLines kShopIndexes = {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"},
                                                  {"ByTitle", "UNIQUE,NOCASE,Title"},
                                                  {"ByOwner", "NONUNIQUE,CASE,Owner"}};

std::unique_ptr<ListOfTableBase> ShopSchema(const testing_support::FieldLines& fields,
                                            const testing_support::IndexLines& indexes = kShopIndexes,
                                            bool withStock = false) {
  std::vector<std::unique_ptr<TableBase>> tables;
  tables.push_back(testing_support::TableDefinition("Shop", fields, indexes));
  if (withStock)
    tables.push_back(testing_support::TableDefinition("Stock", {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"}},
                                                      {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"}}));
  return testing_support::SchemaOf(std::move(tables));
}

struct ShopModel : baseModel {
  LONG owner = 0;  // an identifier of another record: its 32-bit number
  char title[21] = {};
  double price = 0;
  BlobData note;
};

struct Change {
  std::string table;
  DWORD oid;
  bool removed;
};

void NoteChange(void* context, const LString& tableName, const OId& oid, bool removed) {
  static_cast<std::vector<Change>*>(context)->push_back({tableName.c_str(), oid.Number(), removed});
}

class TableFileRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::EnsureProgramVersion();
    file.Open(Path(), "", false, "", &NoteChange, &changes);
    file.Restructure(GetProgramVersion(), ShopSchema(ShopFields()).get());
  }
  LString Path() const { return folder / "shop.dbx"; }
  _Table2& Shop() { return file.FindTable("Shop"); }

  static Record Item(const char* id, const char* title, Record::Actions action = Record::insertion) {
    Record record("Shop", action);
    record.Append(RecordField("ObjectId", id));
    record.Append(RecordField("Title", title));
    return record;
  }
  void Apply(std::initializer_list<Record> records) {
    RecordList list;
    for (const Record& record : records) list.Append(record);
    file.UpdateRecords(list, false);
  }
  Record Read(DWORD oid) {
    Record record;
    file.ReadRecord(record, Item(DWord2Str(oid).c_str(), ""));
    return record;
  }
  std::string Value(DWORD oid, const char* field) { return Read(oid).Find(field)->Value().c_str(); }

  const FieldList& ClassFields() {
    ShopModel sample;
    const char* start = reinterpret_cast<const char*>(static_cast<baseModel*>(&sample));
    const void* members[] = {&sample.objID, &sample.owner, sample.title, &sample.price, &sample.note};
    classFields = std::make_unique<FieldList>(true);
    for (DWORD i = 0; i < 5; ++i) {
      std::unique_ptr<Field> copy = file.TableFields("Shop")[i].Clone();
      copy->ClassOffset(static_cast<WORD>(static_cast<const char*>(members[i]) - start));
      classFields->Append(copy.release());
    }
    return *classFields;
  }
  ShopModel Load(DWORD oid) {
    ShopModel model;
    TableLowRecWrap stored = file.GetLowRec(file.FindAddress(Shop(), OId(oid)));
    file.GetFromDatabase(stored, ClassFields(), static_cast<baseModel*>(&model));
    return model;
  }

  testing_support::ScratchFolder folder;
  std::vector<Change> changes;
  TableFile file;
  std::unique_ptr<FieldList> classFields;
};

TEST_F(TableFileRecords, TokensStandForOneNewIdentifierPerBatch) {
  Apply({Item("99", "seed")});
  Record first = Item("[New]", "first");
  Record second = Item("[other]", "second");
  second.Append(RecordField("Owner", "[NEW]"));
  Apply({first, second});
  EXPECT_EQ(Value(100, "Title"), "first");
  EXPECT_EQ(Value(101, "Owner"), "100");
  Apply({Item("[New]", "third")});
  EXPECT_EQ(Value(102, "Title"), "third");

  TableFile::SubstDict dictionary;
  Record explicitId = Item("250", "x");
  EXPECT_EQ(file.ResolveTokens(Shop(), explicitId, dictionary).Number(), 250u);
  EXPECT_EQ(file.NextAuto(), 251u);
  Record bracket = Item("[", "x");
  EXPECT_XMSG(file.ResolveTokens(Shop(), bracket, dictionary),
              "Error - ResolveTokens - The ObjectId field holds no identifier: [ (::Valid(objectId))");
  Record change = Item("[token]", "x", Record::modification);
  EXPECT_XMSG(file.ResolveTokens(Shop(), change, dictionary),
              "Error - ResolveTokens Record UPDATE - The ObjectId field contained a TOKEN, not an actual OID");
  Record nameless("Shop", Record::insertion);
  nameless.Append(RecordField("Title", "x"));
  EXPECT_XMSG(file.ResolveTokens(Shop(), nameless, dictionary), "Error - ResolveTokens - The ObjectId field was missing");
}

TEST_F(TableFileRecords, RecordCacheServesRereadsAndNeverAFreedPlace) {
  Apply({Item("1", "lamp"), Item("2", "desk")});
  EXPECT_EQ(file.RecordCache(), nullptr);  // off unless asked for
  file.CacheSettings().recordCacheOn = true;
  file.Reopen();
  ASSERT_NE(file.RecordCache(), nullptr);

  const DWORD lamp = file.FindAddress(Shop(), OId(1));
  const TableLowRecWrap first = file.GetLowRec(lamp);
  const TableLowRecWrap again = file.GetLowRec(lamp);
  EXPECT_EQ(&first.Rec(), &again.Rec());  // the second read came from the cache
  EXPECT_EQ(file.RecordCache()->Hits(), 1u);

  // A change moves the record and frees its old place; a deleted record's place may be given
  // to the next new record: neither may be answered from the cache.
  Apply({Item("1", "lamp two", Record::modification)});
  EXPECT_EQ(Value(1, "Title"), "lamp two");
  const DWORD desk = file.FindAddress(Shop(), OId(2));
  EXPECT_EQ(Value(2, "Title"), "desk");
  Apply({Item("2", "", Record::zap)});
  file.Flush();  // freed places are given out again once the change is committed
  Apply({Item("3", "chair")});
  const DWORD chair = file.FindAddress(Shop(), OId(3));
  EXPECT_TRUE(chair == lamp || chair == desk) << chair;  // a place read (and cached) before
  EXPECT_EQ(Value(3, "Title"), "chair");
  EXPECT_EQ(Load(3).title, std::string("chair"));

  file.Close();
  EXPECT_EQ(file.RecordCache(), nullptr);
}

TEST_F(TableFileRecords, KeyCachesHoldRebuiltKeyValuesAndGiveThemBack) {
  Apply({Item("1", "pear"), Item("2", "apple"), Item("3", "fig"), Item("4", "kiwi")});
  file.CacheSettings().keyCachesOn = true;
  file.CacheSettings().keyCachesAdaptive = false;
  file.Reopen();  // from the index file: the entries come back without key values
  TableSecondaryIndex* byTitle = Shop().SecondaryIndexes().FindNumber(1);
  ASSERT_NE(byTitle, nullptr);
  EXPECT_EQ(byTitle->KeyCache(), nullptr);

  std::vector<std::unique_ptr<Table_Template_Key>> keys;
  std::vector<DWORD> order;
  for (auto* node = byTitle->First(); node != nullptr; node = byTitle->Next(node)) {
    keys.push_back(byTitle->EntryKey(node));
    order.push_back(TableDataIndex::At(node)->Oid().Number());
  }
  EXPECT_EQ(order, (std::vector<DWORD>{2, 3, 4, 1}));
  ASSERT_NE(byTitle->KeyCache(), nullptr);
  EXPECT_EQ(byTitle->KeyCache()->Count(), 4u);

  // A flush gives every value back; lookups build them again and find the same records.
  file.FlushKeyCaches(0);
  EXPECT_EQ(byTitle->KeyCache(), nullptr);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(TableDataIndex::At(byTitle->Find(*keys[i], EQ))->Oid().Number(), order[i]);
  ASSERT_NE(byTitle->KeyCache(), nullptr);
  const DWORD cached = byTitle->KeyCache()->Count();
  Apply({Item("3", "", Record::zap)});  // the entry leaves the cache with its record
  EXPECT_EQ(byTitle->KeyCache()->Count(), cached - 1);

  // The adaptive form keeps few values once its hit rate is high, and ticks shrink it further.
  file.CacheSettings().keyCachesAdaptive = true;
  file.CacheSettings().keyPercent = 50;
  file.CacheSettings().keyRange = 10;
  file.CacheSettings().keySize = 1;
  file.Reopen();
  byTitle = Shop().SecondaryIndexes().FindNumber(1);
  for (int round = 0; round < 20; ++round)
    for (size_t i : {0, 2, 3}) EXPECT_EQ(TableDataIndex::At(byTitle->Find(*keys[i], EQ))->Oid().Number(), order[i]);
  for (int tick = 0; tick < 5; ++tick) file.Tick(10);
  ASSERT_NE(byTitle->KeyCache(), nullptr);
  EXPECT_LE(byTitle->KeyCache()->Count(), 2u);
  EXPECT_EQ(TableDataIndex::At(byTitle->Find(*keys[3], EQ))->Oid().Number(), order[3]);
}

TEST_F(TableFileRecords, MissingFieldsTakeTheirDefaultOrTheEmptyValue) {
  std::vector<std::unique_ptr<TableBase>> tables;
  testing_support::FieldLines fields = ShopFields();
  fields.push_back({"Region", "dbSTRING,10,0,FALSE,,,\"north\",,"});
  fields.push_back({"Stamp", "dbTIMESTAMP,8,0,FALSE,,,,,"});
  fields.push_back({"Day", "dbDATE,4,0,FALSE,,,,,"});
  fields.push_back({"At", "dbTIME,4,0,FALSE,,,,,"});
  file.Restructure(GetProgramVersion(), ShopSchema(fields).get());
  Apply({Item("1", "lamp")});
  EXPECT_EQ(Value(1, "Region"), "north");
  EXPECT_EQ(Value(1, "Price"), "0");
  EXPECT_EQ(Value(1, "Owner"), "0");
  EXPECT_EQ(Value(1, "Note"), "");
  // Dates and times take the empty values (day 0, no time), never the current day or time.
  EXPECT_EQ(Value(1, "Stamp"), DateTime().CollapsedString().c_str());
  EXPECT_EQ(Value(1, "Day"), Date().CollapsedString().c_str());
  EXPECT_EQ(Value(1, "At"), Time().CollapsedString().c_str());
}

TEST_F(TableFileRecords, InsertingTakesANewIdentifierAndCopiesTheBlobsOfACopiedRecord) {
  ShopModel model;
  std::snprintf(model.title, sizeof model.title, "%s", "chair");
  Blob note;
  const std::string bytes = NoteBytes(1, "oak");
  note.Set(bytes.data(), static_cast<DWORD>(bytes.size()));
  model.note.Replace(note);
  model.objID = 77;
  const OId first = file.InsertRecord(Shop(), ClassFields(), model);
  EXPECT_EQ(first.Number(), 1u);
  EXPECT_EQ(model.objID, 1);

  ShopModel copy = Load(1);
  std::snprintf(copy.title, sizeof copy.title, "%s", "stool");
  const DWORD originalNote = copy.note.Address();
  const OId second = file.InsertRecord(Shop(), ClassFields(), copy);
  EXPECT_EQ(second.Number(), 2u);
  EXPECT_NE(copy.note.Address(), originalNote);
  EXPECT_EQ(Value(2, "Note"), Value(1, "Note"));
  EXPECT_EQ(Load(1).note.Address(), originalNote);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].table, "SHOP");
  EXPECT_EQ(changes[1].oid, 2u);
  EXPECT_FALSE(changes[1].removed);
}

TEST_F(TableFileRecords, AnInsertionThatBreaksAUniqueIndexLeavesNoBlock) {
  Apply({Item("1", "lamp")});
  ShopModel model;
  std::snprintf(model.title, sizeof model.title, "%s", "LAMP");
  EXPECT_XMSG(file.InsertRecord(Shop(), ClassFields(), model), "Insertion Key violation in SHOP on ByTitle");
  file.Close();
  FileDelete(folder / "shop.dbi");
  file.Open(Path(), "", false, "", nullptr, nullptr);
  EXPECT_EQ(Shop().PrimaryIndex().Count(), 1u);
  std::snprintf(model.title, sizeof model.title, "%s", "desk");
  // The refused insertion was handed identifier 2, which is never handed out again.
  EXPECT_EQ(file.InsertRecord(Shop(), ClassFields(), model).Number(), 3u);
}

TEST_F(TableFileRecords, ChangesKeepOrMoveTheirIndexEntries) {
  Apply({Item("1", "lamp"), Item("2", "desk")});
  std::unique_ptr<TableCursor> onTitle = file.OpenCursor("Shop", "ByTitle");
  onTitle->FindOId(OId(1));
  ShopModel model = Load(1);
  model.price = 12.5;
  file.ModifyRecord(Shop(), ClassFields(), model);
  EXPECT_TRUE(onTitle->Valid());
  EXPECT_EQ(Value(1, "Price"), "12.5");

  std::snprintf(model.title, sizeof model.title, "%s", "DESK");
  EXPECT_XMSG(file.ModifyRecord(Shop(), ClassFields(), model), "Modify Key violation in SHOP on ByTitle");
  EXPECT_EQ(Value(1, "Title"), "lamp");
  std::snprintf(model.title, sizeof model.title, "%s", "armchair");
  file.ModifyRecord(Shop(), ClassFields(), model);
  std::vector<std::string> titles;
  for (onTitle->ToFirst(); onTitle->Valid(); onTitle->Next(1))
    titles.push_back(Value(onTitle->CurrentOId().Number(), "Title"));
  EXPECT_EQ(titles, (std::vector<std::string>{"armchair", "desk"}));
  model.objID = 9;
  EXPECT_XMSG(file.ModifyRecord(Shop(), ClassFields(), model), "Cannot locate record to update in SHOP");
  model.objID = 0;
  EXPECT_XMSG(file.ModifyRecord(Shop(), ClassFields(), model), "Invalid oid on record to update for SHOP");
}

TEST_F(TableFileRecords, DeletingARecordFreesItsBlobsAndIsReported) {
  Record item = Item("1", "lamp");
  item.Append(RecordField("Note", Base64Of(NoteBytes(1, "brass")).c_str()));
  Apply({item});
  const DWORD note = Load(1).note.Address();
  ASSERT_NE(note, 0u);
  file.DeleteRecord(Shop(), file.GetLowRec(file.FindAddress(Shop(), OId(1))));
  EXPECT_EQ(file.FindAddress(Shop(), OId(1)), 0u);
  file.Flush();  // the blob is freed when the removal is committed
  Blob blob;
  DateTime stamp;
  EXPECT_THROW(file.ReadBlob(blob, note, Shop().TableNumber(), 4, OId(1), stamp), Xmsg);
  EXPECT_TRUE(changes.back().removed);
}

TEST_F(TableFileRecords, ChangeRecordsCompleteThemselvesFromTheStoredRecord) {
  Record item = Item("1", "lamp");
  item.Append(RecordField("Price", "3.25"));
  item.Append(RecordField("Note", Base64Of(NoteBytes(1, "brass")).c_str()));
  Apply({item});
  const DWORD note = Load(1).note.Address();
  Record change("Shop", Record::modification);
  change.Append(RecordField("ObjectId", "1"));
  change.Append(RecordField("Title", "lantern"));
  Apply({change});
  EXPECT_EQ(Value(1, "Title"), "lantern");
  EXPECT_EQ(Value(1, "Price"), "3.25");
  EXPECT_EQ(Load(1).note.Address(), note);

  Apply({Item("5", "new by change", Record::modification)});
  EXPECT_EQ(Value(5, "Title"), "new by change");
  Record zap("Shop", Record::zap);
  zap.Append(RecordField("ObjectId", "5"));
  zap.Append(RecordField("Note", "not even base64"));
  Apply({zap});
  EXPECT_EQ(file.FindAddress(Shop(), OId(5)), 0u);

  Record empty = Item("6", "bare");
  empty.Append(RecordField("Note", ""));
  Apply({empty});
  EXPECT_EQ(Load(6).note.Address(), 0u);
  EXPECT_EQ(Value(6, "Note"), "");
}

TEST_F(TableFileRecords, AChangeThatBreaksAUniqueIndexLosesNothing) {
  Record item = Item("1", "lamp");
  item.Append(RecordField("Note", Base64Of(NoteBytes(1, "brass")).c_str()));
  Apply({item, Item("2", "desk")});
  const Record before = Read(1);
  Record clash = Item("1", "DESK", Record::modification);
  clash.Append(RecordField("Note", Base64Of(NoteBytes(1, "steel")).c_str()));
  EXPECT_XMSG(Apply({clash}),
              "TableFile::IndexRecord: non-unique record added to unique index, tableName=SHOP, indexName=ByTitle");
  EXPECT_TRUE(Read(1).SameAs(before));
  file.Close();
  FileDelete(folder / "shop.dbi");
  file.Open(Path(), "", false, "", nullptr, nullptr);
  EXPECT_TRUE(Read(1).SameAs(before));
  EXPECT_EQ(Shop().SecondaryIndexes()[0].Count(), 2u);
}

TEST_F(TableFileRecords, RecordsTravelAsListsAndAsStreams) {
  XDRInOutStream stream;
  stream << true;
  Item("[a]", "one") >> stream;
  stream << true;
  Item("[b]", "two") >> stream;
  stream << false;
  file.UpdateRecords(stream);
  RecordList all;
  file.ReadRecords(all, "shop");
  ASSERT_EQ(all.Count(), 2u);
  EXPECT_EQ(all[0].Action(), Record::modification);
  EXPECT_EQ(all[1].Find("Title")->Value(), LString("two"));
  RecordList none;
  file.Restructure(GetProgramVersion(), ShopSchema(ShopFields(), kShopIndexes, true).get());
  file.ReadRecords(none, "Stock");
  EXPECT_EQ(none.Count(), 0u);

  Record stranger("Elsewhere", Record::insertion);
  stranger.Append(RecordField("ObjectId", "1"));
  RecordList skipped;
  skipped.Append(stranger);
  file.UpdateRecords(skipped, true);
  EXPECT_XMSG(file.UpdateRecords(skipped, false),
              ("Table hash " + std::string(DWord2Str(Record::Hash("Elsewhere")).c_str()) + " does not exist").c_str());

  Record kept("Shop", Record::zap);
  file.GetRecord(file.GetLowRec(file.FindAddress(Shop(), OId(1))), file.TableFields("Shop"), kept);
  EXPECT_EQ(kept.Action(), Record::zap);
  EXPECT_EQ(kept.Find("Title")->Value(), LString("one"));
}

TEST_F(TableFileRecords, BlobAddressesThatHoldNoBlockAreRefused) {
  Record item = Item("1", "lamp");
  item.Append(RecordField("Note", Base64Of(NoteBytes(1, "brass")).c_str()));
  Apply({item});
  const DWORD note = Load(1).note.Address();
  Blob blob;
  DateTime stamp;
  // An address read from a damaged file may point anywhere: inside a slot, before the data,
  // past the end.
  for (const DWORD address : {note + 2, note - 1, DWORD{1}, note + 0x100000u}) {
    EXPECT_XMSG(file.ReadBlob(blob, address, Shop().TableNumber(), 4, OId(1), stamp),
                ("No block at address " + std::string(DWord2Str(address).c_str()) + " of " + Path().c_str()).c_str());
  }
  file.ReadBlob(blob, note, Shop().TableNumber(), 4, OId(1), stamp);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.Data()), blob.Size()), NoteBytes(1, "brass"));
}

TEST_F(TableFileRecords, RestructuringWithoutASchemaOnlyStampsTheVersion) {
  Apply({Item("1", "lamp")});
  VersionInfo newer(7, 1, 0, 0);
  file.Restructure(newer, nullptr);
  VersionInfo stored;
  file.GetDBCodeVersion(stored);
  EXPECT_EQ(stored.Formatted(), newer.Formatted());
  EXPECT_EQ(Value(1, "Title"), "lamp");
}

TEST_F(TableFileRecords, RestructuringAddsDropsAndConverts) {
  Record item = Item("1", "lamp");
  item.Append(RecordField("Note", Base64Of(NoteBytes(1, "brass")).c_str()));
  Apply({item, Item("2", "desk")});
  const DWORD oldNote = Load(1).note.Address();
  DateTime oldStamp;
  Blob oldBlob;
  file.ReadBlob(oldBlob, oldNote, Shop().TableNumber(), 4, OId(1), oldStamp);

  // A new table takes the next number; the blob class rose to version 2.
  file.Restructure(GetProgramVersion(), ShopSchema(ShopFields("2"), kShopIndexes, true).get());
  EXPECT_EQ(file.FindTable("Stock").TableNumber(), 2);
  EXPECT_EQ(file.FindTable("Stock").PrimaryIndex().Count(), 0u);
  const DWORD newNote = Load(1).note.Address();
  EXPECT_NE(newNote, oldNote);
  Blob blob;
  DateTime stamp;
  file.ReadBlob(blob, newNote, Shop().TableNumber(), 4, OId(1), stamp);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.Data()), blob.Size()), NoteBytes(2, "brass"));
  EXPECT_EQ(stamp, oldStamp);
  EXPECT_THROW(file.ReadBlob(blob, oldNote, Shop().TableNumber(), 4, OId(1), stamp), Xmsg);

  // The note moves to another field number: its blob follows under the new signature.
  const std::string noteText = Value(1, "Note");
  // A blob of a known class reads as the class's text form, version first.
  EXPECT_EQ(noteText.rfind("<2>,\"brass\"", 0), 0u) << noteText;
  testing_support::FieldLines moved = ShopFields("2");
  moved.insert(moved.begin() + 1, {"Code", "dbINT32,4,0,FALSE,,,\"7\",,"});
  file.Restructure(GetProgramVersion(), ShopSchema(moved, kShopIndexes, false).get());
  EXPECT_XMSG(file.FindTable("Stock"), "Table Stock does not exist");
  EXPECT_EQ(Value(1, "Code"), "7");
  EXPECT_EQ(Value(1, "Note"), noteText);

  // The note is dropped: its blob blocks go.
  testing_support::FieldLines dropped = moved;
  dropped.pop_back();
  TableLowRecWrap stored = file.GetLowRec(file.FindAddress(Shop(), OId(1)));
  Record plain;
  file.RecordFromStored(plain, Shop(), stored, false);
  const DWORD noteAddress = static_cast<DWORD>(std::stoul(plain.Find("Note")->Value().c_str()));
  file.Restructure(GetProgramVersion(), ShopSchema(dropped, kShopIndexes, false).get());
  EXPECT_EQ(Read(1).Find("Note"), nullptr);
  EXPECT_THROW(file.ReadBlob(blob, noteAddress, Shop().TableNumber(), 5, OId(1), stamp), Xmsg);
  EXPECT_EQ(file.FindTableByHash(StringHash("shop")), &Shop());
  EXPECT_EQ(file.FindTableByHash(StringHash("SHOP")), nullptr);
}

TEST_F(TableFileRecords, ABlobOfAClassThisProgramDoesNotKnowIsKeptAsItIs) {
  testing_support::FieldLines fields = ShopFields();
  fields.back().second = "dbBLOB(UnknownNote*note.h*libsomething*1),0,0,FALSE,,,,,";
  file.Restructure(GetProgramVersion(), ShopSchema(fields).get());
  Record item = Item("1", "lamp");
  item.Append(RecordField("Note", Base64Of("raw bytes").c_str()));
  Apply({item});
  fields.back().second = "dbBLOB(UnknownNote*note.h*libsomething*2),0,0,FALSE,,,,,";
  DebugLogCapture log;
  file.Restructure(GetProgramVersion(), ShopSchema(fields).get());
  EXPECT_TRUE(log.Contains("TableFile::RestructureBlob: Warning - class UnknownNote of field Note is not known to this program"));
  EXPECT_EQ(Value(1, "Note"), Base64Of("raw bytes"));
}

TEST_F(TableFileRecords, AUniqueIndexThatTheRecordsBreakRollsTheRestructureBack) {
  Apply({Item("1", "lamp"), Item("2", "desk")});
  Record change("Shop", Record::modification);
  change.Append(RecordField("ObjectId", "2"));
  change.Append(RecordField("Owner", "5"));
  Record other("Shop", Record::modification);
  other.Append(RecordField("ObjectId", "1"));
  other.Append(RecordField("Owner", "5"));
  Apply({change, other});
  testing_support::IndexLines unique = kShopIndexes;
  unique.push_back({"OneEach", "UNIQUE,CASE,Owner"});
  EXPECT_XMSG(file.Restructure(GetProgramVersion(), ShopSchema(ShopFields(), unique).get()),
              "non-unique record added to unique index OneEach, on table SHOP");
  EXPECT_TRUE(file.IsOpen());
  EXPECT_FALSE(Exists(folder / "shop.dbr"));
  EXPECT_EQ(Shop().SecondaryIndexes().Count(), 2u);
  EXPECT_EQ(Value(2, "Owner"), "5");
}

TEST_F(TableFileRecords, ATableCannotBeDroppedWhileTheRelationsBlockIsThere) {
  EXPECT_NE(file.RelationsAddress(), 0u);
  EXPECT_FATAL(file.DropTable("Shop"), "relationsAddress == NULL");
}

}  // namespace
