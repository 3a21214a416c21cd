#include "standard/lstring.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(LString, WriteToCopyLeavesOriginalAlone) {
  LString a("hello");
  LString b(a);
  EXPECT_EQ(a.c_str(), b.c_str());  // shared until written
  b[0] = 'j';
  EXPECT_EQ(a, "hello");
  EXPECT_EQ(b, "jello");
  b += " world";
  b.to_upper();
  EXPECT_EQ(a, "hello");
  EXPECT_EQ(b, "JELLO WORLD");
}

TEST(LString, KeptWritableReferenceNeverWritesIntoACopy) {
  LString a("abc");
  char& first = a[0];
  LString copy(a);  // a is unshareable now: the copy gets its own characters
  first = 'x';
  EXPECT_EQ(a, "xbc");
  EXPECT_EQ(copy, "abc");
}

TEST(LString, CopiesAcrossThreadsKeepTheirOwnText) {
  LString shared("shared text that every thread copies");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&shared, t] {
      for (int i = 0; i < 2000; ++i) {
        LString mine(shared);
        mine += char('0' + t);
        EXPECT_EQ(mine.length(), shared.length() + 1);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared, "shared text that every thread copies");
}

TEST(LString, OutOfRangePositionsThrow) {
  LString s("abc");
  const LString& c = s;
  EXPECT_THROW(c[3], LString::outofrange);
  EXPECT_THROW(s[3], LString::outofrange);
  EXPECT_THROW(s.remove(4, 1), LString::outofrange);
  EXPECT_THROW(s.remove(2, 2), LString::outofrange);
  EXPECT_THROW(s.insert(4, "x"), LString::outofrange);
  EXPECT_THROW(s.replace(4, 1, LString("x")), LString::outofrange);
  EXPECT_NO_THROW(s.remove(3, 0));
  EXPECT_EQ(s, "abc");
  // outofrange is an ordinary failure: handlers of Xmsg see it.
  try {
    s.remove(9);
    FAIL();
  } catch (const Xmsg&) {
  }
}

TEST(LString, EditsFollowTheirPositionRules) {
  struct Case {
    const char* what;
    LString result;
    LString expected;
  };
  LString base("abcdef");
  const Case cases[] = {
      {"substr to end", base.substr(2), "cdef"},
      {"substr count", base.substr(1, 2), "bc"},
      {"substr past end", base.substr(9, 2), ""},
      {"part ctor npos", LString(base, 3, LString::npos), "def"},
      {"pointer part", LString("xyz", 1, LString::npos), "yz"},
      {"pointer exact", LString("a\0b", 0, 3), LString("a\0b", 0, 3)},
      {"remove to end", LString(base).remove(2), "ab"},
      {"remove middle", LString(base).remove(1, 2), "adef"},
      {"truncate", LString(base).truncate(2), "ab"},
      {"prepend part", LString(base).prepend("12345", 1, 2), "23abcdef"},
      {"prepend all", LString(base).prepend("12", 0, LString::npos), "12abcdef"},
      {"prepend null", LString(base).prepend(nullptr), "abcdef"},
      {"insert before", LString(base).insert(3, "-"), "abc-def"},
      {"replace", LString(base).replace(1, 2, LString("XYZ")), "aXYZdef"},
      {"replace part", LString(base).replace(0, 1, LString("XYZ"), 1, 1), "Ybcdef"},
      {"strip leading", LString("xxaxx").strip(LString::Leading, 'x'), "axx"},
      {"strip both", LString("  a b  ").strip(), "a b"},
      {"strip set", LString("\t a \t").strip(LString(" \t"), LString::Both), "a"},
      {"self append", [] { LString s("ab"); s += s; return s; }(), "abab"},
      {"repeat", LString('x', 3), "xxx"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(LString, ZeroBytesAreCharacters) {
  LString s("a");
  s += '\0';
  s += 'b';
  EXPECT_EQ(s.length(), 3u);
  EXPECT_EQ(s[1], '\0');
  EXPECT_EQ(s[2], 'b');
  EXPECT_NE(s, "a");
  EXPECT_EQ(LString(static_cast<char>(0xFF), 255).length(), 255u);
}

TEST(LString, SearchesAnswerNposAsTheSystemDoes) {
  LString s("abcabc");
  EXPECT_EQ(s.find("bc"), 1u);
  EXPECT_EQ(s.find("bc", 2), 4u);
  EXPECT_EQ(s.find(""), LString::npos);
  EXPECT_EQ(s.find("abcabcd"), LString::npos);
  EXPECT_EQ(s.find("c", 6), LString::npos);
  EXPECT_EQ(s.rfind("bc"), 4u);
  EXPECT_EQ(s.rfind("bc", 3), 1u);
  EXPECT_EQ(s.rfind("x"), LString::npos);
  EXPECT_EQ(s.find_first_of("cx"), 2u);
  EXPECT_EQ(s.find_first_of("cx", 6), LString::npos);
  EXPECT_EQ(s.find_first_of("cx", 100), LString::npos);
  EXPECT_EQ(s.find_first_not_of("ab"), 2u);
  EXPECT_EQ(s.find_first_not_of("abc"), LString::npos);
}

TEST(LString, CompareSigns) {
  struct Case {
    const char* a;
    const char* b;
    int compare;   // sign
    int icompare;  // sign
  };
  const Case cases[] = {
      {"abc", "abc", 0, 0},   {"abc", "abd", -1, -1}, {"b", "a", 1, 1},       {"ab", "abc", -1, -1},
      {"ABC", "abc", -1, 0},  {"a", "B", 1, -1},      {"_", "a", -1, -1},     {"_", "A", 1, -1},
      {"", "", 0, 0},         {"", "a", -1, -1},      {"\xC0", "\xE0", -1, 0}, {"\x8A", "\x9A", -1, 0},
  };
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(LString(c.a).compare(c.b)), c.compare) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(LString(c.a).icompare(c.b)), c.icompare) << c.a << " vs " << c.b;
  }
  // Copies share their text until one of them changes.
  LString shared("Firm");
  LString copy(shared);
  EXPECT_EQ(shared.icompare(copy), 0);
  copy += "s";
  EXPECT_LT(shared.icompare(copy), 0);
  EXPECT_TRUE(LString("a") < LString("b"));
  EXPECT_TRUE(LString("abc") == "abc");
  EXPECT_TRUE("abc" != LString("abd"));
}

TEST(LString, CaseMappingIsTheAnsiCodePage) {
  EXPECT_EQ(to_lower(LString("AbC\xC0\xD7\xDE\x8A\x9F")), "abc\xE0\xD7\xFE\x9A\xFF");
  EXPECT_EQ(to_upper(LString("abc\xE0\xF7\xFE\x9A\xFF")), "ABC\xC0\xF7\xDE\x8A\x9F");
}

TEST(LString, ConcatenationOnEitherSide) {
  LString s("b");
  EXPECT_EQ("a" + s + "c", "abc");
  EXPECT_EQ('a' + s + 'c', "abc");
  EXPECT_EQ(s + s, "bb");
  LString empty;
  EXPECT_EQ(empty.length(), 0u);
  EXPECT_STREQ(empty.c_str(), "");
  empty = "";
  EXPECT_TRUE(empty.empty());
}
