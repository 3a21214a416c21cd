// The table cursor: moving, restricting, finding and comparing, and following the changes of
// its index.
#include <gtest/gtest.h>

#include "collect/dbbase/record.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/tables.h"
#include "collect_testing/expect_fatal.h"
#include "standard/formatters.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "support/tablefile_schema.h"

namespace {

class TableCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::EnsureProgramVersion();
    file.Open(folder / "teams.dbx", "", false, "", nullptr, nullptr);
    std::vector<std::unique_ptr<TableBase>> tables;
    tables.push_back(testing_support::TableDefinition("Players",
                                                      {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"},
                                                       {"Team", "dbINT32,4,0,FALSE,,,,,"},
                                                       {"Name", "dbSTRING,20,0,FALSE,,,,,"}},
                                                      {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"},
                                                       {"ByTeam", "NONUNIQUE,CASE,Team,Name"},
                                                       {"ByName", "NONUNIQUE,NOCASE,Name"},
                                                       {"Shape", "NONUNIQUE,CASE,Name,Team"}}));
    tables.push_back(testing_support::TableDefinition("Seats",
                                                      {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"},
                                                       {"Row", "dbINT32,4,0,FALSE,,,,,"},
                                                       {"Seat", "dbINT32,4,0,FALSE,,,,,"}},
                                                      {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"},
                                                       {"BySeat", "UNIQUE,CASE,Row,Seat"}}));
    file.Restructure(GetProgramVersion(), testing_support::SchemaOf(std::move(tables)).get());
  }

  void Put(DWORD oid, int team, const char* name, Record::Actions action = Record::insertion) {
    Record record("Players", action);
    record.Append(RecordField("ObjectId", DWord2Str(oid)));
    record.Append(RecordField("Team", LargeInt2Str(team)));
    record.Append(RecordField("Name", name));
    RecordList records;
    records.Append(record);
    file.UpdateRecords(records, false);
  }
  void PutSeat(DWORD oid, int row, int seat) {
    Record record("Seats", Record::insertion);
    record.Append(RecordField("ObjectId", DWord2Str(oid)));
    record.Append(RecordField("Row", LargeInt2Str(row)));
    record.Append(RecordField("Seat", LargeInt2Str(seat)));
    RecordList records;
    records.Append(record);
    file.UpdateRecords(records, false);
  }
  void Remove(DWORD oid) {
    _Table2& table = file.FindTable("Players");
    file.DeleteRecord(table, file.GetLowRec(file.FindAddress(table, OId(oid))));
  }
  _TableRestrictionKey TeamKey(int team) {
    _TableRestrictionKey key(file.FindTable("Players").Header().Indexes()[1].TemplateKey());
    key.Value(0, &team);
    key.FieldsUsed(1);
    return key;
  }
  static std::vector<DWORD> Walk(TableCursor& cursor) {
    std::vector<DWORD> oids;
    for (cursor.ToFirst(); cursor.Valid(); cursor.Next(1)) oids.push_back(cursor.CurrentOId().Number());
    return oids;
  }

  testing_support::ScratchFolder folder;
  TableFile file;
};

TEST_F(TableCursorTest, AnEmptyTableGivesAnInvalidCursor) {
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("Players", "");
  EXPECT_FALSE(cursor->Valid());
  cursor->ToFirst();
  cursor->ToLast();
  cursor->Next(1);
  EXPECT_FALSE(cursor->Valid());
  EXPECT_EQ(cursor->Items(), 0u);
  EXPECT_XMSG(file.OpenCursor("Nobody", ""), "Table Nobody does not exist");
  EXPECT_XMSG(file.OpenCursor("Players", "PrimaryIndex"), "Index PrimaryIndex does not exist in table Players");
  EXPECT_NO_THROW(file.OpenCursor("Players", "BYNAME"));
  EXPECT_NO_THROW(file.OpenCursor("Players", WORD{0}));
  EXPECT_FATAL(file.OpenCursor("Players", WORD{9}), "size_t(indexNum) < indexes.Count()");
}

TEST_F(TableCursorTest, StepsFromAnInvalidCursorAndOffEitherEnd) {
  Put(1, 1, "a");
  Put(2, 1, "b");
  Put(3, 2, "c");
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("Players", "");
  cursor->InValid();
  cursor->Next(1);
  EXPECT_EQ(cursor->CurrentOId().Number(), 1u);
  cursor->Next(3);
  EXPECT_FALSE(cursor->Valid());
  cursor->Prev(1);
  EXPECT_EQ(cursor->CurrentOId().Number(), 3u);
  cursor->Prev(2);
  EXPECT_EQ(cursor->CurrentOId().Number(), 1u);
}

TEST_F(TableCursorTest, RestrictionsKeepTheirRangeCurrent) {
  Put(1, 1, "a");
  Put(2, 2, "b");
  Put(3, 2, "c");
  Put(4, 3, "d");
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("Players", "ByTeam");
  cursor->Restrict(TeamKey(2));
  EXPECT_EQ(Walk(*cursor), (std::vector<DWORD>{2, 3}));
  cursor->ToFirst();
  cursor->Prev(1);
  EXPECT_FALSE(cursor->Valid());

  cursor->Restrict(TeamKey(5));
  EXPECT_EQ(cursor->Items(), 0u);
  EXPECT_FALSE(cursor->Valid());
  Put(9, 5, "late");
  EXPECT_EQ(cursor->Items(), 1u);

  cursor->Restrict(TeamKey(2));
  cursor->ToFirst();
  Remove(2);
  EXPECT_FALSE(cursor->Valid());
  EXPECT_EQ(Walk(*cursor), (std::vector<DWORD>{3}));
  Put(5, 2, "a");
  Put(6, 2, "z");
  EXPECT_EQ(Walk(*cursor), (std::vector<DWORD>{5, 3, 6}));
  cursor->Unrestrict();
  EXPECT_EQ(cursor->Items(), 6u);
}

TEST_F(TableCursorTest, RemovingTheRecordUnderAnUnrestrictedCursorMakesItInvalid) {
  Put(1, 1, "a");
  Put(2, 1, "b");
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("Players", "");
  cursor->Next(1);
  EXPECT_EQ(cursor->CurrentOId().Number(), 2u);
  Remove(2);
  EXPECT_FALSE(cursor->Valid());
}

TEST_F(TableCursorTest, TextValuesAreLoweredOnIndexesThatIgnoreCase) {
  Put(1, 1, "Anna");
  Put(2, 1, "ANNA");
  Put(3, 1, "bob");
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("Players", "ByName");
  _TableRestrictionKey key(file.FindTable("Players").Header().Indexes()[2].TemplateKey());
  const LString capitals("ANNA");
  key.Value(0, &capitals);
  cursor->Restrict(key);
  EXPECT_EQ(Walk(*cursor), (std::vector<DWORD>{1, 2}));
  Table_Template_Key search(file.FindTable("Players").Header().Indexes()[2].TemplateKey());
  const LString bob("BOB");
  search.Value(0, &bob);
  cursor->Unrestrict();
  EXPECT_TRUE(cursor->FindRecordAtKey(search, EQ));
  EXPECT_EQ(*static_cast<const LString*>(search.Value(0)), LString("bob"));
  EXPECT_EQ(cursor->CurrentOId().Number(), 3u);
}

TEST_F(TableCursorTest, FindsOutsideTheRestrictionLeaveTheCursorInvalid) {
  Put(1, 1, "a");
  Put(2, 2, "b");
  Put(3, 3, "c");
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("Players", "ByTeam");
  cursor->Restrict(TeamKey(2));
  Table_Template_Key key(file.FindTable("Players").Header().Indexes()[1].TemplateKey());
  int team = 2;
  key.Value(0, &team);
  const LString b("b");
  key.Value(1, &b);
  DebugLogCapture log;
  EXPECT_FALSE(cursor->FindRecordAtKey(key, GT));
  EXPECT_FALSE(cursor->Valid());
  EXPECT_TRUE(log.Contains("TableCursor::FindRecordAtKey: Warning: Find outside of restriction - invalidating cursor"));
  team = 3;
  key.Value(0, &team);
  EXPECT_FALSE(cursor->FindRecordAtKey(key, EQ));
  EXPECT_EQ(log.Lines("TableCursor::FindRecordAtKey").size(), 1u);
  Table_Template_Key wrong;
  wrong.AddField(dbSTRING, 2);
  EXPECT_XMSG(cursor->FindRecordAtKey(wrong, EQ), "Mismatch in key fields");
  Table_Template_Key tooLong(key);
  tooLong.AddField(dbINT32, 1);
  EXPECT_XMSG(cursor->Restrict(tooLong), "Invalid key - different number of elements");
}

TEST_F(TableCursorTest, ComparingCursors) {
  Put(1, 1, "same");
  Put(2, 1, "same");
  Put(3, 2, "other");
  std::unique_ptr<TableCursor> first = file.OpenCursor("Players", "ByTeam");
  std::unique_ptr<TableCursor> second = file.OpenCursor("Players", "ByTeam");
  EXPECT_EQ(first->Compare(*second), 0);
  second->Next(1);
  EXPECT_EQ(first->Compare(*second), 2);
  second->Next(1);
  EXPECT_EQ(first->Compare(*second), -1);
  EXPECT_EQ(second->Compare(*first), 1);
  std::unique_ptr<TableCursor> shape = file.OpenCursor("Players", "Shape");
  shape->FindOId(OId(3));
  EXPECT_EQ(first->Compare(*shape), -1);
  second->InValid();
  EXPECT_FATAL(first->Compare(*second), "cur2.Valid()");
}

TEST_F(TableCursorTest, FindingARecordByIdentifierAmongEqualKeys) {
  for (DWORD oid = 1; oid <= 6; ++oid) Put(oid, 4, "twin");
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("Players", "ByName");
  cursor->FindOId(OId(5));
  EXPECT_EQ(cursor->CurrentOId().Number(), 5u);
  cursor->FindOId(OId(99));
  EXPECT_FALSE(cursor->Valid());
  std::unique_ptr<TableCursor> other = file.OpenCursor("Players", "");
  other->FindOId(OId(4));
  EXPECT_TRUE(cursor->SetTo(*other));
  EXPECT_EQ(cursor->CurrentOId().Number(), 4u);
  TableCursor copy(*cursor);
  EXPECT_EQ(copy.Compare(*cursor), 0);
}

TEST_F(TableCursorTest, ACursorOutlivesItsIndex) {
  Put(1, 1, "a");
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("Players", "ByTeam");
  EXPECT_TRUE(cursor->Valid());
  file.Close();
  EXPECT_FALSE(cursor->Valid());
  cursor.reset();
}

TEST_F(TableCursorTest, ARecordReplacedByAChangeRecordLeavesTheCursorsOnItInvalid) {
  Put(1, 1, "a");
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("Players", "ByTeam");
  std::unique_ptr<TableCursor> primary = file.OpenCursor("Players", "");
  Put(1, 1, "b", Record::modification);
  EXPECT_FALSE(cursor->Valid());
  EXPECT_FALSE(primary->Valid());
  EXPECT_EQ(Walk(*cursor), (std::vector<DWORD>{1}));
}

}  // namespace

// A key with values for only the leading fields of an index matches every record that holds
// them, on a unique index as on one that is not.
TEST_F(TableCursorTest, FindingByTheLeadingFieldsOfAKey) {
  for (int seat = 1; seat <= 3; ++seat) PutSeat(static_cast<DWORD>(10 + seat), 1, seat);
  for (int seat = 5; seat >= 1; --seat) PutSeat(static_cast<DWORD>(20 + seat), 2, seat);
  PutSeat(41, 4, 1);
  std::unique_ptr<TableCursor> cursor = file.OpenCursor("Seats", "BySeat");
  Table_Template_Key key(file.FindTable("Seats").Header().Indexes()[1].TemplateKey());
  key.FieldsUsed(1);
  struct LeadingFindCase {
    int row;
    FindRelationship relationship;
    DWORD expected;  // 0: nothing found
  };
  const LeadingFindCase cases[] = {
      {2, EQ, 21},  {2, FIRST_EQ, 21}, {2, LAST_EQ, 25}, {2, LT, 13}, {2, GT, 41}, {2, GE, 21}, {2, LE, 25},
      {3, EQ, 0},   {3, FIRST_EQ, 0},  {3, LAST_EQ, 0},  {3, LT, 25}, {3, GT, 41}, {3, GE, 41}, {3, LE, 25},
      {0, LT, 0},   {0, GE, 11},       {5, GT, 0},       {5, LE, 41}, {4, EQ, 41},
  };
  for (const LeadingFindCase& c : cases) {
    key.Value(0, &c.row);
    EXPECT_EQ(cursor->FindRecordAtKey(key, c.relationship), c.expected != 0) << c.row << " " << c.relationship;
    EXPECT_EQ(cursor->CurrentOId().Number(), c.expected) << c.row << " " << c.relationship;
  }
  // A key of every field still finds the one record.
  int row = 2;
  int seat = 3;
  key.FieldsUsed(2);
  key.Value(0, &row);
  key.Value(1, &seat);
  EXPECT_TRUE(cursor->FindRecordAtKey(key, EQ));
  EXPECT_EQ(cursor->CurrentOId().Number(), 23u);
  seat = 9;
  key.Value(1, &seat);
  EXPECT_FALSE(cursor->FindRecordAtKey(key, EQ));

  // On an index that is not unique, by a key of fewer fields than the index has.
  Put(1, 7, "b");
  Put(2, 7, "a");
  Put(3, 8, "c");
  std::unique_ptr<TableCursor> byTeam = file.OpenCursor("Players", "ByTeam");
  Table_Template_Key teamOnly;
  teamOnly.AddField(file.FindTable("Players").Header().Indexes()[1].Fields()[0]);
  int team = 7;
  teamOnly.Value(0, &team);
  teamOnly.FieldsUsed(1);
  EXPECT_TRUE(byTeam->FindRecordAtKey(teamOnly, FIRST_EQ));
  EXPECT_EQ(byTeam->CurrentOId().Number(), 2u);
  EXPECT_TRUE(byTeam->FindRecordAtKey(teamOnly, LAST_EQ));
  EXPECT_EQ(byTeam->CurrentOId().Number(), 1u);
}
