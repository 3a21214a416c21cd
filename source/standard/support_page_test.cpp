#include "standard/support_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "standard/program_version.h"
#include "standard/string_tools.h"
#include "standard/support_contact.h"
#include "support/scratch_folder.h"

namespace {

// What the stub opener was asked to open, with the page's text when it was a file.
std::vector<std::string> opened;
std::string lastPage;
int openResult = 0;

int StubOpen(const LString& target) {
  opened.push_back(target.c_str());
  std::ifstream in(target.c_str(), std::ios::binary);
  if (in) lastPage.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return openResult;
}

SupportPageOptions Stub() {
  opened.clear();
  lastPage.clear();
  SupportPageOptions options;
  options.open = &StubOpen;
  options.waitSeconds = 0;
  return options;
}

void WithProgramVersion() {
  ProgramVersion version;
  version.Name("ksbase_tests");
  version.MajorVersion(1);
  SetProgramVersion(version);
}

// The lines of the page that name hidden fields, in order.
std::vector<std::string> HiddenNames(const std::string& page) {
  std::vector<std::string> names;
  const std::string marker = "<input type=\"hidden\" name=\"";
  for (std::size_t at = page.find(marker); at != std::string::npos; at = page.find(marker, at + 1)) {
    const std::size_t start = at + marker.size();
    names.push_back(page.substr(start, page.find('"', start) - start));
  }
  return names;
}

}  // namespace

TEST(SupportPage, PageTextLineByLine) {
  TwoTupleList pairs;
  pairs += TwoTuple("Note", LString("a \"b\" & c"));
  const std::string page = SupportPageText("https://help.example/request.asp", pairs).c_str();
  EXPECT_EQ(page.substr(0, page.find('\n')),
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");
  EXPECT_NE(page.find("\n\t-moz-border-radius: \t10px;\n"), std::string::npos);
  EXPECT_NE(page.find("\n  document.forms[0].submit();\n"), std::string::npos);
  EXPECT_NE(page.find("\n<FORM method=\"post\" name=\"supportredirect\" action=\"https://help.example/request.asp\">\n"
                      "<div class='body_wrapper'>\n"),
            std::string::npos);
  EXPECT_NE(page.find("\n<input type=\"hidden\" name=\"currentscreen\" value=\"NEWSUPPORTSESSION\">\n"
                      "<input type=\"hidden\" name=\"Note\" value=\"" +
                      std::string(EncodeURLString("a \"b\" & c").c_str()) + "\">\n</div>\n</FORM>\n</BODY>\n</HTML>\n"),
            std::string::npos);
  EXPECT_EQ(page.find("\r"), std::string::npos);
}

TEST(SupportPage, PostsOverHttpsAndFallsBackWithTheErrorInTheAddress) {
  EXPECT_EQ(SupportAddress(), "https://" + GetHelpSupportDomain() + "/request.asp");
  EXPECT_EQ(SupportFallbackAddress("Main screen", "it & failed"),
            SupportAddress() + "?Location=" + EncodeURLString("Main screen") + "&errorMsg=" +
                EncodeURLString("it & failed"));
}

TEST(SupportPage, SendsTheSystemInformationAndTheCallersPairs) {
  WithProgramVersion();
  TwoTupleList pairs;
  pairs += TwoTuple("OS_VERSION", LString("mine"));
  LString error = "stale";
  SendSupportInfo(error, "Main screen", pairs, false, Stub());
  EXPECT_TRUE(error.empty()) << error.c_str();
  ASSERT_EQ(opened.size(), 1u);
  const std::vector<std::string> names = HiddenNames(lastPage);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "currentscreen");
  EXPECT_EQ(names[1], "APPLICATIONNAME");
  EXPECT_EQ(names[names.size() - 2], "Location");
  EXPECT_EQ(names.back(), "OS_VERSION");  // the caller's pair replaced the system's, at the end
  EXPECT_NE(lastPage.find("name=\"OS_VERSION\" value=\"mine\""), std::string::npos);
  EXPECT_NE(lastPage.find("action=\"https://"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(opened[0]));  // the page was deleted after the wait
  EXPECT_NE(opened[0].find("/qui"), std::string::npos);

  // A browser that cannot be started: the fallback address carries the error.
  openResult = 5;
  SendSupportInfo(error, "Main screen", pairs, false, Stub());
  openResult = 0;
  EXPECT_NE(std::string(error.c_str()).find("SendSupportInfo: Error: Was unable to get Web Browser to open the support file"),
            std::string::npos);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], std::string(SupportFallbackAddress("Main screen", error).c_str()));

}

TEST(SupportPage, KeptPagesStayInTheProgramFolder) {
  WithProgramVersion();
  LString error;
  SendSupportInfo(error, "Main screen", TwoTupleList(), true, Stub());
  EXPECT_TRUE(error.empty()) << error.c_str();
  ASSERT_EQ(opened.size(), 1u);
  const std::filesystem::path page(opened[0]);
  EXPECT_TRUE(std::filesystem::exists(page));
  EXPECT_EQ(page.extension(), ".htm");
  EXPECT_EQ(page.filename().string().substr(0, 3), "qui");
  std::filesystem::remove(page);
}
