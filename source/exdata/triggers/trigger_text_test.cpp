#include "exdata/triggers/trigger_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/lstring_text.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;
using testing_support::XmsgText;

std::string Prepared(const std::string& source) {
  return Str(PrepareTriggerText(source.data(), static_cast<unsigned int>(source.size())));
}

TEST(PrepareTriggerText, CommentsBlanksAndLineEnds) {
  struct PrepareCase {
    const char* source;
    const char* prepared;
  } cases[] = {
      {"word  // comment\r\n  \r\nother", "word\nother\n"},
      {"SET url=\"http://x\"\n", "SET url=\"http:\n"},  // "//" starts a comment even inside quotes
      {"\t  IF (a)  \n\n\nEND\t\n", "IF (a)\nEND\n"},
      {"// only\n   // comments\n", ""},
      {"a\rb\n", "a\rb\n"},  // a lone carriage return stays
      {"", ""},
      {"last  ", "last  \n"},  // the blanks of a last line without line feed stay
  };
  for (const PrepareCase& c : cases) EXPECT_EQ(Prepared(c.source), c.prepared) << c.source;
}

TEST(TriggerParseStream, EmptyTextIsRefused) {
  EXPECT_EQ(XmsgText([] { TriggerParseStream reader(LString(), nullptr); }), "Trigger text is empty (len != 0)");
}

TEST(TriggerParseStream, TokensWordsAndBlocks) {
  TriggerParseStream reader("name = value\n(a != \nb) next\nIF(x)\n", nullptr);
  char last = 0;
  EXPECT_EQ(Str(reader.ReadToken("=", false, &last)), "name");
  EXPECT_EQ(last, '=');
  EXPECT_EQ(Str(reader.ReadWord()), "value");
  EXPECT_EQ(reader.lastTerminator, '\n');
  EXPECT_EQ(Str(reader.ReadWord()), "(a != b)");  // line feed inside the brackets dropped
  EXPECT_EQ(Str(reader.ReadWord()), "next");
  EXPECT_EQ(Str(reader.ReadLine()), "IF(x)");  // the word consumed its line feed
  EXPECT_TRUE(reader.Eof());
  EXPECT_EQ(Str(reader.ReadWord()), "");

  TriggerParseStream twoWords("a b = c\n", nullptr);
  EXPECT_EQ(XmsgText([&] { twoWords.ReadToken("=", false); }), "Missing limit");
  TriggerParseStream noTerminator("abc", nullptr);
  EXPECT_EQ(XmsgText([&] { noTerminator.ReadToken("=", false); }), "Unexpected end");
  TriggerParseStream atEnd("abc", nullptr);
  EXPECT_EQ(Str(atEnd.ReadWord()), "abc");
  TriggerParseStream open("(abc\n", nullptr);
  EXPECT_EQ(XmsgText([&] { open.ReadWord(); }), "Unexpected end of file");
}

TEST(TriggerParseStream, PeekRestoresPositionAndSwallowsFailures) {
  TriggerParseStream reader("a b = c\n", nullptr);
  char last = 'x';
  EXPECT_EQ(Str(reader.PeekToken("=", false, &last)), "");
  EXPECT_EQ(last, 0);
  EXPECT_EQ(reader.Tell(), 0u);
  EXPECT_EQ(Str(reader.PeekWord()), "a");
  EXPECT_EQ(Str(reader.ReadWord()), "a");
}

TEST(TriggerParseStream, ReadLineAtALineFeedLeavesIt) {
  TriggerParseStream reader("x\ny\n", nullptr);
  EXPECT_EQ(reader.GetChar(), 'x');
  EXPECT_EQ(Str(reader.ReadLine()), "");
  EXPECT_EQ(reader.PeekChar(), '\n');
  reader.GetChar();
  EXPECT_EQ(Str(reader.ReadLine()), "y");
}

TEST(TriggerParseStream, ParameterLists) {
  struct ParamsCase {
    const char* text;  // after the "("
    std::vector<std::string> params;
    const char* error;
  } cases[] = {
      {"name, \"a, b\", f(x, y))", {"name", "\"a, b\"", "f(x,y)"}, nullptr},
      {"a, b,)", {"a", "b"}, nullptr},
      {",a)", {"", "a"}, nullptr},
      {")", {}, nullptr},
      {"byref total, x)", {"byreftotal", "x"}, nullptr},
      {"a, (b", {}, "Unexpected end of file"},
      {"a\"b)", {}, "Unbalanced terminal \""},
  };
  for (const ParamsCase& c : cases) {
    TriggerParseStream reader(c.text, nullptr);
    if (c.error != nullptr) {
      EXPECT_EQ(XmsgText([&] { reader.ReadParams(); }), c.error) << c.text;
      continue;
    }
    const StringList params = reader.ReadParams();
    ASSERT_EQ(params.Count(), c.params.size()) << c.text;
    for (unsigned int i = 0; i < params.Count(); ++i) EXPECT_EQ(Str(params[i]), c.params[i]) << c.text;
  }
}

TEST(TriggerParseStream, MarkersIgnoreCase) {
  TriggerParseStream reader("body line\nEND Function\nrest\n", nullptr);
  EXPECT_EQ(Str(reader.ReadToMarker("end function")), "body line\n");
  EXPECT_EQ(Str(reader.ReadWord()), "rest");
  TriggerParseStream missing("body\nend  function\n", nullptr);
  EXPECT_EQ(XmsgText([&] { missing.ReadToMarker("END FUNCTION"); }), "could not find marker end function");
}

TEST(TriggerParseStream, EchoWritesWhatTokensRead) {
  std::ostringstream echo;
  TriggerParseStream reader("WRITE (a)\n", &echo);
  reader.PeekWord();
  EXPECT_EQ(echo.str(), "");
  reader.ReadWord();
  reader.ReadWord();
  EXPECT_EQ(echo.str(), "WRITE (a)\n");
}

}  // namespace
