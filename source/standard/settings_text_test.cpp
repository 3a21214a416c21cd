#include "standard/settings_text.h"

#include <gtest/gtest.h>

#include "collect/containers/string_list_tools.h"

#include <cstring>
#include <string>

#include "support/debug_log_capture.h"

namespace {

// What loading a text gives: the written text of the store, or the error's text.
std::string Outcome(const char* text) {
  _Sections store(nullptr);
  try {
    store.Load(text, static_cast<unsigned>(std::strlen(text)));
  } catch (const Xmsg& error) {
    return "error: " + std::string(error.why().c_str());
  }
  return store.Text().c_str();
}

struct ParseCase {
  const char* what;
  const char* text;
  const char* outcome;
};

TEST(SettingsText, ParsesSectionsAndItems) {
  const ParseCase cases[] = {
      {"blanks around the equals sign", "[s]\n  name = value  \n", "[s]\nname=value\n\n"},
      {"value holding an equals sign", "[s]\na=b=c\n", "[s]\na=b=c\n\n"},
      {"comment after the value", "[s]\nx=1 // note\n", "[s]\nx=1\n\n"},
      {"backticks keep a comment marker", "[s]\nx=`a//b`dropped\n", "[s]\nx=`a//b`\n\n"},
      {"a blank before the backtick turns quoting off", "[s]\nx= `a b`\n", "[s]\nx=`a b`\n\n"},
      {"tabs next to the equals sign stay", "[s]\nname\t=\tvalue\n", "[s]\nname\t=\tvalue\n\n"},
      {"line without equals sign in the middle is skipped", "[s]\nstray\nk=v\n", "[s]\nk=v\n\n"},
      {"line without equals sign at the very end fails", "[s]\nk=v\nstray\n",
       "error: [s] _Item::Parse: Error - bad syntax ='stray'"},
      {"items before the first header are dropped", "k=v\n[s]\na=1\n", "[s]\na=1\n\n"},
      {"header with blanks inside and text after", "[  my section\t] trailing\na=1\n", "[my section]\na=1\n\n"},
      {"header without closing bracket drops its items", "[broken\na=1\nb=2\n[s]\nc=3\n", "[s]\nc=3\n\n"},
      {"a later block of a section wins and moves its item last", "[s]\nk=1\nm=2\n[t]\nx=1\n[s]\nk=3\n",
       "[s]\nm=2\nk=3\n\n[t]\nx=1\n\n"},
      {"a name repeated within one block keeps the first value", "[s]\nk=1\nK=2\n", "[s]\nk=1\n\n"},
      {"section names match in any case, first case kept", "[Sec]\na=1\n[SEC]\nb=2\n", "[Sec]\na=1\nb=2\n\n"},
      {"header without items, also on the last line", "[a]\n[b]\nx=1\n[c]", "[a]\n\n[b]\nx=1\n\n[c]\n\n"},
      {"empty values are not written", "[s]\ne=\nf=1\n", "[s]\nf=1\n\n"},
      {"comments and blank lines", "; one\n// two\n\n   \n[s]\n;a=1\nb=2\n", "[s]\nb=2\n\n"},
      {"CR LF line ends", "[s]\r\na=1\r\n", "[s]\na=1\n\n"},
      {"unknown item command stays as written", "[s]\nk=##unknown thing\n", "[s]\nk=##unknown thing\n\n"},
      {"embedded block", "[s]\nk=##embedded\n[--\n  first line  \n// a comment\nsecond // kept\n--]\nz=1\n",
       "[s]\nk=##embedded\n[--\nfirst linesecond\n--]\nz=1\n\n"},
      {"embedded block without its start", "[s]\nk=##embedded\nline\n--]\n",
       "error: [s] bad format for structured streamed buffer at start"},
      {"embedded block without its end", "[s]\nk=##EMBEDDED\n[--\nline\n",
       "error: [s] bad format for structured streamed buffer at end"},
      {"embedded block asking for an insert", "[s]\nk=##embedded\n[--\n<#insert part>\n--]\n",
       "error: [s] insert requested for part but no library is available"},
      {"embedded block ending on a closing line with more text", "[s]\nk=##embedded\n[--\n--] more\n--]\n",
       "[s]\nk=##embedded\n[--\n--] more\n--]\n\n"},
      {"an empty text", "", ""},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Outcome(c.text), c.outcome) << c.what;
}

TEST(SettingsText, KeepsItemsWithEmptyValuesAndOrderNumbers) {
  const char text[] = "[s]\ne=\nk=1\nk=2\nm=3\n[t]\n";
  DebugLogCapture log;
  _Sections store(nullptr);
  store.Load(text, sizeof text - 1);
  _Section* s = store.Find("S");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->Find("E"), nullptr);
  EXPECT_EQ(s->Find("e")->value, "");
  EXPECT_EQ(MakeDelimitedString(s->ItemNames(), ","), "e,k,m");
  EXPECT_EQ(store.Find("t")->order, 1u);
  EXPECT_TRUE(log.Contains(
      "_Section::Insert: Warning: Duplicate Item.  Discarding new item.  SectionName=s, item->Name=k"));
}

TEST(SettingsText, DiscardedDuplicateStillUsesAnOrderNumber) {
  _Sections store(nullptr);
  _Section* s = store.Insert("s");
  s->Insert(_Item(s, "k", "1"));
  s->Insert(_Item(s, "K", "2"));
  s->Insert(_Item(s, "m", "3"));
  EXPECT_EQ(s->Find("k")->order, 0u);
  EXPECT_EQ(s->Find("k")->value, "1");
  EXPECT_EQ(s->Find("m")->order, 2u);
}

TEST(SettingsText, FailedLoadKeepsTheSectionsReadBefore) {
  const char text[] = "[a]\nx=1\n[b]\ny=2\nstray";
  _Sections store(nullptr);
  EXPECT_THROW(store.Load(text, sizeof text - 1), Xmsg);
  EXPECT_NE(store.Find("a"), nullptr);
  EXPECT_EQ(store.Find("b"), nullptr);
}

TEST(SettingsText, WritesValuesSoThatTheyReadBack) {
  _Sections store(nullptr);
  _Section* s = store.Insert("Display");
  s->Insert(_Item(s, "url", "http://example.org/a"));
  s->Insert(_Item(s, "lines", "##one  two\n\tthree // gone\n"));
  s->Insert(_Item(s, "plain", "value"));
  const LString written = store.Text();
  EXPECT_EQ(written,
            "[Display]\nurl=`http://example.org/a`\nlines=##embedded\n[--\none twothree\n--]\nplain=value\n\n");
  _Sections again(nullptr);
  again.Load(written.c_str(), written.length());
  EXPECT_EQ(again.Find("display")->Find("url")->value, "http://example.org/a");
  EXPECT_EQ(again.Find("display")->Find("lines")->value, "##one twothree\n");
  EXPECT_EQ(again.Text(), written);
}

TEST(SettingsText, AMissingFileGivesAnEmptyStore) {
  _Sections store(nullptr);
  store.Load("/no/such/folder/settings.ini");
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(store.Text(), "");
}

TEST(SettingsText, RemovesItemsAndSections) {
  const char text[] = "[a]\nx=1\ny=2\n[b]\nz=3\n";
  _Sections store(nullptr);
  store.Load(text, sizeof text - 1);
  EXPECT_TRUE(store.Find("a")->Remove("X"));
  EXPECT_FALSE(store.Find("a")->Remove("x"));
  EXPECT_TRUE(store.Remove("B"));
  EXPECT_FALSE(store.Remove("b"));
  EXPECT_EQ(store.Text(), "[a]\ny=2\n\n");
}

}  // namespace
