#include "standard/string_tools.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "standard/check.h"
#include "standard/debug_log.h"

#define kSourcePath "source\\standard\\string_tools"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view View(const LString& text) { return {text.c_str(), text.length()}; }

LString ToLString(std::string_view text) {
  return LString(text.data(), 0, static_cast<unsigned int>(text.size()));
}

// The part of `text` without blanks at both ends.
std::string_view TrimView(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

template <typename Keep>
bool AllCharacters(const LString& text, Keep keep) {
  std::string_view view = View(text);
  return !view.empty() && std::all_of(view.begin(), view.end(), keep);
}

}  // namespace

LString PadCh(const LString& text, char c, unsigned int width) {
  if (text.length() >= width) return text;
  return text + LString(c, width - text.length());
}

LString Pad(const LString& text, unsigned int width) { return PadCh(text, ' ', width); }

LString LeftPadCh(const LString& text, char c, unsigned int width) {
  if (text.length() >= width) return text;
  return LString(c, width - text.length()) + text;
}

LString LeftPad(const LString& text, unsigned int width) { return LeftPadCh(text, ' ', width); }

LString TrimLead(const LString& text) {
  std::string_view view = View(text);
  size_t first = 0;
  while (first < view.size() && IsBlank(view[first])) ++first;
  return first ? ToLString(view.substr(first)) : text;
}

LString TrimTrail(const LString& text) {
  std::string_view view = View(text);
  size_t last = view.size();
  while (last > 0 && IsBlank(view[last - 1])) --last;
  return last < view.size() ? ToLString(view.substr(0, last)) : text;
}

LString Trim(const LString& text) { return TrimLead(TrimTrail(text)); }

LString StripString(const LString& text) { return Trim(text); }

LString Right(const LString& text, unsigned int n) {
  if (n >= text.length()) return text;
  return text.substr(text.length() - n);
}

LString CenterCh(const LString& text, char c, unsigned int width) {
  if (text.length() >= width) return text;
  unsigned int padding = width - text.length();
  unsigned int front = padding / 2;
  LString result = front ? LString(c, front) + text : text;
  return result + LString(c, padding - front);
}

LString Center(const LString& text, unsigned int width) { return CenterCh(text, ' ', width); }

LString Substitute(const LString& text, const LString& from, const LString& to) {
  if (from.length() != to.length() || from.empty()) return text;
  // The first occurrence in `from` counts: fill the table from the back.
  char table[256];
  for (int c = 0; c < 256; ++c) table[c] = static_cast<char>(c);
  for (unsigned int i = from.length(); i-- > 0;)
    table[static_cast<unsigned char>(from.c_str()[i])] = to.c_str()[i];
  std::string out(View(text));
  for (char& c : out) c = table[static_cast<unsigned char>(c)];
  return ToLString(out);
}

LString Upcase(const LString& text) { return to_upper(text); }
LString Locase(const LString& text) { return to_lower(text); }

LString FlattenString(const LString& text) {
  std::string_view s = View(text);
  std::string out;
  out.reserve(s.size());
  bool lineStart = true;     // blanks here are dropped
  bool pendingBlank = false; // a run of blanks waits for the next character it separates
  auto emit = [&](std::string_view part) {
    if (pendingBlank) out += ' ';
    pendingBlank = false;
    lineStart = false;
    out += part;
  };
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n' || (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) {
      pendingBlank = false;
      lineStart = true;
      i += c == '\r' ? 2 : 1;
    } else if (IsBlank(c)) {
      if (!lineStart) pendingBlank = true;
      ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t close = s.find("*/", i + 2);
      i = close == std::string_view::npos ? s.size() : close + 2;
    } else if (c == '"') {
      // A quoted text ends at the next quote on the same line; "\" escapes the character after
      // it (an escaped backslash before a quote leaves the quote closing the text).
      size_t close = i + 1;
      while (close < s.size() && s[close] != '\n' && s[close] != '"')
        close += s[close] == '\\' && close + 1 < s.size() && s[close + 1] != '\n' ? 2 : 1;
      if (close < s.size() && s[close] == '"') {
        emit(s.substr(i, close + 1 - i));
        i = close + 1;
      } else {
        emit(s.substr(i, 1));  // an unclosed quote is an ordinary character
        ++i;
      }
    } else {
      emit(s.substr(i, 1));
      ++i;
    }
  }
  return ToLString(out);
}

LString GetField(LString& text, char separator) {
  unsigned int position = text.find(LString(separator));
  if (position == LString::npos) {
    LString field = text;
    text = LString();
    return field;
  }
  LString field = text.substr(0, position);
  text.remove(0, position + 1);
  return field;
}

void SearchReplace(LString& text, const LString& search, const LString& replacement) {
  KS_REQUIRE(search.length() > 0);
  std::string_view s = View(text), pattern = View(search);
  size_t found = s.find(pattern);
  if (found == std::string_view::npos) return;
  std::string out;
  out.reserve(s.size());
  size_t from = 0;
  for (; found != std::string_view::npos; found = s.find(pattern, from)) {
    out.append(s.substr(from, found - from));
    out.append(View(replacement));
    from = found + pattern.size();
  }
  out.append(s.substr(from));
  text = ToLString(out);
}

LString RemoveSubString(const LString& text, const LString& part) {
  if (part.empty()) return text;
  LString result = text;
  SearchReplace(result, part, LString());
  return result;
}

LString RemoveCharacter(const LString& text, char c) {
  std::string out(View(text));
  out.erase(std::remove(out.begin(), out.end(), c), out.end());
  return out.size() == text.length() ? text : ToLString(out);
}

LString ReplaceCharacter(const LString& text, char from, char to) {
  std::string out(View(text));
  std::replace(out.begin(), out.end(), from, to);
  return ToLString(out);
}

bool IsAlpha(const LString& text) { return AllCharacters(text, IsAsciiLetter); }
bool IsNumeric(const LString& text) { return AllCharacters(text, IsAsciiDigit); }
bool IsAlphaNumeric(const LString& text) {
  return AllCharacters(text, [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
}

bool IsPrefix(const LString& text, const LString& prefix) {
  return !prefix.empty() && View(text).substr(0, prefix.length()) == View(prefix);
}

bool IsPrefixIgnoringCase(const LString& text, const LString& prefix) {
  return text.length() >= prefix.length() && text.substr(0, prefix.length()).icompare(prefix) == 0;
}

LString WrapText(const LString& text, const unsigned int _lineWrapLen, const LString& breakMark,
                 const LString& lineEnd) {
  KS_REQUIRE(_lineWrapLen > 1);
  const size_t width = _lineWrapLen;
  std::string_view rest = TrimView(View(text));
  std::string_view mark = View(breakMark);
  std::string out;
  out.reserve(rest.size() + rest.size() / 64 * lineEnd.length() + lineEnd.length());
  while (!rest.empty()) {
    // A mark counts when the line before it has at most `width` characters.
    size_t markAt = mark.empty() ? std::string_view::npos
                                 : rest.substr(0, width + mark.size()).find(mark);
    std::string_view line;
    size_t consumed;
    if (markAt != std::string_view::npos) {
      line = rest.substr(0, markAt);
      consumed = markAt + mark.size();
    } else if (rest.size() < width - 1) {
      line = rest;
      consumed = rest.size();
    } else {
      size_t space = rest.substr(0, width).rfind(' ');
      if (space != std::string_view::npos) {
        line = rest.substr(0, space);
        consumed = space + 1;
      } else {
        line = rest.substr(0, width);
        consumed = line.size();
      }
    }
    out.append(TrimView(line));
    out.append(View(lineEnd));
    rest = TrimView(rest.substr(consumed));
  }
  return ToLString(out);
}

LString EncodeURLString(const LString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.length() * 3);
  for (char c : View(text)) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c)) {
      out += c;
    } else {
      auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return ToLString(out);
}

namespace {

int HexValue(char c) {
  if (IsAsciiDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

LString DecodeURLString(const LString& text) {
  std::string_view s = View(text);
  std::string out;
  out.reserve(s.size());
  bool zero = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 &&
               HexValue(s[i + 2]) >= 0) {
      char byte = static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      zero = zero || byte == 0;
      out += byte;
      i += 2;
    } else {
      out += c;  // an ordinary byte, or a "%" that starts no escape
    }
  }
  if (zero)
    DebugString("DecodeURLString error - found binary zero in decode.  String was : " + text,
                kSourcePath, __LINE__);
  return ToLString(out);
}

LString StripTextSimple(const LString& text, const unsigned int& length) {
  std::string out;
  out.reserve(text.length());
  for (char c : View(text))
    if (!std::strchr("&,:;'\"<>", c) || c == 0) out += c;
  if (length != 0xFFFFFFFFu && out.size() > length) out.resize(length);
  return ToLString(out);
}

namespace {

// The plain form of each accented letter of the ANSI code page (0x80-0xFF); null: none.
struct Transliteration {
  const char* plain[128] = {};
  Transliteration() {
    auto set = [this](int from, int to, const char* letters) {
      for (int c = from; c <= to; ++c) plain[c - 0x80] = letters;
    };
    set(0x8A, 0x8A, "S");
    set(0x8C, 0x8C, "OE");
    set(0x8E, 0x8E, "Z");
    set(0x9A, 0x9A, "s");
    set(0x9C, 0x9C, "oe");
    set(0x9E, 0x9E, "z");
    set(0x9F, 0x9F, "Y");
    set(0xC0, 0xC5, "A");
    set(0xC6, 0xC6, "AE");
    set(0xC7, 0xC7, "C");
    set(0xC8, 0xCB, "E");
    set(0xCC, 0xCF, "I");
    set(0xD0, 0xD0, "D");
    set(0xD1, 0xD1, "N");
    set(0xD2, 0xD6, "O");
    set(0xD8, 0xD8, "O");
    set(0xD9, 0xDC, "U");
    set(0xDD, 0xDD, "Y");
    set(0xE0, 0xE5, "a");
    set(0xE6, 0xE6, "ae");
    set(0xE7, 0xE7, "c");
    set(0xE8, 0xEB, "e");
    set(0xEC, 0xEF, "i");
    set(0xF0, 0xF0, "d");
    set(0xF1, 0xF1, "n");
    set(0xF2, 0xF6, "o");
    set(0xF8, 0xF8, "o");
    set(0xF9, 0xFC, "u");
    set(0xFD, 0xFD, "y");
    set(0xFF, 0xFF, "y");
  }
};

}  // namespace

LString StripTextSimple2(const LString& text, const bool& keepComma, const bool& keepAt,
                         const bool& transliterate, const unsigned int& maxLength) {
  static const Transliteration table;
  std::string out;
  out.reserve(text.length());
  for (char c : View(text)) {
    auto byte = static_cast<unsigned char>(c);
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || (c != 0 && std::strchr(" ()-._", c)) ||
        (keepComma && c == ',') || (keepAt && c == '@')) {
      out += c;
    } else if (transliterate && byte >= 0x80 && table.plain[byte - 0x80]) {
      out += table.plain[byte - 0x80];
    }
  }
  std::string_view result = TrimView(out);
  if (maxLength != 0xFFFFFFFFu && result.size() > maxLength)
    result = TrimView(result.substr(0, maxLength));
  return ToLString(result);
}

LString AddBrackets(const LString& text) { return "[" + text + "]"; }

LString StripBrackets(const LString& S) {
  // Written so that an empty text fails the check rather than the position access.
  CheckCondition(!(S.length() > 0 && S[0] == '['), kSourcePath, __LINE__, "S[0] == '['",
                 kPreCondition, true);
  CheckCondition(!(S.length() > 1 && S[S.length() - 1] == ']'), kSourcePath, __LINE__,
                 "S[S.length()-1] == ']'", kPreCondition, true);
  return S.substr(1, S.length() - 2);
}

char* CopyString(char* destination, const char* source, unsigned int size) {
  if (size == 0) return destination;
  size_t length = source ? strnlen(source, size - 1) : 0;
  if (length) std::memcpy(destination, source, length);
  destination[length] = 0;
  return destination;
}

LString GetEnvString(const LString& name, const LString&) {
  const char* value = std::getenv(to_upper(name).c_str());
  return value ? LString(value) : LString();
}

int CompareNamesIgnoringCase(const LString& a, const LString& b) {
  const int c = to_lower(a).compare(to_lower(b));
  return c > 0 ? 1 : (c < 0 ? -1 : 0);
}
