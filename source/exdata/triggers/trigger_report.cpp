#include "exdata/triggers/trigger_report.h"

#include <string>
#include <vector>

#include "collect/dbbase/kscursor.h"
#include "exdata/triggers/trigger_text.h"
#include "pubdata/reports/image_data.h"
#include "report/report_cursor.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"
#include "standard/version_info.h"

#define kSourcePath "source\\exdata\\triggers\\trigger_report"

namespace {

const BaseTriggers::Statement kReportStatements[] = {
    {"Table", 1, 1, static_cast<BaseTriggers::Handler>(&TriggerReport::Table)},
    {"SetFont", 0, 0, static_cast<BaseTriggers::Handler>(&TriggerReport::SetFont)},
    {"EmbedImage", 0, 0, static_cast<BaseTriggers::Handler>(&TriggerReport::EmbedImage)},
    {"EmbedChart", 0, 0, static_cast<BaseTriggers::Handler>(&TriggerReport::EmbedChart)},
};

const char* const kTableEnd[] = {"end", nullptr};

bool IsDigitsOnly(const LString& text) {
  if (text.length() == 0) return false;
  for (unsigned int i = 0; i < text.length(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

LString DecimalText(long long n) { return LString(std::to_string(n).c_str()); }

// Words separated by blanks or tabs.
std::vector<LString> TableWords(const LString& text) {
  std::vector<LString> words;
  std::string current;
  for (unsigned int i = 0; i <= text.length(); ++i) {
    const char c = i < text.length() ? text[i] : ' ';
    if (c == ' ' || c == '\t') {
      if (!current.empty()) words.push_back(LString(current.c_str()));
      current.clear();
    } else {
      current += c;
    }
  }
  return words;
}

}  // namespace

TriggerReport::TriggerReport() = default;

TriggerReport::~TriggerReport() = default;

const BaseTriggers::Statements& TriggerReport::GetStatements() const {
  static const Statements table(kReportStatements, std::size(kReportStatements), &WriteTrigger::GetStatements());
  return table;
}

void TriggerReport::AddOutput(const LString& text) { outputText += text; }

void TriggerReport::Parse(LString& output, internalReportCursorGenerator* gen, const LString& source) {
  outputText = LString();
  BaseTriggers::PreLoad(gen);
  try {
    const LString text = PrepareTriggerText(source.c_str(), source.length());
    if (text.length() > 0) Process(std::make_unique<TriggerParseStream>(text, nullptr));
  } catch (...) {
    PostLoad();
    output = outputText;
    throw;
  }
  PostLoad();
  output = outputText;
}

void TriggerReport::SetFont() {
  const LString text = StripString(Stream().ReadLine());
  if (Executing()) AddOutput("[SETFONT " + Eval(text) + "]");
}

void TriggerReport::Table() {
  const LString line = StripString(Locase(Stream().ReadLine()));
  const std::vector<LString> words = TableWords(line);
  const LString name = words.empty() ? LString() : words[0];
  const unsigned int bodyStart = Stream().Tell();
  if (!Executing()) {
    ExtractStatements(false, kTableEnd);
    return;
  }
  internalReportCursor* reportCursor = Value().GetCursor(name, false);
  if (reportCursor == nullptr) throw Xmsg("Cursor " + name + " does not exist");
  bool reverse = false;
  unsigned long long fixed = 0;
  unsigned long long maxColumns = 999999999;
  for (size_t i = 1; i < words.size(); ++i) {
    const LString& option = words[i];
    if (option == "reverse") {
      reverse = true;
    } else if (option == "fixed" || option == "maxiteration") {
      const LString number = i + 1 < words.size() ? words[++i] : LString();
      if (!IsDigitsOnly(number) || number.length() > 9)
        throw Xmsg("bad columns " + number + " following " + Upcase(option) + " in TABLE");
      const unsigned long long n = std::stoull(number.c_str());
      if (option == "fixed") {
        fixed = n;
      } else {
        if (n == 0) throw Xmsg("MAXITERATION == 0");
        maxColumns = n;
      }
    } else {
      throw Xmsg("unknown syntax " + option + " in TABLE");
    }
  }
  baseCursor& cursor = reportCursor->Cursor();
  if (reverse)
    cursor.ToLast();
  else
    cursor.ToFirst();
  bool valid = cursor.Valid();
  const LString saved = outputText;
  outputText = LString();
  std::vector<std::string> rows;
  unsigned long long passes = 0;
  bool first = true;
  try {
    do {
      ExtractStatements(valid, kTableEnd);
      ++passes;
      valid = valid && passes <= maxColumns;
      if (valid) {
        if (reverse)
          cursor -= 1;
        else
          cursor += 1;
        valid = cursor.Valid();
        if (valid) Stream().Seek(bodyStart);
        // The pass's text, line by line, onto the rows.
        const std::string pass(outputText.c_str(), outputText.length());
        std::vector<std::string> lines;
        size_t from = 0;
        while (from <= pass.size()) {
          const size_t lf = pass.find('\n', from);
          if (lf == std::string::npos) {
            if (from < pass.size()) lines.push_back(pass.substr(from));
            break;
          }
          lines.push_back(pass.substr(from, lf - from));
          from = lf + 1;
        }
        for (size_t j = 0; j < lines.size(); ++j) {
          std::string cell = lines[j];
          if (!first) {
            for (unsigned long long f = 0; f < fixed; ++f) {
              const size_t sep = cell.find("\\t");
              if (sep == std::string::npos) {
                cell.clear();
                break;
              }
              cell.erase(0, sep + 2);
            }
          }
          if (j < rows.size())
            rows[j] += "\\t" + cell;
          else
            rows.push_back(cell);
        }
      }
      first = false;
      outputText = LString();
    } while (valid);
  } catch (...) {
    outputText = saved;
    throw;
  }
  outputText = saved;
  for (const std::string& row : rows) AddOutput(LString(row.c_str()) + "\n");
}

// ---- Embedded images and charts -----------------------------------------------------------

StringList TriggerReport::EmbedParams(const char* prefix, unsigned int maxCount) {
  TriggerParseStream& reader = Stream();
  char c = 0;
  do {
    c = reader.SkipBlanks();
  } while (c != 0 && c != '(');
  if (c == 0) throw Xmsg(LString(prefix) + "the script ended before the parameters");
  StringList params;
  try {
    params = reader.ReadParams();
  } catch (const Xmsg& error) {
    throw Xmsg(LString(prefix) + error.why());
  }
  if (params.Count() < 1 || params.Count() > maxCount)
    throw Xmsg(LString(prefix) + "wrong number of parameters (1 to " + DecimalText(maxCount) + ")");
  return params;
}

LONG TriggerReport::EmbedSize(const StringList& params, unsigned int index, const char* prefix) {
  if (index >= params.Count()) return 0;
  const LString text = StripString(Eval(params[index]));
  std::int32_t n = 0;
  if (!Str2Int(text, n) || n < 0) throw Xmsg(LString(prefix) + "size " + text + " must be a number not below 0");
  return n;
}

LString TriggerReport::ReportVariable(const char* name, bool& present) {
  present = Value().HasVariable(name);
  return present ? Value().Value(name) : LString();
}

LString TriggerReport::UrlBase() {
  bool present = false;
  const LString base = ReportVariable("phpRep_PathInfo", present);
  return present ? base : LString("/");
}

LString TriggerReport::MakeImageURL(const LString& name, const LString& type, const LString& hash) {
  LString url = UrlBase() + "?action=img&type=" + EncodeURLString(type) + "&name=" + EncodeURLString(name);
  if (hash.length() > 0) url += "&hash2=" + EncodeURLString(hash);
  return url;
}

LString TriggerReport::MakeChartURL(const LString& report, DWORD x, DWORD y) {
  LString url = UrlBase() + "?action=chart&rep=" + EncodeURLString(report);
  const char* const parts[][2] = {{"phpRep_Menu", "&menu="}, {"phpRep_ParentRep", "&parentrep="}, {"phpRep_Mash", "&mash="}};
  for (const auto& part : parts) {
    bool present = false;
    const LString v = ReportVariable(part[0], present);
    if (present) url += part[1] + EncodeURLString(v);
  }
  if (x != 0) url += "&x=" + DecimalText(x);
  if (y != 0) url += "&y=" + DecimalText(y);
  return url;
}

LString TriggerReport::FinishToken(LString token) {
  VersionInfo version;
  const bool known = Generator().GetClientVersion(version);
  if (!Generator().IsWebApp() && known && version.Compare(VersionInfo(6, 80, 0, 0)) < 0) token.to_lower();
  return token;
}

void TriggerReport::EmbedImage() {
  const char* prefix = "EmbedImage : ";
  const StringList params = EmbedParams(prefix, 6);
  if (!Executing()) return;
  const LString name = Eval(params[0]);
  if (name.length() == 0) throw Xmsg("EmbedImage: Error: the image name is empty");
  LString type;
  if (params.Count() > 1) {
    type = Locase(StripString(params[1]));
    if (type != "png" && type != "jpg" && type != "gif" && type != "res")
      throw Xmsg("EmbedImage: Error: unknown imageType=" + type);
  }
  const LONG width = EmbedSize(params, 2, prefix);
  const LONG height = EmbedSize(params, 3, prefix);
  const LONG border = EmbedSize(params, 4, prefix);
  if ((width == 0) != (height == 0)) throw Xmsg("EmbedImage: width & height must BOTH be either zero or non zero");
  const LString description = params.Count() > 5 ? StripString(params[5]) : LString("no image description");
  LString hash;
  if (type == "res") {
    ImageData image;
    if (LoadImageFromResources(image, ResId(name)))
      hash = image.GetHash();
    else
      DebugString("EmbedImage: unable to find image with logicalName=" + name, kSourcePath, __LINE__);
  }
  LString token = "[IMG " + MakeImageURL(name, type, hash) + ", " + DecimalText(width) + ", " + DecimalText(height) +
                  ", " + DecimalText(border);
  VersionInfo version;
  if (Generator().GetClientVersion(version) && version.Compare(VersionInfo(6, 80, 0, 28)) >= 0)
    token += ", " + description;
  token += "]";
  AddOutput(FinishToken(token));
}

void TriggerReport::EmbedChart() {
  const char* prefix = "EmbedChart : ";
  const StringList params = EmbedParams(prefix, 5);
  if (!Executing()) return;
  const LString report = Eval(params[0]);
  if (report.length() == 0) throw Xmsg("EmbedChart: Error: the report name is empty");
  const LONG width = EmbedSize(params, 1, prefix);
  const LONG height = EmbedSize(params, 2, prefix);
  EmbedSize(params, 3, prefix);
  if ((width == 0) != (height == 0)) throw Xmsg("EmbedChart: width & height must BOTH be either zero or non zero");
  const LString description = params.Count() > 4 ? StripString(params[4]) : LString("chart image");
  const LString token = FinishToken("[IMG " + MakeChartURL(report, static_cast<DWORD>(width), static_cast<DWORD>(height)) +
                                    ", 0, 0, 0, " + description + "]");
  DebugString("EmbedChart: output=" + token, kSourcePath, __LINE__);
  AddOutput(token);
}
