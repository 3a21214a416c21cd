#include "report/report_locations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "report/server_report_cache.h"
#include "standard/program_facts.h"
#include "support/lstring_text.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::Str;

// Writes a report definition declaring the logical name, stamped `age` hours ago.
void PutReportFile(const testing_support::ScratchFolder& folder, const char* file, const char* logicalName, int age) {
  folder.Put(file, std::string("[REPORT][NAME ") + logicalName + "][TRIGGER]\n\nWRITELN 1\n");
  std::filesystem::last_write_time(std::filesystem::path(Str(folder / file)),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(age));
}

TEST(ReportLocations, FilesReplaceResourcesAndNewerFilesReplaceOlder) {
  testing_support::ScratchFolder first;
  testing_support::ScratchFolder second;
  SrvLocations list(kLocationReport, {first.Path(), second.Path()});
  list.ScanResources();
  const size_t resources = list.Count();
  ASSERT_NE(list.Find("firmsales"), nullptr);
  EXPECT_TRUE(list.Find("FIRMSALES")->InResource());
  EXPECT_EQ(Str(list.Find("FirmSales")->ResourceName()), "firmsales");

  PutReportFile(first, "a.rep", "FirmSales", 5);
  PutReportFile(second, "b.rep", "FirmSales", 3);
  PutReportFile(first, "older.rep", "Kept", 2);
  PutReportFile(second, "newer.rep", "Kept", 4);
  first.Put("broken.rep", "[REPORT]\n[TRIGGER]\n");
  first.Put("nameless.rep", "// no kind\n[NAME Nameless]\n\nx");
  list.ScanFolders(nullptr);

  // The later file holds the name; the earlier one is reachable under a name of its own.
  const SrvLocation* sales = list.Find("FirmSales");
  ASSERT_NE(sales, nullptr);
  EXPECT_FALSE(sales->InResource());
  EXPECT_EQ(Str(sales->FilePath()), Str(second / "b.rep"));
  EXPECT_EQ(list.Count(), resources + 2);  // "kept" and the displaced a.rep join the resources
  EXPECT_EQ(Str(list.Find("Kept")->FilePath()), Str(first / "older.rep"));
  EXPECT_EQ(list.Find("Nameless"), nullptr);
  EXPECT_THROW(sales->ResourceName(), Xfatal);

  // A rescan of unchanged files changes nothing; a touched file is read again.
  list.ScanFolders(nullptr);
  EXPECT_EQ(list.Count(), resources + 2);
  PutReportFile(second, "b.rep", "Renamed", 0);
  list.ScanFolders(nullptr);
  ASSERT_NE(list.Find("Renamed"), nullptr);
  EXPECT_EQ(list.Find("FirmSales"), nullptr);  // a file that moved away leaves the name empty
}

TEST(ReportLocations, OnlyTheProgramFolderByDefault) {
  const std::vector<LString> folders = ServerReportCache::DefaultFolders();
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(Str(folders[0]), Str(GetExecutableDirectory()));
}

}  // namespace
