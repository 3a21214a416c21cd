#include "collect/containers/account_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

TEST(AccountNames, CharacterSetsHaveTheirSizes) {
  struct Case {
    const char* set;
    std::size_t length;
  };
  for (const Case& c : {Case{ValidNameChars(), 69}, Case{ValidDetailChars(), 88}, Case{ValidEmailChars(), 70},
                        Case{ValidPasswordChars(), 62}, Case{ValidLoginChars(), 63}, Case{ValidDateTimeChars(), 68},
                        Case{ValidFileNameCharsForWin(), 75}}) {
    EXPECT_EQ(std::strlen(c.set), c.length) << c.set;
    EXPECT_EQ(std::set<char>(c.set, c.set + c.length).size(), c.length) << c.set;  // no repeats
  }
  EXPECT_NE(std::strchr(ValidEmailChars(), '@'), nullptr);
  EXPECT_EQ(ValidDetailChars()[std::strlen(ValidDetailChars()) - 1], '\'');
}

TEST(AccountNames, PasswordsFollowThePatternAndAlphabet) {
  std::set<std::string> seen;
  for (int i = 0; i < 500; ++i) {
    LString password = CreatePassword();
    ASSERT_EQ(password.length(), 7u);
    for (unsigned int p = 0; p < 7; ++p) {
      char c = password[p];
      bool digitPlace = p == 2 || p == 6;
      if (digitPlace) EXPECT_TRUE(c >= '2' && c <= '9') << password.c_str();
      else EXPECT_TRUE(c >= 'a' && c <= 'z' && c != 'l' && c != 'o') << password.c_str();
    }
    seen.insert(password.c_str());
  }
  EXPECT_GT(seen.size(), 490u);  // about 20.6 million passwords: repeats are rare
}

TEST(AccountNames, LoginNameStems) {
  struct Case {
    const char* name;
    const char* stem;
  };
  for (const Case& c : {Case{"John Smith", "john"}, Case{"Alexander", "alexa"}, Case{"O'Neil Lee", "oneil"},
                        Case{"A B", "user"}, Case{"Li Wu", "li"}, Case{"   ", "user"}, Case{"", "user"}})
    EXPECT_EQ(CreateLoginName(c.name), c.stem) << c.name;
}

}  // namespace
