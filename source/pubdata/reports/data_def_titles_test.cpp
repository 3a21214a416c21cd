#include "pubdata/reports/data_def_titles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "support/scratch_folder.h"

namespace {

// "<file name>=<title>" of each element, sorted (the folder listing has no fixed order).
std::vector<std::string> Listed(const DataDefTitles& titles, const LString& folder) {
  std::vector<std::string> entries;
  for (DWORD i = 0; i < titles.Count(); ++i) {
    const std::string path = titles[i].Path().c_str();
    EXPECT_EQ(path.rfind(folder.c_str(), 0), 0u) << path;
    entries.push_back(path.substr(folder.length()) + "=" + titles[i].Title().c_str());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

class DataDefTitlesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Put("alpha.dh", "[Control]\r\nTitle=Alpha model\r\n");
    dir.Put("beta.dh", "[Other]\r\nx=1\r\n[Control]\r\nVersion=2\r\nTitle=Beta\r\n");
    dir.Put("untitled.dh", "[Control]\r\nVersion=1\r\n");
    dir.Put("nocontrol.dh", "[Settings]\r\nTitle=Not here\r\n");
    dir.Put("notes.txt", "[Control]\r\nTitle=Text file\r\n");
    dir.Put("sub/inner.dh", "[Control]\r\nTitle=Inner\r\n");
  }
  testing_support::ScratchFolder dir;
};

TEST_F(DataDefTitlesFolder, AFolderListsItsTitledDefinitionFiles) {
  const std::vector<std::string> expected = {"alpha.dh=Alpha model", "beta.dh=Beta"};
  EXPECT_EQ(Listed(DataDefTitles::Load(dir.Path()), dir.Path()), expected);
  // Without its trailing separator the folder itself is searched.
  const LString bare = dir.Path().substr(0, dir.Path().length() - 1);
  EXPECT_EQ(Listed(DataDefTitles::Load(bare), dir.Path()), expected);
}

TEST_F(DataDefTitlesFolder, PatternsGetTheExtensionWhenTheyHaveNone) {
  EXPECT_EQ(Listed(DataDefTitles::Load(dir / "b*"), dir.Path()), std::vector<std::string>{"beta.dh=Beta"});
  EXPECT_EQ(Listed(DataDefTitles::Load(dir / "*.txt"), dir.Path()), std::vector<std::string>{"notes.txt=Text file"});
  EXPECT_EQ(Listed(DataDefTitles::Load(dir / "alpha"), dir.Path()),
            std::vector<std::string>{"alpha.dh=Alpha model"});
  EXPECT_EQ(DataDefTitles::Load(dir / "missing").Count(), 0u);
  EXPECT_EQ(DataDefTitles::Load(dir / "sub/*").Count(), 1u);
}

TEST_F(DataDefTitlesFolder, JoiningKeepsBothCopiesOfAFile) {
  const DataDefTitles a = DataDefTitles::Load(dir / "alpha");
  const DataDefTitles joined = a + DataDefTitles::Load(dir.Path());
  ASSERT_EQ(joined.Count(), 3u);
  EXPECT_EQ(joined[0].Title(), "Alpha model");
  DataDefTitles copy;
  copy = joined;
  EXPECT_EQ(copy.Count(), 3u);
  EXPECT_EQ(a.Count(), 1u);
}

TEST(DataDefTitles, AnElementStreamsTitleBeforePath) {
  DataDefTitles::Element element("/p", "T");
  XDRInStream sink;
  sink << element;
  EXPECT_EQ(testing_bytes::Hex(sink), "00 00 00 01 54 00 00 00 00 00 00 02 2F 70 00 00");
}

TEST_F(DataDefTitlesFolder, AListStreamsAndReadsBack) {
  const DataDefTitles titles = DataDefTitles::Load(dir.Path());
  XDRInStream sink;
  sink << titles;
  XDROutStream source(sink);
  DataDefTitles read = DataDefTitles::Load(dir / "alpha");
  source >> read;
  EXPECT_EQ(Listed(read, dir.Path()), Listed(titles, dir.Path()));
}

}  // namespace
