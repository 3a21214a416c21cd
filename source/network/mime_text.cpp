#include "network/mime_text.h"

#include "standard/check.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\mime"

namespace {

const unsigned int kHeaderLineWidth = 990;
bool IsBreak(char c) { return c == ' ' || c == '\t' || c == ','; }

// Takes the next line of at most `width` characters from the front of `rest`. Sets `hardEnd`
// when the line ended at a CR LF of `rest`.
LString NextFoldedLine(LString& rest, const unsigned int lineWrapLen, bool& hardEnd) {
  KS_REQUIRE(lineWrapLen > 0);
  unsigned int p = lineWrapLen - 1;
  unsigned int crlf = rest.find(kCRLF);
  hardEnd = crlf != LString::npos && crlf <= p;
  LString line;
  if (hardEnd) {
    p = crlf;
  } else if (rest.length() < lineWrapLen) {
    line = rest;
    rest = LString();
    return line;
  } else {
    while (p > 0 && !IsBreak(rest[p])) --p;
  }
  if (p > 0 || hardEnd) {
    KS_REQUIRE(rest.length() > 0);
    unsigned int kept = !hardEnd && rest[p] == ',' ? p + 1 : p;
    line = StripString(rest.substr(0, kept));
    rest.remove(0, p + (hardEnd ? 2 : 1));
  } else {
    line = StripString(rest.substr(0, lineWrapLen));
    rest.remove(0, lineWrapLen);
  }
  rest = StripString(rest);
  return line;
}

}  // namespace

bool IsLinearWhiteSpace(const char c) { return c == ' ' || c == '\t'; }

bool IsLinearWhiteSpace(const LString& text) {
  if (text.empty()) return false;
  for (unsigned int i = 0; i < text.length(); ++i)
    if (!IsLinearWhiteSpace(text[i])) return false;
  return true;
}

LString ConvertToCRLF(const LString& text) {
  LString result;
  const char* p = text.c_str();
  const unsigned int length = text.length();
  unsigned int from = 0;
  for (unsigned int i = 0; i < length; ++i) {
    if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r')) {
      result.append(p, from, i - from);
      result += kCRLF;
      from = i + 1;
    }
  }
  result.append(p, from, length - from);
  return result;
}

LString FoldHeaderFields(const LString& text) {
  LString result;
  LString rest = text;
  while (!rest.empty()) {
    bool hardEnd = false;
    result += NextFoldedLine(rest, kHeaderLineWidth, hardEnd);
    result += kCRLF;
    if (hardEnd) continue;
    if (rest.empty() || IsLinearWhiteSpace(rest)) break;
    // A cut right before a line end: that line end closes the line just written (a
    // continuation line holding only the opening space would be a blank header line).
    if (rest.substr(0, 2) == kCRLF) {
      rest.remove(0, 2);
      continue;
    }
    result += ' ';  // opens the continuation line
  }
  return result;
}

bool ValidHeaderValue(const LString& value) { return value.find_first_of("\r\n") == LString::npos; }

bool ValidHeaderName(const LString& name) {
  if (name.empty()) return false;
  for (unsigned int i = 0; i < name.length(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c <= ' ' || c >= 127 || c == ':') return false;
  }
  return true;
}
