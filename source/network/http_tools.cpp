#include "network/http_tools.h"

#include <cstdlib>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "standard/formatters.h"
#include "standard/string_tools.h"

namespace {

// Decimal digits only (as IsNumeric) read in base 10.
bool ReadNumber(const LString& text, DWORD& value) {
  if (!IsNumeric(text)) return false;
  value = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
  return true;
}

struct Phrase {
  DWORD code;
  const char* text;
};

constexpr Phrase kPhrases[] = {
    {100, "Continue"},
    {101, "Switching Protocols"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {306, "(Unused)"},
    {307, "Temporary Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Request Entity Too Large"},
    {414, "Request-URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Requested Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
};

}  // namespace

LString HTTPVer(const DWORD& major, const DWORD& minor) { return "HTTP/" + DWord2Str(major) + "." + DWord2Str(minor); }

bool HTTPVer(const LString& text, DWORD& major, DWORD& minor) {
  major = 0;
  minor = 0;
  if (text.length() < 8 || to_lower(text.substr(0, 5)) != "http/") return false;
  const LString rest = text.substr(5);
  const unsigned int dot = rest.find(".");
  if (rest.length() < 3 || dot == LString::npos || dot == 0 || dot == rest.length() - 1) return false;
  if (!ReadNumber(rest.substr(0, dot), major)) return false;
  return ReadNumber(rest.substr(dot + 1), minor);
}

LString ReasonPhrase(const DWORD& statusCode) {
  for (const Phrase& phrase : kPhrases)
    if (phrase.code == statusCode) return phrase.text;
  return "Unknown";
}

void ParseURLString(VarArray& out, const LString& text) {
  out.Clear();
  LString rest = text;
  const unsigned int mark = rest.find("?");
  if (mark != LString::npos) rest.remove(0, mark + 1);
  unsigned int at = 0;
  while (at < rest.length()) {
    unsigned int equals = rest.find("=", at);
    if (equals == LString::npos) equals = rest.length();
    const LString name = rest.substr(at, equals - at);
    at = equals < rest.length() ? equals + 1 : equals;
    unsigned int amp = rest.find("&", at);
    if (amp == LString::npos) amp = rest.length();
    const LString value = rest.substr(at, amp - at);
    at = amp < rest.length() ? amp + 1 : amp;
    out.Append(Variable(to_lower(DecodeURLString(name))), Variable(DecodeURLString(value)));
  }
}

LString URLString(const VarArray& parameters) {
  LString text;
  bool first = true;
  for (VarArray::Cursor c(parameters); c.Valid(); c++) {
    if (!first) text += "&";
    first = false;
    text += EncodeURLString(static_cast<LString>(c.Name())) + "=" + EncodeURLString(static_cast<LString>(c.Value()));
  }
  return text;
}

StartLineParts::StartLineParts(const LString& line) {
  const unsigned int firstBlank = line.find(" ");
  if (firstBlank == LString::npos) {
    first = line;
    return;
  }
  first = line.substr(0, firstBlank);
  const unsigned int secondBlank = line.find(" ", firstBlank + 1);
  if (secondBlank == LString::npos) {
    second = line.substr(firstBlank + 1);
    return;
  }
  second = line.substr(firstBlank + 1, secondBlank - firstBlank - 1);
  rest = line.substr(secondBlank + 1);
}
