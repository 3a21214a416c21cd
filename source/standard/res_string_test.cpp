#include "standard/res_string.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/support_contact.h"
#include "system/module_list.h"
#include "standard/resources.h"

// Fixtures: the string lines of testing/resources/ksbase_tests/resources.list and
// testing/modules/ksrestest/resources.list (named by the program's module list).

namespace {

HINSTANCE ListedTestModule() {
  Resources::Instance().Modules();  // the first search loads the listed modules
  return ModuleList::Instance().Find("ksrestest");
}

}  // namespace

TEST(ResString, ListFormsAndEscapesGiveTheExactBytes) {
  struct Case {
    int id;
    std::string text;
  };
  const Case cases[] = {
      {100, "Plain text; with \"quotes\", a \\backslash and #hash"},
      {101, std::string("Line one\nLine two\tAB\0tail", 25)},
      {102, "  padded  "},
      {103, "Gr\xfc\xdf" "e"},
      {104, "trimmed at both ends"},
      {7406, "help@tests.example"},
  };
  for (const Case& c : cases) {
    LString text = LoadResString(c.id);
    EXPECT_EQ(std::string(text.c_str(), text.length()), c.text) << c.id;
  }
}

TEST(ResString, MissingOrImpossibleIdsGiveEmptyText) {
  for (int id : {0, -1, 99, 0x10000, 1 << 30}) EXPECT_TRUE(LoadResString(id).empty()) << id;
  EXPECT_TRUE(LString(static_cast<HINSTANCE>(nullptr), 0x10064u).empty());  // not wrapped to 100
}

TEST(ResString, SearchStartsAtTheProgramOrTheGivenModule) {
  HINSTANCE module = ListedTestModule();
  ASSERT_NE(module, nullptr);
  HINSTANCE program = ModuleList::Instance().Program();
  EXPECT_EQ(LoadResString(100), "Plain text; with \"quotes\", a \\backslash and #hash");
  EXPECT_EQ(LoadResString(200), "Module string");
  EXPECT_EQ(LoadResString(100, module), "shadowed by the program's string 100");
  EXPECT_EQ(LString(module, 100u), "shadowed by the program's string 100");
  EXPECT_EQ(LString(program, 200u), "Module string");  // from the program on
  EXPECT_EQ(LString(nullptr, 7406u), "help@tests.example");
}

TEST(SupportContact, ProgramStringsElseBuiltInDefaults) {
  // The module's string 7407 is not the program's, so the domain stays the default.
  ListedTestModule();
  EXPECT_EQ(LoadResString(7407), "not the program's domain");
  EXPECT_EQ(GetHelpSupportEmail(), "help@tests.example");
  EXPECT_EQ(GetHelpSupportDomain(), kDefaultHelpSupportDomain);
  EXPECT_EQ(GetHelpSupportDomain(), GetHelpSupportDomain());
}
