#include "collect/dbbase/context.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "support/debug_log_capture.h"

namespace {

// A context of key elements of type rc_smallint.
Context Keys(std::initializer_list<std::pair<const char*, short>> elements) {
  Context context;
  for (auto& [name, value] : elements) context.Add(name, value, true);
  return context;
}

std::string Names(const Context& context) {
  std::string names;
  for (Context::Iterator it(context); it.Valid(); it++) names += std::string(it.Name().c_str()) + (it().key ? "* " : " ");
  return names;
}

TEST(Context, AddFindAndReplaceIgnoringCase) {
  Context context;
  context.Add("DecisionPeriod", short{3}, true);
  EXPECT_EQ(context.GetSmallInt("decisionperiod"), 3);
  EXPECT_EQ(context.Exists("DECISIONPERIOD"), rc_smallint);
  EXPECT_EQ(context.Exists("Other"), rc_unknown);

  context.Add("decisionPERIOD", LString("text"), false);
  EXPECT_EQ(context.Count(), 1u);
  EXPECT_EQ(context.Exists("DecisionPeriod"), rc_string);

  context.Add("AppType", WORD{3}, true);
  EXPECT_EQ(context.Exists("apptype"), rc_word);
  EXPECT_EQ(context.Locate("AppType")().value, LString("3"));
}

TEST(Context, ValueTextsOfEveryType) {
  Context context;
  context.Add("b", true, false);
  context.Add("l", LONG{-7}, false);
  context.Add("d", DWORD{4000000000u}, false);
  context.Add("f", 0.1 + 0.2, false);
  context.Add("o", OId(DWORD{12}), false);
  context.Add("t", DateTime::FromCollapsed("20240305101112"), false);
  EXPECT_EQ(context.GetString("b"), LString("true"));
  EXPECT_EQ(context.GetString("l"), LString("-7"));
  EXPECT_EQ(context.GetString("d"), LString("4000000000"));
  EXPECT_EQ(context.GetString("f"), LString("0.3"));
  EXPECT_EQ(context.GetOId("o").Number(), 12u);
  EXPECT_EQ(context.GetString("t"), LString("20240305101112"));
  EXPECT_EQ(context.GetDateTime("t"), DateTime::FromCollapsed("20240305101112"));
  EXPECT_TRUE(context.GetBoolean("b"));
  EXPECT_EQ(context.GetDWord("d"), 4000000000u);
  EXPECT_DOUBLE_EQ(context.GetFloat("f"), 0.3);
}

TEST(Context, GettersConvertWhateverTheType) {
  Context context;
  context.Add("Text", LString("12"), false);
  context.Add("Big", LString("40000"), false);
  EXPECT_EQ(context.GetLargeInt("Text"), 12);
  EXPECT_FATAL(context.GetSmallInt("Big"), "f >= SMALLINT_MIN && f <= SMALLINT_MAX");
  EXPECT_FATAL(context.GetDateTime("Text"), "type == rc_datetime");
  EXPECT_XMSG(context.GetString("X"), "Unable to locate X in Context");
}

TEST(Context, KeyElementsComeFirstThenNamesIgnoringCase) {
  Context context;
  context.Add("zeta", short{1}, false);
  context.Add("Beta", short{1}, true);
  context.Add("alpha", short{1}, false);
  context.Add("Alpha2", short{1}, true);
  EXPECT_EQ(Names(context), "Alpha2* Beta* alpha zeta ");
}

TEST(Context, EqualityAndOrderUseKeyElementsOnly) {
  Context withExtra = Keys({{"A", 1}});
  withExtra.Add("Note", LString("x"), false);
  Context otherExtra = Keys({{"a", 1}});
  otherExtra.Add("Other", short{5}, false);
  EXPECT_TRUE(withExtra == otherExtra);            // both have non-key elements, whatever they are
  EXPECT_FALSE(withExtra == Keys({{"A", 1}}));     // one has non-key elements, the other not
  EXPECT_FALSE(withExtra > Keys({{"A", 1}}));
  EXPECT_FALSE(Keys({{"A", 1}}) > withExtra);
  EXPECT_TRUE(Keys({{"A", 1}}) == Keys({{"A", 1}}));

  EXPECT_TRUE(Keys({{"A", 1}}) > Keys({{"A", 0}}));
  EXPECT_TRUE(Keys({{"A", 1}, {"B", 1}}) > Keys({{"A", 1}}));
  EXPECT_TRUE(Keys({{"b", 1}}) > Keys({{"A", 5}}));
  EXPECT_FALSE(Keys({{"A", 5}}) > Keys({{"b", 1}}));
}

TEST(Context, CopiesAssignmentsAndMerges) {
  Context source = Keys({{"A", 1}});
  source.NoCache(true);
  Context copy(source);
  EXPECT_EQ(copy.version.Number(), 0u);
  EXPECT_TRUE(copy.NoCache());
  EXPECT_TRUE(copy == source);

  Context assigned;
  assigned.Add("Z", short{9}, false);
  assigned = source;
  EXPECT_EQ(assigned.version.Number(), 3u);
  EXPECT_EQ(assigned.Count(), 1u);
  const Context& itself = assigned;
  assigned = itself;
  EXPECT_EQ(assigned.Count(), 1u);

  Context merged = Keys({{"A", 5}, {"B", 2}});
  merged += Keys({{"a", 7}, {"C", 3}});
  EXPECT_EQ(merged.Count(), 3u);
  EXPECT_EQ(merged.GetSmallInt("A"), 7);
  merged += merged;
  EXPECT_EQ(merged.Count(), 3u);
}

TEST(Context, StreamsInXdrInBothElementForms) {
  Context context;
  context.Add("FirmOID", OId(DWORD{17}), true);
  context.Add("Name", LString("Firm, one"), false);
  context.Add("Rate", 2.5, false);
  context.Add("Cheat", true, true);
  context.Add("When", DateTime::FromCollapsed("20231231235959"), false);
  context.NoCache(true);

  for (DWORD version : {3u, 0u}) {
    context.ForceLoadVersion(VersionId(version));
    XDRInOutStream stream;
    stream << context;
    Context back;
    stream >> back;
    EXPECT_EQ(stream.Len(), 0u) << version;
    EXPECT_EQ(back.version.Number(), version);
    EXPECT_TRUE(back.NoCache());
    // Below version 3 the names are written lower-cased.
    std::string expected = Names(context);
    if (version < 3) for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Names(back), expected) << version;
    for (Context::Iterator it(context); it.Valid(); it++) {
      EXPECT_EQ(back.GetString(it.Name()), it().value) << it.Name().c_str();
      EXPECT_EQ(back.Exists(it.Name()), it.Type());
    }
  }
}

TEST(Context, DuplicateElementInAStreamRaisesXmsg) {
  XDRInOutStream stream;
  const RCElement element("A", rc_smallint, "1", true);
  stream << VersionId(3) << DWORD{2} << element << element << false;
  Context context;
  EXPECT_THROW(stream >> context, Xmsg);
}

// Streams from outside (cases found by fuzzing) refuse an element that a getter or the text form
// could not take: an unknown type, a value outside its type, a day number without a date text.
TEST(Context, StreamedElementsThatGettersCouldNotReadRaiseXmsg) {
  // Version 0: no version words; the element's type, lower-cased name and typed value.
  XDRInOutStream typedDay;
  typedDay << DWORD{1} << false << LONG{rc_datetime} << LString("when") << DateTime(QWord{0xffffff00u});
  typedDay << false;
  Context context;
  EXPECT_XMSG(typedDay >> context, "Context element when: day 4294967040, second 0 is not a datetime value");

  XDRInOutStream typedSmall;
  typedSmall << DWORD{1} << true << LONG{rc_smallint} << LString("period") << LONG{99999} << false;
  EXPECT_XMSG(typedSmall >> context, "Context element period: \"99999\" is not a smallint value");

  for (const RCElement& element : {RCElement("A", rc_unknown, "", false), RCElement("A", rc_word, "70000", true),
                                   RCElement("A", rc_datetime, "x", true)}) {
    XDRInOutStream stream;
    stream << VersionId(3) << DWORD{1} << element << false;
    EXPECT_THROW(stream >> context, Xmsg);
  }
  XDRInOutStream unknown;
  unknown << VersionId(3) << DWORD{1} << RCElement("A", rc_unknown, "", false) << false;
  EXPECT_XMSG(unknown >> context, "Context element of unknown type 0");

  // The flat text form: one element, not a key, of type 0, with an empty name.
  StringStream flat;
  flat = LString("1,,0,\"\",,");
  EXPECT_XMSG(flat >> context, "Context element of unknown type 0");
}

TEST(Context, ValuesFromOutsideAreCheckedBeforeTheTreeTakesThem) {
  Context context;
  context.Add("Period", short{3}, true);
  Variable value;
  context >> value;
  TwoTupleList values = static_cast<TwoTupleList>(value);
  TwoTupleList elements = static_cast<TwoTupleList>(values.Find("data")->Value());
  TwoTupleList first = static_cast<TwoTupleList>(elements[0].Value());
  first += TwoTuple("value", Variable(LString("99999")));
  elements += TwoTuple("0", Variable(first));
  values += TwoTuple("data", Variable(elements));

  Context back;
  back.Add("Kept", true, false);
  EXPECT_XMSG(back << Variable(values), "Context element Period: \"99999\" is not a smallint value");
  EXPECT_EQ(back.Count(), 1u);  // nothing changed
}

TEST(Context, TravelsAsNamedValues) {
  Context context = Keys({{"GamePeriod", 4}});
  context.Add("AppName", LString("sim"), false);
  Variable value;
  context >> value;
  const VarArray values{static_cast<TwoTupleList>(value)};
  ASSERT_NE(values.Find("data"), nullptr);
  const VarArray elements{static_cast<TwoTupleList>(values.Find("data")->Value())};
  ASSERT_EQ(elements.Count(), 2u);
  EXPECT_EQ(elements[0].Name(), LString("0"));
  const VarArray first{static_cast<TwoTupleList>(elements[0].Value())};
  EXPECT_EQ(static_cast<LString>(first.Find("name")->Value()), LString("GamePeriod"));
  EXPECT_EQ(static_cast<DWORD>(first.Find("type")->Value()), DWORD{rc_smallint});
  EXPECT_TRUE(static_cast<bool>(first.Find("key")->Value()));
  EXPECT_NE(values.Find("noCache"), nullptr);
  EXPECT_NE(values.Find("version"), nullptr);

  Context back;
  back << value;
  EXPECT_EQ(Names(back), Names(context));
  EXPECT_EQ(back.GetSmallInt("gameperiod"), 4);
  EXPECT_EQ(back.GetString("appname"), LString("sim"));
}

TEST(Context, RegisteredAsExampleAndDumped) {
  std::unique_ptr<BaseExample> made = BaseExample::CreateInstance("Context");
  auto* context = dynamic_cast<Context*>(made.get());
  ASSERT_NE(context, nullptr);
  context->LoadExample();
  EXPECT_EQ(context->Count(), 9u);
  EXPECT_EQ(context->Exists("word"), rc_word);

  DebugLogCapture log;
  Keys({{"A", 1}}).DumpToDebug("title");
  EXPECT_TRUE(log.Contains("Context: title"));
  EXPECT_TRUE(log.Contains("    A=rc_smallint:1   **key**"));
}

}  // namespace
