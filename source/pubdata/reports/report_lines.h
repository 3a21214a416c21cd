// Report lines: the model the renderers build from a report body.
//
// One body string is one line. Within it:
//
//   "\" "t" (two characters)   column separator: ends the current column
//   0x01 0x04 0x06             bold, italic, underline          (format codes, one character,
//   0x02 0x03                  subtotal rule, total rule         kept in the column text)
//   0x05                       right alignment
//   0x0B                       font reset
//   0x07 name 0x07             colour token                     (delimited tokens, kept in
//   0x0C digits 0x0C           size token (percent; sets the     the column text)
//                              line's height)
//   0x0F face 0x0F             face token
//   0x10 digits 0x10           point-size token
//   0x12 params 0x12           image token
//   0x13 digits 0x13           header token
//   0x18 word 0x18             tab token: the word (blanks and tabs ignored, case ignored)
//                              must be "reset"; marks the line as a table break and is dropped
//   anything else              text
//
// `ReportLines` holds the lines of one body in order; each `ReportLine` holds its columns
// (trimmed text, a "formatted" flag). `Load` also works out the tables: a table begins at the
// first line with two or more columns and runs to the line before the next table break or to
// the end, and all its lines carry its width (the most columns of any of them).
//
// A body is data: a malformed token raises `Xmsg` with the texts of `Parse` and the collection
// keeps the lines parsed before it. The line and collection classes are abstract factories;
// `HtmlLines`, `HtmlLine` and `HtmlColumn` are the concrete ones the renderers use. Not
// synchronised: one thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "standard/lstring.h"
#include "standard/widths.h"

class ReportData;
class ReportLine;
class ReportLines;
class StringList;

class Column {
 public:
  explicit Column(ReportLine& parent) : parent(&parent) {}
  Column(const Column&) = delete;
  Column& operator=(const Column&) = delete;
  virtual ~Column() = default;

  const LString& Text() const { return text; }
  void Text(const LString& value) { text = value; }
  bool Formatted() const { return formatted; }
  void Formatted(bool value) { formatted = value; }
  ReportLine& AccessParent();
  const ReportLine& AccessParent() const;

 private:
  LString text;
  bool formatted = false;
  ReportLine* parent;
};

class ReportLine {
 public:
  ReportLine() = default;
  ReportLine(const ReportLine&) = delete;
  ReportLine& operator=(const ReportLine&) = delete;
  virtual ~ReportLine();

  // Fills the line from one body string; `previous` is the line before it or null. True, or
  // `Xmsg` on a malformed token.
  bool Parse(ReportLines& parent, const LString& line, const ReportLine* previous);

  int Line() const { return lineNumber; }
  void Line(int number) { lineNumber = number; }
  unsigned int Height() const { return height; }
  DWORD Count() const { return static_cast<DWORD>(columns.size()); }
  // Fatal pre-condition "columns != NULL" stands for an index at or past `Count()`.
  const Column& operator[](unsigned int index) const;
  Column& operator[](unsigned int index);
  // The width of the line's table, or `Count()` when the line is in no table.
  DWORD NumTableCols() const { return tableCols != 0 ? tableCols : Count(); }
  void NumTableCols(DWORD width) { tableCols = width; }
  bool InTable() const { return tableCols > 1; }
  bool IsDataTable() const { return tableCols > 2; }
  bool TabReset() const { return tabReset; }
  // How many table columns column `colNo` spans: the last column of a line that does not fill
  // its table spans the rest. Fatal pre-conditions "InTable()", "colNo < Count()",
  // "NumTableCols() >= Count()".
  DWORD ColSpan(unsigned int colNo) const;
  ReportLines& AccessParent();
  const ReportLines& AccessParent() const;

 protected:
  virtual std::unique_ptr<Column> NewColumn() = 0;

 private:
  void CloseColumn(LString& accumulator, bool& formatted);

  bool tabReset = false;
  DWORD tableCols = 0;
  int lineNumber = -1;
  unsigned int height = 1;
  ReportLines* parent = nullptr;
  std::vector<std::unique_ptr<Column>> columns;
};

class ReportLines {
 public:
  class Cursor;

  ReportLines();
  ReportLines(const ReportLines&) = delete;
  ReportLines& operator=(const ReportLines&) = delete;
  virtual ~ReportLines();

  // Builds the lines and tables from the strings; true (a malformed line throws `Xmsg`).
  bool Load(const StringList& lines);
  // The report's body; with `graphHeader`, for a graph, the header rows of its chart type come
  // first (`Xmsg` when the report is not a graph).
  bool Load(const ReportData& data, const bool& graphHeader);
  DWORD Count() const { return static_cast<DWORD>(lines.size()); }
  virtual void Clear();

 protected:
  virtual std::unique_ptr<ReportLine> NewLine() = 0;

 private:
  void FindTables();

  // In line-number order (lines are parsed in order, each numbered after the one before).
  std::vector<std::unique_ptr<ReportLine>> lines;
};

// Walks the lines in line-number order. Copies keep their own position.
class ReportLines::Cursor {
 public:
  explicit Cursor(const ReportLines& lines) : lines(&lines) { ToFirst(); }
  Cursor(const Cursor&) = default;
  Cursor& operator=(const Cursor&) = default;
  virtual ~Cursor() = default;

  void ToFirst() { position = 0; }
  void ToLast() { position = lines->Count() == 0 ? 0 : lines->Count() - 1; }
  bool Valid() const { return position < lines->Count(); }
  void operator++(int) {
    if (Valid()) ++position;
  }
  void operator--(int) { position = Valid() && position > 0 ? position - 1 : lines->Count(); }
  // The current line; fatal pre-condition "data != NULL" when the cursor is on no line.
  ReportLine& operator()() const;

 private:
  const ReportLines* lines;
  DWORD position = 0;
};

class HtmlColumn : public Column {
 public:
  using Column::Column;
};

class HtmlLine : public ReportLine {
 protected:
  std::unique_ptr<Column> NewColumn() override { return std::make_unique<HtmlColumn>(*this); }
};

class HtmlLines : public ReportLines {
 protected:
  std::unique_ptr<ReportLine> NewLine() override { return std::make_unique<HtmlLine>(); }
};
