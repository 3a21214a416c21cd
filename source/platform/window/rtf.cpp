#include "platform/window/rtf.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "standard/exceptions.h"

void RichParagraph::Add(const std::string& text, const RichCharFormat& format) {
  // Line ends only ever separate paragraphs: within one they are dropped.
  std::string kept;
  kept.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') kept += c;
  if (kept.empty()) return;
  if (!runs.empty() && runs.back().format == format)
    runs.back().text += kept;
  else
    runs.push_back(RichRun{std::move(kept), format});
}

std::string RichParagraph::Text() const {
  std::string text;
  for (const RichRun& run : runs) text += run.text;
  return text;
}

namespace {

constexpr std::size_t kMaxRtfBytes = 64u << 20;
constexpr int kMaxRtfDepth = 512;
constexpr int kRtfDefaultHalfPoints = 24;  // 12 points when a text names no size

// The characters some control words stand for, in the 8-bit code page.
const std::map<std::string, char>& SymbolWords() {
  static const std::map<std::string, char> words{
      {"tab", '\t'},           {"emdash", '\x97'},     {"endash", '\x96'},  {"lquote", '\x91'},
      {"rquote", '\x92'},      {"ldblquote", '\x93'},  {"rdblquote", '\x94'}, {"bullet", '\x95'},
      {"emspace", ' '},        {"enspace", ' '},       {"qmspace", ' '}};
  return words;
}

// Destinations whose text is not document text.
bool SkippedDestination(const std::string& word) {
  static const char* const skipped[] = {"stylesheet", "info",   "pict",    "header",  "footer",  "headerl",
                                        "headerr",    "headerf", "footerl", "footerr", "footerf", "footnote",
                                        "object",     "pntext", "pntxta",  "pntxtb",  "listtable", "listoverridetable",
                                        "revtbl",     "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
                                        "datastore",  "latentstyles", "fldinst", "bkmkstart", "bkmkend", "field"};
  for (const char* name : skipped)
    if (word == name) return true;
  return false;
}

class RtfReader {
 public:
  explicit RtfReader(const std::string& rtf) : in_(rtf) {}

  RichDocument Read() {
    if (in_.size() > kMaxRtfBytes) ThrowXmsg("RTF text too long");
    std::size_t start = 0;
    while (start < in_.size() && (in_[start] == ' ' || in_[start] == '\r' || in_[start] == '\n')) ++start;
    if (in_.compare(start, 5, "{\\rtf") != 0) ThrowXmsg("Not RTF text");
    at_ = start;
    state_.format.halfPoints = kRtfDefaultHalfPoints;
    document_.paragraphs.clear();
    document_.paragraphs.emplace_back();
    while (at_ < in_.size()) {
      const char c = in_[at_++];
      if (c == '{') {
        if (static_cast<int>(stack_.size()) >= kMaxRtfDepth) ThrowXmsg("RTF groups nested too deeply");
        stack_.push_back(state_);
        state_.firstInGroup = true;
        continue;
      }
      if (c == '}') {
        if (stack_.empty()) break;
        const bool leavingFonts = state_.destination == Destination::kFonts;
        if (leavingFonts && !pendingFont_.empty()) CloseFont();
        state_ = stack_.back();
        stack_.pop_back();
        // Text that names no font is in the document's default font.
        if (leavingFonts && state_.destination == Destination::kText) state_.format.face = FontName(defaultFont_);
        if (stack_.empty()) break;  // the document's own group has ended
        continue;
      }
      if (c == '\\') {
        ControlWord();
        continue;
      }
      state_.firstInGroup = false;
      if (c == '\r' || c == '\n') continue;
      Text(std::string(1, c));
    }
    if (!pendingFont_.empty()) CloseFont();
    return std::move(document_);
  }

 private:
  enum class Destination { kText, kFonts, kColours, kSkip };
  struct State {
    RichCharFormat format;
    int fontNumber = 0;
    int skipAfterUnicode = 1;
    Destination destination = Destination::kText;
    bool firstInGroup = false;
  };

  void Text(const std::string& text) {
    switch (state_.destination) {
      case Destination::kText: document_.paragraphs.back().Add(text, state_.format); break;
      case Destination::kFonts: pendingFont_ += text; break;
      case Destination::kColours:
        for (char c : text)
          if (c == ';') {
            colours_.push_back(colour_);
            colour_ = 0;
          }
        break;
      case Destination::kSkip: break;
    }
  }

  void CloseFont() {
    std::string name = pendingFont_;
    if (!name.empty() && name.back() == ';') name.pop_back();
    if (!name.empty()) fonts_[fontBeingNamed_] = name;
    pendingFont_.clear();
  }

  // Applies the fonts and colours known so far to a format that names them by number.
  std::string FontName(int number) const {
    const auto found = fonts_.find(number);
    return found == fonts_.end() ? std::string("Arial") : found->second;
  }

  void ControlWord() {
    if (at_ >= in_.size()) return;
    const char first = in_[at_];
    if (!std::isalpha(static_cast<unsigned char>(first))) {
      ++at_;
      ControlSymbol(first);
      return;
    }
    const std::size_t begin = at_;
    while (at_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[at_])) && at_ - begin < 32) ++at_;
    const std::string word = in_.substr(begin, at_ - begin);
    bool hasValue = false;
    long value = 0;
    if (at_ < in_.size() && (in_[at_] == '-' || std::isdigit(static_cast<unsigned char>(in_[at_])))) {
      const std::size_t numberStart = at_;
      if (in_[at_] == '-') ++at_;
      while (at_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[at_])) && at_ - numberStart < 10) ++at_;
      value = std::strtol(in_.substr(numberStart, at_ - numberStart).c_str(), nullptr, 10);
      hasValue = true;
    }
    if (at_ < in_.size() && in_[at_] == ' ') ++at_;  // the delimiting space belongs to the word
    const bool firstInGroup = state_.firstInGroup;
    state_.firstInGroup = false;
    Apply(word, hasValue, value, firstInGroup);
  }

  void ControlSymbol(char symbol) {
    state_.firstInGroup = false;
    switch (symbol) {
      case '\\':
      case '{':
      case '}': Text(std::string(1, symbol)); break;
      case '~': Text("\xA0"); break;
      case '_': Text("-"); break;
      case '\r':
      case '\n': Paragraph(); break;
      case '\'': {
        if (at_ + 2 > in_.size()) {
          at_ = in_.size();
          return;
        }
        const std::string hex = in_.substr(at_, 2);
        at_ += 2;
        char* end = nullptr;
        const long byte = std::strtol(hex.c_str(), &end, 16);
        if (end == hex.c_str() + 2) Text(std::string(1, static_cast<char>(byte)));
        break;
      }
      case '*':
        // An optional destination: kept only for the ones read here.
        ignorableNext_ = true;
        state_.firstInGroup = true;
        break;
      default: break;  // \- optional hyphen, \| and others show nothing
    }
  }

  void Paragraph() {
    if (state_.destination != Destination::kText) return;
    RichParagraph next;
    next.format = document_.paragraphs.back().format;
    document_.paragraphs.push_back(next);
  }

  RichParaFormat& Para() { return document_.paragraphs.back().format; }

  void Apply(const std::string& word, bool hasValue, long value, bool firstInGroup) {
    const bool ignorable = std::exchange(ignorableNext_, false);
    const bool on = !hasValue || value != 0;
    RichCharFormat& f = state_.format;
    if (word == "pnlvlblt") {
      Para().numbering = 1;
      return;
    }
    if (state_.destination == Destination::kSkip) return;
    if (firstInGroup && word == "fonttbl") {
      state_.destination = Destination::kFonts;
      return;
    }
    if (firstInGroup && word == "colortbl") {
      state_.destination = Destination::kColours;
      colours_.clear();
      return;
    }
    if (word == "pn") {
      state_.destination = Destination::kSkip;
      return;
    }
    if (SkippedDestination(word) || (ignorable && firstInGroup)) {
      state_.destination = Destination::kSkip;
      return;
    }
    if (state_.destination == Destination::kFonts) {
      if (word == "f") {
        if (!pendingFont_.empty()) CloseFont();
        fontBeingNamed_ = static_cast<int>(value);
      }
      return;
    }
    if (state_.destination == Destination::kColours) {
      const int part = static_cast<int>(std::clamp<long>(value, 0, 255));
      if (word == "red") colour_ = (colour_ & 0xFFFF00) | static_cast<COLORREF>(part);
      if (word == "green") colour_ = (colour_ & 0xFF00FF) | static_cast<COLORREF>(part) << 8;
      if (word == "blue") colour_ = (colour_ & 0x00FFFF) | static_cast<COLORREF>(part) << 16;
      return;
    }
    if (word == "deff" && hasValue) {
      defaultFont_ = static_cast<int>(value);
    } else if (word == "par") {
      Paragraph();
    } else if (word == "pard") {
      Para() = RichParaFormat();
    } else if (word == "plain") {
      f = RichCharFormat();
      f.face = FontName(0);
      f.halfPoints = kRtfDefaultHalfPoints;
    } else if (word == "b") {
      f.bold = on;
    } else if (word == "i") {
      f.italic = on;
    } else if (word == "ul") {
      f.underline = on;
    } else if (word == "ulnone") {
      f.underline = false;
    } else if (word == "strike") {
      f.strikeout = on;
    } else if (word == "fs" && hasValue && value > 0 && value < 3277) {
      f.halfPoints = static_cast<int>(value);
    } else if (word == "f" && hasValue) {
      f.face = FontName(static_cast<int>(value));
    } else if (word == "cf" && hasValue) {
      // Entry 0 of the table is the automatic colour (the empty entry before the first ';').
      f.colour = value > 0 && static_cast<std::size_t>(value) < colours_.size() ? colours_[value] : 0;
    } else if (word == "ql") {
      Para().alignment = 1;
    } else if (word == "qr") {
      Para().alignment = 2;
    } else if (word == "qc") {
      Para().alignment = 3;
    } else if (word == "qj") {
      Para().alignment = 4;
    } else if (word == "li") {
      Para().startIndent = value;
    } else if (word == "ri") {
      Para().rightIndent = value;
    } else if (word == "fi") {
      Para().firstIndent = value;
    } else if (word == "line") {
      Text("\v");
    } else if (word == "uc" && hasValue && value >= 0 && value < 16) {
      state_.skipAfterUnicode = static_cast<int>(value);
    } else if (word == "u" && hasValue) {
      Unicode(value < 0 ? value + 65536 : value);
    } else if (auto symbol = SymbolWords().find(word); symbol != SymbolWords().end()) {
      Text(std::string(1, symbol->second));
    }
  }

  // A Unicode character: the 8-bit character when the code page has it, else '?'; the
  // replacement characters that follow are skipped.
  void Unicode(long code) {
    if (code < 0x100 && (code < 0x80 || code >= 0xA0))
      Text(std::string(1, static_cast<char>(code)));
    else
      Text("?");
    for (int skip = state_.skipAfterUnicode; skip > 0 && at_ < in_.size(); --skip) {
      if (in_[at_] == '\\' && at_ + 1 < in_.size() && in_[at_ + 1] == '\'') {
        at_ += std::min<std::size_t>(4, in_.size() - at_);
      } else if (in_[at_] == '{' || in_[at_] == '}' || in_[at_] == '\\') {
        break;
      } else {
        ++at_;
      }
    }
  }

  const std::string& in_;
  std::size_t at_ = 0;
  State state_;
  std::vector<State> stack_;
  RichDocument document_;
  std::map<int, std::string> fonts_;
  int fontBeingNamed_ = 0;
  int defaultFont_ = 0;
  std::string pendingFont_;
  std::vector<COLORREF> colours_;
  COLORREF colour_ = 0;
  bool ignorableNext_ = false;
};

void AppendEscaped(std::string& out, const std::string& text) {
  for (unsigned char c : text) {
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == '\v') {
      out += "\\line ";
    } else if (c < 0x20 || c > 0x7E) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\'%02x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace

RichDocument ReadRtf(const std::string& rtf) { return RtfReader(rtf).Read(); }

std::string WriteRtf(const RichDocument& document) {
  std::vector<std::string> faces;
  std::vector<COLORREF> colours;
  auto faceIndex = [&](const std::string& face) {
    for (std::size_t i = 0; i < faces.size(); ++i)
      if (faces[i] == face) return i;
    faces.push_back(face);
    return faces.size() - 1;
  };
  auto colourIndex = [&](COLORREF colour) {
    if (colour == 0) return std::size_t{0};
    for (std::size_t i = 0; i < colours.size(); ++i)
      if (colours[i] == colour) return i + 1;
    colours.push_back(colour);
    return colours.size();
  };
  faceIndex("Arial");
  std::string body;
  for (std::size_t p = 0; p < document.paragraphs.size(); ++p) {
    const RichParagraph& paragraph = document.paragraphs[p];
    const RichParaFormat& pf = paragraph.format;
    body += "\\pard";
    if (pf.numbering == 1) body += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
    static const char* const align[] = {"\\ql", "\\ql", "\\qr", "\\qc", "\\qj"};
    body += align[pf.alignment <= 4 ? pf.alignment : 1];
    if (pf.startIndent) body += "\\li" + std::to_string(pf.startIndent);
    if (pf.rightIndent) body += "\\ri" + std::to_string(pf.rightIndent);
    if (pf.firstIndent) body += "\\fi" + std::to_string(pf.firstIndent);
    body += ' ';
    for (const RichRun& run : paragraph.runs) {
      const RichCharFormat& f = run.format;
      body += "{\\f" + std::to_string(faceIndex(f.face)) + "\\fs" + std::to_string(f.halfPoints);
      if (f.bold) body += "\\b";
      if (f.italic) body += "\\i";
      if (f.underline) body += "\\ul";
      if (f.strikeout) body += "\\strike";
      if (const std::size_t c = colourIndex(f.colour)) body += "\\cf" + std::to_string(c);
      body += ' ';
      AppendEscaped(body, run.text);
      body += '}';
    }
    if (p + 1 < document.paragraphs.size()) body += "\\par\r\n";
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (std::size_t i = 0; i < faces.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
    AppendEscaped(out, faces[i]);
    out += ";}";
  }
  out += "}\r\n";
  if (!colours.empty()) {
    out += "{\\colortbl ;";
    for (COLORREF c : colours)
      out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
             std::to_string((c >> 16) & 0xFF) + ";";
    out += "}\r\n";
  }
  return out + body + "\r\n}\r\n";
}

std::string PlainText(const RichDocument& document) {
  std::string text;
  for (std::size_t p = 0; p < document.paragraphs.size(); ++p) {
    if (p) text += "\r\n";
    text += document.paragraphs[p].Text();
  }
  return text;
}

RichDocument FromPlainText(const std::string& text, const RichCharFormat& format) {
  RichDocument document;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      document.paragraphs.back().Add(line, format);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      document.paragraphs.emplace_back();
    } else if (c != '\0') {
      line += c;
    }
  }
  document.paragraphs.back().Add(line, format);
  return document;
}
