#include "system/last_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(LastErrorString, NumberInBracketsThenTheSystemsText) {
  struct Case {
    DWORD number;
    const char* text;
  } cases[] = {
      {0, "(0) Unknown"},
      {ENOENT, "(2) No such file or directory"},
      {EACCES, "(13) Permission denied"},
      {99999, "(99999) Message not found"},
  };
  for (const Case& c : cases) EXPECT_EQ(LastErrorString(c.number), c.text) << c.number;

  errno = EACCES;
  EXPECT_EQ(LastErrorString(), "(13) Permission denied");
}

}  // namespace
