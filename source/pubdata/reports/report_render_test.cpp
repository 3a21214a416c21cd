#include "pubdata/reports/report_render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "collect/containers/var_array.h"
#include "collect_testing/expect_fatal.h"
#include "pubdata/reports/html_colors.h"
#include "pubdata/reports/report_data.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

namespace {

class Report : public ReportData {
 public:
  Report(std::initializer_list<const char*> lines, ReportKind kind = report) {
    type = kind;
    for (const char* line : lines) list.Append(line);
  }
  Report& Chart(ChartKind chart) {
    chart_type = chart;
    xaxis_label = "Period";
    yaxis_label = "Sales";
    return *this;
  }
};

// The font state the renderings open first (face arial, 9 points).
const std::string kSpan = "<span style=\"font-family:arial; font-size:9pt; \">";
const std::string kFont = "<font style=\"font-family:arial; font-size:9pt; \">";

std::string Plain(const ReportData& data) {
  LString qhtm, html2;
  GenerateHTML2(qhtm, html2, data);
  return html2.c_str();
}

std::string Display(const ReportData& data) {
  LString qhtm, html2;
  GenerateHTML2(qhtm, html2, data);
  return qhtm.c_str();
}

// The cell HTML of one free-standing line in display mode, without the line's frame.
std::string DisplayCell(const char* line) {
  const std::string html = GenerateQHTM_HTML(Report({line})).c_str();
  EXPECT_EQ(html.substr(0, 2), "\t\t");
  EXPECT_EQ(html.substr(html.size() - 5), "<br>\n");
  return html.substr(2, html.size() - 7);
}

TEST(ReportRender, AFirstFreeLineIsTheHeadingOnlyInPlainHtml) {
  const Report one({"Hello"});
  EXPECT_EQ(Plain(one), "\t\t<h1>" + kSpan + "Hello</span></h1>\n");
  EXPECT_EQ(Display(one), "\t\t" + kFont + "Hello</font><br>\n");
  EXPECT_EQ(GenerateQHTM_HTML(one).c_str(), Display(one));

  const Report three({"Title", "", "more"});
  EXPECT_EQ(Plain(three), "\t\t<h1>" + kSpan + "Title</span></h1>\n\t\t<br>\n\t\t" + kSpan + "more</span><br>\n");
}

TEST(ReportRender, DataTablesMarkHeaderCellsInPlainHtml) {
  const Report report({"A\\tB\\tC", "x\\t1\\t2"});
  const std::string cell = "\t\t\t\t\t";
  const auto th = [&](const char* scope, const char* text) {
    return "\t\t\t\t<th scope='" + std::string(scope) + "' align=left>\n" + cell + kSpan + text + "</span>\n\t\t\t\t</th>\n";
  };
  const auto td = [&](const char* text) { return "\t\t\t\t<td>\n" + cell + kSpan + text + "</span>\n\t\t\t\t</td>\n"; };
  EXPECT_EQ(Plain(report), "\t\t<table cellspacing=\"0\" cellpadding=\"0\" valign=bottom>\n"
                           "\t\t\t<tr>\n" + th("col", "A") + th("col", "B") + th("col", "C") + "\t\t\t</tr>\n"
                           "\t\t\t<tr>\n" + th("row", "x") + td("1") + td("2") + "\t\t\t</tr>\n"
                           "\t\t</table>\n");

  const auto dtd = [&](const char* text) {
    return "\t\t\t\t<td valign=bottom nowrap>\n" + cell + kFont + text + "</font>\n\t\t\t\t</td>\n";
  };
  const std::string wide = "\t\t\t\t<td>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td>\n";
  const std::string narrow = "\t\t\t\t<td></td>\n";
  EXPECT_EQ(Display(report), "\t\t<table cellspacing=\"0\" cellpadding=\"0\" valign=bottom>\n"
                             "\t\t\t<tr>\n" + dtd("A") + wide + dtd("B") + wide + dtd("C") + "\t\t\t</tr>\n"
                             "\t\t\t<tr>\n" + dtd("x") + narrow + dtd("1") + narrow + dtd("2") + "\t\t\t</tr>\n"
                             "\t\t</table>\n");
}

TEST(ReportRender, TwoColumnReportTablesAreLayoutTablesButGraphTablesAreNot) {
  const std::string layout = Plain(Report({"a\\tb", "c\\td"}));
  EXPECT_NE(layout.find("valign=bottom role=\"presentation\">\n"), std::string::npos);
  EXPECT_EQ(layout.find("<th"), std::string::npos);

  Report pie({"East\\t40", "West\\t60"}, ReportData::graph);
  const std::string graph = Plain(pie.Chart(ReportData::lineChart));
  EXPECT_EQ(graph.find("role="), std::string::npos);
  // The header row of a line chart: an empty first cell, then the axis labels as column headers.
  EXPECT_NE(graph.find("\t\t\t<tr>\n\t\t\t\t<td>\n\t\t\t\t\t&nbsp;\n\t\t\t\t</td>\n\t\t\t\t<th scope='col' align=left>\n"
                       "\t\t\t\t\t" + kSpan + "Period</span>"),
            std::string::npos)
      << graph;
  EXPECT_NE(graph.find("<th scope='row' align=left>\n\t\t\t\t\t" + kSpan + "East</span>"), std::string::npos);
}

TEST(ReportRender, ShortLinesFillTheTableWithSpacers) {
  const std::string plain = Plain(Report({"a\\tb\\tc", "d", ""}));
  // "d" spans the last two columns; the empty line gets a filler and a narrow cell per column.
  EXPECT_NE(plain.find("d</span>\n\t\t\t\t</th>\n\t\t\t\t<td></td>\n\t\t\t\t<td></td>\n\t\t\t</tr>"), std::string::npos)
      << plain;
  EXPECT_NE(plain.find("\t\t\t<tr>\n\t\t\t\t<td>&nbsp;</td>\n\t\t\t\t<td></td>\n\t\t\t\t<td></td>\n\t\t\t</tr>\n"),
            std::string::npos);
  const std::string display = Display(Report({"a\\tb\\tc", "d"}));
  EXPECT_NE(display.find("d</font>\n\t\t\t\t</td>\n\t\t\t\t<td></td>\n\t\t\t\t<td></td>\n\t\t\t\t<td></td>\n"
                         "\t\t\t\t<td></td>\n\t\t\t</tr>"),
            std::string::npos)
      << display;
}

TEST(ReportRender, FormatCodesAndTokensBecomeNestedTags) {
  struct Case {
    const char* line;
    std::string cell;
  };
  const Case cases[] = {
      {"\x01" "a\x04" "b\x01" "c", kFont + "<b>a<i>bc</i></b></font>"},
      {"\x06" "u", kFont + "<u>u</u></font>"},
      {"\x07" "Aqua\x07" "\x07" "Cyan\x07" "x", kFont + "<font style=\"color:Aqua;\">x</font></font>"},
      {"\x07" "nosuch\x07" "x", kFont + "x</font>"},
      {"\x10" "12\x10" "\x10" "12\x10" "x", kFont + "<font style=\"font-size:12pt;\">x</font></font>"},
      {"\x10" "9\x10" "x", kFont + "x</font>"},
      {"\x0C" "200\x0C" "x", kFont + "<font style=\"font-size:18pt;\">x</font></font>"},
      {"\x0F" "ARIAL\x0F" "x\x0F" "Times\x0F" "y", kFont + "x<font style=\"font-family:Times;\">y</font></font>"},
      {"\x01" "a\x0B" "b", kFont + "<b>a</b></font>" + kFont + "b</font>"},
      {"\x07" "red\x07" "a\x0B" "b", kFont + "<font style=\"color:red;\">a</font></font>" + kFont + "b</font>"},
      {"\x01  ", kFont + "<b>&nbsp;</b></font>"},
      {"\x12" "pic,0,0,0\x12", kFont + "<img src=\"pic\"></font>"},
      {"\x12" " pic , 10 , ,2, a \"b\", c \x12", kFont + "<img src=\"pic\" width=10 height= border=2 alt=\"a b, c\"></font>"},
      {"\x13" "2\x13" "Sub", kFont + "Sub</font>"},  // display mode drops the header level
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayCell(c.line), c.cell) << testing::PrintToString(std::string(c.line));
}

TEST(ReportRender, ColumnsOfOneLineShareTheFontState) {
  const std::string html = Plain(Report({"\x07" "red\x07" "a\\tb\\tc"}));
  // The colour set in the first column opens the font state of the next ones.
  EXPECT_NE(html.find("<span style=\"font-family:arial; font-size:9pt; color:red; \">b</span>"), std::string::npos)
      << html;
}

TEST(ReportRender, HeadersRulesAndAlignmentInPlainHtml) {
  EXPECT_EQ(Plain(Report({"\x13" "2\x13" "Sub", "\x13" "3\x13" "Small"})),
            "\t\t<h2>" + kSpan + "Sub</span></h2>\t\t<h3>" + kSpan + "Small</span></h3>");
  const std::string table = Plain(Report({"a\\tb\\tc", "x\\t\x02" "5\\t\x05" "7"}));
  EXPECT_NE(table.find("\t\t\t\t<td>\n\t\t\t\t\t<HR aria-hidden='true'>" + kSpan + "5</span>\n"), std::string::npos)
      << table;
  EXPECT_NE(table.find("\t\t\t\t<td align=right>\n\t\t\t\t\t" + kSpan + "7</span>\n"), std::string::npos);

  DebugLogCapture log;
  const std::string free = Plain(Report({"\x03" "total"}));
  EXPECT_EQ(free, "\t\t<h1><HR aria-hidden='true'>" + kSpan + "total</span></h1>\n");
  EXPECT_TRUE(log.Contains("_GenerateHTML: Warning: subtotal or total set outside of table"));
}

TEST(ReportRender, MalformedBodiesRaiseXmsgNotFatalChecks) {
  struct Case {
    const char* line1;
    const char* line2;
    const char* message;
  };
  const Case cases[] = {
      {"\x10" "1a\x10", "", "invalid font pt size token"},
      {"\x0C" "2\x0C" "\x0C" "x\x0C", "", "invalid linesize token"},
      {"\x13" "0\x13" "h", "", "invalid header token"},
      {"\x13" "10\x13" "h", "", "invalid header token"},
      {"\x12" "pic\x12", "", "invalid image token"},
      {"\x12" ",1,1,1\x12", "", "invalid image token"},
      {"\x18reset\x18" "a\\tb", "", "invalid tab token: a table break cannot stand on a line with columns"},
      {"a\\tb", "\x18reset\x18" "c\\td", "invalid tab token: a table break cannot stand on a line with columns"},
  };
  for (const Case& c : cases) {
    const Report report({c.line1, c.line2});
    LString qhtm, html2;
    EXPECT_XMSG(GenerateHTML2(qhtm, html2, report), c.message);
  }
  // The plain text takes the table break on a line with columns.
  EXPECT_EQ(GenerateText(Report({"a\\tb", "\x18reset\x18" "c\\td"})), "a\tb\t\nc\td\t\n\n");
  // A body the line model refuses fails the same way in every rendering.
  EXPECT_XMSG(GenerateText(Report({"\x07" "red"})),
              "invalid color, font point size, font face, image, or header token");
  // A record of neither kind is refused as bad input, in every rendering.
  EXPECT_XMSG(GenerateText(Report({"x"}, ReportData::none)),
              "A report of type 0 cannot be rendered: it is neither a report nor a chart");
  LString qhtm;
  LString html2;
  EXPECT_XMSG(GenerateHTML2(qhtm, html2, Report({"x"}, ReportData::none)),
              "A report of type 0 cannot be rendered: it is neither a report nor a chart");
}

TEST(ReportRender, PlainTextDropsCodesAndEndsColumnsWithTabs) {
  EXPECT_EQ(GenerateText(Report({"a\\tb"})), "a\tb\t\n\n");
  EXPECT_EQ(GenerateText(Report({"Title", "a\\tb", "", "\x18reset\x18", "end"})),
            "Title\t\na\tb\t\n\n\nend\t\n\n");
  EXPECT_EQ(GenerateText(Report({"\x01" "b\x07" "red\x07" " x \x12" "p,0,0,0\x12" "!"})), "b x !\t\n\n");
  Report chart({"East\\t40"}, ReportData::graph);
  EXPECT_EQ(GenerateText(chart.Chart(ReportData::barChart)), "\tPeriod\tSales\t\nEast\t40\t\n\n");
}

TEST(ReportRender, TabToExpandsToMultiplesOfTheWidth) {
  EXPECT_EQ(TabTo("ab\tc", 4), "ab  c");
  EXPECT_EQ(TabTo("a\t", 4), "a   ");
  EXPECT_EQ(TabTo("abcd\te", 4), "abcd    e");
  EXPECT_EQ(TabTo("a\tb\nxy\tz\n\tw", 4), "a   b\nxy  z\n    w");
  EXPECT_EQ(TabTo("a\tb", 1), "a b");
  EXPECT_FATAL(TabTo("a", 0), "tabWidth > 0");
}

TEST(ReportRender, PagesCarryTheBackground) {
  EXPECT_EQ(AddHTMLHeader("<p>", "", "", ""),
            "<html>\n\t<head>\n\t</head>\n\t<body bgcolor=\"white\">\n<p>\t</body>\n</html>\n");
  EXPECT_EQ(AddHTMLHeader("", "#E0E0E0", "paper", "abc"),
            "<html>\n\t<head>\n\t</head>\n\t<body bgcolor=\"#E0E0E0\" background=\"action=img&type=res&name=paper"
            "&hash2=abc\">\n\t</body>\n</html>\n");
  EXPECT_EQ(AddHTMLHeader("", "", "paper", ""),
            "<html>\n\t<head>\n\t</head>\n\t<body bgcolor=\"white\" background=\"action=img&type=res&name=paper\">\n"
            "\t</body>\n</html>\n");
}

TEST(ReportRender, ColourNamesAndPointSizes) {
  EXPECT_EQ(HtmlColorValue("RED"), 0xFF0000);
  EXPECT_EQ(HtmlColorValue("black"), 0);
  EXPECT_EQ(HtmlColorValue("aqua"), HtmlColorValue("Cyan"));
  EXPECT_EQ(HtmlColorValue("Fuchsia"), HtmlColorValue("magenta"));
  EXPECT_EQ(HtmlColorValue("MediumPurple"), 0x9370D8);
  EXPECT_EQ(HtmlColorValue("PaleVioletRed"), 0xD87093);
  EXPECT_EQ(HtmlColorValue("Feldspar"), 0xD19275);
  EXPECT_EQ(HtmlColorValue("LightSlateBlue"), 0x8470FF);
  EXPECT_EQ(HtmlColorValue("VioletRed"), 0xD02090);
  EXPECT_EQ(HtmlColorValue("LightGrey"), 0xD3D3D3);
  for (const char* absent : {"Grey", "DarkGrey", "DimGrey", "LightGray", "SlateGrey", "nosuch", ""})
    EXPECT_EQ(HtmlColorValue(absent), -1) << absent;

  ReportCacheFontData font;
  const struct {
    unsigned int size;
    unsigned int points;
  } sizes[] = {{100, 9}, {50, 6}, {200, 18}, {133, 12}, {150, 14}, {0, 6}, {5000, 200}};
  for (const auto& s : sizes) {
    font.size = s.size;
    EXPECT_EQ(font.HtmlPtSize(), s.points) << s.size;
  }
}

// Python's html.parser as the peer: it reads the plain HTML of a report using every feature,
// and every element it opens is closed in order (void elements aside).
const char kPythonCheck[] = R"PY(
import sys
from html.parser import HTMLParser

VOID = {"br", "hr", "img"}

class Check(HTMLParser):
    def __init__(self):
        super().__init__()
        self.stack = []
        self.tags = 0
    def handle_starttag(self, tag, attrs):
        self.tags += 1
        if tag not in VOID:
            self.stack.append(tag)
    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            sys.exit("%s: unbalanced </%s> with open %s" % (self.name, tag, self.stack))
        self.stack.pop()

for name in sys.argv[1:]:
    check = Check()
    check.name = name
    check.feed(open(name, encoding="latin-1").read())
    check.close()
    if check.stack:
        sys.exit("%s: left open: %s" % (name, check.stack))
    if check.tags < 10:
        sys.exit("%s: too few tags: %d" % (name, check.tags))
    print(name, "ok", check.tags)
)PY";

TEST(ReportRender, PlainHtmlIsWellFormedForPythonsParser) {
  Report report({"\x13" "1\x13" "Sales report", "Period 3",
                 "Product\\tUnits\\tRevenue", "\x01" "Road\\t\x05" "120\\t\x05" "4,800", "Mountain\\t\x02" "80\\t3,200",
                 "\\t\x03" "200\\t\x07" "red\x07" "8,000", "", "\x18reset\x18",
                 "\x12" "logo,32,32,0,Firm logo\x12\\tnote", "\x0F" "Courier\x0F" "\x0C" "150\x0C" "code\\tx",
                 "\x01" "bold\x0B" "plain\x04" "italic\x06" "under", "\x10" "14\x10" "fourteen points"});
  testing_support::ScratchFolder dir;
  dir.Put("report.html", AddHTMLHeader(Plain(report).c_str(), "", "paper", "ab").c_str());
  Report chart({"East\\t40", "West\\t60"}, ReportData::graph);
  dir.Put("chart.html", Plain(chart.Chart(ReportData::barChart)));
  dir.Put("check.py", kPythonCheck);
  const std::string command = "python3 '" + dir.Native("check.py") + "' '" + dir.Native("report.html") + "' '" +
                              dir.Native("chart.html") + "' > '" + dir.Native("python.out") + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << dir.Get("python.out");
}

}  // namespace
