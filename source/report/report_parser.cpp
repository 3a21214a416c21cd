#include "report/report_parser.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "exdata/triggers/trigger_report.h"
#include "pubdata/reports/rep_resource.h"
#include "report/report_cursor.h"
#include "report/report_tags.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/module_name.h"
#include "standard/number_tools.h"
#include "standard/res_id.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\report\\report_parser"

namespace {

// The header keywords, in the order they are matched.
const char* const kHeaderKeywords[] = {
    "report",      "chart",      "title",       "menu",     "multiple",     "single",        "listed",
    "groupby",     "orderby",    "showpercent", "xlabel",   "ylabel",       "cheat",         "section",
    "competitor",  "fromperiod", "name",        "logscale", "multilist",    "percentrange",  "sortdescending",
    "minlimit",    "maxlimit",   "abletocache", "trigger",  "background",   "backgroundcolor"};

constexpr size_t kLongestHeaderKeyword = LongestTagWord(kHeaderKeywords);

// The position of a (lower-case) header keyword in kHeaderKeywords, or -1.
int HeaderKeywordIndex(const LString& keyword) {
  for (size_t i = 0; i < std::size(kHeaderKeywords); ++i)
    if (keyword == kHeaderKeywords[i]) return static_cast<int>(i);
  return -1;
}

const char* const kChartTypeWords[] = {"line", "pie", "bar", "spider", "quadrant", "perceptual_map"};

bool HeaderBlank(char c) { return c == ' ' || c == '\t'; }

// The text without trailing carriage return, blanks and tabs.
std::string TrimHeaderLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || HeaderBlank(line.back()))) line.pop_back();
  return line;
}

// The leading decimal integer of the text (0 when it has none), as atol reads it.
long LeadingHeaderInteger(const LString& text) {
  const std::string s = StripString(text).c_str();
  return std::strtol(s.c_str(), nullptr, 10);
}

LString DefinitionText(const std::string& s) { return LString(s.c_str(), 0, static_cast<unsigned int>(s.size())); }

}  // namespace

ParseReportData::ParseReportData() = default;

ParseReportData::ParseReportData(const VersionInfo& version) : clientVersion(version) {}

ParseReportData::~ParseReportData() = default;

void ParseReportData::LoadSource(const LString& location, bool isResource, HINSTANCE module) {
  if (isResource) {
    const ResId id(location);
    RepResource resource(id, module);
    const std::string text(static_cast<const char*>(resource), resource.Size());
    SetSource("// res://" + id.Readable() + " in " + GetModuleName(module) + "\n" + DefinitionText(text.c_str()));
    return;
  }
  if (!Exists(location)) throw Xmsg("Cannot locate report file " + location);
  PhysicalFile file;
  if (!file.OpenReadOnly(location, fm_Binary, false, kSourcePath, __LINE__))
    throw Xmsg("ParseReportData::LoadSource: Error: cannot open report file " + location);
  const DWORD length = file.Length();
  std::string buffer(length, '\0');
  const DWORD rd = length == 0 ? 0 : file.Read(buffer.data(), length);
  file.Close();
  KS_ASSERT(rd == length);
  // A zero byte ends the text.
  buffer.resize(std::strlen(buffer.c_str()));
  SetSource("// file://" + location + "\n" + DefinitionText(buffer));
}

void ParseReportData::SetSource(const LString& text) {
  source = text;
  ReadHeader();
}

void ParseReportData::ReadHeader() {
  KS_REQUIRE(source.length() > 0);
  KS_REQUIRE(startOfBodyPos == 0xFFFFFFFFu);
  const std::string text(source.c_str(), source.length());
  size_t pos = 0;
  for (;;) {
    // One logical line: physical lines joined where one ends in a backslash.
    std::string line;
    for (;;) {
      const size_t end = text.find('\n', pos);
      std::string physical = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      pos = end == std::string::npos ? text.size() : end + 1;
      line += physical;
      line = TrimHeaderLineEnd(std::move(line));
      if (line.empty() || line.back() != '\\' || pos >= text.size()) break;
      line.pop_back();
    }
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, 2, "//") == 0) {
      if (pos >= text.size()) break;
      continue;
    }
    LString rest = DefinitionText(line);
    const bool applied = ApplyHeaderTags(rest);
    if (applied && StripString(rest).empty() && pos < text.size()) continue;
    if (applied && StripString(rest).empty()) break;
    if (pos >= text.size()) break;
    startOfBodyPos = static_cast<DWORD>(pos);
    return;
  }
  throw Xmsg("Error: Could not find the end of the report header for report " + name);
}

// Applies the header tags of the line from left to right, removing each applied tag.
bool ParseReportData::ApplyHeaderTags(LString& line) {
  bool any = false;
  const std::string s(line.c_str(), line.length());
  const ReportTagScan tags(s);
  std::string kept;  // the line without the tags applied so far
  size_t copied = 0;  // where the part of the line not yet in `kept` starts
  size_t at = 0;
  while ((at = s.find('[', at)) != std::string::npos) {
    size_t wordEnd = 0, close = 0;
    // No keyword is longer than kLongestHeaderKeyword: a longer word is passed over unread.
    if (!tags.TagAt(at, wordEnd, close) || wordEnd - at - 1 > kLongestHeaderKeyword) {
      ++at;
      continue;
    }
    const LString keyword = Locase(DefinitionText(s.substr(at + 1, wordEnd - at - 1)));
    const int index = HeaderKeywordIndex(keyword);
    const std::string_view argument =
        wordEnd == close ? std::string_view() : std::string_view(s).substr(wordEnd + 1, close - wordEnd - 1);
    if (index >= 0 && ApplyHeaderTag(index, keyword, argument)) {
      kept.append(s, copied, at - copied);
      copied = close + 1;
      at = close + 1;
      any = true;
    } else {
      ++at;
    }
  }
  if (!any) return false;
  kept.append(s, copied, std::string::npos);
  line = DefinitionText(kept);
  return true;
}

bool ParseReportData::ApplyHeaderTag(int index, const LString& keyword, std::string_view argumentText) {
  // A chart tag reads only the first word of its argument.
  if (index == 1) return ApplyChartTag(argumentText);
  const LString argument = DefinitionText(std::string(argumentText));
  const bool chart = type == graph;
  const ChartKind kind = chart_type;
  const auto notAllowed = [&keyword]() { return Xmsg("Invalid Report Syntax - " + keyword + " is not allowed"); };
  const auto require = [&](bool allowed) {
    if (!allowed) throw notAllowed();
  };
  switch (index) {
    case 0:
      type = report;
      return true;
    case 2:
      title = argument;
      return true;
    case 4:
      require(chart && (kind == lineChart || kind == perceptualMap));
      data_type = multiple;
      return true;
    case 5:
      require(chart);
      data_type = single;
      return true;
    case 6:
      require(chart && (kind == pieChart || kind == barChart));
      data_type = listed;
      return true;
    case 7: {
      const LString s = StripString(argument);
      require(chart && (data_type == multiple || data_type == multilist) && s.length() > 0 && s[0] == '{' &&
              s[s.length() - 1] == '}');
      groupby = s.substr(1, s.length() - 2);
      return true;
    }
    case 8:
      require(chart && StripString(argument).length() > 0);
      orderby = static_cast<unsigned int>(LeadingHeaderInteger(argument));
      return true;
    case 9:
      require(chart && kind == pieChart);
      showPercent = true;
      return true;
    case 10:
      require(chart && kind != pieChart && kind != spiderChart && kind != quadrantChart);
      xaxis_label = argument;
      return true;
    case 11:
      require(chart && kind != pieChart);
      yaxis_label = argument;
      return true;
    case 16:
      logicalName = argument;
      return true;
    case 17:
    case 18:
    case 19:
      require(chart && (kind == spiderChart || kind == quadrantChart));
      if (index == 17) logScale = true;
      if (index == 18) data_type = multilist;
      if (index == 19) showPercent = true;
      return true;
    case 20:
      sortDescending = true;
      return true;
    case 21:
    case 22: {
      const std::string s = StripString(argument).c_str();
      const double value = std::strtod(s.c_str(), nullptr);
      (index == 21 ? minLimit : maxLimit) = value;
      return true;
    }
    case 23: {
      const LString s = Locase(StripString(argument));
      ableToCache = !(s == "no" || s == "false" || s == "n" || s == "f");
      return true;
    }
    case 24:
      isTrigger = true;
      return true;
    case 25:
    case 26: {
      const LString s = StripString(argument);
      if (s.empty()) throw Xmsg("Invalid Report Syntax - " + keyword + " needs a value");
      if (index == 25) {
        backgroundImage = s;
        backgroundImageHash = LString();
      } else {
        backgroundColor = s;
      }
      return true;
    }
    default:  // menu, cheat, section, competitor, fromperiod: read and ignored
      return true;
  }
}

bool ParseReportData::ApplyChartTag(std::string_view argument) {
  type = graph;
  const size_t end = argument.find_first_of(" \t");
  const std::string_view word = argument.substr(0, end);
  for (size_t i = 0; i < std::size(kChartTypeWords); ++i) {
    const std::string_view chartWord = kChartTypeWords[i];
    if (word.size() != chartWord.size()) continue;
    bool same = true;
    for (size_t j = 0; j < word.size() && same; ++j)
      same = std::tolower(static_cast<unsigned char>(word[j])) == chartWord[j];
    if (!same) continue;
    chart_type = static_cast<ChartKind>(i + 1);
    inSegments = chart_type == perceptualMap;
    return end == std::string_view::npos || argument.find_first_not_of(" \t", end) == std::string_view::npos;
  }
  return false;
}

void ParseReportData::ParseTrigger(internalReportCursorGenerator& generator) {
  KS_REQUIRE(isTrigger);
  KS_REQUIRE(source.length() > 0);
  KS_REQUIRE(startOfBodyPos != 0xFFFFFFFFu && startOfBodyPos < source.length());
  EvaluateTitle(generator);
  if (backgroundImage.empty() && generator.Exists("ReportBackground") != rc_unknown) {
    backgroundImage = generator.GetString("ReportBackground");
    backgroundImageHash = LString();
  }
  if (backgroundColor.empty() && generator.Exists("ReportBackgroundColor") != rc_unknown)
    backgroundColor = generator.GetString("ReportBackgroundColor");
  LString output;
  TriggerReport body;
  body.MaxRunTime(maxRunTicks);
  try {
    body.Parse(output, &generator, source.substr(startOfBodyPos));
  } catch (...) {
    // What was written before the failure is kept; the run's error is the one passed on.
    try {
      ParseOutput(output);
    } catch (...) {
    }
    throw;
  }
  ParseOutput(output);
}

void ParseReportData::EvaluateTitle(internalReportCursorGenerator& generator) {
  const LString t = StripString(title);
  if (t.empty() || t.find("\"") == LString::npos) return;
  if (t.find("&") == LString::npos) {
    title = RemoveCharacter(t, '"');
    return;
  }
  const LString statement = "write " + t;
  try {
    LString written;
    TriggerReport titleRun;
    titleRun.MaxRunTime(maxRunTicks);
    titleRun.Parse(written, &generator, statement);
    title = written;
  } catch (...) {
    DebugString("Error trying to parse report title " + statement, kSourcePath, __LINE__);
    throw Xmsg("Error trying to parse report title " + statement);
  }
}
