// The engine against SQLite as the reference: the same random sequence of inserts, changes and
// deletes (through field-value records and through record objects) is applied to a table file
// and to an SQLite table with the same unique and non-unique indexes; then every index order,
// restricted ranges and key searches are compared row by row, again after reopening from the
// index file and after a full scan of the database file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/tables.h"
#include "network/base64.h"
#include "standard/date_time.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "support/scratch_folder.h"
#include "support/tablefile_schema.h"

namespace {

// One row of the reference, in the engine's text forms.
struct FirmRow {
  DWORD industry = 0;
  int period = 0;
  std::string name;
  double sales = 0;
  bool flag = false;
  DWORD day = 0;
  DWORD seconds = 0xFFFFFFFFu;
  std::string notes;  // Base64 of the blob bytes, empty for none
};

// The record object of the table: fields at their class offsets.
struct FirmModel : baseModel {
  LONG industry = 0;  // an identifier of another record: its 32-bit number
  short period = 0;
  char name[31] = {};
  double sales = 0;
  char flag = 0;
  DateTime stamp;
  BlobData notes;
};

class Reference {
 public:
  explicit Reference(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
         "CREATE TABLE firm(oid INTEGER PRIMARY KEY, industry INTEGER, period INTEGER, name TEXT, sales REAL,"
         " flag INTEGER, day INTEGER, sec INTEGER, notes TEXT);"
         "CREATE UNIQUE INDEX ip ON firm(industry, period);"
         "CREATE INDEX bn ON firm(name COLLATE NOCASE, oid);"
         "CREATE INDEX bs ON firm(sales, oid);"
         "CREATE INDEX bt ON firm(day, sec, oid);");
  }
  ~Reference() { sqlite3_close(db_); }

  void Exec(const char* sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
  }

  // Inserts or replaces a row; false when the unique index refuses it.
  bool Put(DWORD oid, const FirmRow& row, bool replace) {
    sqlite3_stmt* statement = nullptr;
    const char* sql = replace ? "UPDATE firm SET industry=?2, period=?3, name=?4, sales=?5, flag=?6, day=?7, sec=?8,"
                                " notes=?9 WHERE oid=?1"
                              : "INSERT INTO firm VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)";
    sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    sqlite3_bind_int64(statement, 1, oid);
    sqlite3_bind_int64(statement, 2, row.industry);
    sqlite3_bind_int64(statement, 3, row.period);
    sqlite3_bind_text(statement, 4, row.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(statement, 5, row.sales);
    sqlite3_bind_int64(statement, 6, row.flag);
    sqlite3_bind_int64(statement, 7, row.day);
    sqlite3_bind_int64(statement, 8, row.seconds);
    sqlite3_bind_text(statement, 9, row.notes.c_str(), -1, SQLITE_TRANSIENT);
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return result == SQLITE_DONE;
  }

  void Delete(DWORD oid) { Exec(("DELETE FROM firm WHERE oid=" + std::to_string(oid)).c_str()); }

  std::vector<DWORD> Oids(const std::string& sql) {
    std::vector<DWORD> oids;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(statement) == SQLITE_ROW) oids.push_back(static_cast<DWORD>(sqlite3_column_int64(statement, 0)));
    sqlite3_finalize(statement);
    return oids;
  }

  std::map<DWORD, FirmRow> Rows() {
    std::map<DWORD, FirmRow> rows;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "SELECT * FROM firm", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      FirmRow row;
      row.industry = static_cast<DWORD>(sqlite3_column_int64(statement, 1));
      row.period = sqlite3_column_int(statement, 2);
      row.name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
      row.sales = sqlite3_column_double(statement, 4);
      row.flag = sqlite3_column_int(statement, 5) != 0;
      row.day = static_cast<DWORD>(sqlite3_column_int64(statement, 6));
      row.seconds = static_cast<DWORD>(sqlite3_column_int64(statement, 7));
      row.notes = reinterpret_cast<const char*>(sqlite3_column_text(statement, 8));
      rows[static_cast<DWORD>(sqlite3_column_int64(statement, 0))] = row;
    }
    sqlite3_finalize(statement);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::unique_ptr<ListOfTableBase> FirmSchema() {
  std::vector<std::unique_ptr<TableBase>> tables;
  tables.push_back(testing_support::TableDefinition(
      "Firm",
      {{"ObjectId", "dbAUTOINC(OID_Firm),4,0,FALSE,,,,,"},
       {"Industry", "dbOID(OID_Industry),4,0,FALSE,,,,,"},
       {"Period", "dbINT16,2,0,FALSE,,,,,"},
       {"Name", "dbSTRING,30,0,FALSE,,,,,"},
       {"Sales", "dbFLOAT,8,2,FALSE,,,,,"},
       {"Flag", "dbBOOL,1,0,FALSE,,,,,"},
       {"Stamp", "dbTIMESTAMP,8,0,FALSE,,,,,"},
       {"Notes", "dbTEXTBLOB,0,0,FALSE,,,,,"}},
      {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"},
       {"ByIndustryPeriod", "UNIQUE,CASE,Industry,Period"},
       {"ByName", "NONUNIQUE,NOCASE,Name"},
       {"BySales", "NONUNIQUE,CASE,Sales"},
       {"ByStamp", "NONUNIQUE,CASE,Stamp"}}));
  return testing_support::SchemaOf(std::move(tables));
}

const char* const kWords[] = {"alpha", "Bravo", "CHARLIE", "delta", "Echo", "foxtrot", "golf", "HOTEL"};

class EngineAgainstSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::EnsureProgramVersion();
    path = folder / "firm.dbx";
    reference = std::make_unique<Reference>(folder.Native("reference.sqlite"));
    file.Open(path, "", false, "", nullptr, nullptr);
    file.Restructure(GetProgramVersion(), FirmSchema().get());
    BuildClassFields();
  }

  void BuildClassFields() {
    FirmModel sample;
    const char* base = reinterpret_cast<const char*>(static_cast<baseModel*>(&sample));
    const void* members[] = {&sample.objID, &sample.industry, &sample.period, sample.name,
                             &sample.sales, &sample.flag,     &sample.stamp,  &sample.notes};
    const TableHeaderFieldList& stored = file.TableFields("Firm");
    classFields = std::make_unique<FieldList>(true);
    for (DWORD i = 0; i < stored.Count(); ++i) {
      std::unique_ptr<Field> copy = stored[i].Clone();
      copy->ClassOffset(static_cast<WORD>(static_cast<const char*>(members[i]) - base));
      classFields->Append(copy.release());
    }
  }

  FirmRow RandomRow() {
    FirmRow row;
    row.industry = 1 + random() % 12;
    row.period = static_cast<int>(random() % 40) - 8;
    std::string word = kWords[random() % 8];
    for (char& c : word)
      if (random() % 3 == 0) c = static_cast<char>(c ^ 0x20);
    row.name = word;
    row.sales = static_cast<double>(random() % 50) / 4.0 + (random() % 5 == 0 ? 0.1 : 0.0);
    row.flag = random() % 2 == 0;
    if (random() % 4 != 0) {
      row.day = 2459000 + random() % 5;
      row.seconds = random() % 6 == 0 ? 0xFFFFFFFFu : random() % 86400;
    }
    if (random() % 3 == 0) {
      std::vector<unsigned char> bytes(random() % 600 + 1);
      for (unsigned char& b : bytes) b = static_cast<unsigned char>(random() % 7);
      Base64String encoded;
      encoded.Encode(bytes.data(), static_cast<unsigned int>(bytes.size()));
      row.notes = encoded.Base64Str().c_str();
    }
    return row;
  }

  static std::string StampText(const FirmRow& row) {
    return DateTime(Date(row.day), Time(row.seconds)).CollapsedString().c_str();
  }

  Record RowRecord(DWORD oid, const FirmRow& row, Record::Actions action) {
    Record record("Firm", action);
    record.Append(RecordField("ObjectId", DWord2Str(oid)));
    record.Append(RecordField("Industry", DWord2Str(row.industry)));
    record.Append(RecordField("Period", LargeInt2Str(row.period)));
    record.Append(RecordField("Name", row.name.c_str()));
    record.Append(RecordField("Sales", MathReal2Str(row.sales)));
    record.Append(RecordField("Flag", row.flag ? "T" : "F"));
    record.Append(RecordField("Stamp", StampText(row).c_str()));
    record.Append(RecordField("Notes", row.notes.c_str()));
    return record;
  }

  void FillModel(FirmModel& model, const FirmRow& row) {
    model.industry = static_cast<LONG>(row.industry);
    model.period = static_cast<short>(row.period);
    std::snprintf(model.name, sizeof model.name, "%s", row.name.c_str());
    model.sales = row.sales;
    model.flag = row.flag ? 'T' : 'F';
    model.stamp = DateTime(Date(row.day), Time(row.seconds));
    Blob bytes;
    if (!row.notes.empty()) StringToBlob(row.notes.c_str(), (*classFields)[7], bytes);
    model.notes.Replace(bytes);
  }

  // The time stamp the engine keeps: a null time stamp is stored whole, read back as null.
  static FirmRow AsStored(FirmRow row) {
    if (row.day == 0 || row.seconds == 0xFFFFFFFFu) {
      const DateTime stored = DateTime::FromCollapsed(DateTime(Date(row.day), Time(row.seconds)).CollapsedString());
      row.day = stored.Julian();
      row.seconds = stored.Seconds();
    }
    return row;
  }

  bool Apply(int step) {
    _Table2& table = file.FindTable("Firm");
    const int kind = random() % 100;
    const bool viaRecords = step % 2 == 0;
    std::vector<DWORD> present;
    for (const auto& [oid, row] : rows) present.push_back(oid);
    if (kind < 55 || present.empty()) {
      FirmRow row = AsStored(RandomRow());
      if (viaRecords) {
        const DWORD oid = nextOid++;
        bool stored = true;
        try {
          RecordList list;
          list.Append(RowRecord(oid, row, Record::insertion));
          file.UpdateRecords(list, false);
        } catch (const Xmsg&) {
          stored = false;
        }
        EXPECT_EQ(stored, reference->Put(oid, row, false)) << "insert " << oid;
        if (stored) rows[oid] = row;
        refused += stored ? 0 : 1;
      } else {
        FirmModel model;
        FillModel(model, row);
        DWORD oid = 0;
        try {
          oid = file.InsertRecord(table, *classFields, model).Number();
        } catch (const Xmsg&) {
        }
        nextOid = std::max(nextOid, oid + 1);
        const bool referenceStored = reference->Put(oid != 0 ? oid : 0x7FFFFFFF, row, false);
        if (oid == 0 && referenceStored) reference->Delete(0x7FFFFFFF);
        EXPECT_EQ(oid != 0, referenceStored) << "insert object";
        if (oid != 0) rows[oid] = row;
      }
      return true;
    }
    const DWORD oid = present[random() % present.size()];
    if (kind < 85) {
      FirmRow row = rows[oid];
      if (random() % 2) row.industry = 1 + random() % 12;
      if (random() % 2) row.period = static_cast<int>(random() % 40) - 8;
      if (random() % 2) row.name = RandomRow().name;
      if (random() % 2) row.sales = RandomRow().sales;
      if (random() % 3 == 0) row.notes = RandomRow().notes;
      row = AsStored(row);
      bool stored = true;
      try {
        if (viaRecords) {
          RecordList list;
          list.Append(RowRecord(oid, row, Record::modification));
          file.UpdateRecords(list, false);
        } else {
          FirmModel model;
          TableLowRecWrap stored = file.GetLowRec(file.FindAddress(table, OId(oid)));
          file.GetFromDatabase(stored, *classFields, static_cast<baseModel*>(&model));
          const DWORD notesAddress = model.notes.Address();
          FillModel(model, row);
          model.notes.Address() = notesAddress;
          file.ModifyRecord(table, *classFields, model);
        }
      } catch (const Xfatal&) {
        throw;
      } catch (const Xmsg&) {
        stored = false;
      }
      EXPECT_EQ(stored, reference->Put(oid, row, true)) << "change " << oid;
      if (stored) rows[oid] = row;
      refused += stored ? 0 : 1;
      return true;
    }
    if (viaRecords) {
      Record zap("Firm", Record::zap);
      zap.Append(RecordField("ObjectId", DWord2Str(oid)));
      RecordList list;
      list.Append(zap);
      file.UpdateRecords(list, false);
    } else {
      file.DeleteRecord(table, file.GetLowRec(file.FindAddress(table, OId(oid))));
    }
    reference->Delete(oid);
    rows.erase(oid);
    return true;
  }

  std::vector<DWORD> Walk(const char* index) {
    std::unique_ptr<TableCursor> cursor = file.OpenCursor("Firm", index);
    std::vector<DWORD> oids;
    for (cursor->ToFirst(); cursor->Valid(); cursor->Next(1)) oids.push_back(cursor->CurrentOId().Number());
    std::vector<DWORD> backwards;
    for (cursor->ToLast(); cursor->Valid(); cursor->Prev(1)) backwards.push_back(cursor->CurrentOId().Number());
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(oids, backwards) << index;
    EXPECT_EQ(cursor->Items(), oids.size()) << index;
    return oids;
  }

  std::vector<DWORD> Range(const char* index, const Table_Template_Key& key) {
    std::unique_ptr<TableCursor> cursor = file.OpenCursor("Firm", index);
    cursor->Restrict(key);
    std::vector<DWORD> oids;
    for (; cursor->Valid(); cursor->Next(1)) oids.push_back(cursor->CurrentOId().Number());
    EXPECT_EQ(cursor->Items(), oids.size()) << index;
    return oids;
  }

  void CompareAll(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Walk(""), reference->Oids("SELECT oid FROM firm ORDER BY oid"));
    EXPECT_EQ(Walk("ByIndustryPeriod"), reference->Oids("SELECT oid FROM firm ORDER BY industry, period"));
    EXPECT_EQ(Walk("ByName"), reference->Oids("SELECT oid FROM firm ORDER BY name COLLATE NOCASE, oid"));
    EXPECT_EQ(Walk("BySales"), reference->Oids("SELECT oid FROM firm ORDER BY sales, oid"));
    EXPECT_EQ(Walk("ByStamp"), reference->Oids("SELECT oid FROM firm ORDER BY day, sec, oid"));

    // Every row, field by field, in the engine's text forms.
    _Table2& table = file.FindTable("Firm");
    const std::map<DWORD, FirmRow> expected = reference->Rows();
    ASSERT_EQ(expected.size(), table.PrimaryIndex().Count());
    for (const auto& [oid, row] : expected) {
      Record key("Firm", Record::modification);
      key.Append(RecordField("ObjectId", DWord2Str(oid)));
      Record stored;
      file.ReadRecord(stored, key);
      const Record wanted = RowRecord(oid, row, Record::modification);
      EXPECT_TRUE(stored.SameAs(wanted)) << "record " << oid;
    }

    const Table_Template_Key& industryTemplate = table.Header().Indexes()[1].TemplateKey();
    const Table_Template_Key& nameTemplate = table.Header().Indexes()[2].TemplateKey();
    for (DWORD industry = 0; industry <= 13; ++industry) {
      _TableRestrictionKey key(industryTemplate);
      const OId id(industry);
      key.Value(0, &id);
      key.FieldsUsed(1);
      EXPECT_EQ(Range("ByIndustryPeriod", key),
                reference->Oids("SELECT oid FROM firm WHERE industry=" + std::to_string(industry) + " ORDER BY period"))
          << "industry " << industry;
    }
    for (const char* word : {"ALPHA", "bravo", "Charlie", "zulu"}) {
      _TableRestrictionKey key(nameTemplate);
      const LString text(word);
      key.Value(0, &text);
      key.FieldsUsed(1);
      EXPECT_EQ(Range("ByName", key), reference->Oids(std::string("SELECT oid FROM firm WHERE name = '") + word +
                                                      "' COLLATE NOCASE ORDER BY oid"))
          << word;
    }

    // Searches: the first name above, the last below, the first and last of equals.
    std::unique_ptr<TableCursor> cursor = file.OpenCursor("Firm", "ByName");
    for (const char* word : {"b", "Charlie", "echo", "zz", "A"}) {
      const LString lowered = to_lower(LString(word));
      const std::string w = lowered.c_str();
      struct Search {
        FindRelationship relation;
        std::string sql;
      };
      const Search searches[] = {
          {GT, "SELECT oid FROM firm WHERE name > '" + w + "' COLLATE NOCASE ORDER BY name COLLATE NOCASE, oid LIMIT 1"},
          {LT, "SELECT oid FROM firm WHERE name < '" + w +
                   "' COLLATE NOCASE ORDER BY name COLLATE NOCASE DESC, oid DESC LIMIT 1"},
          {FIRST_EQ, "SELECT oid FROM firm WHERE name = '" + w + "' COLLATE NOCASE ORDER BY oid LIMIT 1"},
          {LAST_EQ, "SELECT oid FROM firm WHERE name = '" + w + "' COLLATE NOCASE ORDER BY oid DESC LIMIT 1"},
      };
      for (const Search& search : searches) {
        Table_Template_Key key(nameTemplate);
        const LString text(word);
        key.Value(0, &text);
        const bool found = cursor->FindRecordAtKey(key, search.relation);
        const std::vector<DWORD> expectedOid = reference->Oids(search.sql);
        EXPECT_EQ(found, !expectedOid.empty()) << word << " " << search.relation;
        if (found && !expectedOid.empty()) {
          EXPECT_EQ(cursor->CurrentOId().Number(), expectedOid[0]) << word;
        }
      }
    }
  }

  DWORD random() { return static_cast<DWORD>(generator()); }

  testing_support::ScratchFolder folder;
  LString path;
  std::unique_ptr<Reference> reference;
  TableFile file;
  std::unique_ptr<FieldList> classFields;
  std::map<DWORD, FirmRow> rows;
  DWORD nextOid = 1;
  int refused = 0;  // changes the unique index refused
  std::mt19937 generator{20240611};
};

TEST_F(EngineAgainstSqlite, EveryIndexOrderRangeAndSearchAgreesAlsoAfterReopeningAndAfterAScan) {
  for (int step = 0; step < 1500; ++step) {
    Apply(step);
    if (step % 500 == 499) CompareAll(("after step " + std::to_string(step)).c_str());
  }
  CompareAll("after the sequence");
  // The sequence meets the unique index and leaves a table worth comparing.
  EXPECT_GT(refused, 50);
  EXPECT_GT(rows.size(), 200u);

  file.Close();
  ASSERT_TRUE(Exists(folder / "firm.dbi"));
  file.Open(path, "", false, "", nullptr, nullptr);
  CompareAll("reopened from the index file");
  for (int step = 0; step < 300; ++step) Apply(step);
  CompareAll("changed after reopening from the index file");

  file.Close();
  FileDelete(folder / "firm.dbi");
  file.Open(path, "", false, "", nullptr, nullptr);
  CompareAll("reopened after a scan of the whole file");
  for (int step = 0; step < 300; ++step) Apply(step);
  CompareAll("changed after the scan");
}

}  // namespace
