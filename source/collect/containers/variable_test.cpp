#include "collect/containers/variable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "collect/dbbase/oid.h"
#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect_testing/expect_fatal.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/formatters.h"
#include "standard/ini_resource.h"
#include "standard/mem_buffer.h"
#include "standard/number_tools.h"
#include "standard/time_of_day.h"
#include "support/string_list_of.h"

namespace {

// Converts with the non-throwing converter of the target and gives the result as text
// ("FAIL" when the conversion is not allowed).
std::string Convert(const Variable& v, const std::string& target) {
  auto text = [](bool ok, const LString& s) { return ok ? std::string(s.c_str()) : std::string("FAIL"); };
  if (target == "String") { LString s; bool ok = v.CvtString(s); return text(ok, s); }
  if (target == "Boolean") { bool b = false; bool ok = v.CvtBoolean(b); return text(ok, b ? "true" : "false"); }
  if (target == "DWord") { DWORD n = 0; bool ok = v.CvtDWord(n); return text(ok, DWord2Str(n)); }
  if (target == "LargeInt") { LONG n = 0; bool ok = v.CvtLargeInt(n); return text(ok, LargeInt2Str(n)); }
  if (target == "Word") { WORD n = 0; bool ok = v.CvtWord(n); return text(ok, DWord2Str(n)); }
  if (target == "SmallInt") { short n = 0; bool ok = v.CvtSmallInt(n); return text(ok, LargeInt2Str(n)); }
  if (target == "Float") { double d = 0; bool ok = v.CvtFloat(d); return text(ok, FtoA(d)); }
  if (target == "Date") { Date d; bool ok = v.CvtDate(d); return text(ok, DWord2Str(d.Julian())); }
  if (target == "Time") { Time t; bool ok = v.CvtTime(t); return text(ok, DWord2Str(t.Sec())); }
  if (target == "DateTime") { DateTime d; bool ok = v.CvtDateTime(d); return text(ok, d.CollapsedString()); }
  if (target == "OId") { OId id; bool ok = v.CvtOId(id); return text(ok, DWord2Str(id.Number())); }
  if (target == "StringList") { StringList l; bool ok = v.CvtStringList(l); return text(ok, static_cast<LString>(Variable(l))); }
  if (target == "IniResource") {
    IniResource r;
    bool ok = v.CvtIniResource(r);
    return ok ? std::string(r.Buffer() ? r.Buffer() : "", r.Len()) : "FAIL";
  }
  if (target == "MemoryBuffer") {
    MemoryBuffer b;
    bool ok = v.CvtMemoryBuffer(b);
    return ok ? std::string(b.DataPtr(), b.Len()) : "FAIL";
  }
  ADD_FAILURE() << "unknown target " << target;
  return "";
}

using testing_support::StringListOf;

TwoTupleList Pairs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  TwoTupleList list;
  for (auto& [name, value] : pairs) list += TwoTuple(name, LString(value));
  return list;
}

// The conversion rules, one row per case.
TEST(Variable, ConversionRules) {
  struct Case {
    Variable source;
    const char* target;
    const char* expected;
  };
  const Case cases[] = {
      // The null value: text "<null>" only through operator LString; every converter fails.
      {Variable(), "String", "FAIL"},
      {Variable(), "DWord", "FAIL"},
      {Variable(), "Boolean", "FAIL"},
      // The empty text passes every set and reads as 0.
      {Variable(""), "DWord", "0"},
      {Variable(""), "LargeInt", "0"},
      {Variable(""), "Float", "0.0"},
      {Variable(""), "Boolean", "false"},
      // Booleans from text.
      {Variable("TRUE"), "Boolean", "true"},
      {Variable("true"), "Boolean", "true"},
      {Variable("True"), "Boolean", "true"},
      {Variable("False"), "Boolean", "false"},
      {Variable("yes"), "Boolean", "FAIL"},
      {Variable("0"), "Boolean", "false"},
      {Variable("0.0"), "Boolean", "false"},
      {Variable("2"), "Boolean", "true"},
      {Variable("0x1A"), "Boolean", "true"},  // set D, Str2Int
      // Numbers from text: the character sets decide the reader.
      {Variable("0x1A"), "DWord", "26"},
      {Variable("0x1A"), "LargeInt", "26"},
      {Variable("0x10"), "DWord", "10"},  // set A admits the x, AtoF drops it
      {Variable("0x10"), "LargeInt", "16"},
      {Variable("1A"), "DWord", "FAIL"},
      {Variable("1A"), "LargeInt", "FAIL"},
      {Variable("0x1a"), "DWord", "FAIL"},  // lower-case hex digits are in no set
      {Variable("1,5"), "Float", "15.0"},
      {Variable(" 5"), "DWord", "FAIL"},
      {Variable(" 5"), "LargeInt", "FAIL"},
      {Variable(" 5"), "Float", "FAIL"},
      {Variable("-5"), "DWord", "4294967291"},
      {Variable("-5"), "LargeInt", "-5"},
      {Variable("1e3"), "DWord", "1000"},  // the exponent is read (AtoF keeps it)
      {Variable("70000"), "Word", "4464"},
      {Variable("-70000"), "SmallInt", "-4464"},
      // Numbers from numbers.
      {Variable(2.9), "DWord", "2"},
      {Variable(-2.9), "LargeInt", "-2"},
      {Variable(-5.0), "DWord", "4294967291"},
      {Variable(LONG(-1)), "DWord", "4294967295"},
      {Variable(DWORD(0xFFFFFFFF)), "LargeInt", "-1"},
      {Variable(DWORD(0xFFFFFFFF)), "Float", "4294967295.0"},
      {Variable(LONG(-1)), "Float", "-1.0"},
      {Variable(true), "DWord", "1"},
      {Variable(0.0), "Boolean", "false"},
      {Variable(-0.5), "Boolean", "true"},
      // Text forms.
      {Variable(2.5), "String", "2.500000"},
      {Variable(100.0), "String", "100.0"},
      {Variable(true), "String", "True"},
      {Variable(LONG(-7)), "String", "-7"},
      {Variable(StringListOf({"a", "b"})), "String", "\"a\",\"b\""},
      {Variable(StringList()), "String", ""},
      {Variable(Date(DWORD(0))), "String", "NULL"},
      {Variable(OId(DWORD(42))), "String", "42"},
      // Dates, times and date-times.
      {Variable(Date(DWORD(2460000))), "DWord", "2460000"},
      {Variable(Date(DWORD(2460000))), "Time", "FAIL"},
      {Variable(Time(DWORD(3600))), "Date", "FAIL"},
      {Variable(Time(DWORD(3600))), "LargeInt", "3600"},
      {Variable(Date(DWORD(2460000))), "DateTime", "FAIL"},
      {Variable(Time(DWORD(3600))), "DateTime", "FAIL"},
      {Variable(DateTime(Date(DWORD(2460000)), Time(DWORD(60)))), "DWord", "FAIL"},
      {Variable(DateTime(Date(DWORD(2460000)), Time(DWORD(60)))), "Date", "2460000"},
      {Variable(DateTime(Date(DWORD(2460000)), Time(DWORD(60)))), "Time", "60"},
      {Variable(DWORD(2460000)), "Date", "2460000"},
      {Variable(7.9), "Time", "7"},
      {Variable("20240305"), "Date", "2460375"},
      {Variable("2024030"), "Date", "FAIL"},  // a wrong length fails, it does not end the program
      {Variable("120000"), "Time", "43200"},
      {Variable("20240305120000"), "DateTime", "20240305120000"},
      {Variable("garbage"), "DateTime", "FAIL"},
      {Variable(Date(DWORD(5))), "Boolean", "true"},
      {Variable(Time()), "Boolean", "false"},
      // Identifiers go through DWord.
      {Variable("0x10"), "OId", "10"},
      {Variable(OId(DWORD(0))), "Boolean", "false"},
      // String lists from lists with numeric names.
      {Variable(Pairs({{"0", "x"}, {"1", "y"}, {"2", "z"}})), "StringList", "\"x\",\"y\",\"z\""},
      {Variable(Pairs({{"y", "1"}})), "StringList", "FAIL"},  // y is in no character set
      {Variable(Pairs({{"x", "1"}})), "StringList", "\"1\""},  // x passes set A and reads as 0
      {Variable(Pairs({{"0", "x"}})), "DWord", "FAIL"},
      // A settings text converts only to itself.
      {Variable(IniResource("[s]\nk=1", 7)), "IniResource", "[s]\nk=1"},
      {Variable(IniResource()), "IniResource", ""},
      {Variable(IniResource("1", 1)), "String", "FAIL"},
      {Variable(IniResource("1", 1)), "Boolean", "FAIL"},
      {Variable(IniResource("1", 1)), "DWord", "FAIL"},
      {Variable(IniResource("1", 1)), "Float", "FAIL"},
      {Variable(IniResource("1", 1)), "Date", "FAIL"},
      {Variable(IniResource("1", 1)), "OId", "FAIL"},
      {Variable(IniResource("1", 1)), "StringList", "FAIL"},
      {Variable(IniResource("1", 1)), "MemoryBuffer", "FAIL"},
      {Variable("[s]"), "IniResource", "FAIL"},
      {Variable(MemoryBuffer("[s]", 3)), "IniResource", "FAIL"},
      {Variable(Pairs({{"0", "x"}})), "IniResource", "FAIL"},
      {Variable("[s]"), "MemoryBuffer", "[s]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Convert(c.source, c.target), c.expected)
        << "source " << static_cast<LString>(c.source).c_str() << " (" << Variable::TypeName(c.source.Type()).c_str()
        << ") to " << c.target;
}

TEST(Variable, FailedConversionsThrowTheTranslationText) {
  EXPECT_XMSG((void)static_cast<LONG>(Variable("abc")), "Cannot translate String abc to a LargeInt");
  EXPECT_XMSG((void)static_cast<DWORD>(Variable()), "Cannot translate  <null> to a DWord");
  EXPECT_XMSG((void)static_cast<bool>(Variable("yes")), "Cannot translate String yes to a Boolean");
  EXPECT_XMSG((void)static_cast<WORD>(Variable("y")), "Cannot translate String y to a DWord");
  EXPECT_XMSG((void)static_cast<TwoTupleList>(Variable(LONG(5))), "Cannot translate LargeInt 5 to a TwoTupleList");
  EXPECT_EQ(static_cast<LString>(Variable()), "<null>");
  EXPECT_EQ(static_cast<LString>(Variable(TwoTupleList())), "<twotuplelist>");
  EXPECT_XMSG((void)static_cast<DWORD>(Variable(IniResource("1", 1))), "Cannot translate IniResource <iniresource> to a DWord");
  EXPECT_XMSG((void)static_cast<IniResource>(Variable("x")), "Cannot translate String x to a IniResource");
  EXPECT_EQ(static_cast<LString>(Variable(IniResource("1", 1))), "<iniresource>");
}

TEST(Variable, ComparisonConvertsTheRightOperand) {
  EXPECT_FALSE(Variable("10.0") == Variable(DWORD(10)));  // 10 becomes the text "10"
  EXPECT_TRUE(Variable(DWORD(10)) == Variable("10.0"));   // the text reads as 10
  EXPECT_FALSE(Variable(true) == Variable("yes"));
  EXPECT_TRUE(Variable() == Variable());
  EXPECT_FALSE(Variable() == Variable(""));
  EXPECT_FALSE(Variable("a") == Variable("A"));
  EXPECT_TRUE(Variable(StringListOf({"a"})) == Variable(StringListOf({"a"})));
  EXPECT_TRUE(Variable(Pairs({{"n", "v"}})) == Variable(Pairs({{"N", "v"}})));
  // Settings texts: equal lengths and bytes.
  const Variable settings(IniResource("k=1", 3));
  EXPECT_TRUE(settings == Variable(IniResource("k=1", 3)));
  EXPECT_FALSE(settings == Variable(IniResource("k=2", 3)));
  EXPECT_FALSE(settings == Variable(IniResource("k=1", 2)));
  EXPECT_TRUE(Variable(IniResource()) == Variable(IniResource()));
  EXPECT_FALSE(settings == Variable("k=1"));
  EXPECT_FALSE(Variable("k=1") == settings);
}

TEST(Variable, StoringAndTakingOut) {
  Variable v;
  BYTE(200) >> v;
  EXPECT_EQ(v.Type(), 3u);
  EXPECT_EQ(static_cast<DWORD>(v), 200u);
  EXPECT_EQ(Variable(char(-1)).Type(), 4u);
  EXPECT_EQ(static_cast<LONG>(Variable(char(-1))), -1);
  char(-1) >> v;  // stored without its sign
  EXPECT_EQ(static_cast<LONG>(v), 255);
  short(-1) >> v;
  EXPECT_EQ(static_cast<LONG>(v), 65535);
  LString text;
  text << Variable(LONG(12));
  EXPECT_EQ(text, "12");
  double d = 0;
  d << Variable("2.5");
  EXPECT_EQ(d, 2.5);
  IniResource("k=v", 3) >> v;
  EXPECT_EQ(v.Type(), 11u);
  IniResource settings;
  settings << v;
  EXPECT_EQ(std::string(settings.Buffer(), settings.Len()), "k=v");
}

TEST(Variable, SelfAssignmentKeepsTheValue) {
  Variable v(LString("kept"));
  Variable& alias = v;
  v = alias;
  EXPECT_EQ(static_cast<LString>(v), "kept");
  Variable list(Pairs({{"a", "1"}}));
  list = *list.ListValue();  // assigning from a part of its own value
  EXPECT_EQ(list.ListValue()->Count(), 1u);
}

TEST(Variable, CopiesAreDeep) {
  Variable a(StringListOf({"x"}));
  Variable b(a);
  b = StringListOf({"y"});
  EXPECT_EQ(static_cast<LString>(a), "\"x\"");
  Variable moved(std::move(b));
  EXPECT_EQ(b.Type(), 0u);
  EXPECT_EQ(static_cast<LString>(moved), "\"y\"");
  // A settings text is copied with its bytes: the copy outlives the original.
  auto original = std::make_unique<Variable>(IniResource("k=v", 3));
  Variable copy(*original);
  original.reset();
  EXPECT_EQ(std::string(copy.IniResourceValue()->Buffer(), copy.IniResourceValue()->Len()), "k=v");
  copy.KillExisting();
  EXPECT_EQ(copy.Type(), 0u);
  EXPECT_EQ(Variable::TypeName(11), "IniResource");
  EXPECT_EQ(Variable::TypeName(14), "String(char*)");
  EXPECT_EQ(Variable::TypeName(16), "");
}

}  // namespace
