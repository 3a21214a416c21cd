#include "pubdata/reports/report_render.h"

#include <cmath>

#include "pubdata/reports/html_colors.h"
#include "pubdata/reports/report_data.h"
#include "pubdata/reports/report_lines.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "pubdata/reports/report_line_codes.h"

#define kSourcePath "source\\pubdata\\reportcache"

namespace {

// The fixed texts of the HTML.
constexpr char kTableOpen[] = "\t\t<table cellspacing=\"0\" cellpadding=\"0\" valign=bottom";
constexpr char kPresentationRole[] = " role=\"presentation\"";
constexpr char kTagEnd[] = ">\n";
constexpr char kTableClose[] = "\t\t</table>\n";
constexpr char kRowOpen[] = "\t\t\t<tr>\n";
constexpr char kRowClose[] = "\t\t\t</tr>\n";
constexpr char kDataCellOpen[] = "\t\t\t\t<td";
constexpr char kColumnHeaderOpen[] = "\t\t\t\t<th scope='col'";
constexpr char kRowHeaderOpen[] = "\t\t\t\t<th scope='row'";
constexpr char kBottomAlignment[] = " valign=bottom";
constexpr char kNoWrap[] = " nowrap";
constexpr char kAlignment[] = " align=";
constexpr char kDataCellClose[] = "\t\t\t\t</td>\n";
constexpr char kHeaderCellClose[] = "\t\t\t\t</th>\n";
constexpr char kWideSpacer[] = "\t\t\t\t<td>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td>\n";
constexpr char kNarrowSpacer[] = "\t\t\t\t<td></td>\n";
constexpr char kFirstFiller[] = "\t\t\t\t<td>&nbsp;</td>\n";
constexpr char kCellIndent[] = "\t\t\t\t\t";
constexpr char kLineIndent[] = "\t\t";
constexpr char kLineBreak[] = "<br>\n";
constexpr char kEmptyLine[] = "\t\t<br>\n";
constexpr char kHeadingOpen[] = "\t\t<h1>";
constexpr char kHeadingClose[] = "</h1>\n";
constexpr char kStyleOpen[] = " style=\"";
constexpr char kStyleClose[] = "\">";
constexpr char kColorStyle[] = " style=\"color:";
constexpr char kSizeStyle[] = " style=\"font-size:";
constexpr char kFaceStyle[] = " style=\"font-family:";
constexpr char kShortStyleClose[] = ";\">";
constexpr char kPointsStyleClose[] = "pt;\">";
constexpr char kImageOpen[] = "<img src=\"";
constexpr char kDoubleQuote[] = "\"";
constexpr char kAlternativeText[] = " alt=\"";
constexpr char kRule[] = "<HR aria-hidden='true'>";
constexpr char kPageOpen[] = "<html>\n\t<head>\n\t</head>\n\t<body bgcolor=\"";
constexpr char kBackground[] = " background=\"action=img&type=res&name=";
constexpr char kPageClose[] = "\t</body>\n</html>\n";

using namespace report_line_codes;

bool IsFormatCode(char c) {
  return c == kBold || c == kSubtotal || c == kTotal || c == kItalic || c == kRight || c == kUnderline ||
         c == kFontReset;
}
bool IsTokenDelimiter(char c) {
  return c == kColor || c == kSize || c == kFace || c == kPointSize || c == kImage || c == kHeader;
}
// The contents of the delimited token whose opening stands at `i`; `i` moves to the closing
// character. False when the token is not closed.
bool TokenContents(const LString& text, unsigned int& i, LString& contents) {
  const char delimiter = text[i];
  unsigned int j = i + 1;
  while (j < text.length() && text[j] != delimiter) ++j;
  if (j >= text.length()) return false;
  contents = text.substr(i + 1, j - i - 1);
  i = j;
  return true;
}

// The digits of a numeric token; `Xmsg` with `error` when the token is not closed or holds
// something else.
LString TokenDigits(const LString& text, unsigned int& i, const char* error) {
  LString digits;
  if (!TokenContents(text, i, digits)) ThrowXmsg(error);
  for (unsigned int k = 0; k < digits.length(); ++k)
    if (!IsDigit(digits[k])) ThrowXmsg(error);
  return digits;
}

// A decimal number of any length, wrapping at 32 bits as the unsigned arithmetic of the report
// engine does.
DWORD DecimalNumber(const LString& digits) {
  DWORD value = 0;
  for (unsigned int k = 0; k < digits.length(); ++k) value = value * 10 + static_cast<DWORD>(digits[k] - '0');
  return value;
}

DWORD WordNumber(const LString& digits) {
  std::uint32_t value = 0;
  Str2Word(digits, value);  // as Str2Word reads it: a leading 0 is octal, a bad digit gives 0
  return value;
}

// The next comma-separated field of an image token's parameters, trimmed; the parameters lose
// the field and its comma.
LString NextImageField(LString& params) {
  const unsigned int comma = params.find(",");
  LString field = comma == LString::npos ? params : params.substr(0, comma);
  params = comma == LString::npos ? LString() : params.substr(comma + 1);
  return TrimBlanksAndTabs(field);
}

LString RemoveDoubleQuotes(const LString& text) {
  LString result;
  for (unsigned int k = 0; k < text.length(); ++k)
    if (text[k] != '"') result += text[k];
  return result;
}

// The cell HTML of one column with its flags.
struct Cell {
  LString html;
  bool empty = true;
  bool right = false;
  bool subtotal = false;
  bool total = false;
  unsigned int headerLevel = 0;
};

class HtmlRenderer {
 public:
  HtmlRenderer(bool displayControl, bool graph)
      : display(displayControl), graph(graph), fontTag(displayControl ? "font" : "span") {}

  LString Render(const HtmlLines& lines);

 private:
  void OpenFontState(const ReportCacheFontData& font, LString& html, HTMLCloseTagStack& stack) const;
  void OpenTag(const LString& style, const LString& value, const char* close, LString& html,
               HTMLCloseTagStack& stack) const;
  Cell FormatColumn(const Column& column, ReportCacheFontData& font) const;
  void WalkFormatted(const LString& text, ReportCacheFontData& font, Cell& cell, HTMLCloseTagStack& stack) const;
  void AppendImage(const LString& params, Cell& cell) const;
  void RenderTableLine(const ReportLine& line, LString& out);
  void RenderFreeLine(const ReportLine& line, LString& out);

  const bool display;
  const bool graph;
  const LString fontTag;
  bool inTable = false;
  bool firstTableLine = false;
  bool seenLine = false;
};

void HtmlRenderer::OpenFontState(const ReportCacheFontData& font, LString& html, HTMLCloseTagStack& stack) const {
  stack.CloseAll(html);
  html += "<" + fontTag + kStyleOpen;
  if (!font.face.empty()) html += "font-family:" + font.face + "; ";
  html += "font-size:" + DWord2Str(font.HtmlPtSize()) + "pt; ";
  if (font.color != HtmlColorValue("black")) html += "color:" + font.colorName + "; ";
  html += kStyleClose;
  stack.Push("</" + fontTag + ">");
  if (font.style & ReportCacheFontData::bold) {
    html += "<b>";
    stack.Push("</b>");
  }
  if (font.style & ReportCacheFontData::italic) {
    html += "<i>";
    stack.Push("</i>");
  }
  if (font.underline) {
    html += "<u>";
    stack.Push("</u>");
  }
}

// "<tag style=\"...value;\">", closed later by the tag's closing.
void HtmlRenderer::OpenTag(const LString& style, const LString& value, const char* close, LString& html,
                           HTMLCloseTagStack& stack) const {
  html += "<" + fontTag + style + value + close;
  stack.Push("</" + fontTag + ">");
}

void HtmlRenderer::AppendImage(const LString& tokenParams, Cell& cell) const {
  LString params = tokenParams;
  const LString name = NextImageField(params);
  // A report body is data: an image without its name or size fields is a malformed token.
  if (name.empty()) ThrowXmsg("invalid image token");
  cell.html += kImageOpen + name + kDoubleQuote;
  static const char* const kAttributes[] = {" width=", " height=", " border="};
  for (const char* attribute : kAttributes) {
    if (params.empty()) ThrowXmsg("invalid image token");
    const LString field = NextImageField(params);
    if (field != "0") cell.html += attribute + field;
  }
  if (!params.empty()) cell.html += kAlternativeText + RemoveDoubleQuotes(TrimBlanksAndTabs(params)) + kDoubleQuote;
  cell.html += ">";
  cell.empty = false;
}

void HtmlRenderer::WalkFormatted(const LString& text, ReportCacheFontData& font, Cell& cell,
                                 HTMLCloseTagStack& stack) const {
  for (unsigned int i = 0; i < text.length(); ++i) {
    const char c = text[i];
    switch (c) {
      case kBold:
      case kItalic:
      case kUnderline: {
        const bool on = c == kBold     ? (font.style & ReportCacheFontData::bold) != 0
                        : c == kItalic ? (font.style & ReportCacheFontData::italic) != 0
                                       : font.underline;
        if (on) break;
        const char letter = c == kBold ? 'b' : c == kItalic ? 'i' : 'u';
        cell.html += LString("<") + letter + ">";
        stack.Push(LString("</") + letter + ">");
        if (c == kBold) font.style |= ReportCacheFontData::bold;
        else if (c == kItalic) font.style |= ReportCacheFontData::italic;
        else font.underline = true;
        break;
      }
      case kSubtotal: cell.subtotal = true; break;
      case kTotal: cell.total = true; break;
      case kRight: cell.right = true; break;
      case kColor: {
        LString name;
        if (!TokenContents(text, i, name)) ThrowXmsg("invalid color token");
        const LONG value = HtmlColorValue(name);
        if (value != -1 && value != font.color) {
          font.color = value;
          font.colorName = name;
          OpenTag(kColorStyle, name, kShortStyleClose, cell.html, stack);
        }
        break;
      }
      case kFontReset: {
        font.style = 0;
        font.underline = false;
        stack.CloseAll(cell.html);
        font.color = HtmlColorValue("Black");
        KS_REQUIRE(font.color != -1);
        font.colorName = "Black";
        font.size = 100;
        OpenFontState(font, cell.html, stack);
        break;
      }
      case kSize: {
        const DWORD size = DecimalNumber(TokenDigits(text, i, "invalid linesize token"));
        if (size != font.size) {
          font.size = size;
          OpenTag(kSizeStyle, DWord2Str(font.HtmlPtSize()), kPointsStyleClose, cell.html, stack);
        }
        break;
      }
      case kFace: {
        LString face;
        if (!TokenContents(text, i, face)) ThrowXmsg("invalid font face token");
        if (face.icompare(font.face) != 0) {
          font.face = face;
          OpenTag(kFaceStyle, face, kShortStyleClose, cell.html, stack);
        }
        break;
      }
      case kPointSize: {
        const LString digits = TokenDigits(text, i, "invalid font pt size token");
        const DWORD points = WordNumber(digits);
        if (points != font.HtmlPtSize()) {
          font.size = static_cast<unsigned int>(static_cast<unsigned long long>(points) * 100 / 9);
          OpenTag(kSizeStyle, digits, kPointsStyleClose, cell.html, stack);
        }
        break;
      }
      case kImage: {
        LString params;
        if (!TokenContents(text, i, params)) ThrowXmsg("invalid image token");
        AppendImage(params, cell);
        break;
      }
      case kHeader: {
        const DWORD level = WordNumber(TokenDigits(text, i, "invalid header token"));
        // A header level outside 1..9 is malformed report text, not a program error.
        if (level == 0 || level > 9) ThrowXmsg("invalid header token");
        cell.headerLevel = display ? 0 : level;
        break;
      }
      case ' ': cell.html += ' '; break;
      default:
        cell.html += c;
        cell.empty = false;
        break;
    }
  }
  if (cell.subtotal || cell.total) cell.html.prepend(kRule);
  if (cell.empty) cell.html += "&nbsp;";
}

Cell HtmlRenderer::FormatColumn(const Column& column, ReportCacheFontData& font) const {
  Cell cell;
  HTMLCloseTagStack stack;
  const LString text = TrimBlanksAndTabs(column.Text());
  if (!text.empty()) OpenFontState(font, cell.html, stack);
  if (column.Formatted()) {
    WalkFormatted(text, font, cell, stack);
  } else if (text.empty()) {
    cell.html += "&nbsp;";
  } else {
    cell.html += text;
    cell.empty = false;
  }
  stack.CloseAll(cell.html);
  if (cell.headerLevel != 0) {
    const LString level = DWord2Str(cell.headerLevel);
    cell.html = "<h" + level + ">" + cell.html + "</h" + level + ">";
  }
  return cell;
}

void HtmlRenderer::RenderTableLine(const ReportLine& line, LString& out) {
  // A table break on a line with columns is malformed report text.
  if (line.TabReset()) ThrowXmsg("invalid tab token: a table break cannot stand on a line with columns");
  seenLine = true;
  const bool layoutTable = !line.IsDataTable() && !graph;
  if (!inTable) {
    KS_REQUIRE(line.Count() > 0);
    inTable = true;
    firstTableLine = true;
    out += kTableOpen;
    if (layoutTable) out += kPresentationRole;
    out += kTagEnd;
  } else {
    firstTableLine = false;
  }
  out += kRowOpen;
  const char* spacer = firstTableLine ? kWideSpacer : kNarrowSpacer;
  if (line.Count() > 0) {
    ReportCacheFontData font;
    for (DWORD j = 0; j < line.Count(); ++j) {
      const Cell cell = FormatColumn(line[j], font);
      LString opening;
      bool headerCell = false;
      if (display || layoutTable || cell.empty) {
        opening = kDataCellOpen;
        if (display) opening += kBottomAlignment;
      } else if (firstTableLine) {
        opening = kColumnHeaderOpen;
        headerCell = true;
      } else if (j > 0) {
        opening = kDataCellOpen;
      } else {
        opening = kRowHeaderOpen;
        headerCell = true;
      }
      if (display) opening += kNoWrap;
      if (cell.right || headerCell) {
        opening += kAlignment;
        opening += cell.right ? "right" : "left";
      }
      opening += kTagEnd;
      const char* closing = headerCell ? kHeaderCellClose : kDataCellClose;
      if (display && j > 0) out += spacer;
      out += opening + kCellIndent + cell.html + "\n" + closing;
    }
    const DWORD span = line.ColSpan(line.Count() - 1);
    for (DWORD k = 1; k < span; ++k) {
      if (display) out += spacer;
      out += kNarrowSpacer;
    }
  } else {
    KS_REQUIRE(!firstTableLine);
    out += kFirstFiller;
    for (DWORD k = 1; k < line.NumTableCols(); ++k) out += kNarrowSpacer;
  }
  out += kRowClose;
}

void HtmlRenderer::RenderFreeLine(const ReportLine& line, LString& out) {
  KS_REQUIRE(!inTable);
  if (line.Count() == 0) {
    out += kEmptyLine;
    return;
  }
  KS_REQUIRE(line.Count() == 1);
  ReportCacheFontData font;
  const Cell cell = FormatColumn(line[0], font);
  if (cell.subtotal || cell.total)
    DebugString("_GenerateHTML: Warning: subtotal or total set outside of table", kSourcePath, __LINE__);
  if (seenLine) {
    out += kLineIndent + cell.html;
    if (cell.headerLevel == 0) out += kLineBreak;
  } else if (cell.headerLevel != 0) {
    out += kLineIndent + cell.html;
  } else {
    out += kHeadingOpen + cell.html + kHeadingClose;
  }
  seenLine = true;
}

LString HtmlRenderer::Render(const HtmlLines& lines) {
  LString out;
  inTable = false;
  seenLine = display;
  for (ReportLines::Cursor cursor(lines); cursor.Valid(); cursor++) {
    const ReportLine& line = cursor();
    if (line.TabReset() && inTable) {
      out += kTableClose;
      inTable = false;
      // The break closes the table; a line that starts the next table cannot carry it.
      if (line.InTable()) ThrowXmsg("invalid tab token: a table break cannot stand on a line with columns");
    }
    if (line.InTable())
      RenderTableLine(line, out);
    else
      RenderFreeLine(line, out);
  }
  if (inTable) out += kTableClose;
  return out;
}

void LoadLines(HtmlLines& lines, const ReportData& data, bool graphHeader) {
  const bool loaded = lines.Load(data, graphHeader);
  KS_ASSERT(loaded != false);
}

// Loads the lines the tabular renderings show: the body of a report, or a graph's header rows
// and body.
void LoadTabular(HtmlLines& lines, const ReportData& data) {
  if (data.Type() == ReportData::report) {
    LoadLines(lines, data, false);
    return;
  }
  if (data.Type() != ReportData::graph)
    ThrowXmsg("A report of type " + DWord2Str(data.Type()) + " cannot be rendered: it is neither a report nor a chart");
  LoadLines(lines, data, true);
}

// The column text without format codes and delimited tokens.
LString PlainColumnText(const LString& text) {
  LString plain;
  for (unsigned int i = 0; i < text.length(); ++i) {
    const char c = text[i];
    if (IsFormatCode(c)) continue;
    if (IsTokenDelimiter(c)) {
      LString ignored;
      if (!TokenContents(text, i, ignored))
        ThrowXmsg("Invalid font size, color, font point size, font face, image, or header token");
      continue;
    }
    plain += c;
  }
  return plain;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ReportCacheFontData::ReportCacheFontData() : color(HtmlColorValue("black")) {}

unsigned int ReportCacheFontData::HtmlPtSize() const {
  const double points = std::floor(size * 9 * 0.01 + 0.5);
  if (points < 6) return 6;
  if (points > 200) return 200;
  return static_cast<unsigned int>(points);
}

void HTMLCloseTagStack::CloseAll(LString& html) {
  for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) html += *tag;
  tags.clear();
}

LString GenerateText(const ReportData& data) {
  HtmlLines lines;
  LoadTabular(lines, data);
  LString text;
  bool columns = false;
  for (ReportLines::Cursor cursor(lines); cursor.Valid(); cursor++) {
    const ReportLine& line = cursor();
    if (line.TabReset()) columns = false;
    if (line.Count() > 0) {
      columns = true;
      for (DWORD j = 0; j < line.Count(); ++j) {
        text += PlainColumnText(line[j].Text());
        if (columns) text += '\t';
      }
    }
    text += '\n';
  }
  if (columns) text += '\n';
  return text;
}

void GenerateHTML2(LString& qhtm, LString& html2, const ReportData& data) {
  HtmlLines lines;
  LoadTabular(lines, data);
  const bool graph = data.Type() == ReportData::graph;
  qhtm = HtmlRenderer(true, graph).Render(lines);
  html2 = HtmlRenderer(false, graph).Render(lines);
}

LString GenerateQHTM_HTML(const ReportData& data) {
  HtmlLines lines;
  LoadLines(lines, data, false);
  return HtmlRenderer(true, false).Render(lines);
}

LString AddHTMLHeader(const LString& body, const LString& backgroundColor, const LString& backgroundImage,
                      const LString& imageHash) {
  LString page = kPageOpen;
  page += backgroundColor.empty() ? LString("white") : backgroundColor;
  page += kDoubleQuote;
  if (!backgroundImage.empty()) {
    page += kBackground + backgroundImage;
    if (!imageHash.empty()) page += "&hash2=" + imageHash;
    page += kDoubleQuote;
  }
  page += kTagEnd;
  page += body;
  page += kPageClose;
  return page;
}

LString TabTo(const LString& text, const unsigned int& width) {
  const unsigned int tabWidth = width;
  KS_REQUIRE(tabWidth > 0);
  LString result;
  LString pending;  // the current output line
  for (unsigned int i = 0; i < text.length(); ++i) {
    const char c = text[i];
    if (c == '\t') {
      const unsigned int blanks = tabWidth - pending.length() % tabWidth;
      pending += LString(' ', blanks);
    } else if (c == '\n') {
      result += pending;
      result += c;
      pending = LString();
    } else {
      pending += c;
    }
  }
  result += pending;
  return result;
}
