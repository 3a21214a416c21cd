#include "exdata/triggers/trigger_text.h"

#include <cctype>
#include <cstring>
#include <ostream>
#include <vector>

#include "standard/exceptions.h"

#define kSourcePath "source\\exdata\\triggers\\trigger_text"

namespace {

char LowerTextChar(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool IsTerminatorChar(const char* terminators, char c) {
  if (terminators == nullptr) return false;
  for (const char* t = terminators; *t != 0; ++t)
    if (LowerTextChar(*t) == LowerTextChar(c)) return true;
  return false;
}

}  // namespace

LString PrepareTriggerText(const char* source, unsigned int length) {
  std::string out;
  out.reserve(length + 1);
  size_t lineStart = 0;  // where the current output line begins
  bool inComment = false;
  for (unsigned int i = 0; i < length; ++i) {
    const char c = source[i];
    if (c == '\r' && i + 1 < length && source[i + 1] == '\n') continue;
    if (c == '\n') {
      inComment = false;
      while (out.size() > lineStart && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
      if (out.size() > lineStart) {
        out += '\n';
        lineStart = out.size();
      }
      continue;
    }
    if (inComment) continue;
    if (c == '/' && i + 1 < length && source[i + 1] == '/') {
      inComment = true;
      continue;
    }
    if ((c == ' ' || c == '\t') && out.size() == lineStart) continue;
    out += c;
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return LString(out.data(), 0, static_cast<unsigned int>(out.size()));
}

TriggerParseStream::TriggerParseStream(const LString& text, std::ostream* echo)
    : text_(text.c_str(), text.length()), echo_(echo), echoOn_(echo != nullptr) {
  if (text_.empty()) throw Xmsg("Trigger text is empty (len != 0)");
}

char TriggerParseStream::GetChar() { return Eof() ? 0 : text_[pos_++]; }

char TriggerParseStream::PeekChar() const { return Eof() ? 0 : text_[pos_]; }

char TriggerParseStream::Take() {
  const char c = text_[pos_++];
  if (echoOn_) echo_->put(c);
  return c;
}

char TriggerParseStream::SkipBlanks() {
  while (!Eof() && IsBlank(text_[pos_])) ++pos_;
  return GetChar();
}

LString TriggerParseStream::ReadLine() {
  lastTerminator = '\n';
  const size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) {
    LString rest(text_.data() + pos_, 0, static_cast<unsigned int>(text_.size() - pos_));
    pos_ = text_.size();
    return rest;
  }
  if (end == pos_) return LString();
  LString line(text_.data() + pos_, 0, static_cast<unsigned int>(end - pos_));
  pos_ = end + 1;
  return line;
}

LString TriggerParseStream::ReadToMarker(const LString& marker) {
  lastTerminator = 0;
  if (marker.length() == 0) throw Xmsg("could not find marker ");
  std::string lower(marker.c_str(), marker.length());
  for (char& c : lower) c = LowerTextChar(c);
  for (size_t at = pos_; at + lower.size() <= text_.size(); ++at) {
    size_t k = 0;
    while (k < lower.size() && LowerTextChar(text_[at + k]) == lower[k]) ++k;
    if (k == lower.size()) {
      LString before(text_.data() + pos_, 0, static_cast<unsigned int>(at - pos_));
      pos_ = at + lower.size();
      return before;
    }
  }
  throw Xmsg(LString("could not find marker ") + lower.c_str());
}

LString TriggerParseStream::ReadBlock(const LString& limits) {
  if (limits.length() < 1 || limits.length() > 2) throw Xmsg("Bad block limits (limits.length() >= 1 && limits.length() <= 2)");
  const bool hasOpener = limits.length() == 2;
  const char opener = hasOpener ? limits[0] : 0;
  const char closer = hasOpener ? limits[1] : limits[0];
  std::string block(1, hasOpener ? opener : closer);
  int depth = 1;
  while (true) {
    if (Eof()) throw Xmsg("Unexpected end of file");
    const char c = Take();
    if (IsLineEnd(c)) continue;
    block += c;
    if (hasOpener && LowerTextChar(c) == LowerTextChar(opener))
      ++depth;
    else if (c == closer)
      --depth;
    if (depth == 0) break;
  }
  return LString(block.data(), 0, static_cast<unsigned int>(block.size()));
}

LString TriggerParseStream::ReadToken(const char* terminators, bool stopAtBlank, char* lastChar) {
  lastTerminator = 0;
  if (lastChar != nullptr) *lastChar = 0;
  if (Eof()) return LString();
  LString token;
  bool blankSeen = false;
  char last = 0;
  const bool hasTerminators = terminators != nullptr && *terminators != 0;
  while (true) {
    if (Eof()) {
      if (stopAtBlank) break;
      throw Xmsg("Unexpected end");
    }
    const char c = Take();
    last = c;
    if (IsBlank(c)) {
      if (token.empty()) continue;
      if (stopAtBlank) break;
      if (hasTerminators) {
        blankSeen = true;
        continue;
      }
    }
    if (token.empty()) {
      const char* pair = nullptr;
      switch (c) {
        case '[': pair = "[]"; break;
        case '"': pair = "\""; break;
        case '<': pair = "<>"; break;
        case '{': pair = "{}"; break;
        case '(': pair = "()"; break;
        default: break;
      }
      if (pair != nullptr) {
        token = ReadBlock(pair);
        last = token.length() > 0 ? token[token.length() - 1] : 0;
        continue;
      }
    }
    if (IsTerminatorChar(terminators, c)) break;
    if (blankSeen) throw Xmsg("Missing limit");
    token += c;
  }
  lastTerminator = last;
  if (lastChar != nullptr) *lastChar = last;
  return token;
}

LString TriggerParseStream::PeekToken(const char* terminators, bool stopAtBlank, char* lastChar) {
  const size_t saved = pos_;
  const bool savedEcho = echoOn_;
  echoOn_ = false;
  LString token;
  try {
    token = ReadToken(terminators, stopAtBlank, lastChar);
  } catch (const Xmsg&) {
    token = LString();
    lastTerminator = 0;
    if (lastChar != nullptr) *lastChar = 0;
  }
  pos_ = saved;
  echoOn_ = savedEcho;
  return token;
}

StringList TriggerParseStream::ReadParams() {
  if (Eof()) throw Xmsg("Unexpected end");
  const LString block = ReadBlock("()");
  const unsigned int n = block.length();
  if (n < 2 || block[0] != '(' || block[n - 1] != ')')
    throw Xmsg("Expected to find parameter block... ([[byref] param[,...]])");
  StringList params;
  std::vector<char> stack;
  std::string current;
  for (unsigned int i = 1; i + 1 < n; ++i) {
    const char c = block[i];
    const bool inQuote = !stack.empty() && stack.back() == '"';
    switch (c) {
      case ' ':
      case '\t':
        if (inQuote) current += c;
        break;
      case '"':
        current += c;
        if (inQuote)
          stack.pop_back();
        else
          stack.push_back('"');
        break;
      case '(':
        current += c;
        if (!inQuote) stack.push_back('(');
        break;
      case ')':
        current += c;
        if (inQuote) break;
        if (!stack.empty() && stack.back() == '(') {
          stack.pop_back();
          break;
        }
        if (stack.empty()) throw Xmsg(LString("Unbalanced ) - ") + current.c_str());
        break;
      case ',':
        if (!stack.empty()) {
          current += c;
        } else {
          params.Append(LString(current.data(), 0, static_cast<unsigned int>(current.size())));
          current.clear();
        }
        break;
      default:
        current += c;
        break;
    }
  }
  if (!stack.empty()) throw Xmsg(LString("Unbalanced terminal ") + LString(stack.back()));
  if (!current.empty()) params.Append(LString(current.data(), 0, static_cast<unsigned int>(current.size())));
  return params;
}
