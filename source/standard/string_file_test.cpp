#include "standard/string_file.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/exceptions.h"

TEST(StringFile, UsableWithoutOpen) {
  StringFile file;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Length(), 0u);
  EXPECT_EQ(file.GetString(), "");
  file.Write("ab", 2);
  file.Write("cd", 2);
  EXPECT_EQ(file.GetString(), "abcd");
  EXPECT_EQ(file.Length(), 5u);  // the zero byte after the data counts

  EXPECT_EQ(file.Position(100), 4u);
  EXPECT_EQ(file.End(), 5u);
  EXPECT_TRUE(file.Eof());
  file.Position(0);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 5u);
  EXPECT_EQ(std::string(buffer, 5), std::string("abcd\0", 5));
  EXPECT_EQ(file.Read(buffer, 8), 0u);
}

TEST(StringFile, WritesInTheMiddleTruncateAndClear) {
  StringFile file;
  ASSERT_TRUE(file.Open("memory", __FILE__, __LINE__));
  EXPECT_TRUE(file.IsOpen());
  file.Write("abcdef", 6);
  file.Position(1);
  file.Write("X", 1);
  EXPECT_EQ(file.GetString(), "aX");  // the zero byte follows the last write
  EXPECT_EQ(file.Length(), 7u);

  StringFile cut;
  cut.Write("abcdef", 6);
  cut.Position(2);
  cut.Truncate();
  EXPECT_EQ(cut.Length(), 3u);
  EXPECT_EQ(cut.GetString(), "abc");
  cut.Clear();
  EXPECT_EQ(cut.Length(), 0u);
  EXPECT_EQ(cut.Position(), 0u);
  EXPECT_EQ(cut.GetString(), "");

  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Length(), 0u);
}

TEST(StringFile, BufferGrowsInSteps) {
  std::string data(32000, 'x');
  StringFile fits;
  fits.Open("a", __FILE__, __LINE__);
  fits.Write(data.data(), 31999);
  EXPECT_EQ(fits.Length(), 32000u);
  StringFile grows;
  grows.Open("b", __FILE__, __LINE__);
  grows.Write(data.data(), 32000);
  grows.Write(data.data(), 32000);
  grows.Write(data.data(), 32000);
  EXPECT_EQ(grows.Length(), 96001u);
  EXPECT_EQ(grows.GetString().length(), 96000u);
}

TEST(StringFile, CopyingIntoOtherFilesIsRefused) {
  StringFile file, other;
  EXPECT_THROW(file.CloneFile(other), Xfatal);
  EXPECT_THROW(file.CloneFile(3), Xfatal);
}
