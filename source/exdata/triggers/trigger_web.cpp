#include "exdata/triggers/trigger_web.h"

#include <cstring>

#include "exdata/triggers/trigger_text.h"
#include "pubdata/reports/report_data.h"
#include "pubdata/reports/report_render.h"
#include "report/report_cursor.h"
#include "report/report_value.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\exdata\\triggers\\trigger_web"

namespace {

const BaseTriggers::Statement kWebStatements[] = {
    {"IncludeReport", 0, 0, static_cast<BaseTriggers::Handler>(&TriggerWeb::IncludeReport)},
    {"Redirect", 0, 0, static_cast<BaseTriggers::Handler>(&TriggerWeb::Redirect)},
    {"ContentType", 0, 0, static_cast<BaseTriggers::Handler>(&TriggerWeb::ContentType)},
    {"SetSession", 0, 0, static_cast<BaseTriggers::Handler>(&TriggerWeb::SetSession)},
};

bool IsWebNumeric(const LString& text) {
  if (text.length() == 0) return false;
  for (unsigned int i = 0; i < text.length(); ++i)
    if (std::strchr("0123456789.-+()$", text[i]) == nullptr) return false;
  return true;
}

}  // namespace

LString EscapeHTMLText(const LString& text) {
  LString out;
  for (unsigned int i = 0; i < text.length(); ++i) {
    switch (text[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += text[i]; break;
    }
  }
  return out;
}

bool IsSiteAddress(const LString& url) {
  if (url.length() == 0 || url[0] != '/') return false;
  if (url.length() > 1 && (url[1] == '/' || url[1] == '\\')) return false;
  for (unsigned int i = 0; i < url.length(); ++i)
    if (static_cast<unsigned char>(url[i]) < 0x20 || url[i] == 0x7F) return false;
  return true;
}

TriggerWeb::TriggerWeb() = default;

TriggerWeb::~TriggerWeb() = default;

const BaseTriggers::Statements& TriggerWeb::GetStatements() const {
  static const Statements table(kWebStatements, std::size(kWebStatements), &WriteTrigger::GetStatements());
  return table;
}

void TriggerWeb::AddOutput(const LString& text) { output.Store(text.c_str(), text.length()); }

void TriggerWeb::Load(MemBuffer& page, LString& type, TwoTupleList& pairs, const LString& name,
                      internalReportCursorGenerator* gen, bool fromResource, bool fromDatabase, const void* module,
                      WORD language) {
  page.Reset();
  type = LString();
  output.Reset();
  contentType = LString();
  sessionData = pairs;
  try {
    BaseTriggers::Load(name, gen, fromResource, fromDatabase, module, language);
  } catch (...) {
    page.Store(output);
    type = contentType;
    throw;
  }
  page.Store(output);
  type = contentType;
  pairs = sessionData;
}

LString TriggerWeb::WrittenText(const LString& expression) {
  ValueSpans spans;
  const LString value = EvalExpression(ExpandExpressions(expression, true), spans);
  if (spans.empty()) return value;
  LString out;
  unsigned int at = 0;
  for (const auto& [start, length] : spans) {
    out += LString(value, at, start - at);
    out += EscapeHTMLText(LString(value, start, length));
    at = start + length;
  }
  out += LString(value, at, LString::npos);
  return out;
}

void TriggerWeb::IncludeReport() {
  const LString argument = StripString(Stream().ReadLine());
  if (!Executing()) return;
  const LString name = Eval(argument);
  ReportCacheAccess* cache = Generator().GetReportCache();
  if (cache == nullptr) throw Xmsg("IncludeReport: there is no report cache for " + name);
  try {
    ReportData data;
    cache->Report(Generator(), name, data);
    // The server's cache reports a failed report in the data, not as an exception.
    if (data.HasError()) throw Xmsg(data.ErrorMsg());
    if (data.Type() == ReportData::graph)
      AddOutput("<img src=\"/chart?name=" + EncodeURLString(name) + "\"><br>");
    else
      AddOutput(GenerateQHTM_HTML(data));
  } catch (const Xmsg& error) {
    const LString text = "Error:  Unable to load report " + name + ".  Error was " + error.why();
    DebugString(text, kSourcePath, __LINE__);
    AddOutput(EscapeHTMLText(text) + "<br>\n");
  } catch (...) {
    const LString text = "Unknown Error:  Unable to load report " + name;
    DebugString(text, kSourcePath, __LINE__);
    AddOutput(EscapeHTMLText(text) + "<br>\n");
  }
}

void TriggerWeb::ContentType() {
  const LString argument = StripString(Stream().ReadLine());
  if (Executing()) contentType = Eval(argument);
}

void TriggerWeb::Redirect() {
  const LString argument = StripString(Stream().ReadLine());
  if (!Executing()) return;
  const LString url = Eval(argument);
  if (!IsSiteAddress(url)) throw Xmsg("REDIRECT: only addresses within the site are allowed: " + url);
  output.Reset();
  AddOutput(url);
  contentType = "redirect";
  EndOutput();
}

void TriggerWeb::SetSession() {
  const LString argument = StripString(Stream().ReadLine());
  const unsigned int equals = argument.find("=");
  const LString name = Locase(StripString(equals == LString::npos ? argument : LString(argument, 0, equals)));
  const LString expression = equals == LString::npos ? LString() : LString(argument, equals + 1, LString::npos);
  if (name.length() == 0) throw Xmsg("SETSESSION needs a name: SETSESSION name = expression");
  if (!Executing()) return;
  const LString value = StripString(expression).length() > 0 ? Eval(expression) : LString();
  Generator().Add(name, value, false);
  if (IsWebNumeric(value))
    Value().AddValue(name, static_cast<double>(AtoF(value)));
  else
    Value().AddValue(name, value);
  sessionData += TwoTuple(name, value);
}
