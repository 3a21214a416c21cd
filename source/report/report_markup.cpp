// The output stage of a report definition: display tokens to control marks, lines into the
// record, chart data lines into its chart lines.
#include <cstring>
#include <string>
#include <vector>

#include "collect/containers/variable.h"
#include "report/report_parser.h"
#include "report/report_tags.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\report\\report_markup"

namespace {

// The display tokens, in the order they are matched.
const char* const kDisplayTokens[] = {"b",   "i", "u",       "st",  "bi",          "bu", "iu", "font",
                                      "tab", "color", "n", "t", "setfont", "img", "endsegments", "h"};
constexpr size_t kLongestDisplayToken = LongestTagWord(kDisplayTokens);

// The cell separator the script function "Cell" writes: a backslash and the letter t.
const char kChartCellSeparator[] = "\\t";

// Marks written around an argument.
LString PairedMark(char mark, const LString& argument) { return LString(mark) + argument + LString(mark); }

// Paired marks whose argument goes with them in the plain-text form.
bool IsPairedMark(char c) { return std::strchr("\x18\x0c\x07\x0f\x10\x12\x11\x13", c) != nullptr && c != 0; }

// The cells of a line split at every separator.
std::vector<LString> SplitChartCells(const LString& line) {
  std::vector<LString> cells;
  unsigned int start = 0;
  for (;;) {
    const unsigned int at = line.find(kChartCellSeparator, start);
    if (at == LString::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, at - start));
    start = at + 2;
  }
}

}  // namespace

bool ParseReportData::ClientAtLeast(unsigned int major, unsigned int minor) const {
  return clientVersion.Valid() && clientVersion.Compare(VersionInfo(major, minor, 0, 0)) >= 0;
}

void ParseReportData::ParseOutput(const LString& text) {
  unsigned int start = 0;
  do {
    const unsigned int end = text.find("\n", start);
    LString line = text.substr(start, end == LString::npos ? LString::npos : end - start);
    start = end == LString::npos ? text.length() + 1 : end + 1;
    if (!line.empty() && !fontPrefix.empty()) line = fontPrefix + line;
    ParseDisplayTokens(line);
    ParseLine(line);
  } while (start < text.length());
}

bool ParseReportData::ParseDisplayTokens(LString& line) {
  bool any = false;
  const std::string s(line.c_str(), line.length());
  const ReportTagScan tags(s);
  std::string made;  // the line with the tokens replaced so far
  size_t copied = 0;  // where the part of the line not yet in `made` starts
  size_t at = 0;
  while ((at = s.find('[', at)) != std::string::npos) {
    size_t wordEnd = 0, close = 0;
    // No display token is longer than kLongestDisplayToken: a longer word is passed over unread.
    if (!tags.TagAt(at, wordEnd, close) || wordEnd - at - 1 > kLongestDisplayToken) {
      ++at;
      continue;
    }
    const std::string word = Locase(LString(s.substr(at + 1, wordEnd - at - 1).c_str())).c_str();
    int token = -1;
    for (size_t i = 0; i < std::size(kDisplayTokens); ++i)
      if (word == kDisplayTokens[i]) {
        token = static_cast<int>(i);
        break;
      }
    if (token < 0) {
      ++at;
      continue;
    }
    const std::string arg = wordEnd == close ? std::string() : s.substr(wordEnd + 1, close - wordEnd - 1);
    const LString replacement = Replacement(static_cast<unsigned int>(token), LString(arg.c_str()));
    made.append(s, copied, at - copied);
    made.append(replacement.c_str(), replacement.length());
    copied = close + 1;
    at = close + 1;
    any = true;
  }
  if (!any) return false;
  made.append(s, copied, std::string::npos);
  line = LString(made.c_str(), 0, static_cast<unsigned int>(made.size()));
  return true;
}

LString ParseReportData::Replacement(unsigned int token, const LString& argument) {
  switch (token) {
    case 0:
      return LString('\x01');
    case 1:
      return LString('\x04');
    case 2:
      return LString('\x06');
    case 3:
      return LString('\x02');
    case 4:
      return LString("\x01\x04");
    case 5:
      return LString("\x01\x06");
    case 6:
      return LString("\x04\x06");
    case 7:
      return FontReplacement(argument);
    case 8:
      if (Locase(StripString(argument)) != "reset") throw Xmsg("Invalid tab parameter " + argument);
      return PairedMark('\x18', "reset");
    case 9:
      return PairedMark('\x07', argument);
    case 10:
      return LString('\x0b') + fontPrefix;
    case 11:
      return LString('\x03');
    case 12: {
      LString prefix = StripString(argument);
      ParseDisplayTokens(prefix);
      fontPrefix = prefix;
      return prefix;
    }
    case 13:
      if (StripString(argument).empty()) throw Xmsg("Invalid image token - the image reference is empty");
      return ClientAtLeast(6, 60) ? PairedMark('\x12', argument) : LString(".");
    case 14:
      inSegments = false;
      return LString();
    default: {  // "h"
      const LString s = StripString(argument);
      if (s.empty() || !::IsNumeric(s)) throw Xmsg("Invalid heading level " + argument);
      return PairedMark('\x13', s);
    }
  }
}

LString ParseReportData::FontReplacement(const LString& argument) {
  if (argument.empty()) throw Xmsg("Error in font command " + argument + "\n");
  if (argument[0] >= '0' && argument[0] <= '9') {
    const double p = static_cast<double>(AtoF(argument)) * 100.0;
    if (p < 50 || p > 200) throw Xmsg("Invalid font size " + argument + " must be 0.50-2.00");
    return PairedMark('\x0c', Real2Str(p, 0));
  }
  double size = 0;
  LString face;
  LString color;
  try {
    LString rest = argument;
    while (!rest.empty()) {
      const LString key = Locase(StripString(GetField(rest, '=')));
      const LString value = StripString(GetField(rest, ';'));
      if (value.empty()) throw Xmsg("empty value");
      if (key == "size") {
        const LString number = RemoveSubString(Locase(value), "pt");
        if (!::IsNumeric(number)) throw Xmsg("size");
        size = static_cast<double>(AtoF(number));
      } else if (key == "face") {
        face = value;
      } else if (key == "color") {
        if (!::IsAlpha(value)) throw Xmsg("color");
        color = value;
      } else {
        throw Xmsg("key");
      }
    }
  } catch (...) {
    throw Xmsg("Error in font command " + argument + "\n");
  }
  LString result;
  const bool newer = ClientAtLeast(6, 43);
  if (size > 0) {
    if (newer) {
      result += PairedMark('\x10', Real2Str(size, 0));
    } else {
      double q = size / 9.0 * 100.0;
      q = q < 50 ? 50 : q > 200 ? 200 : q;
      result += PairedMark('\x0c', Real2Str(q, 0));
    }
  }
  if (!color.empty()) result += PairedMark('\x07', color);
  if (!face.empty() && newer) result += PairedMark('\x0f', face);
  return result;
}

void ParseReportData::ParseLine(const LString& line) {
  const LString s = StripString(line);
  const bool segmentLine = inSegments;
  if (!s.empty() && type == graph) {
    if (inSegments)
      SegmentLine(s);
    else
      DataLine(s);
  }
  if (chart_type == perceptualMap && type == graph && (line.empty() || segmentLine)) return;
  list.Append(line);
}

void ParseReportData::SegmentLine(const LString& line) {
  std::vector<LString> cells = SplitChartCells(line);
  for (LString& cell : cells) cell = StripString(cell);
  if (cells.size() != 5) throw Xmsg("Invalid syntax - a segment line needs five columns\n" + line);
  VarArray segment;
  const char* const names[] = {"objectId", "name", "radius", "style", "tech"};
  for (size_t i = 0; i < 5; ++i) segment.Append(Variable(names[i]), Variable(cells[i]));
  segments.Append(Variable(cells[0]), segment);
}

void ParseReportData::DataLine(const LString& line) {
  unsigned int cellCount = 0;
  unsigned int labelCount = 0;
  switch (data_type) {
    case multiple:
    case multilist:
      cellCount = 3;
      labelCount = data_type == multiple ? 1 : 2;
      break;
    case single:
      cellCount = 2;
      break;
    case listed:
      cellCount = 2;
      labelCount = 1;
      break;
    default:
      throw Xmsg("Unknown data type in chart");
  }
  std::vector<LString> cells;
  LString rest = line;
  for (unsigned int i = 0; i < cellCount; ++i) {
    const unsigned int at = rest.find(kChartCellSeparator);
    const bool last = i + 1 == cellCount;
    if (at == LString::npos) {
      if (!last) throw Xmsg("Invalid syntax - too few columns\n" + line);
      cells.push_back(rest);
      rest = LString();
    } else {
      if (last) throw Xmsg("Invalid syntax - too many columns\n" + line);
      cells.push_back(rest.substr(0, at));
      rest = rest.substr(at + 2);
    }
  }
  std::vector<double> numbers;
  for (unsigned int i = labelCount; i < cellCount; ++i)
    numbers.push_back(static_cast<double>(AtoF(StripString(cells[i]))));

  const DWORD count = linedata.Count();
  const auto findLine = [&](const LString& label) -> int {
    for (DWORD i = 0; i < count; ++i)
      if (linedata[i].GetText() == label) return static_cast<int>(i);
    return -1;
  };
  switch (data_type) {
    case multiple: {
      int index = findLine(cells[0]);
      if (index < 0) {
        DWORD at = 0;
        while (at < count && (sortDescending ? linedata[at].GetText().compare(cells[0]) > 0
                                             : linedata[at].GetText().compare(cells[0]) < 0))
          ++at;
        index = linedata.InsertLine(static_cast<int>(at), cells[0]);
      }
      linedata.Add(static_cast<unsigned int>(index), numbers[0], numbers[1]);
      break;
    }
    case multilist: {
      int index = findLine(cells[0]);
      if (index < 0) index = static_cast<int>(linedata.AddLine(cells[0]));
      linedata.Add(static_cast<unsigned int>(index), 0, numbers[0]);
      bool known = false;
      for (DWORD i = 0; i < nodeLabels.Count() && !known; ++i) known = nodeLabels[i] == cells[1];
      if (!known) nodeLabels.Append(cells[1]);
      break;
    }
    case listed: {
      const double value = numbers[0];
      DWORD at = 0;
      if (orderby == 0) {
        while (at < count && (sortDescending ? linedata[at].GetText().compare(cells[0]) >= 0
                                             : linedata[at].GetText().compare(cells[0]) < 0))
          ++at;
      } else {
        while (at < count && (sortDescending ? linedata[at].X(0) <= value : linedata[at].X(0) > value)) ++at;
      }
      const int index = linedata.InsertLine(static_cast<int>(at), cells[0]);
      linedata.Add(static_cast<unsigned int>(index), value, 0);
      break;
    }
    default: {  // single
      if (count == 0) linedata.AddLine(LString());
      const bool byX = orderby == 0 || orderby == 1;
      const double key = byX ? numbers[0] : numbers[1];
      const Line& points = linedata[0];
      DWORD at = 0;
      while (at < points.Count()) {
        const double k = byX ? points.X(at) : points.Y(at);
        if (sortDescending ? k <= key : k > key) break;
        ++at;
      }
      linedata.Insert(0, at, numbers[0], numbers[1]);
      break;
    }
  }
}

LString ParseReportData::StripMarks(const LString& line) {
  std::string out;
  const unsigned int n = line.length();
  for (unsigned int i = 0; i < n; ++i) {
    const char c = line[i];
    if (static_cast<unsigned char>(c) >= 32) {
      out += c;
      continue;
    }
    if (!IsPairedMark(c)) continue;
    unsigned int j = i + 1;
    while (j < n && line[j] != c) ++j;
    i = j;  // past the closing mark (or the end)
  }
  return LString(out.c_str(), 0, static_cast<unsigned int>(out.size()));
}
