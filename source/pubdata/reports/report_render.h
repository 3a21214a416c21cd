// The three renderings of a report: HTML for the display's HTML control, plain HTML, plain text.
//
// All three are made from the report's body lines through `HtmlLines` (report_lines.h). The
// display-control HTML uses "font" tags, spacer cells and no headings; the plain HTML uses
// "span" tags, marks header cells for screen readers ("th" with scope col/row) in data tables
// and graphs, gives layout tables role="presentation" and makes the first free-standing line the
// page's "h1". Report text is copied into the HTML without escaping: the report definitions own
// their markup.
//
// A body is data: a malformed token, a table break on a line with columns, an image token
// without its fields and a header level outside 1..9 raise `Xmsg` (the server's report cache
// turns it into the report's error text); the renderers keep no state between calls and may run
// on any thread. Structural conditions that lines made by `ReportLines` always meet are fatal
// checks.
#pragma once

#include <vector>

#include "standard/lstring.h"
#include "standard/widths.h"

class ReportData;

// The font state of one rendering.
class ReportCacheFontData {
 public:
  enum StyleFlag : unsigned int { bold = 1, italic = 2 };

  ReportCacheFontData();
  ReportCacheFontData(const ReportCacheFontData&) = default;
  ReportCacheFontData& operator=(const ReportCacheFontData&) = default;

  // The size in points: size * 9 * 0.01 rounded half up, kept within 6 ... 200.
  unsigned int HtmlPtSize() const;

  unsigned int size = 100;  // percent of the base size of 9 points
  unsigned int style = 0;   // StyleFlag bits
  bool underline = false;
  LONG color = 0;           // the value of "black"
  LString colorName = "black";
  LString face = "arial";
};

// The closing tags of the tags opened so far.
class HTMLCloseTagStack {
 public:
  void Push(const LString& closingTag) { tags.push_back(closingTag); }
  // Appends the closing tags from the last pushed to the first and empties the stack.
  void CloseAll(LString& html);

 private:
  std::vector<LString> tags;
};

// The plain-text rendering (the clipboard form): each column followed by a tab.
LString GenerateText(const ReportData& data);
// Both HTML renderings: the display-control form into `qhtm`, the plain form into `html2`.
void GenerateHTML2(LString& qhtm, LString& html2, const ReportData& data);
// The display-control rendering of the body alone, whatever the report's type.
LString GenerateQHTM_HTML(const ReportData& data);
// A complete page around a rendered body: background colour ("white" when empty), and the
// background image's address with its hash when an image is named.
LString AddHTMLHeader(const LString& body, const LString& backgroundColor, const LString& backgroundImage,
                      const LString& imageHash);
// The text with its tab characters expanded to blanks up to the next multiple of `width`
// (fatal pre-condition "tabWidth > 0").
LString TabTo(const LString& text, const unsigned int& width);
