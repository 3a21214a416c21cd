#include "network/http_request.h"

#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "network/http_tools.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\network\\httpreq"

namespace {

const char* const kMethodTexts[] = {"UNKNOWN", "OPTIONS", "GET", "HEAD", "POST", "PUT", "DELETE", "TRACE", "CONNECT"};

// The code text's leading digits as a number; none gives 0.
DWORD LeadingNumber(const LString& text) {
  DWORD code = 0;
  for (unsigned int i = 0; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i)
    code = code * 10 + static_cast<DWORD>(text[i] - '0');
  return code;
}

bool KnownStatus(DWORD code) { return ReasonPhrase(code) != "Unknown"; }

// Adds every header field of `from` to `to` in order, a list field once per element.
void AddHeaderFields(HTTPMessage& to, const HTTPMessage& from) {
  for (VarArray::Cursor c(from.HeaderFields()); c.Valid(); c++) {
    const LString name = static_cast<LString>(c.Name());
    const Variable& value = c.Value();
    if (value.Type() == variable_type::kStringList) {
      const StringList values = static_cast<StringList>(value);
      for (DWORD i = 0; i < values.Count(); ++i) to.AddHeaderField(name, values[i]);
    } else {
      to.AddHeaderField(name, static_cast<LString>(value));
    }
  }
}

}  // namespace

// HTTPRequest.

HTTPRequest::HTTPRequest(const DWORD& HTTPMajorVer, const DWORD& HTTPMinorVer, const HTTPRequest::Method& method,
                         const LString& requestURI) {
  KS_REQUIRE(HTTPMajorVer == 1 && (HTTPMinorVer == 0 || HTTPMinorVer == 1));
  const LString version = ::HTTPVer(HTTPMajorVer, HTTPMinorVer);
  const LString methodText = RequestMethodStr(method);
  startLine = methodText + " " + requestURI + " " + version;
  SetRequestLineFields(methodText, requestURI, version);
  dict.Insert("CONTENT_TYPE", "text/html");
  dict.Insert("CONTENT_LENGTH", "0");
  voidConstruct = false;
}

void HTTPRequest::SetRequestLineFields(const LString& method, const LString& requestURI, const LString& version) {
  dict.Insert("REQUEST_METHOD", method);
  dict.Insert("SERVER_PROTOCOL", version);
  const unsigned int mark = requestURI.find("?");
  if (mark != LString::npos) dict.Insert("QUERY_STRING", requestURI.substr(mark + 1));
  LString path = DecodeURLString(requestURI);
  const unsigned int decodedMark = path.find("?");
  if (decodedMark != LString::npos) path = path.substr(0, decodedMark);
  dict.Insert("PATH_INFO", path);
  dict.Insert("PATH_TRANSLATED", path);
  dict.Insert("REQUEST_URI", requestURI);
}

HTTPRequest::Method HTTPRequest::RequestMethod(const LString& text) {
  const LString stripped = StripString(text);
  for (int m = rmOPTIONS; m <= rmCONNECT; ++m)
    if (stripped.icompare(kMethodTexts[m]) == 0) return static_cast<Method>(m);
  return rmUNKNOWN;
}

LString HTTPRequest::RequestMethodStr(const HTTPRequest::Method& method) {
  return method >= rmUNKNOWN && method <= rmCONNECT ? kMethodTexts[method] : "UNKNOWN";
}

HTTPRequest::Method HTTPRequest::RequestMethod() const { return RequestMethod(FieldText("REQUEST_METHOD")); }

LString HTTPRequest::RequestMethodStr() const { return FieldText("REQUEST_METHOD"); }

LString HTTPRequest::RequestURI() const { return FieldText("REQUEST_URI"); }

bool HTTPRequest::TestStartLine(const LString& line, LString* version) {
  const StartLineParts parts(line);
  DWORD major, minor;
  if (RequestMethod(parts.first) == rmUNKNOWN || parts.second.length() == 0 || !::HTTPVer(parts.rest, major, minor))
    return false;
  if (version != nullptr) *version = parts.rest;
  return true;
}

void HTTPRequest::Copy(HTTPRequest& req, const HTTPMessage& message) {
  KS_REQUIRE(req.voidConstruct);
  const StartLineParts parts(message.StartLine());
  if (RequestMethod(parts.first) == rmUNKNOWN) ThrowXmsg("HTTPRequest::Copy: invalid request method " + parts.first);
  if (parts.second.length() == 0) ThrowXmsg("HTTPRequest::Copy: requestURI is short");
  DWORD major, minor;
  if (!::HTTPVer(parts.rest, major, minor)) ThrowXmsg("HTTPRequest::Copy: invalid version " + parts.rest);

  req.startLine = message.StartLine();
  req.SetRequestLineFields(parts.first, parts.second, parts.rest);
  req.SetBody(message);
  AddHeaderFields(req, message);
  const VarArray fields = message.CGIFields();
  for (VarArray::Cursor c(fields); c.Valid(); c++) {
    const LString name = static_cast<LString>(c.Name());
    if (!req.HasCGIField(name)) req.AddCGIField(name, static_cast<LString>(c.Value()));
  }
}

void HTTPRequest::SetPostBody(const VarArray& parameters) {
  KS_REQUIRE(RequestMethod() == HTTPRequest::rmPOST);
  KS_REQUIRE(body.Len() == 0);
  const LString text = URLString(parameters);
  if (text.length() > 0) body.Store(text.c_str(), text.length());
  AddHeaderField("Content-Type", "application/x-www-form-urlencoded");
  AddHeaderField("Content-Length", DWord2Str(body.Len()));
}

DWORD HTTPRequest::NumberField(const char* name, const char* missingLine, int line) const {
  if (!dict.Exists(name)) {
    DebugString(missingLine, kSourcePath, line);
    return 0;
  }
  DWORD number = 0;
  Str2Word(dict[name], number);
  return number;
}

DWORD HTTPRequest::ClientId() const {
  return NumberField("QFInternal_ClientId", "HTTPRequest::Client: Warning - client id missing", __LINE__);
}

void HTTPRequest::ClientId(const DWORD& id) { dict.Insert("QFInternal_ClientId", DWord2Str(id)); }

DWORD HTTPRequest::TransactionId() const {
  return NumberField("QFInternal_TransactionId", "HTTPRequest::Client: Warning - transaction id missing", __LINE__);
}

void HTTPRequest::TransactionId(const DWORD& id) { dict.Insert("QFInternal_TransactionId", DWord2Str(id)); }

void HTTPRequest::EvalHeader(const TwoTuple& field) { HTTPMessage::EvalHeader(field); }

// HTTPResponse.

HTTPResponse::HTTPResponse(const DWORD& HTTPMajorVer, const DWORD& HTTPMinorVer, const DWORD& statusCode,
                           const LString& reasonPhrase) {
  KS_REQUIRE(HTTPMajorVer == 1 && (HTTPMinorVer == 0 || HTTPMinorVer == 1));
  KS_REQUIRE(statusCode >= 100 && statusCode < 600);
  KS_REQUIRE(::ReasonPhrase(statusCode) != "Unknown");
  const LString reason = reasonPhrase.length() > 0 ? reasonPhrase : ::ReasonPhrase(statusCode);
  const LString version = ::HTTPVer(HTTPMajorVer, HTTPMinorVer);
  const LString code = DWord2Str(statusCode);
  startLine = version + " " + code + " " + reason;
  dict.Insert("SERVER_PROTOCOL", version);
  dict.Insert("QF_STATUSCODE", code);
  dict.Insert("QF_STATUSREASON", reason);
  AddHeaderField("Content-Type", "text/html");
  AddHeaderField("Content-Length", "0");
  voidConstruct = false;
}

DWORD HTTPResponse::TestStartLine(const LString& line, LString& version, LString& reason) {
  const StartLineParts parts(line);
  DWORD major, minor;
  if (!::HTTPVer(parts.first, major, minor)) return 0;
  const DWORD code = LeadingNumber(parts.second);
  if (!KnownStatus(code) || parts.rest.length() == 0) return 0;
  version = parts.first;
  reason = parts.rest.icompare("X") == 0 ? ::ReasonPhrase(code) : parts.rest;
  return code;
}

void HTTPResponse::Copy(HTTPResponse& resp, const HTTPMessage& message) {
  const StartLineParts parts(message.StartLine());
  DWORD major, minor;
  if (!::HTTPVer(parts.first, major, minor)) ThrowXmsg("HTTPResponse::Copy: invalid version " + parts.first);
  if (!KnownStatus(LeadingNumber(parts.second)))
    ThrowXmsg("HTTPResponse::Copy: status code " + parts.second + " is unknown");
  if (parts.rest.length() == 0) ThrowXmsg("HTTPResponse::Copy: reason phrase is too short");

  resp.dict.Insert("SERVER_PROTOCOL", parts.first);
  resp.dict.Insert("QF_STATUSCODE", parts.second);
  resp.dict.Insert("QF_STATUSREASON", parts.rest);
  resp.startLine = message.StartLine();
  resp.SetBody(message);
  AddHeaderFields(resp, message);
}

DWORD HTTPResponse::StatusCode() const {
  DWORD code = 0;
  if (!dict.Exists("QF_STATUSCODE") || !Str2Word(dict["QF_STATUSCODE"], code)) return 0;
  return code;
}

LString HTTPResponse::ReasonPhrase() const { return FieldText("QF_STATUSREASON"); }

void HTTPResponse::Location(const LString& url) {
  const DWORD statusCode = StatusCode();
  KS_REQUIRE(statusCode >= 300 && statusCode < 400);
  AddHeaderField("Location", url);
}

void HTTPResponse::ForceConnectionClose() { AddHeaderField("Connection", "close"); }

void HTTPResponse::SetBodyString(const LString& text, const LString& contentType) {
  KS_REQUIRE(contentType.length() > 0);
  SetBody(MemoryBuffer(text.c_str(), text.length()), contentType);
}

void HTTPResponse::EvalHeader(const TwoTuple& field) { HTTPMessage::EvalHeader(field); }
