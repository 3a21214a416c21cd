#include "report/report_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "support/lstring_text.h"
#include "support/trigger_fixture.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;
using testing_support::XmsgText;

// A record whose header was read from the text (after an origin comment line).
std::unique_ptr<ParseReportData> HeaderOf(const std::string& text) {
  auto parser = std::make_unique<ParseReportData>();
  parser->SetSource(("// test\n" + text).c_str());
  return parser;
}

TEST(ReportParser, HeaderTagsSetTheRecord) {
  auto chart = HeaderOf(
      "[CHART LINE]\n[NAME AllSalesLineChart]\n// a comment\n[TITLE Sales]\n[MULTIPLE][ORDERBY 1]\n[GROUPBY {Firm}]\n"
      "[XLABEL Period]\n[YLABEL Sales ($)]\n[SORTDESCENDING][MINLIMIT 2.5][MAXLIMIT x]\n[TRIGGER]\n"
      "[ABLETOCACHE F]\n[BACKGROUND  paper.png ][BACKGROUNDCOLOR White]\n\nWRITELN \"x\"\n");
  EXPECT_EQ(chart->Type(), ReportData::graph);
  EXPECT_EQ(chart->ChartType(), ReportData::lineChart);
  EXPECT_EQ(Str(chart->LogicalName()), "AllSalesLineChart");
  EXPECT_EQ(Str(chart->Title()), "Sales");
  EXPECT_EQ(chart->DataType(), ReportData::multiple);
  EXPECT_EQ(chart->OrderBy(), 1u);
  EXPECT_EQ(Str(chart->GroupBy()), "Firm");
  EXPECT_EQ(Str(chart->XAxisLabel()), "Period");
  EXPECT_EQ(Str(chart->YAxisLabel()), "Sales ($)");
  EXPECT_TRUE(chart->SortDescending());
  EXPECT_EQ(chart->MinLimit(), 2.5);
  EXPECT_EQ(chart->MaxLimit(), 0.0);
  EXPECT_TRUE(chart->IsTrigger());
  EXPECT_FALSE(chart->AbleToCache());
  EXPECT_EQ(Str(chart->BackgroundImage()), "paper.png");
  EXPECT_EQ(Str(chart->BackgroundColor()), "White");
  EXPECT_EQ(Str(chart->Source().substr(chart->StartOfBody())), "WRITELN \"x\"\n");

  // Continued lines, the body right after the last tag, caching words.
  auto joined = HeaderOf("[REPORT] \\\n[NAME x]\r\n[TRIGGER]\nWRITE 1\nWRITE 2");
  EXPECT_EQ(joined->Type(), ReportData::report);
  EXPECT_EQ(Str(joined->LogicalName()), "x");
  EXPECT_EQ(Str(joined->Source().substr(joined->StartOfBody())), "WRITE 2");
  for (const char* yes : {"[ABLETOCACHE Yes]", "[ABLETOCACHE]", "[ABLETOCACHE maybe]"})
    EXPECT_TRUE(HeaderOf(std::string("[REPORT]") + yes + "\n\nx")->AbleToCache()) << yes;
  EXPECT_EQ(HeaderOf("[CHART BAR][ORDERBY ALLFIRMSINPERIOD.Firm_OID]\n\nx")->OrderBy(), 0u);
  // A chart word that is not a type, or followed by more, is no header tag: its line ends the header.
  auto extra = HeaderOf("[CHART LINE extra]\n[NAME x]\n");
  EXPECT_EQ(extra->Type(), ReportData::graph);
  EXPECT_EQ(Str(extra->LogicalName()), "");
  EXPECT_EQ(Str(extra->Source().substr(extra->StartOfBody())), "[NAME x]\n");
}

TEST(ReportParser, ManyBracketsAreReadInOnePass) {
  // Unclosed brackets before a tag: the tag applies, the rest ends the header with that line.
  const std::string opens(40000, '[');
  auto unclosed = HeaderOf("[REPORT]\n" + opens + "[NAME x]\n\nbody");
  EXPECT_EQ(Str(unclosed->LogicalName()), "x");
  EXPECT_EQ(Str(unclosed->Source().substr(unclosed->StartOfBody())), "\nbody");
  // Brackets nest: a title holds the nested brackets whole; a chart word is only its first word.
  auto nested = HeaderOf("[REPORT][TITLE " + opens + std::string(40000, ']') + "]\n\nbody");
  EXPECT_EQ(Str(nested->Title()).size(), 80000u);
  auto charts = HeaderOf("[REPORT]\n[CHART [CHART [CHART LINE]]][NAME y]\n\nbody");
  EXPECT_EQ(Str(charts->LogicalName()), "y");
  EXPECT_EQ(Str(charts->Source().substr(charts->StartOfBody())), "\nbody");
  EXPECT_EQ(charts->Type(), ReportData::graph);
  // Lines continued many times are joined.
  std::string continued = "[REPORT]";
  for (int i = 0; i < 20000; ++i) continued += "\\\n";
  auto joined = HeaderOf(continued + "[NAME z]\n\nbody");
  EXPECT_EQ(Str(joined->LogicalName()), "z");
  EXPECT_EQ(Str(joined->Source().substr(joined->StartOfBody())), "body");

  // Display tokens: a token after many unclosed brackets, tokens inside nested brackets.
  ParseReportData parser;
  LString line = (opens + "[B]x").c_str();
  parser.ParseDisplayTokens(line);
  EXPECT_EQ(Str(line), opens + "\x01x");
  LString inner = "[[B]][[N]]";
  parser.ParseDisplayTokens(inner);
  EXPECT_EQ(Str(inner), "[\x01][\x0b]");
}

TEST(ReportParser, HeaderErrors) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[REPORT]\n[TRIGGER]\n", "Error: Could not find the end of the report header for report "},
      {"[REPORT]\n[TRIGGER]\n\n", "Error: Could not find the end of the report header for report "},
      {"[REPORT]\n[LISTED]\n\nx", "Invalid Report Syntax - listed is not allowed"},
      {"[CHART PIE]\n[XLABEL Firms]\n\nx", "Invalid Report Syntax - xlabel is not allowed"},
      {"[CHART LINE][GROUPBY {a}]\n\nx", "Invalid Report Syntax - groupby is not allowed"},
      {"[CHART LINE][MULTIPLE][GROUPBY a]\n\nx", "Invalid Report Syntax - groupby is not allowed"},
      {"[CHART BAR][LOGSCALE]\n\nx", "Invalid Report Syntax - logscale is not allowed"},
  };
  for (const auto& c : cases) EXPECT_EQ(XmsgText([&] { HeaderOf(c.text); }), c.error) << c.text;
  EXPECT_EQ(XmsgText([&] { HeaderOf("[REPORT][BACKGROUND  ]\n\nx"); }),
            "Invalid Report Syntax - background needs a value");
}

TEST(ReportParser, DisplayTokensBecomeMarks) {
  const struct {
    const char* client;  // "" for a record made without a version
    const char* line;
    std::string marked;
  } cases[] = {
      {"", "[B]Gross Margin", "\x01Gross Margin"},
      {"", "[b]x[BI][BU][IU][I][U][ST][T]", "\x01x\x01\x04\x01\x06\x04\x06\x04\x06\x02\x03"},
      {"", "[TABLE x] stays", "[TABLE x] stays"},
      {"", "[FONT 1.5]", "\x0c" "150\x0c"},
      {"6.43.0.0", "[font size=10; color=DarkBlue]", "\x10" "10\x10\x07" "DarkBlue\x07"},
      {"", "[font size=10; color=DarkBlue]", "\x0c" "111\x0c\x07" "DarkBlue\x07"},
      {"6.42.0.0", "[font size=4pt]", "\x0c" "50\x0c"},
      {"6.43.0.0", "[font face=Arial]", "\x0f" "Arial\x0f"},
      {"", "[font face=Arial]", ""},
      {"", "[TAB RESET]", "\x18reset\x18"},
      {"", "[COLOR Red]x", "\x07Red\x07x"},
      {"", "[IMG chart1]", "."},
      {"6.60.0.0", "[IMG a, 1, 2, 0]", "\x12" "a, 1, 2, 0\x12"},
      {"", "[H 2 ]Title", "\x13" "2\x13Title"},
      {"", "[N]", "\x0b"},
  };
  for (const auto& c : cases) {
    ParseReportData parser = *c.client ? ParseReportData(VersionInfo(LString(c.client))) : ParseReportData();
    LString line = c.line;
    parser.ParseDisplayTokens(line);
    EXPECT_EQ(Str(line), c.marked) << c.line << " for " << c.client;
  }
  const struct {
    const char* line;
    const char* error;
  } errors[] = {
      {"[FONT 2.5]", "Invalid font size 2.5 must be 0.50-2.00"},
      {"[FONT size=big]", "Error in font command size=big\n"},
      {"[FONT color=Red1]", "Error in font command color=Red1\n"},
      {"[FONT weight=3]", "Error in font command weight=3\n"},
      {"[TAB x]", "Invalid tab parameter x"},
      {"[FONT]", "Error in font command \n"},
      {"[H x]", "Invalid heading level x"},
      {"[H ]", "Invalid heading level "},
      {"[IMG  ]", "Invalid image token - the image reference is empty"},
  };
  for (const auto& e : errors) {
    ParseReportData parser;
    LString line = e.line;
    EXPECT_EQ(XmsgText([&] { parser.ParseDisplayTokens(line); }), e.error) << e.line;
  }
}

TEST(ReportParser, SetFontPrefixesLaterLines) {
  ParseReportData parser;
  parser.ParseOutput("a\n[SETFONT [COLOR Blue]]first\n\nsecond[N]x\n");
  const StringList& lines = parser.List();
  ASSERT_EQ(lines.Count(), 4u);
  EXPECT_EQ(Str(lines[0]), "a");
  EXPECT_EQ(Str(lines[1]), "\x07" "Blue\x07" "first");
  EXPECT_EQ(Str(lines[2]), "");
  EXPECT_EQ(Str(lines[3]), "\x07" "Blue\x07" "second\x0b\x07" "Blue\x07x");
}

// The chart lines of a chart as "name:(x,y)(x,y);...".
std::string ChartLinesText(const ReportData& data) {
  std::string text;
  const LineArray& lines = data.GetLineArray();
  for (DWORD i = 0; i < lines.Count(); ++i) {
    text += Str(lines[i].GetText()) + ":";
    for (DWORD p = 0; p < lines[i].Count(); ++p)
      text += "(" + Str(Real2Str(lines[i].X(p), 0)) + "," + Str(Real2Str(lines[i].Y(p), 0)) + ")";
    text += ";";
  }
  return text;
}

std::string ChartOf(const std::string& header, const std::string& output) {
  auto parser = HeaderOf(header + "\n\nx");
  parser->ParseOutput(output.c_str());
  return ChartLinesText(*parser);
}

TEST(ReportParser, ChartDataLinesAreOrdered) {
  const struct {
    const char* header;
    const char* output;
    const char* lines;
  } cases[] = {
      {"[CHART PIE][LISTED][ORDERBY 1]", "a\\t5\nb\\t9\nc\\t7", "b:(9,0);c:(7,0);a:(5,0);"},
      {"[CHART PIE][LISTED][ORDERBY 1][SORTDESCENDING]", "a\\t5\nb\\t9\nc\\t7", "a:(5,0);c:(7,0);b:(9,0);"},
      {"[CHART PIE][LISTED]", "b\\t1\na\\t2\nb\\t3", "a:(2,0);b:(3,0);b:(1,0);"},
      {"[CHART PIE][LISTED][SORTDESCENDING]", "a\\t1\nb\\t2\na\\t3", "b:(2,0);a:(1,0);a:(3,0);"},
      {"[CHART LINE][MULTIPLE]", "B\\t1\\t2\nA\\t1\\t3\nA\\t2\\t4", "A:(1,3)(2,4);B:(1,2);"},
      {"[CHART LINE][MULTIPLE][SORTDESCENDING]", "A\\t1\\t2\nB\\t1\\t3", "B:(1,3);A:(1,2);"},
      {"[CHART BAR][SINGLE]", "3\\t1\n1\\t2\n3\\t5\n2\\t0", ":(1,2)(2,0)(3,1)(3,5);"},
      {"[CHART BAR][SINGLE][ORDERBY 2][SORTDESCENDING]", "1\\t1\n2\\t3\n3\\t1", ":(2,3)(3,1)(1,1);"},
      {"[CHART SPIDER][MULTILIST]", "f1\\tq\\t4\nf2\\tq\\t5\nf1\\tr\\t6", "f1:(0,4)(0,6);f2:(0,5);"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChartOf(c.header, c.output), c.lines) << c.header << " " << c.output;

  auto spider = HeaderOf("[CHART SPIDER][MULTILIST]\n\nx");
  spider->ParseOutput("f1\\tq\\t4\nf2\\tr\\t5\nf1\\tq\\t6");
  ASSERT_EQ(spider->NodeLabels().Count(), 2u);
  EXPECT_EQ(Str(spider->NodeLabels()[1]), "r");

  const struct {
    const char* header;
    const char* output;
    const char* error;
  } errors[] = {
      {"[CHART LINE][MULTIPLE]", "a\\t1", "Invalid syntax - too few columns\na\\t1"},
      {"[CHART LINE][MULTIPLE]", "a\\t1\\t2\\t", "Invalid syntax - too many columns\na\\t1\\t2\\t"},
      {"[CHART LINE]", "a\\t1", "Unknown data type in chart"},
  };
  for (const auto& e : errors) EXPECT_EQ(XmsgText([&] { ChartOf(e.header, e.output); }), e.error) << e.output;
  EXPECT_EQ(ChartOf("[CHART LINE]", "\n  \n"), "");  // empty lines need no data type
}

TEST(ReportParser, PerceptualMapSegments) {
  auto map = HeaderOf("[CHART PERCEPTUAL_MAP][MULTIPLE]\n\nx");
  EXPECT_TRUE(map->InSegments());
  map->ParseOutput("7\\tLow End\\t2.5\\t1\\t0\n[ENDSEGMENTS]\n\nProd\\t1\\t2\n");
  EXPECT_FALSE(map->InSegments());
  ASSERT_EQ(map->List().Count(), 1u);
  EXPECT_EQ(Str(map->List()[0]), "Prod\\t1\\t2");
  ASSERT_TRUE(map->Segments().Exists(Variable("7")));
  EXPECT_EQ(ChartLinesText(*map), "Prod:(1,2);");
  auto bad = HeaderOf("[CHART PERCEPTUAL_MAP]\n\nx");
  EXPECT_EQ(XmsgText([&] { bad->ParseOutput("1\\t2"); }), "Invalid syntax - a segment line needs five columns\n1\\t2");
}

TEST(ReportParser, StripMarksKeepsPlainText) {
  const struct {
    std::string marked;
    std::string plain;
  } cases[] = {
      {"\x01Total", "Total"},
      {"\x07Red\x07x", "x"},
      {"a\x0c" "150\x0c" "b\x18reset", "ab"},
      {"\x80\xff\x0b", "\x80\xff"},
      {"\x13" "2\x13Head\x05", "Head"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Str(ParseReportData::StripMarks(LString(c.marked.c_str()))), c.plain) << c.marked;
}

TEST(ReportParser, TitleAndBodyRunOverTheGenerator) {
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator(rows);
  generator.Add("GameName", LString("Demo"), false);
  generator.Add("ReportBackgroundColor", LString("Ivory"), false);
  const struct {
    const char* title;
    const char* expected;
  } titles[] = {
      {"\"Sales in \" & GameName", "Sales in Demo"},
      {"\"Activity Cost Drivers\"", "Activity Cost Drivers"},
      {"Sales", "Sales"},
  };
  for (const auto& t : titles) {
    auto parser = HeaderOf(std::string("[REPORT][TRIGGER]\n[TITLE ") + t.title + "]\n\nWRITELN \"x\"\n");
    parser->ParseTrigger(generator);
    EXPECT_EQ(Str(parser->Title()), t.expected);
    EXPECT_EQ(Str(parser->BackgroundColor()), "Ivory");
  }
  auto badTitle = HeaderOf("[REPORT][TRIGGER][TITLE \"a\" & NOSUCH]\n\nWRITELN \"x\"\n");
  EXPECT_EQ(XmsgText([&] { badTitle->ParseTrigger(generator); }),
            "Error trying to parse report title write \"a\" & NOSUCH");

  // A failing body keeps the lines written before the failure.
  auto failing = HeaderOf("[REPORT][TRIGGER]\n\nWRITELN \"[B]kept\"\nWRITELN NOSUCH\n");
  EXPECT_NE(XmsgText([&] { failing->ParseTrigger(generator); }).find("Could not evaluate"), std::string::npos);
  ASSERT_GE(failing->List().Count(), 1u);
  EXPECT_EQ(Str(failing->List()[0]), "\x01kept");
}

}  // namespace
