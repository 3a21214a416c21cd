#include "standard/program_facts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/os.h"
#include "standard/data_size.h"
#include "standard/serial_number.h"

namespace {

TEST(ProgramFacts, ProgramFolderNameAndRoot) {
  const LString name = GetExecutableName();
  const LString folder = GetExecutableDirectory();
  EXPECT_EQ(folder[folder.length() - 1], '/');
  EXPECT_EQ(name.substr(0, folder.length()), folder);
  EXPECT_NE(name.find("ksbase_tests"), LString::npos);
  EXPECT_EQ(GetRootDirectory(), folder);
  SetRootDirectory("/opt/kelk/");
  EXPECT_EQ(GetRootDirectory(), LString("/opt/kelk/"));
  SetRootDirectory("");
  EXPECT_EQ(GetRootDirectory(), folder);
  EXPECT_FALSE(GetMachineName().empty());
  EXPECT_FALSE(IsWOW64Process());
}

TEST(ProgramFacts, ArgumentsEndWithANull) {
  const int argc = standard_argc();
  char** argv = standard_argv();
  ASSERT_GE(argc, 1);
  EXPECT_NE(std::strstr(argv[0], "ksbase_tests"), nullptr);
  EXPECT_EQ(argv[argc], nullptr);
}

TEST(ProgramFacts, HelpFileNameIsKeptPerThread) {
  EXPECT_EQ(HelpFileName(), LString(""));
  SetHelpFileName("kelk.chm");
  EXPECT_EQ(HelpFileName(), GetExecutableDirectory() + "kelk.chm");  // no such file here
  SetHelpFileName("/");
  EXPECT_EQ(HelpFileName(), LString("/"));  // an existing name stays as it is
  std::thread([] { EXPECT_EQ(HelpFileName(), LString("")); }).join();
  ClearHelpFileName();
  EXPECT_EQ(HelpFileName(), LString(""));
}

TEST(SerialNumber, IsTheUpperCaseDigestOfTheText) {
  EXPECT_EQ(GenerateSerialNoFromText(""), LString(""));
  // RFC 1321's "abc".
  EXPECT_EQ(GenerateSerialNoFromText("abc"), LString("900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_NE(GenerateSerialNoFromText("ABC"), GenerateSerialNoFromText("abc"));
}

TEST(DataSize, ThousandsBelowAMillionElseMillions) {
  const std::pair<unsigned int, const char*> cases[] = {
      {0, "0.0 KB"}, {500, "0.5 KB"}, {12345, "12.3 KB"}, {999999, "1000.0 KB"},
      {1000000, "1.00 MB"}, {4560000, "4.56 MB"}, {0xFFFFFFFFu, "4294.97 MB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(DisplayDataSize(bytes), LString(text)) << bytes;
}

}  // namespace
