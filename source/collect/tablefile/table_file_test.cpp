// The table file's life cycle: creation, clean close and reopen from the index file, reopen
// after a crash by a scan, the index file's checks, exclusive opens, cache items, cloning and
// replacement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "collect/containers/string_hash.h"
#include "collect/containers/string_list.h"
#include "collect/dbbase/cache_items.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/db_header.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/table_out_stream.h"
#include "collect/tablefile/tables.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/file_stream.h"
#include "standard/memory_stream.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "support/tablefile_schema.h"

using testing_support::FieldLines;
using testing_support::IndexLines;
using testing_support::ScratchFolder;

namespace {

std::unique_ptr<ListOfTableBase> PeopleSchema() {
  std::vector<std::unique_ptr<TableBase>> tables;
  tables.push_back(testing_support::TableDefinition(
      "People",
      {{"ObjectId", "dbAUTOINC(OID_People),4,0,FALSE,,,,,"},
       {"Name", "dbSTRING,30,0,FALSE,,,,,"},
       {"Age", "dbINT16,2,0,FALSE,,,,,"}},
      {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"}, {"ByName", "NONUNIQUE,NOCASE,Name"}}));
  return testing_support::SchemaOf(std::move(tables));
}

Record Person(const char* id, const char* name, const char* age) {
  Record record("People", Record::insertion);
  record.Append(RecordField("ObjectId", id));
  record.Append(RecordField("Name", name));
  record.Append(RecordField("Age", age));
  return record;
}

std::string Names(TableFile& file, const char* index) {
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("People", index);
  std::string names;
  for (cursor->ToFirst(); cursor->Valid(); cursor->Next(1)) {
    Record record;
    file.RecordFromStored(record, cursor->GetTable(), cursor->LowRec(), true);
    names += std::string(record.Find("Name")->Value().c_str()) + " ";
  }
  return names;
}

class TableFileLife : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::EnsureProgramVersion(); }
  LString Path() const { return folder / "people.dbx"; }

  // A database of three people, closed cleanly.
  void MakePeople(const LString& path) {
    TableFile file;
    file.Open(path, "", false, "", nullptr, nullptr);
    file.Restructure(GetProgramVersion(), PeopleSchema().get());
    RecordList records;
    records.Append(Person("[a]", "Carol", "31"));
    records.Append(Person("[b]", "alice", "22"));
    records.Append(Person("[c]", "Bob", "45"));
    file.UpdateRecords(records, false);
  }

  static DBHeader HeaderOf(TableFile& file) {
    DBHeader header;
    file.GetDBHeader(header);
    return header;
  }

  ScratchFolder folder;
};

// A copy of the database files as a killed process leaves them (taken while the file is open).
void CopyAsKilled(const ScratchFolder& folder, const char* from, const char* to) {
  folder.Put(to, folder.Get(from));
}

TEST_F(TableFileLife, CreatesFillsClosesAndReopensFromTheIndexFile) {
  MakePeople(Path());
  EXPECT_TRUE(Exists(folder / "people.dbi"));
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  EXPECT_FALSE(Exists(folder / "people.dbi"));
  EXPECT_TRUE(HeaderOf(file).working);
  EXPECT_EQ(Names(file, "byname"), "alice Bob Carol ");
  EXPECT_EQ(Names(file, ""), "Carol alice Bob ");
  file.Close();
  EXPECT_TRUE(Exists(folder / "people.dbi"));
  TableInstance paged;
  paged.Init(Path(), false, true, false);
  EXPECT_EQ(paged.HeaderLength(), 24);
  char bytes[24];
  paged.GetHeader(bytes, 24);
  EXPECT_EQ(testing_bytes::Hex(bytes + 16, 4), "00 00 00 00");
}

TEST_F(TableFileLife, ANewDatabaseHasAHeaderItsIdentityAndNoTables) {
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  const DBHeader header = HeaderOf(file);
  EXPECT_TRUE(header.working);
  EXPECT_NE(header.dataAddr, 0u);
  DBHeaderData data;
  file.GetDBHeaderData(data);
  EXPECT_EQ(data.version, 1004u);
  const std::string unique = data.uniqueName.c_str();
  ASSERT_GT(unique.size(), 20u);
  EXPECT_EQ(unique.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), 20u);
  EXPECT_EQ(unique.substr(20, Path().length()), Path().c_str());
  EXPECT_EQ(file.GetUniqueName(), data.uniqueName);
  VersionInfo version;
  file.GetDBCodeVersion(version);
  EXPECT_EQ(version.Formatted(), GetProgramVersion().Formatted());
  EXPECT_EQ(file.TableNames().Count(), 0u);
  EXPECT_FALSE(Exists(Path() + ".new"));
}

TEST_F(TableFileLife, OpeningWithOverwriteReplacesTheDatabase) {
  MakePeople(Path());
  FileDelete(folder / "people.dbi");
  TableFile file;
  file.Open(Path(), "", true, "", nullptr, nullptr);
  EXPECT_EQ(file.TableNames().Count(), 0u);
}

TEST_F(TableFileLife, OpeningAnotherDatabaseClosesTheFirstAndClosingTwiceChangesNothing) {
  MakePeople(Path());
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  file.Open(folder / "other.dbx", "", false, "", nullptr, nullptr);
  EXPECT_TRUE(Exists(folder / "people.dbi"));
  file.Close();
  const std::string closed = folder.Get("other.dbx");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(folder.Get("other.dbx"), closed);
  EXPECT_EQ(file.FileName(), folder / "other.dbx");
}

TEST_F(TableFileLife, ADatabaseLeftByAKilledProcessIsScannedAndItsCountersRebuilt) {
  {
    TableFile file;
    file.Open(Path(), "", false, "", nullptr, nullptr);
    file.Restructure(GetProgramVersion(), PeopleSchema().get());
    RecordList records;
    records.Append(Person("250", "Carol", "31"));
    records.Append(Person("7", "alice", "22"));
    file.UpdateRecords(records, false);
    CopyAsKilled(folder, "people.dbx", "killed.dbx");
  }
  DebugLogCapture log;
  TableFile file;
  file.Open(folder / "killed.dbx", "", false, "", nullptr, nullptr);
  EXPECT_TRUE(log.Contains("TableFile::LoadFromDisk: fileName="));
  EXPECT_FALSE(Exists(folder / "killed.dbi"));
  EXPECT_EQ(Names(file, "ByName"), "alice Carol ");
  RecordList more;
  more.Append(Person("[new]", "Dave", "50"));
  file.UpdateRecords(more, false);
  Record key("People", Record::modification);
  key.Append(RecordField("ObjectId", "251"));
  Record dave;
  file.ReadRecord(dave, key);
  EXPECT_EQ(dave.Find("Name")->Value(), LString("Dave"));
  std::unique_ptr<ListOfTableBase> schema = PeopleSchema();
  schema->Insert(testing_support::TableDefinition("Places", {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"}},
                                                  {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"}})
                     .release());
  schema->ForceLoadVersion(VersionId(2002));
  file.Restructure(GetProgramVersion(), schema.get());
  EXPECT_EQ(file.FindTable("Places").TableNumber(), 2);
}

TEST_F(TableFileLife, IndexFilesThatDoNotFitAreRejectedAndTheFileScanned) {
  MakePeople(Path());
  const std::string index = folder.Get("people.dbi");
  struct IndexCase {
    const char* name;
    std::string bytes;
    const char* logged;
  };
  std::string version4 = index;
  version4[15] = 4;
  std::string truncated = index.substr(0, index.size() - 8);
  // A primary entry (identifier, address) whose address is 0.
  std::string placeless = index;
  {
    TableFile file;
    folder.Put("probe.dbx", folder.Get("people.dbx"));
    file.Open(folder / "probe.dbx", "", false, "", nullptr, nullptr);
    const DWORD address = file.FindAddress(file.FindTable("People"), OId(1));
    const char entry[8] = {0, 0, 0, 1, static_cast<char>(address >> 24), static_cast<char>(address >> 16),
                           static_cast<char>(address >> 8), static_cast<char>(address)};
    const size_t at = placeless.find(std::string(entry, 8));
    ASSERT_NE(at, std::string::npos);
    placeless.replace(at + 4, 4, std::string(4, '\0'));
  }
  const IndexCase cases[] = {
      {"copied", index, "Index file is not for this database"},
      {"version 4", version4, "Code does not know how to handle this index version"},
      {"truncated", truncated, "TableFile::LoadFromIndex: Error - "},
      {"entry without a place", placeless, "Stored primary index entry names no record"},
  };
  for (const IndexCase& c : cases) {
    folder.Put("other.dbx", folder.Get("people.dbx"));
    folder.Put("other.dbi", c.bytes);
    if (std::string(c.name) != "copied") {
      // The index must belong to this file for its version to be looked at.
      std::string own = c.bytes;
      const DWORD hash = StringHash("other.dbx");
      for (int i = 0; i < 4; ++i) own[4 + i] = static_cast<char>(hash >> (24 - 8 * i));
      folder.Put("other.dbi", own);
    }
    DebugLogCapture log;
    TableFile file;
    file.Open(folder / "other.dbx", "", false, "", nullptr, nullptr);
    EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    EXPECT_TRUE(log.Contains("TableFile::Load calling LoadFromDisk since LoadFromIndex failed")) << c.name;
    EXPECT_EQ(Names(file, "ByName"), "alice Bob Carol ") << c.name;
    file.Close();
    FileDelete(folder / "other.dbi");
  }
}

TEST_F(TableFileLife, AnIndexOfVersionTwoHasNoRelationsAddress) {
  MakePeople(Path());
  std::string index = folder.Get("people.dbi");
  index[15] = 2;
  index.erase(24, 4);
  folder.Put("people.dbi", index);
  DebugLogCapture log;
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  EXPECT_FALSE(log.Contains("LoadFromDisk"));
  EXPECT_EQ(Names(file, "ByName"), "alice Bob Carol ");
}

TEST_F(TableFileLife, AnEmptyDatabasesIndexEndsRightAfterItsTableCount) {
  { TableFile file; file.Open(Path(), "", false, "", nullptr, nullptr); }
  const std::string index = folder.Get("people.dbi");
  EXPECT_EQ(testing_bytes::Hex(index.substr(8, 8)), "00 00 04 D2 00 00 00 03");
  EXPECT_EQ(testing_bytes::Hex(index.substr(index.size() - 8)), "00 00 00 00 00 00 04 D2");
  DebugLogCapture log;
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  EXPECT_FALSE(log.Contains("LoadFromDisk"));
}

TEST_F(TableFileLife, ABlockOfAnUnknownKindStopsTheScan) {
  MakePeople(Path());
  FileDelete(folder / "people.dbi");
  DWORD place = 0;
  {
    TableInstance paged;
    paged.Init(Path(), false, true, false);
    std::vector<DWORD> places;
    paged.LoadScan(&places, [](void* context, DWORD at) { static_cast<std::vector<DWORD>*>(context)->push_back(at); });
    const char kind7[] = {0, 0, 0, 7, 1, 2, 3, 4};
    place = paged.Put(0, kind7, sizeof kind7);
  }
  TableFile file;
  EXPECT_XMSG(file.Open(Path(), "", false, "", nullptr, nullptr),
              ("Unknown signature found in " + std::string(Path().c_str()) + " at location " + std::to_string(place) +
               ".\nSignature was 00000007")
                  .c_str());
  EXPECT_FALSE(file.IsOpen());
}

// A block of zeros (a slot whose used flag reached the disk without its data) holds nothing:
// the scan logs it, frees it and opens the rest.
TEST_F(TableFileLife, ABlockOfZerosIsPassedOverAndFreed) {
  MakePeople(Path());
  FileDelete(folder / "people.dbi");
  DWORD place = 0;
  {
    TableInstance paged;
    paged.Init(Path(), false, true, false);
    std::vector<DWORD> places;
    paged.LoadScan(&places, [](void* context, DWORD at) { static_cast<std::vector<DWORD>*>(context)->push_back(at); });
    const char zeros[8] = {};
    place = paged.Put(0, zeros, sizeof zeros);
  }
  RecordList before;
  {
    TableFile file;
    DebugLogCapture log;
    file.Open(Path(), "", false, "", nullptr, nullptr);
    EXPECT_TRUE(log.Contains(("passed over and freed the empty block at " + std::to_string(place)).c_str()));
    file.ReadRecords(before, "People");
    EXPECT_GT(before.Count(), 0u);
    file.Close();
  }
  FileDelete(folder / "people.dbi");
  DebugLogCapture log;
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  EXPECT_FALSE(log.Contains("empty block"));  // it was freed
  RecordList after;
  file.ReadRecords(after, "People");
  EXPECT_EQ(after.Count(), before.Count());
}

TEST_F(TableFileLife, ASecondOpenOfTheFileFails) {
  MakePeople(Path());
  TableFile first;
  first.Open(Path(), "", false, "", nullptr, nullptr);
  TableFile second;
  try {
    second.Open(Path(), "", false, "", nullptr, nullptr);
    ADD_FAILURE() << "opened twice";
  } catch (const Xmsg& failure) {
    EXPECT_NE(std::string(failure.why().c_str()).find(" failed to open during init"), std::string::npos);
  }
  EXPECT_EQ(Names(first, "ByName"), "alice Bob Carol ");
}

TEST_F(TableFileLife, AnInterruptedCreationLeavesNothingThatBlocksTheNextOpen) {
  folder.Put("people.dbx", "");
  folder.Put("people.dbx.new", "half a database");
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  EXPECT_EQ(file.TableNames().Count(), 0u);
  EXPECT_FALSE(Exists(Path() + ".new"));
}

TEST_F(TableFileLife, TornPagesCostOnlyWhatTheyHeld) {
  {
    TableFile file;
    file.Open(Path(), "", false, "", nullptr, nullptr);
    file.Restructure(GetProgramVersion(), PeopleSchema().get());
    RecordList records;
    records.Append(Person("[a]", "Carol", "31"));
    records.Append(Person("[b]", std::string(29, 'x').c_str(), "22"));
    records.Append(Person("[c]", "Bob", "45"));
    file.UpdateRecords(records, false);
  }
  FileDelete(folder / "people.dbi");
  // The slot of Carol's record: its bytes no longer match their checksum.
  std::string bytes = folder.Get("people.dbx");
  const size_t at = bytes.find("Carol");
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'K';
  folder.Put("people.dbx", bytes);
  DebugLogCapture log;
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  EXPECT_EQ(Names(file, "ByName"), "Bob " + std::string(29, 'x') + " ");
  EXPECT_TRUE(log.Contains("TableFile: salvage: passed over the unreadable block at "));
}

TEST_F(TableFileLife, TwoCopiesOfARecordLeaveOne) {
  MakePeople(Path());
  FileDelete(folder / "people.dbi");
  {
    TableInstance paged;
    paged.Init(Path(), false, true, false);
    std::vector<DWORD> places;
    paged.LoadScan(&places, [](void* context, DWORD at) { static_cast<std::vector<DWORD>*>(context)->push_back(at); });
    for (DWORD place : places) {
      DWORD length = 0;
      std::unique_ptr<char[]> record = paged.Get(place, length);
      if (length > 4 && record[3] == 1 && std::string(record.get(), length).find("Bob") != std::string::npos)
        paged.Put(0, record.get(), length);
    }
  }
  DebugLogCapture log;
  {
    TableFile file;
    file.Open(Path(), "", false, "", nullptr, nullptr);
    EXPECT_EQ(Names(file, "ByName"), "alice Bob Carol ");
    EXPECT_TRUE(log.Contains("TableFile: salvage: two copies of record 3 of PEOPLE"));
  }
  FileDelete(folder / "people.dbi");
  DebugLogCapture again;
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  EXPECT_FALSE(again.Contains("two copies"));
}

TEST_F(TableFileLife, BlobsUpTo256BytesArePlainAndLargerOnesCompressed) {
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  const DateTime stamp(Date(2459000), Time(60));
  for (DWORD size : {0u, 256u, 257u, 5000u}) {
    std::string bytes(size, 'a');
    for (DWORD i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 7);
    const DWORD address = file.WriteBlob(2, 3, OId(9), bytes.data(), size, stamp);
    std::unique_ptr<TableOutStream> block = file.ReadBlock(address, size <= 256 ? 3 : 6);
    Blob blob;
    blob.Set("x", 1);
    DateTime back;
    file.ReadBlob(blob, address, 2, 3, OId(9), back);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.Data()), blob.Size()), bytes) << size;
    EXPECT_EQ(back, stamp);
    EXPECT_XMSG(file.ReadBlob(blob, address, 2, 3, OId(10), back),
                ("Invalid blob record signature read on " + std::string(Path().c_str()) + " address " +
                 std::to_string(address))
                    .c_str());
    EXPECT_XMSG(file.ReadBlock(address, 1),
                ("Invalid block type read on " + std::string(Path().c_str()) + " address " + std::to_string(address))
                    .c_str());
  }
}

TEST_F(TableFileLife, OneRelationsBlock) {
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  ListOfTableBase owner;
  RelationshipList relations(owner);
  file.ReadRelations(relations);
  EXPECT_EQ(relations.Count(), 0u);
  file.RemoveRelations();
  file.WriteRelations(relations);
  const DWORD first = file.RelationsAddress();
  EXPECT_NE(first, 0u);
  file.WriteRelations(relations);
  EXPECT_NE(file.RelationsAddress(), 0u);
  Blob blob;
  DateTime stamp;
  EXPECT_XMSG(file.ReadBlob(blob, file.RelationsAddress(), 1, 1, OId(1), stamp),
              ("Invalid blob type read on " + std::string(Path().c_str()) + " address " +
               std::to_string(file.RelationsAddress()))
                  .c_str());
  file.ReadRelations(relations);
  EXPECT_EQ(relations.Count(), 0u);
  file.RemoveRelations();
  EXPECT_EQ(file.RelationsAddress(), 0u);
}

TEST_F(TableFileLife, ACloneWithItsIndexOpensFromThatIndex) {
  MakePeople(Path());
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  {
    PhysicalFile clone;
    ASSERT_TRUE(clone.OpenReadWrite(folder / "clone.dbx", fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__));
    FileInStream index;
    ASSERT_TRUE(index.Open(folder / "clone.dbi", true, __FILE__, __LINE__));
    file.Clone(clone, &index);
  }
  EXPECT_EQ(file.FileName(), Path());
  DebugLogCapture log;
  TableFile copy;
  copy.Open(folder / "clone.dbx", "", false, "", nullptr, nullptr);
  EXPECT_FALSE(log.Contains("LoadFromDisk"));
  EXPECT_EQ(Names(copy, "ByName"), "alice Bob Carol ");
}

TEST_F(TableFileLife, TheCacheItemLivesInItsOwnFile) {
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  CacheList items;
  EXPECT_FALSE(file.CacheItems(items, "MacroWorldData", "Current"));
  EXPECT_EQ(file.CacheCount("MacroWorldData", "Current"), 0u);
  EXPECT_TRUE(file.CacheDrop("MacroWorldData", "Current"));
  CacheData first("macroworlddata", "CURRENT");
  first.Store("abcdef", 6);
  CacheList store;
  store.Append(first);
  EXPECT_TRUE(file.CacheStore(store));
  CacheData second("MacroWorldData", "Current");
  second.Store("z", 1);
  store.Clear();
  store.Append(second);
  EXPECT_TRUE(file.CacheStore(store));
  EXPECT_EQ(folder.Get("people.dbs"), "z");
  EXPECT_EQ(file.CacheCount("MacroWorldData", "Current"), 1u);
  ASSERT_TRUE(file.CacheItems(items, "MacroWorldData", "Current"));
  ASSERT_EQ(items.Count(), 1u);
  EXPECT_EQ(items[0].Len(), 1u);
  EXPECT_EQ(items[0].Name().length(), 0u);
  EXPECT_FALSE(file.CacheItems(items, "MacroWorldData", "Other"));
  EXPECT_EQ(items.Count(), 1u);
  EXPECT_FALSE(file.CacheDrop("", ""));
  EXPECT_EQ(file.CacheCount("Other", "Current"), 0u);
  CacheData empty("MacroWorldData", "Current");
  store.Clear();
  store.Append(empty);
  DebugLogCapture log;
  EXPECT_FALSE(file.CacheStore(store));
  EXPECT_TRUE(log.Contains("TableFile::CacheStore: Unknown Error"));
  EXPECT_TRUE(file.CacheDrop("MacroWorldData", "Current"));
  EXPECT_FALSE(Exists(folder / "people.dbs"));
}

TEST_F(TableFileLife, ReplacingTheDatabaseKeepsADatedBackup) {
  MakePeople(Path());
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  RecordList records;
  records.Append(Person("1", "Zoe", "9"));
  EXPECT_TRUE(file.ReplaceDatabase(*PeopleSchema(), records));
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(Names(file, "ByName"), "Zoe ");
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Native()))
    if (entry.path().filename().string().rfind("people2", 0) == 0) ++backups;
  EXPECT_EQ(backups, 2);  // the data file and its index

  // A second replacement within the same second finds its backup name taken.
  DebugLogCapture log;
  const bool again = file.ReplaceDatabase(*PeopleSchema(), records);
  if (!again) {
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(log.Contains("TableFile::ReplaceDatabase: Error: file already exists "));
  }
}

TEST_F(TableFileLife, AFailedReplacementReopensThePreviousDatabase) {
  MakePeople(Path());
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  RecordList records;
  Record stranger("Nowhere", Record::insertion);
  stranger.Append(RecordField("ObjectId", "1"));
  records.Append(stranger);
  EXPECT_FALSE(file.ReplaceDatabase(*PeopleSchema(), records));
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(Names(file, "ByName"), "alice Bob Carol ");
  EXPECT_FALSE(Exists(Path() + ".replacing"));
}

TEST_F(TableFileLife, AnOldFormatHeaderIsRecognisedAndRewrittenByARestructure) {
  {
    TableInstance paged;
    paged.Init(Path(), false, false, false);
    XDRInOutStream header;
    header << LString(DBHeader::kSignature) << true << DWORD{1001};
    paged.SetHeader(header.DataPtr(), static_cast<WORD>(header.Len()));
  }
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  DBHeader header;
  file.GetDBHeader(header);
  EXPECT_EQ(header.version, 1001u);
  EXPECT_TRUE(header.working);
  EXPECT_EQ(header.dataAddr, 0u);
  DBHeaderData data;
  file.GetDBHeaderData(data);
  EXPECT_EQ(data.version, 1001u);
  EXPECT_EQ(data.dbCodeVersion.MajorVersion(), 5u);
  EXPECT_EQ(data.dbCodeVersion.MinorVersion(), 40u);
  EXPECT_EQ(data.uniqueName.length(), 0u);

  file.Restructure(GetProgramVersion(), nullptr);
  file.GetDBHeader(header);
  EXPECT_EQ(header.version, 1002u);
  file.GetDBHeaderData(data);
  EXPECT_EQ(data.version, 1004u);
  EXPECT_GT(data.uniqueName.length(), 20u);
}

TEST_F(TableFileLife, TheModelNamesAreStoredInTheHeaderData) {
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  const DWORD before = HeaderOf(file).dataAddr;
  file.SetModel("ksmodel", "CreateModel");
  EXPECT_NE(HeaderOf(file).dataAddr, before);
  LString module;
  LString entry;
  file.GetModel(module, entry);
  EXPECT_EQ(module, LString("ksmodel"));
  EXPECT_EQ(entry, LString("CreateModel"));
  VersionInfo version;
  file.GetDBCodeVersion(version);
  EXPECT_EQ(version.Formatted(), GetProgramVersion().Formatted());
}

TEST_F(TableFileLife, WrongHeaderSignaturesAreNamed) {
  {
    TableInstance paged;
    paged.Init(Path(), false, false, false);
    XDRInOutStream header;
    header << LString("\x01KSDB9\x01") << true << DWORD{0};
    paged.SetHeader(header.DataPtr(), static_cast<WORD>(header.Len()));
  }
  TableFile file;
  EXPECT_XMSG(file.Open(Path(), "", false, "", nullptr, nullptr),
              "TableFile::GetDBHeader - Incorrect Header signature encountered whilst testing for v5.4 database header");
}

}  // namespace
