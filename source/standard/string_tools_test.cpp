#include "standard/string_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "standard/debug_log.h"
#include "standard/exceptions.h"

namespace {

LString TextOfBytes(const std::string& bytes) {
  return LString(bytes.data(), 0, static_cast<unsigned int>(bytes.size()));
}

struct StringCase {
  LString actual;
  const char* expected;
};

TEST(StringTools, PadTrimCentreAndTranslate) {
  const StringCase cases[] = {
      {PadCh("abcde", '*', 3), "abcde"},
      {PadCh("ab", '*', 5), "ab***"},
      {Pad("ab", 3), "ab "},
      {LeftPad("x", 3), "  x"},
      {LeftPadCh("7", '0', 3), "007"},
      {LeftPadCh("1234", '0', 3), "1234"},
      {TrimLead(" \t a b \t"), "a b \t"},
      {TrimLead("\r\n a"), "\r\n a"},  // carriage returns and line feeds are not blanks
      {TrimTrail(" a b \t "), " a b"},
      {Trim(" \t a b \t "), "a b"},
      {Trim(" \t \t"), ""},
      {StripString("\t x\n "), "x\n"},
      {Right("abcdef", 2), "ef"},
      {Right("abc", 3), "abc"},
      {Right("abc", 7), "abc"},
      {Right("abc", 0), ""},
      {Right("", 2), ""},
      {CenterCh("x", '-', 4), "-x--"},
      {CenterCh("ab", '-', 6), "--ab--"},
      {Center("abcde", 3), "abcde"},
      {Center("abc", 3), "abc"},
      {Substitute("hello world", "lo", "01"), "he001 w1r0d"},
      {Substitute("abcabc", "aba", "xyz"), "xycxyc"},  // the first "a" of the list counts
      {Substitute("hello", "lo", "0"), "hello"},
      {Upcase("stra\xDF" "e \xE9"), "STRA\xDF" "E \xC9"},
      {Locase("\xC0" "B\x8C"), "\xE0" "b\x9C"},
  };
  for (const StringCase& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(StringTools, FlattenStringDropsCommentsAndLayoutButNotQuotedText) {
  struct {
    const char* text;
    const char* flat;
  } cases[] = {
      {"a  b\t\tc", "a b c"},
      {"  lead and trail  ", "lead and trail"},
      {"one \n  two", "onetwo"},
      {"one\r\n\ttwo \r\nthree", "onetwothree"},
      {"a // comment \" not a quote\nb", "ab"},
      {"a /* one\n two */ b", "a b"},
      {"a/*x*/b", "ab"},
      {"x /* never closed", "x"},
      {"say \"  two  blanks // kept \"  now", "say \"  two  blanks // kept \" now"},
      {"\"a \\\" b\" c", "\"a \\\" b\" c"},
      // An escaped backslash ends the text before its quote: the comment after it goes.
      {"\"a // b\\\\\",  // c\n", "\"a // b\\\\\","},
      {"\"\\\\\" // c \" d\n", "\"\\\\\""},
      {"\"open\nquote\"", "\"openquote\""},  // no closing quote on the line: ordinary text
      {"lone\rcr", "lone\rcr"},
      {"a \n\n  \n b", "ab"},
      {"", ""},
      {" \t\n ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FlattenString(c.text), c.flat) << c.text;
}

TEST(StringTools, GetFieldTakesTheTextBeforeTheSeparator) {
  LString text("a,,b c, ");
  EXPECT_EQ(GetField(text, ','), "a");
  EXPECT_EQ(text, ",b c, ");
  EXPECT_EQ(GetField(text, ','), "");
  EXPECT_EQ(GetField(text, ','), "b c");
  EXPECT_EQ(GetField(text, ','), " ");
  EXPECT_EQ(text, "");
  EXPECT_EQ(GetField(text, ','), "");
  LString none("no separator");
  EXPECT_EQ(GetField(none, ';'), "no separator");
  EXPECT_EQ(none, "");
}

TEST(StringTools, SearchReplaceDoesNotRescanInsertedText) {
  struct {
    const char* text;
    const char* search;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"aaaa", "aa", "a", "aa"},
      {"aaa", "a", "aa", "aaaaaa"},
      {"[\\r]x[\\n]", "[\\n]", "\n", "[\\r]x\n"},
      {"abc", "x", "y", "abc"},
      {"abcabc", "abc", "", ""},
  };
  for (const auto& c : cases) {
    LString text(c.text);
    SearchReplace(text, c.search, c.replacement);
    EXPECT_EQ(text, c.result) << c.text;
  }
  LString text("abc");
  EXPECT_THROW(SearchReplace(text, "", "x"), Xfatal);

  EXPECT_EQ(RemoveSubString("a--b--c", "--"), "abc");
  EXPECT_EQ(RemoveSubString("abc", ""), "abc");
  EXPECT_EQ(RemoveCharacter("a.b.c", '.'), "abc");
  EXPECT_EQ(ReplaceCharacter("a.b.c", '.', '/'), "a/b/c");
}

TEST(StringTools, CharacterClassesAndPrefixes) {
  EXPECT_TRUE(IsAlpha("abcXYZ"));
  EXPECT_FALSE(IsAlpha("abc1"));
  EXPECT_FALSE(IsAlpha(""));
  EXPECT_FALSE(IsAlpha("\xE9t\xE9"));  // ASCII letters only
  EXPECT_TRUE(IsNumeric("0123"));
  EXPECT_FALSE(IsNumeric("-1"));
  EXPECT_FALSE(IsNumeric("1.5"));
  EXPECT_FALSE(IsNumeric(""));
  EXPECT_TRUE(IsAlphaNumeric("abc123"));
  EXPECT_FALSE(IsAlphaNumeric("abc 123"));
  EXPECT_FALSE(IsAlphaNumeric(""));

  EXPECT_TRUE(IsPrefix("prefix", "pre"));
  EXPECT_TRUE(IsPrefix("pre", "pre"));
  EXPECT_FALSE(IsPrefix("pre", "prefix"));
  EXPECT_FALSE(IsPrefix("Prefix", "pre"));
  EXPECT_FALSE(IsPrefix("prefix", ""));
  EXPECT_TRUE(IsPrefixIgnoringCase("abcdef", "ABC"));
  EXPECT_FALSE(IsPrefixIgnoringCase("abcdef", "abcdefg"));
}

TEST(StringTools, WrapTextCutsAtMarksThenSpacesThenWidth) {
  struct {
    const char* text;
    unsigned int width;
    const char* mark;
    const char* end;
    const char* wrapped;
  } cases[] = {
      {"", 10, "\r\n", "\r\n", ""},
      {"short", 10, "\r\n", "\r\n", "short\r\n"},
      {"one\r\ntwo\r\n", 10, "\r\n", "\r\n", "one\r\ntwo\r\n"},
      {"para\r\n\r\nnext", 10, "\r\n", "|", "para||next|"},
      {"  a  \r\n  b  ", 10, "\r\n", "|", "a|b|"},
      {"the quick brown fox", 10, "\r\n", "|", "the quick|brown|fox|"},
      {"abcdefghijklmnop", 5, "", "|", "abcde|fghij|klmno|p|"},
      // Nine characters remain for width 10: not fewer than 9, so cut at the space.
      {"abcd efgh", 10, "", "|", "abcd|efgh|"},
      {"abcd efg", 10, "", "|", "abcd efg|"},
      // A space at position width - 1 is used; one at position width is not.
      {"abcdefghi jk", 10, "", "|", "abcdefghi|jk|"},
      {"abcdefghij kl", 10, "", "|", "abcdefghij|kl|"},
      // A mark ends the line when the text before it fits the width.
      {"abc de\nfghijk", 10, "\n", "|", "abc de|fghijk|"},
      {"abcdefghij\nk", 10, "\n", "|", "abcdefghij|k|"},
      {"abcdefghijk\nl", 10, "\n", "|", "abcdefghij|k|l|"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WrapText(c.text, c.width, c.mark, c.end), c.wrapped) << c.text << " / " << c.width;
  EXPECT_THROW(WrapText("abc", 1, "\r\n", "\r\n"), Xfatal);
}

TEST(StringTools, WrapTextKeepsMailBodyLinesShorterThan990) {
  std::string word = "word ";
  std::string body;
  while (body.size() < 5000) body += word;
  body += "\r\nlast line";
  LString wrapped = WrapText(body.c_str(), 990, "\r\n", "\r\n");
  std::string text(wrapped.c_str(), wrapped.length());
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 11), "last line\r\n");
  size_t start = 0, lines = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines)
    EXPECT_LE(end - start, 989u);
  EXPECT_EQ(start, text.size());
  EXPECT_GE(lines, 7u);
}

TEST(StringTools, EncodeURLStringEscapesAllButLettersAndDigits) {
  EXPECT_EQ(EncodeURLString("aZ09"), "aZ09");
  EXPECT_EQ(EncodeURLString("a b&c=d/e.f_g-h~"), "a%20b%26c%3Dd%2Fe%2Ef%5Fg%2Dh%7E");
  EXPECT_EQ(EncodeURLString(TextOfBytes(std::string("\xE9\x00\xFF", 3))), "%E9%00%FF");
  LString all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(DecodeURLString(EncodeURLString(all)), all);
}

// Collects the lines the debug log sends to other processes.
std::vector<std::string> g_logged;
void CollectLine(const char*, const LString& text) { g_logged.emplace_back(text.c_str()); }

TEST(StringTools, DecodeURLStringKeepsMalformedEscapesAndLogsZeroBytes) {
  // Expected bytes: Python's urllib.parse.unquote_to_bytes(text.replace("+", " ")).
  struct {
    const char* text;
    std::string decoded;
  } cases[] = {
      {"a+b%41", "a bA"},      {"%", "%"},           {"%4", "%4"},
      {"abc%", "abc%"},        {"abc%4", "abc%4"},   {"%zz", "%zz"},
      {"%%41", "%A"},          {"%4g1", "%4g1"},     {"100%25", "100%"},
      {"%C3%A9", "\xC3\xA9"},  {"+%2B+", " + "},     {"%e9t%E9", "\xE9t\xE9"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeURLString(c.text), TextOfBytes(c.decoded)) << c.text;

  WORD flags = GetDebugOutputFlags();
  SetDebugOutputFlags(kDebugToQFDebug);
  DebugLogSender previous = SetDebugLogSender(CollectLine);
  g_logged.clear();
  LString decoded = DecodeURLString("%00x");
  SetDebugLogSender(previous);
  SetDebugOutputFlags(flags);
  EXPECT_EQ(decoded, TextOfBytes(std::string("\0x", 2)));
  ASSERT_EQ(g_logged.size(), 1u);
  EXPECT_NE(g_logged[0].find("DecodeURLString error - found binary zero in decode.  String was : %00x"),
            std::string::npos)
      << g_logged[0];
}

TEST(StringTools, TextCleaners) {
  EXPECT_EQ(StripTextSimple("a&b,c:d;e'f\"g<h>i", 0xFFFFFFFFu), "abcdefghi");
  EXPECT_EQ(StripTextSimple("a&bcdef", 3), "abc");
  EXPECT_EQ(StripTextSimple("", 3), "");

  struct {
    const char* text;
    bool comma, at, transliterate;
    unsigned int length;
    const char* cleaned;
  } cases[] = {
      {"Jo Smith, jo@x.org (#1)", false, false, false, 0xFFFFFFFFu, "Jo Smith jox.org (1)"},
      {"Jo Smith, jo@x.org", true, true, false, 0xFFFFFFFFu, "Jo Smith, jo@x.org"},
      {"Ren\xE9 M\xFCller \x8C" "uvre \xC6sir", false, false, true, 0xFFFFFFFFu,
       "Rene Muller OEuvre AEsir"},
      {"Ren\xE9 M\xFCller", false, false, false, 0xFFFFFFFFu, "Ren Mller"},
      {"\xDF\xD7\xF7 a_b-c.d", false, false, true, 0xFFFFFFFFu, "a_b-c.d"},
      {"  ab  cd  ", false, false, false, 3, "ab"},
      {"\tx\t", false, false, false, 0xFFFFFFFFu, "x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StripTextSimple2(c.text, c.comma, c.at, c.transliterate, c.length), c.cleaned)
        << c.text;
}

TEST(StringTools, BracketsCopiesAndEnvironment) {
  EXPECT_EQ(AddBrackets("Section"), "[Section]");
  EXPECT_EQ(StripBrackets("[Section]"), "Section");
  EXPECT_EQ(StripBrackets("[]"), "");
  EXPECT_THROW(StripBrackets(""), Xfatal);
  EXPECT_THROW(StripBrackets("["), Xfatal);
  EXPECT_THROW(StripBrackets("Section]"), Xfatal);
  EXPECT_THROW(StripBrackets("[Section"), Xfatal);

  char field[6];
  std::memset(field, 'x', sizeof field);
  EXPECT_EQ(CopyString(field, "abcdefgh", sizeof field), field);
  EXPECT_STREQ(field, "abcde");
  CopyString(field, "ab", sizeof field);
  EXPECT_STREQ(field, "ab");
  CopyString(field, "abc", 1);
  EXPECT_STREQ(field, "");
  field[0] = 'q';
  CopyString(field, "abc", 0);
  EXPECT_EQ(field[0], 'q');
  CopyString(field, nullptr, sizeof field);
  EXPECT_STREQ(field, "");

  ::setenv("KS_STRING_TOOLS_TEST", "value", 1);
  EXPECT_EQ(GetEnvString("ks_String_tools_test", "ignored"), "value");
  ::unsetenv("KS_STRING_TOOLS_TEST");
  EXPECT_EQ(GetEnvString("ks_string_tools_test"), "");
}

}  // namespace
