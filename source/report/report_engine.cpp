#include "report/report_engine.h"

#include <string>

#include "exdata/triggers/triggers.h"
#include "pubdata/reports/report_data.h"
#include "report/report_cursor.h"
#include "report/report_parser.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/file_operations.h"
#include "standard/string_tools.h"
#include "standard/version_info.h"

#define kSourcePath "source\\report\\report_engine"

namespace {

// The error message after a failure: the previous one, ", " and the failure's text.
void AppendReportError(ReportData& data, const LString& text) {
  const LString previous = data.ErrorMsg();
  data.ErrorMsg(previous.empty() ? text : previous + ", " + text);
}

// One CSV field (RFC 4180): a field holding a comma or a double quote is enclosed in double
// quotes with its quotes doubled. A field holding a comma loses its leading blanks, except in the
// first column, which keeps them.
std::string CsvField(std::string field, bool firstColumn) {
  const bool comma = field.find(',') != std::string::npos;
  if (!comma && field.find_first_of("\"\r\n") == std::string::npos) return field;
  if (comma && !firstColumn) {
    const size_t text = field.find_first_not_of(' ');
    field.erase(0, text == std::string::npos ? field.size() : text);
  }
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

ReportEngine3::~ReportEngine3() = default;

void ReportEngine3::LoadReport(ReportData& data, const VersionInfo& clientVersion, const LString& location,
                               const bool& isResource, HINSTANCE module) {
  ParseReportData parser(clientVersion);
  data.ClearError();
  try {
    if (!isResource) {
      const LString& file = location;
      KS_ASSERT(::Exists(file));
    }
    parser.LoadSource(location, isResource, module);
    if (!parser.IsTrigger()) throw Xmsg("ReportEngine3::LoadReport: old style report detected");
    parser.ParseTrigger(generator_);
    data = parser;
  } catch (const Xmsg& e) {
    const LString previous = data.ErrorMsg();
    data = parser;
    data.ErrorMsg(previous);
    AppendReportError(data, e.why());
  } catch (...) {
    const LString previous = data.ErrorMsg();
    data = parser;
    data.ErrorMsg(previous);
    AppendReportError(data, "Unknown Error");
  }
}

void ReportEngine3::LoadReportHeader(ReportData& data, const LString& location, const bool& isResource,
                                     HINSTANCE module) {
  ParseReportData parser;
  data.ClearError();
  try {
    if (!isResource) {
      const LString& file = location;
      KS_ASSERT(::Exists(file));
    }
    parser.LoadSource(location, isResource, module);
    data = parser;
  } catch (const Xmsg& e) {
    AppendReportError(data, e.why());
  } catch (...) {
    AppendReportError(data, "Unknown Error");
  }
}

void ReportEngine3::ExportCSVStr(LString& csv, const ReportData& data) {
  std::string all;
  const StringList& lines = data.List();
  for (DWORD i = 0; i < lines.Count(); ++i) {
    const LString plain = ParseReportData::StripMarks(lines[i]);
    const std::string line(plain.c_str(), plain.length());
    size_t start = 0;
    for (;;) {
      const size_t at = line.find("\\t", start);
      all += CsvField(line.substr(start, at == std::string::npos ? std::string::npos : at - start), start == 0);
      if (at == std::string::npos) break;
      all += ',';
      start = at + 2;
    }
    all += '\n';
  }
  csv = LString(all.c_str(), 0, static_cast<unsigned int>(all.size()));
}

void ReportEngine3::DebugParseTriggers(std::ostream& trace, const internalReportCursorGenerator& generator,
                                       const LString& location, TriggerBlockList& blocks, bool isResource) {
  Triggers triggers;
  triggers.Load(trace, location, const_cast<internalReportCursorGenerator*>(&generator), blocks, isResource, false);
}
