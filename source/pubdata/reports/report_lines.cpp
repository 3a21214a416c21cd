#include "pubdata/reports/report_lines.h"

#include <algorithm>
#include <climits>

#include "collect/containers/string_list.h"
#include "collect/containers/var_array.h"
#include "pubdata/reports/report_data.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "pubdata/reports/report_line_codes.h"

#define kSourcePath "source\\pubdata\\reportlines"

namespace {

using namespace report_line_codes;

// The column separator as the report engine writes it: a backslash and the letter t.
constexpr char kSeparator[] = "\\t";
// A line holding only a table break.
constexpr char kTableBreak[] = "\x18reset\x18";

// The percentage of a size token, saturated at the largest 32-bit value.
DWORD Percentage(const LString& digits) {
  unsigned long long value = 0;
  for (unsigned int i = 0; i < digits.length(); ++i) {
    value = value * 10 + static_cast<unsigned>(digits[i] - '0');
    if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  }
  return static_cast<DWORD>(value);
}

// The text of a named value of a segment: empty when the segment lacks it or holds no value
// there (a null value's own text, "<null>", is for messages, not for a chart's header).
LString SegmentValue(const VarArray& segment, const char* name) {
  const Variable& value = segment[Variable(name)];
  if (value.Type() == 0) return LString();
  return static_cast<LString>(value);
}

// The header rows that the tabular renderings of a chart show before its data rows.
void AppendGraphHeader(const ReportData& data, StringList& rows) {
  const LString sep = kSeparator;
  switch (data.ChartType()) {
    case ReportData::perceptualMap: {
      rows.Append(LString("Market Segment") + sep + "Radius of Influence" + sep + "Style Specs" + sep + "Tech Specs");
      const VarArray& segments = data.Segments();
      for (DWORD i = 0; i < segments.Count(); ++i) {
        const VarArray segment(static_cast<TwoTupleList>(segments[i].Value()));
        rows.Append(SegmentValue(segment, "name") + sep + SegmentValue(segment, "radius") + sep +
                    SegmentValue(segment, "style") + sep + SegmentValue(segment, "tech"));
      }
      rows.Append(kTableBreak);
      rows.Append(LString("Firm / Product") + sep + "Style Specs" + sep + "Tech Specs");
      break;
    }
    case ReportData::lineChart:
    case ReportData::barChart:
      rows.Append(sep + data.XAxisLabel() + sep + data.YAxisLabel());
      break;
    case ReportData::pieChart:
      if (data.ShowPercentages()) rows.Append(sep + "Percent");
      break;
    default:
      break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Column and line

ReportLine& Column::AccessParent() {
  KS_REQUIRE(parent != NULL);
  return *parent;
}

const ReportLine& Column::AccessParent() const {
  KS_REQUIRE(parent != NULL);
  return *parent;
}

ReportLine::~ReportLine() = default;

const Column& ReportLine::operator[](unsigned int index) const {
  CheckCondition(index >= columns.size(), kSourcePath, __LINE__, "columns != NULL", kPreCondition, true);
  return *columns[index];
}

Column& ReportLine::operator[](unsigned int index) {
  CheckCondition(index >= columns.size(), kSourcePath, __LINE__, "columns != NULL", kPreCondition, true);
  return *columns[index];
}

ReportLines& ReportLine::AccessParent() {
  KS_REQUIRE(parent != NULL);
  return *parent;
}

const ReportLines& ReportLine::AccessParent() const {
  KS_REQUIRE(parent != NULL);
  return *parent;
}

void ReportLine::CloseColumn(LString& accumulator, bool& formatted) {
  std::unique_ptr<Column> column = NewColumn();
  KS_REQUIRE(column != NULL);
  column->Text(TrimBlanksAndTabs(accumulator));
  column->Formatted(formatted);
  columns.push_back(std::move(column));
  accumulator = LString();
  formatted = false;
}

bool ReportLine::Parse(ReportLines& owner, const LString& line, const ReportLine* previous) {
  parent = &owner;
  const long long number = previous != nullptr ? static_cast<long long>(previous->lineNumber) + previous->height : 0;
  // Only absurd size tokens get here; the numbering must stay within its 32 bits.
  if (number > INT_MAX) ThrowXmsg("invalid linesize token");
  lineNumber = static_cast<int>(number);
  tabReset = false;
  height = 1;
  columns.clear();

  LString accumulator;
  bool formatted = false;
  const unsigned int length = line.length();
  for (unsigned int i = 0; i < length; ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < length && line[i + 1] == 't') {
      CloseColumn(accumulator, formatted);
      ++i;
    } else if (c == kTab) {
      LString word;
      unsigned int j = i + 1;
      for (; j < length && line[j] != kTab; ++j)
        if (line[j] != ' ' && line[j] != '\t') word += line[j];
      if (j >= length) ThrowXmsg("invalid tab token syntax");
      word.to_lower();
      if (word != "reset") ThrowXmsg(word + " is  " + "invalid tab token syntax");
      tabReset = true;
      i = j;
    } else if (c == kSize) {
      formatted = true;
      accumulator += c;
      unsigned int j = i + 1;
      while (j < length && IsDigit(line[j])) ++j;
      if (j >= length || line[j] != kSize) ThrowXmsg("invalid linesize token");
      const LString digits = line.substr(i + 1, j - i - 1);
      accumulator += digits;
      accumulator += kSize;
      const unsigned long long lines = (static_cast<unsigned long long>(Percentage(digits)) + 99) / 100;
      height = std::max<unsigned int>(height, static_cast<unsigned int>(lines));
      i = j;
    } else if (c == kColor || c == kPointSize || c == kFace || c == kImage || c == kHeader) {
      formatted = true;
      unsigned int j = i + 1;
      while (j < length && line[j] != c) ++j;
      if (j >= length) ThrowXmsg("invalid color, font point size, font face, image, or header token");
      accumulator += line.substr(i, j - i + 1);
      i = j;
    } else if (c == kBold || c == kSubtotal || c == kTotal || c == kItalic || c == kRight || c == kUnderline ||
               c == kFontReset) {
      formatted = true;
      accumulator += c;
    } else {
      accumulator += c;
    }
  }
  if (!accumulator.empty()) CloseColumn(accumulator, formatted);
  return true;
}

DWORD ReportLine::ColSpan(unsigned int colNo) const {
  KS_REQUIRE(InTable());
  if (Count() == 0) return NumTableCols();
  KS_REQUIRE(colNo < Count());
  KS_REQUIRE(NumTableCols() >= Count());
  if (Count() == NumTableCols()) return 1;
  return colNo + 1 == Count() ? NumTableCols() - Count() + 1 : 1;
}

// ---------------------------------------------------------------------------------------------
// The collection

ReportLines::ReportLines() = default;
ReportLines::~ReportLines() = default;

void ReportLines::Clear() { lines.clear(); }

bool ReportLines::Load(const StringList& strings) {
  Clear();
  for (DWORD i = 0; i < strings.Count(); ++i) {
    std::unique_ptr<ReportLine> line = NewLine();
    KS_REQUIRE(line != NULL);
    const ReportLine* previous = lines.empty() ? nullptr : lines.back().get();
    if (!line->Parse(*this, strings[i], previous)) return false;
    lines.push_back(std::move(line));
  }
  FindTables();
  return true;
}

bool ReportLines::Load(const ReportData& data, const bool& graphHeader) {
  if (!graphHeader) return Load(data.List());
  if (data.Type() != ReportData::graph)
    ThrowXmsg("A report of type " + DWord2Str(data.Type()) + " has no chart header rows: it is not a chart");
  StringList rows;
  AppendGraphHeader(data, rows);
  rows.Append(data.List());
  return Load(rows);
}

// A table starts at a line of two or more columns and runs to the line before the next table
// break, or to the end, whatever the column counts between; its width is the most columns of
// any of its lines.
void ReportLines::FindTables() {
  const std::size_t count = lines.size();
  std::size_t start = 0;
  while (start < count) {
    if (lines[start]->Count() < 2) {
      ++start;
      continue;
    }
    DWORD width = lines[start]->Count();
    std::size_t end = start + 1;
    while (end < count && !lines[end]->TabReset()) {
      width = std::max(width, lines[end]->Count());
      ++end;
    }
    // `end` is one past the table's last line.
    for (std::size_t i = start; i < end; ++i) lines[i]->NumTableCols(width);
    start = end;
  }
}

ReportLine& ReportLines::Cursor::operator()() const {
  CheckCondition(!Valid(), kSourcePath, __LINE__, "data != NULL", kPreCondition, true);
  return *lines->lines[position];
}
