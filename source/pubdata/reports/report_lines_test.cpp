#include "pubdata/reports/report_lines.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "collect/containers/string_list.h"
#include "collect/containers/var_array.h"
#include "collect_testing/expect_fatal.h"
#include "pubdata/reports/report_data.h"
#include "support/string_list_of.h"

namespace {

using testing_support::StringListOf;

// The lines' column texts ("|" between columns), one entry per line.
std::vector<std::string> Texts(const HtmlLines& lines) {
  std::vector<std::string> texts;
  for (ReportLines::Cursor cursor(lines); cursor.Valid(); cursor++) {
    std::string text;
    for (DWORD j = 0; j < cursor().Count(); ++j) text += (j ? "|" : "") + std::string(cursor()[j].Text().c_str());
    texts.push_back(text);
  }
  return texts;
}

const ReportLine& LineAt(const HtmlLines& lines, DWORD index) {
  ReportLines::Cursor cursor(lines);
  for (DWORD i = 0; i < index; ++i) cursor++;
  return cursor();
}

TEST(ReportLines, ColumnsSplitAtTheTwoCharacterSeparator) {
  struct Case {
    const char* line;
    DWORD columns;
    const char* texts;
  };
  const Case cases[] = {
      {"", 0, ""},
      {"   ", 1, ""},
      {"one", 1, "one"},
      {"a\\tb", 2, "a|b"},
      {"a\\tb\\t", 2, "a|b"},          // a final separator adds no empty column
      {"\\ta", 2, "|a"},               // a leading one gives an empty first column
      {" \t a \t\\t b ", 2, "a|b"},    // columns are trimmed of blanks and tabs
      {"tab\tinside", 1, "tab\tinside"},  // a tab character is text
      {"back\\slash", 1, "back\\slash"},
  };
  for (const Case& c : cases) {
    HtmlLines lines;
    lines.Load(StringListOf({c.line}));
    ASSERT_EQ(lines.Count(), 1u) << c.line;
    EXPECT_EQ(LineAt(lines, 0).Count(), c.columns) << c.line;
    EXPECT_EQ(Texts(lines)[0], c.texts) << c.line;
  }
}

TEST(ReportLines, FormatCodesAndTokensStayInTheColumnAndMarkItFormatted) {
  HtmlLines lines;
  lines.Load(StringListOf({"\x01" "bold\\tplain\\t\x07red\x07 x\\t\x18reset\x18 y"}));
  const ReportLine& line = LineAt(lines, 0);
  ASSERT_EQ(line.Count(), 4u);
  EXPECT_TRUE(line[0].Formatted());
  EXPECT_EQ(line[0].Text(), "\x01" "bold");
  EXPECT_FALSE(line[1].Formatted());
  EXPECT_TRUE(line[2].Formatted());
  EXPECT_EQ(line[2].Text(), "\x07red\x07 x");
  // The tab token is not kept.
  EXPECT_FALSE(line[3].Formatted());
  EXPECT_EQ(line[3].Text(), "y");
  EXPECT_TRUE(line.TabReset());
}

TEST(ReportLines, SizeTokensSetTheLineHeight) {
  HtmlLines lines;
  lines.Load(StringListOf({"\x0C" "200\x0C" "big", "next", "\x0C" "250\x0C", "after", "\x0C\x0C" "empty", "last"}));
  std::vector<int> numbers;
  for (ReportLines::Cursor cursor(lines); cursor.Valid(); cursor++) numbers.push_back(cursor().Line());
  EXPECT_EQ(numbers, (std::vector<int>{0, 2, 3, 6, 7, 8}));
  EXPECT_EQ(LineAt(lines, 0).Height(), 2u);
  EXPECT_EQ(LineAt(lines, 2).Height(), 3u);
  EXPECT_EQ(LineAt(lines, 4).Height(), 1u);
}

TEST(ReportLines, MalformedTokensRaiseXmsg) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"\x0C" "12.5\x0C", "invalid linesize token"},
      {"\x0C" "12", "invalid linesize token"},
      {"\x07red", "invalid color, font point size, font face, image, or header token"},
      {"a\x12img,0,0,0", "invalid color, font point size, font face, image, or header token"},
      {"\x18reset", "invalid tab token syntax"},
      {"\x18stop\x18", "stop is  invalid tab token syntax"},
      {"\x18 S t O p \x18", "stop is  invalid tab token syntax"},
  };
  for (const Case& c : cases) {
    HtmlLines lines;
    EXPECT_XMSG(lines.Load(StringListOf({"kept", c.line})), c.message);
    // The lines parsed before the malformed one stay.
    EXPECT_EQ(lines.Count(), 1u);
  }
  for (const char* accepted : {"\x18Reset\x18", "\x18 re set\t\x18", "\x18RESET\x18"}) {
    HtmlLines lines;
    lines.Load(StringListOf({accepted}));
    EXPECT_TRUE(LineAt(lines, 0).TabReset()) << accepted;
    EXPECT_EQ(LineAt(lines, 0).Count(), 0u);
  }
}

TEST(ReportLines, ATableRunsFromTwoColumnsToTheNextBreakWithTheWidestWidth) {
  HtmlLines lines;
  lines.Load(StringListOf({"title", "A\\tB", "C", "D\\tE\\tF", "", "\x18reset\x18", "G\\tH", "I"}));
  const DWORD widths[] = {0, 3, 3, 3, 3, 0, 2, 2};
  for (DWORD i = 0; i < lines.Count(); ++i) EXPECT_EQ(LineAt(lines, i).InTable(), widths[i] > 1) << i;
  EXPECT_EQ(LineAt(lines, 0).NumTableCols(), 1u);  // no table: the line's own count
  EXPECT_EQ(LineAt(lines, 1).NumTableCols(), 3u);
  EXPECT_TRUE(LineAt(lines, 1).IsDataTable());
  EXPECT_EQ(LineAt(lines, 2).ColSpan(0), 3u);
  EXPECT_EQ(LineAt(lines, 1).ColSpan(0), 1u);
  EXPECT_EQ(LineAt(lines, 1).ColSpan(1), 2u);
  EXPECT_EQ(LineAt(lines, 3).ColSpan(2), 1u);
  EXPECT_EQ(LineAt(lines, 4).ColSpan(0), 3u);  // a line without columns spans the table
  EXPECT_FALSE(LineAt(lines, 5).InTable());
  EXPECT_EQ(LineAt(lines, 6).NumTableCols(), 2u);
  EXPECT_FALSE(LineAt(lines, 6).IsDataTable());
  EXPECT_FATAL(LineAt(lines, 0).ColSpan(0), "InTable()");
  EXPECT_FATAL(LineAt(lines, 2).ColSpan(1), "colNo < Count()");
}

class GraphReport : public ReportData {
 public:
  GraphReport(ChartKind chart, bool percent) {
    type = graph;
    chart_type = chart;
    showPercent = percent;
    xaxis_label = "Period";
    yaxis_label = "Sales";
    list.Append("row");
  }
  void AddSegment(const char* oid, const char* segmentName, const char* radius, const char* style, const char* tech) {
    VarArray segment;
    segment.Append(Variable("objectId"), Variable(oid));
    segment.Append(Variable("name"), Variable(segmentName));
    segment.Append(Variable("radius"), Variable(radius));
    segment.Append(Variable("style"), Variable(style));
    segment.Append(Variable("tech"), Variable(tech));
    segments.Append(Variable(oid), segment);
  }
  // A segment whose radius holds no value and which lacks the two specs.
  void AddPartialSegment(const char* oid, const char* segmentName) {
    VarArray segment;
    segment.Append(Variable("name"), Variable(segmentName));
    segment.Append(Variable("radius"), Variable());
    segments.Append(Variable(oid), segment);
  }
};

TEST(ReportLines, GraphsGetTheHeaderRowsOfTheirChartType) {
  struct Case {
    ReportData::ChartKind chart;
    bool percent;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {ReportData::lineChart, false, {"|Period|Sales", "row"}},
      {ReportData::barChart, true, {"|Period|Sales", "row"}},
      {ReportData::pieChart, true, {"|Percent", "row"}},
      {ReportData::pieChart, false, {"row"}},
      {ReportData::spiderChart, true, {"row"}},
  };
  for (const Case& c : cases) {
    HtmlLines lines;
    lines.Load(GraphReport(c.chart, c.percent), true);
    EXPECT_EQ(Texts(lines), c.texts) << c.chart;
  }

  GraphReport map(ReportData::perceptualMap, false);
  map.AddSegment("11", "Budget", "1.5", "3", "4");
  map.AddSegment("12", "Sport", "2", "7", "8");
  map.AddPartialSegment("13", "Mountain");
  HtmlLines lines;
  lines.Load(map, true);
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{"Market Segment|Radius of Influence|Style Specs|Tech Specs",
                                                    "Budget|1.5|3|4", "Sport|2|7|8", "Mountain||", "",
                                                    "Firm / Product|Style Specs|Tech Specs", "row"}));
  EXPECT_TRUE(LineAt(lines, 4).TabReset());
  EXPECT_EQ(LineAt(lines, 5).NumTableCols(), 3u);

  // Without the header flag only the body is loaded, and a report that is no graph refuses it.
  HtmlLines bodyOnly;
  bodyOnly.Load(map, false);
  EXPECT_EQ(Texts(bodyOnly), (std::vector<std::string>{"row"}));
  EXPECT_XMSG(bodyOnly.Load(ReportData(), true), "A report of type 0 has no chart header rows: it is not a chart");
}

}  // namespace
