// Stored records, index entries and index sections, and the tables that hold them: sharing of
// stored records, key decoding, entry order, sections written and read without comparisons,
// and restructuring a table's header.
#include <gtest/gtest.h>

#include "collect/containers/string_hash.h"
#include "collect/containers/string_list.h"
#include "collect/dbbase/record.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/table_out_stream.h"
#include "collect/tablefile/tables.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "support/tablefile_schema.h"

using testing_bytes::Hex;

namespace {

std::unique_ptr<TableBase> Members(const testing_support::IndexLines& extra = {}) {
  testing_support::IndexLines indexes = {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"},
                                         {"ByName", "NONUNIQUE,NOCASE,Name"},
                                         {"ByTeamName", "UNIQUE,CASE,Team,Name"}};
  indexes.insert(indexes.end(), extra.begin(), extra.end());
  return testing_support::TableDefinition("Members",
                                          {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"},
                                           {"Team", "dbOID,4,0,FALSE,,,,,"},
                                           {"Name", "dbSTRING,20,0,FALSE,,,,,simple(77)"},
                                           {"Joined", "dbTIMESTAMP,8,0,FALSE,,,,,"},
                                           {"Photo", "dbBLOB,0,0,FALSE,,,,,"}},
                                          indexes);
}

Record Member(const char* id, const char* team, const char* name) {
  Record record("Members", Record::insertion);
  record.Append(RecordField("ObjectId", id));
  record.Append(RecordField("Team", team));
  record.Append(RecordField("Name", name));
  record.Append(RecordField("Joined", "20240301101010"));
  return record;
}

class TableIndexes : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::EnsureProgramVersion();
    file.Open(folder / "members.dbx", "", false, "", nullptr, nullptr);
    std::vector<std::unique_ptr<TableBase>> tables;
    tables.push_back(Members());
    file.Restructure(GetProgramVersion(), testing_support::SchemaOf(std::move(tables)).get());
  }
  void Add(const char* id, const char* team, const char* name) {
    RecordList records;
    records.Append(Member(id, team, name));
    file.UpdateRecords(records, false);
  }
  _Table2& Table() { return file.FindTable("Members"); }
  TableLowRecWrap Stored(DWORD oid) { return file.GetLowRec(file.FindAddress(Table(), OId(oid))); }

  testing_support::ScratchFolder folder;
  TableFile file;
};

TEST_F(TableIndexes, StoredRecordsAreSharedByTheirHandles) {
  Add("5", "1", "Ann");
  TableLowRecWrap first = Stored(5);
  {
    TableLowRecWrap second(first);
    EXPECT_EQ(first.References(), 2u);
    second.SetOffset(12345);
    EXPECT_EQ(first.Offset(), 12345u);
  }
  EXPECT_EQ(first.References(), 1u);
  EXPECT_FATAL(first.SetOffset(0), "i != NULL");
  EXPECT_FATAL(first.Rec().RemoveReference(); first.Rec().RemoveReference(), "references > 0");
  first.Rec().AddReference();
}

TEST_F(TableIndexes, WritingARecordNeedsItsBufferTableAndSize) {
  XDRInOutStream bytes;
  bytes << DWORD{1};
  TableLowRecWrap record(7, bytes);
  XDRInOutStream sink;
  record.Write(sink);
  EXPECT_EQ(Hex(sink), "00 00 00 07 00 00 00 04 00 00 00 01");
  MemoryBuffer nothing;
  record.SetBuffer(nothing);
  EXPECT_EQ(record.BufferSize(), 0u);
  EXPECT_FATAL(record.Write(sink), "buffer != NULL");
  XDRInOutStream empty;
  EXPECT_FATAL(TableLowRecWrap(7, empty), "size != 0");
  EXPECT_FATAL(TableLowRecWrap(0, bytes), "table != 0");
}

TEST_F(TableIndexes, KeysAreDecodedUnscrambledAndLoweredWhereTheIndexIgnoresCase) {
  Add("5", "2", "Ann Lee");
  const TableLowRecWrap record = Stored(5);
  TableSecondaryIndex& byName = Table().SecondaryIndexes()[0];
  TableSecondaryIndex& byTeamName = Table().SecondaryIndexes()[1];
  EXPECT_EQ(*static_cast<const LString*>(byName.MakeKey(record)->Value(0)), LString("ann lee"));
  std::unique_ptr<Table_Template_Key> caseKey = byTeamName.MakeKey(record);
  EXPECT_EQ(static_cast<const OId*>(caseKey->Value(0))->Number(), 2u);
  EXPECT_EQ(*static_cast<const LString*>(caseKey->Value(1)), LString("Ann Lee"));
  // The stored characters are scrambled.
  EXPECT_EQ(std::string(record.Buffer(), record.BufferSize()).find("Ann"), std::string::npos);

  // Reading stops after the last key field: a record cut behind the name still gives its key.
  XDRInOutStream cut;
  cut << DWORD{5} << DWORD{2};
  XDRInOutStream name;
  StringToBuffer(name, Table().Fields()[2], "Bo");
  cut.Store(name);
  TableLowRecWrap partial(Table().TableNumber(), cut);
  EXPECT_EQ(*static_cast<const LString*>(byName.MakeKey(partial)->Value(0)), LString("bo"));
}

TEST_F(TableIndexes, ABlobCannotBeAKeyPartAndATimeStampKeyIsItsDateAndTime) {
  Add("5", "2", "Ann");
  FieldList keyFields(false);
  keyFields.Append(&Table().Fields()[4]);
  Table_Template_Key key;
  key.AddField(dbINT32, 4);
  EXPECT_FATAL(Stored(5).Rec().LoadKey(Table().Fields(), keyFields, true, key), "!keypart");
  FieldList stampFields(false);
  stampFields.Append(&Table().Fields()[3]);
  Table_Template_Key stamp;
  stamp.AddField(Table().Fields()[3]);
  Stored(5).Rec().LoadKey(Table().Fields(), stampFields, true, stamp);
  DateTime expected;
  expected.CollapsedString("20240301101010");
  EXPECT_EQ(*static_cast<const DateTime*>(stamp.Value(0)), expected);
}

TEST_F(TableIndexes, EqualKeysOfANonUniqueIndexAreOrderedByIdentifier) {
  Add("9", "1", "Sam");
  Add("4", "2", "sam");
  Add("6", "3", "Al");
  TableSecondaryIndex& byName = Table().SecondaryIndexes()[0];
  std::vector<DWORD> order;
  for (iAVLTreeBase::Node* n = byName.First(); n != nullptr; n = byName.Next(n)) order.push_back(TableDataIndex::At(n)->Oid().Number());
  EXPECT_EQ(order, (std::vector<DWORD>{6, 4, 9}));
  std::unique_ptr<Table_Template_Key> key = byName.MakeKey(Stored(9));
  iAVLTreeBase::Node* found = byName.FindRecordNode(*key, OId(9));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(TableDataIndex::At(found)->Oid().Number(), 9u);
  EXPECT_EQ(byName.FindRecordNode(*key, OId(7)), nullptr);
  // A unique index answers the node of the key, whoever holds it.
  TableSecondaryIndex& byTeamName = Table().SecondaryIndexes()[1];
  std::unique_ptr<Table_Template_Key> teamKey = byTeamName.MakeKey(Stored(4));
  EXPECT_EQ(TableDataIndex::At(byTeamName.FindRecordNode(*teamKey, OId(9)))->Oid().Number(), 4u);
}

TEST_F(TableIndexes, SectionsAreWrittenAndReadNodeForNode) {
  TablePrimaryIndex& primary = Table().PrimaryIndex();
  // An empty table: kind hash, version 0, index number 0, no entries, the counter, one empty
  // position.
  XDRInOutStream empty;
  primary.WriteSection(empty);
  XDRInOutStream expected;
  expected << StringHash("Primary") << DWORD{0} << DWORD{0} << DWORD{0} << primary.KeyInstCounter() << true;
  EXPECT_EQ(Hex(empty), Hex(expected));

  {
    // Index nodes are made without falling back from a pool of another size.
    DebugLogCapture log;
    for (int i = 1; i <= 40; ++i)
      Add(std::to_string(i).c_str(), std::to_string(i % 3).c_str(), ("n" + std::to_string(i)).c_str());
    EXPECT_TRUE(log.Lines("Request for different size").empty());
  }
  TableSecondaryIndex& byName = Table().SecondaryIndexes()[0];
  XDRInOutStream section;
  byName.WriteSection(section);
  XDRInOutStream copy;
  copy.Store(section);

  // A fresh table over the same header reads the section back exactly.
  TableHeadRec& header = Table().Header();
  XDRInOutStream headerBytes;
  header >> headerBytes;
  auto twin = std::make_unique<TableHeadRec>();
  *twin << headerBytes;
  _Table2 other(file, std::move(twin));
  XDRInOutStream primarySection;
  primary.WriteSection(primarySection);
  other.PrimaryIndex().ReadSection(primarySection);
  other.SecondaryIndexes()[0].ReadSection(section);
  EXPECT_TRUE(other.SecondaryIndexes()[0].Invariant());
  EXPECT_EQ(other.SecondaryIndexes()[0].Count(), 40u);
  EXPECT_EQ(other.SecondaryIndexes()[0].KeyInstCounter(), byName.KeyInstCounter());
  iAVLTreeBase::Node* a = byName.First();
  iAVLTreeBase::Node* b = other.SecondaryIndexes()[0].First();
  for (; a != nullptr && b != nullptr; a = byName.Next(a), b = other.SecondaryIndexes()[0].Next(b)) {
    EXPECT_EQ(TableDataIndex::At(a)->Oid(), TableDataIndex::At(b)->Oid());
    EXPECT_EQ(TableDataIndex::OidAt(b), TableDataIndex::At(b)->Oid());
    EXPECT_EQ(a->balance, b->balance);
    EXPECT_EQ(a->keyInst, b->keyInst);
  }
  EXPECT_EQ(a, b);
  // Entries read back stay unattached until used and write their identifier again.
  SecondaryKey* entry = static_cast<SecondaryKey*>(TableDataIndex::At(other.SecondaryIndexes()[0].First()));
  EXPECT_FALSE(entry->Attached());
  XDRInOutStream again;
  other.SecondaryIndexes()[0].WriteSection(again);
  EXPECT_EQ(Hex(again), Hex(copy));
}

TEST_F(TableIndexes, SectionsThatDoNotMatchTheirIndexAreRefused) {
  Add("1", "1", "Ann");
  TableSecondaryIndex& byName = Table().SecondaryIndexes()[0];
  XDRInOutStream good;
  byName.WriteSection(good);
  const std::string bytes(good.DataPtr(), good.Len());
  struct SectionCase {
    size_t offset;
    DWORD value;
    const char* failure;
  };
  const SectionCase cases[] = {{0, 1, "Mismatch on secondary hash"},
                               {4, StringHash("ByTeamName"), "Mismatch on secondary name"},
                               {8, 1, "Mismatch on secondary version"},
                               {12, 2, "Mismatch on secondary index number"}};
  for (const SectionCase& c : cases) {
    std::string changed = bytes;
    for (int i = 0; i < 4; ++i) changed[c.offset + i] = static_cast<char>(c.value >> (24 - 8 * i));
    _Table2 other(file, [&] {
      XDRInOutStream headerBytes;
      Table().Header() >> headerBytes;
      auto twin = std::make_unique<TableHeadRec>();
      *twin << headerBytes;
      return twin;
    }());
    TableOutStream source(changed.data(), static_cast<DWORD>(changed.size()), false);
    EXPECT_XMSG(other.SecondaryIndexes()[0].ReadSection(source), c.failure);
  }
}

TEST_F(TableIndexes, ATableBuildsOneSecondaryIndexPerDefinitionAfterThePrimary) {
  EXPECT_EQ(Table().SecondaryIndexes().Count(), 2u);
  EXPECT_EQ(Table().SecondaryIndexes()[0].IndexNumber(), 1);
  EXPECT_EQ(Table().SecondaryIndexes()[1].IndexNumber(), 2);
  EXPECT_EQ(&file.FindTable("members"), &Table());
  auto header = std::make_unique<TableHeadRec>("Twisted", 9, "", "", "");
  Field id;
  id.Name() = "ObjectId";
  id.LogicalType(dbAUTOINC);
  header->AddField(id);
  Index plain("Plain", false, true);
  plain.AddField(&id);
  header->AddIndex(plain);
  Index primary("PrimaryIndex", true, true);
  primary.AddField(&id);
  header->AddPrimaryIndex(primary);
  EXPECT_XMSG(_Table2(file, std::move(header)), "Primary index was not the first index");
}

TEST_F(TableIndexes, TheDirectoryFindsTablesByNameAndNumber) {
  _Tables2 directory;
  directory.Insert(std::make_unique<_Table2>(file, "Three", 3, "", "", ""));
  directory.Insert(std::make_unique<_Table2>(file, "One", 1, "", "", ""));
  EXPECT_NE(directory.FindByNumber(3), nullptr);
  EXPECT_NE(directory.FindByNumber(1), nullptr);
  EXPECT_EQ(directory.FindByNumber(2), nullptr);
  EXPECT_NE(directory.Find("three"), nullptr);
  directory.Remove("three");
  EXPECT_EQ(directory.Find("Three"), nullptr);
  EXPECT_EQ(directory.FindByNumber(3), nullptr);
  EXPECT_EQ(directory.Count(), 1u);
}

struct RestructureCase {
  const char* name;
  testing_support::FieldLines fields;
  testing_support::IndexLines indexes;
  bool changed;
  std::vector<std::string> newIndexes;
  std::vector<std::string> keptIndexes;  // in number order after the call
};

TEST_F(TableIndexes, RestructuringAHeaderKeepsTheIndexesThatStillFit) {
  const testing_support::FieldLines fields = {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"},
                                              {"Team", "dbOID,4,0,FALSE,,,,,"},
                                              {"Name", "dbSTRING,20,0,FALSE,,,,,simple(77)"},
                                              {"Joined", "dbTIMESTAMP,8,0,FALSE,,,,,"},
                                              {"Photo", "dbBLOB,0,0,FALSE,,,,,"}};
  testing_support::FieldLines appended = fields;
  appended.push_back({"Extra", "dbINT32,4,0,FALSE,,,,,"});
  const testing_support::IndexLines indexes = {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"},
                                               {"ByName", "NONUNIQUE,NOCASE,Name"},
                                               {"ByTeamName", "UNIQUE,CASE,Team,Name"}};
  testing_support::IndexLines added = indexes;
  added.push_back({"ByJoined", "NONUNIQUE,CASE,Joined"});
  const testing_support::IndexLines swapped = {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"},
                                               {"ByTeamName", "UNIQUE,CASE,Team,Name"},
                                               {"ByName", "UNIQUE,NOCASE,Name"}};
  const RestructureCase cases[] = {
      {"same", fields, indexes, false, {}, {"ByName", "ByTeamName"}},
      {"appended field", appended, indexes, true, {}, {"ByName", "ByTeamName"}},
      {"added index", fields, added, false, {"ByJoined"}, {"ByName", "ByTeamName", "ByJoined"}},
      {"reordered and changed", fields, swapped, false, {"ByName"}, {"ByTeamName", "ByName"}},
  };
  for (const RestructureCase& c : cases) {
    std::unique_ptr<TableBase> definition = testing_support::TableDefinition("Members", c.fields, c.indexes);
    _Table2 table(file, [&] {
      XDRInOutStream headerBytes;
      Table().Header() >> headerBytes;
      auto twin = std::make_unique<TableHeadRec>();
      *twin << headerBytes;
      twin->Position(4242);
      return twin;
    }());
    TableSecondaryIndex* teamName = &table.SecondaryIndexes()[1];
    DWORD position = 0;
    bool changed = false;
    StringList names;
    FieldList oldFields(false);
    table.RestructureHeader(position, changed, names, oldFields, *definition);
    EXPECT_EQ(position, 4242u) << c.name;
    EXPECT_EQ(changed, c.changed) << c.name;
    ASSERT_EQ(names.Count(), c.newIndexes.size()) << c.name;
    for (size_t i = 0; i < c.newIndexes.size(); ++i) EXPECT_EQ(std::string(names[i].c_str()), c.newIndexes[i]) << c.name;
    ASSERT_EQ(table.SecondaryIndexes().Count(), c.keptIndexes.size()) << c.name;
    for (DWORD i = 0; i < table.SecondaryIndexes().Count(); ++i) {
      EXPECT_EQ(std::string(table.SecondaryIndexes()[i].Name().c_str()), c.keptIndexes[i]) << c.name;
      EXPECT_EQ(table.SecondaryIndexes()[i].IndexNumber(), i + 1) << c.name;
    }
    EXPECT_EQ(oldFields.Count(), 5u);
    EXPECT_EQ(table.Header().Position(), 0u);
    if (std::string(c.name) == "reordered and changed") {
      EXPECT_EQ(&table.SecondaryIndexes()[0], teamName);
    }
  }
}

TEST_F(TableIndexes, OlderFieldVersionsChangeTheLayoutAndOpenCursorsStopARestructure) {
  std::unique_ptr<TableBase> definition = Members();
  definition->Fields().ForceLoadVersion(VersionId(1001));
  definition->ForceLoadVersion(VersionId(1001));
  _Table2 table(file, [&] {
    XDRInOutStream headerBytes;
    Table().Header() >> headerBytes;
    auto twin = std::make_unique<TableHeadRec>();
    *twin << headerBytes;
    return twin;
  }());
  DWORD position = 0;
  bool changed = false;
  StringList names;
  FieldList oldFields(false);
  table.RestructureHeader(position, changed, names, oldFields, *definition);
  EXPECT_TRUE(changed);

  std::unique_ptr<TableCursor> open = file.OpenCursor("Members", "ByName");
  std::unique_ptr<TableBase> same = Members();
  EXPECT_XMSG(Table().RestructureHeader(position, changed, names, oldFields, *same),
              "_Table2::RestructureHeader: Error - There active cursors open on Members ByName index");
  EXPECT_EQ(Table().SecondaryIndexes().Count(), 2u);
}

}  // namespace
