#include "pubdata/reports/rep_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/scratch_folder.h"

namespace {

// The report definition compiled into this test program (testing/resources/kspub_tests).
const std::string kReportText = "report \"Sales\"\r\nline one\\tline two\r\n";

std::string FileText(const LString& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RepResource, FindsReportDefinitionsByNameIgnoringCase) {
  const RepResource found("salesReport", nullptr);
  ASSERT_TRUE(found.IsOK());
  EXPECT_EQ(std::string(static_cast<const char*>(found), found.Size()), kReportText);

  const RepResource missing("NoSuchReport", nullptr);
  EXPECT_FALSE(missing.IsOK());
  EXPECT_FATAL(missing.Size(), "data.IsOK()");
  RepResource alsoMissing("NoSuchReport", nullptr);
  EXPECT_FATAL(alsoMissing.ExtractToFile(), "data.IsOK()");
}

TEST(RepResource, OwnedFilesGoWithTheObject) {
  testing_support::ScratchFolder dir;
  LString first, second;
  const LString named = dir / "copy.rep";
  dir.Put("copy.rep", std::string(100, 'x'));  // a longer file is cut to the resource's length
  {
    RepResource resource("SALESREPORT", nullptr);
    first = resource.ExtractToFile();
    second = resource.ExtractToFile();
    resource.ExtractToFile(named);
    EXPECT_NE(first, second);
    EXPECT_EQ(FileText(first), kReportText);
    EXPECT_EQ(FileText(second), kReportText);
    EXPECT_EQ(FileText(named), kReportText);
    EXPECT_EQ(std::filesystem::path(first.c_str()).filename().string().rfind("_re", 0), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(first.c_str()));
  EXPECT_FALSE(std::filesystem::exists(second.c_str()));
  EXPECT_FALSE(std::filesystem::exists(named.c_str()));
}

TEST(RepResource, FilesWrittenWhileNotOwningStay) {
  testing_support::ScratchFolder dir;
  LString kept, owned;
  {
    RepResource resource("SALESREPORT", nullptr);
    resource.ExtractToFile(dir / "owned.rep");
    owned = dir / "owned.rep";
    resource.OwnsFiles(false);
    EXPECT_FALSE(resource.OwnsFiles());
    kept = resource.ExtractToFile();
  }
  // Clearing the flag later does not release a file recorded before.
  EXPECT_FALSE(std::filesystem::exists(owned.c_str()));
  EXPECT_EQ(FileText(kept), kReportText);
  std::filesystem::remove(kept.c_str());
}

TEST(RepResource, AFileThatCannotBeCreatedRaisesXmsg) {
  testing_support::ScratchFolder dir;
  RepResource resource("SALESREPORT", nullptr);
  const LString path = dir / "no/such/folder/x.rep";
  EXPECT_XMSG(resource.ExtractToFile(path), ("Unable to create file " + std::string(path.c_str()) +
                                             " for rep file operation").c_str());
}

}  // namespace
