// The table file's life cycle: creation, clean close and reopen from the index file, reopen
// after a crash by a scan, the index file's checks, exclusive opens, cache items, cloning and
// replacement.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "collect/containers/string_hash.h"
#include "collect/dbbase/cache_items.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/db_header.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/tables.h"
#include "collect_testing/expect_fatal.h"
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
  ScratchFolder folder;
};

TEST_F(TableFileLife, CreatesFillsClosesAndReopensFromTheIndexFile) {
  {
    TableFile file;
    ASSERT_TRUE(file.Open(Path(), "", false, "", nullptr, nullptr));
    file.Restructure(GetProgramVersion(), PeopleSchema().get());
    RecordList records;
    records.Append(Person("[a]", "Carol", "31"));
    records.Append(Person("[b]", "alice", "22"));
    records.Append(Person("[c]", "Bob", "45"));
    file.UpdateRecords(records, false);
    EXPECT_EQ(Names(file, ""), "Carol alice Bob ");
    EXPECT_EQ(Names(file, "ByName"), "alice Bob Carol ");
    file.Close();
  }
  EXPECT_TRUE(Exists(folder / "people.dbi"));
  TableFile file;
  file.Open(Path(), "", false, "", nullptr, nullptr);
  EXPECT_FALSE(Exists(folder / "people.dbi"));
  EXPECT_EQ(Names(file, "byname"), "alice Bob Carol ");
  EXPECT_EQ(Names(file, ""), "Carol alice Bob ");
}

}  // namespace
