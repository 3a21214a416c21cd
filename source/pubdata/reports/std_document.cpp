#include "pubdata/reports/std_document.h"

#include <cmath>
#include <cstdint>

#include "collect/array.h"
#include "standard/check.h"
#include "standard/file_base.h"
#include "standard/formatters.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\stddocformat"

// The elements of a body: owned, each a duplicate of what was added.
class DocumentAtoms : public DynamicOwnerRefArray<DocumentAtom> {
 public:
  DocumentAtoms() = default;
  DocumentAtoms(const DocumentAtoms& other) : DocumentAtoms() { *this = other; }
  DocumentAtoms& operator=(const DocumentAtoms& other) {
    if (this == &other) return *this;
    Empty();
    for (DWORD i = 0; i < other.Count(); ++i) Add(other[i]);
    return *this;
  }
  void Add(const DocumentAtom& atom) { Append(atom.Duplicate().release()); }
};

namespace {

// The level of the HTML output's indentation, per thread (each output run starts it at 0).
thread_local int tabLevel = 0;

}  // namespace

LString AlignAttribute(ENUM_Align align) {
  KS_REQUIRE(align != alignNOTSET);
  switch (align) {
    case alignDEFAULT:
    case alignLEFT: return "align=\"left\"";
    case alignRIGHT: return "align=\"right\"";
    case alignCENTER: return "align=\"center\"";
    default: return LString();
  }
}

LString VAlignAttribute(ENUM_VAlign valign) {
  CheckCondition(valign == valignNOTSET, kSourcePath, __LINE__, "valign != alignNOTSET", kPreCondition, true);
  switch (valign) {
    case valignDEFAULT:
    case valignMIDDLE: return "valign=\"middle\"";
    case valignTOP: return "valign=\"top\"";
    case valignBOTTOM: return "valign=\"bottom\"";
    default: return LString();
  }
}

LString DocumentIndentation() {
  KS_REQUIRE(tabLevel >= 0);
  return LString('\t', static_cast<unsigned int>(tabLevel));
}

void RaiseDocumentIndentation() { ++tabLevel; }
void ResetDocumentIndentation() { tabLevel = 0; }

void WriteDocumentText(FileBase& file, const LString& text) {
  if (!text.empty()) file.Write(text.c_str(), text.length());
}

// ---------------------------------------------------------------------------------------------
// Text and commands

TextBlock& TextBlock::operator=(const LString& value) {
  text = value;
  return *this;
}

TextBlock& TextBlock::operator+=(const LString& value) {
  text += value;
  return *this;
}

TextBlock& TextBlock::operator+=(const TextBlock& other) {
  text += other.text;
  return *this;
}

void TextBlock::HTMLOutput(FileBase& file, void*) const {
  LString html = text;
  SearchReplace(html, "\r\n", "<BR>");
  SearchReplace(html, "\n", "<BR>");
  WriteDocumentText(file, html);
}

void TextBlock::TextOutput(FileBase& file, void*) const { WriteDocumentText(file, text); }

namespace {

// The command word without its leading "/", and whether it closes.
LString CommandWord(const LString& _command, bool& close) {
  KS_REQUIRE(_command.length() > 0);
  close = _command[0] == '/';
  return close ? _command.substr(1) : _command;
}

// The tag of a command word (see the table in the header of the format).
LString CommandTag(const LString& word, bool close) {
  static const struct {
    const char* word;
    const char* tag;
  } kSimple[] = {{"br", "br"}, {"hr", "hr"}, {"tab", "tab"}, {"bold", "b"}, {"underline", "u"}, {"italic", "i"}};
  for (const auto& entry : kSimple)
    if (word == entry.word) return entry.tag;
  if (word.substr(0, 7) == "style=\"") {
    const LString& _command = word;
    KS_REQUIRE(_command.length() > 7);
    KS_REQUIRE(_command[_command.length() - 1] == '\"');
    return "span class=\"" + word.substr(7, word.length() - 8) + "\"";
  }
  if (word == "style") return "span";
  if (word == "font" || word == "align" || word == "valign") {
    KS_REQUIRE(close);
    return word == "font" ? "font" : "div";
  }
  return "noHTMLEquivalent_" + word;
}

}  // namespace

void SimpleCommand::HTMLOutput(FileBase& file, void*) const {
  bool close = false;
  const LString word = CommandWord(_command, close);
  WriteDocumentText(file, (close ? "</" : "<") + CommandTag(word, close) + ">\n");
}

void SimpleCommand::TextOutput(FileBase& file, void*) const {
  bool close = false;
  const LString word = CommandWord(_command, close);
  if (word == "br")
    WriteDocumentText(file, "\n");
  else if (word == "hr")
    WriteDocumentText(file, "\n" + LString('*', 66) + "\n");
  else if (word == "tab")
    WriteDocumentText(file, "\t");
}

// ---------------------------------------------------------------------------------------------
// Font and alignment blocks

void StdFont::Clear() {
  face = LString();
  size = numNOTSET;
  color = LString();
}

void StdFont::HTMLOutput(FileBase& file, void*) const {
  LString html = "\n<font";
  if (FontFaceIsSet()) html += " face=\"" + face + "\"";
  if (FontSizeIsSet()) html += " size=\"" + DWord2Str(size) + "\"";
  if (FontColorIsSet()) html += " color=\"" + color + "\"";
  html += ">\n";
  WriteDocumentText(file, DocumentIndentation() + html);
  RaiseDocumentIndentation();
}

void StdAlign::HTMLOutput(FileBase& file, void*) const {
  if (align == alignNOTSET) return;
  WriteDocumentText(file, DocumentIndentation() + "\n<div " + AlignAttribute(align) + ">\n");
  RaiseDocumentIndentation();
}

void StdVAlign::HTMLOutput(FileBase& file, void*) const {
  if (valign == valignNOTSET) return;
  WriteDocumentText(file, DocumentIndentation() + "\n<div " + VAlignAttribute(valign) + ">\n");
  RaiseDocumentIndentation();
}

// ---------------------------------------------------------------------------------------------
// Body and document

StdDocumentBody::StdDocumentBody() : body(std::make_unique<DocumentAtoms>()) {}

StdDocumentBody::StdDocumentBody(const StdDocumentBody& x) : StdDocumentBody() { *this = x; }

StdDocumentBody& StdDocumentBody::operator=(const StdDocumentBody& x) {
  if (this == &x) return *this;
  Clear();
  KS_REQUIRE(body != NULL && x.body != NULL);
  *body = *x.body;
  return *this;
}

StdDocumentBody::~StdDocumentBody() = default;

StdDocumentBody& StdDocumentBody::operator+=(const DocumentAtom& atom) {
  KS_REQUIRE(body != NULL);
  body->Add(atom);
  return *this;
}

StdDocumentBody& StdDocumentBody::operator+=(const LString& text) {
  KS_REQUIRE(body != NULL);
  body->Add(TextBlock(text));
  return *this;
}

DWORD StdDocumentBody::Count() const {
  KS_REQUIRE(body != NULL);
  return body->Count();
}

void StdDocumentBody::Clear() {
  KS_REQUIRE(body != NULL);
  for (DWORD i = 0; i < body->Count(); ++i) (*body)[i].Clear();
  body->Empty();
}

void StdDocumentBody::HTMLOutput(FileBase& file, void*) const {
  KS_REQUIRE(body != NULL);
  for (DWORD i = 0; i < body->Count(); ++i) (*body)[i].HTMLOutput(file, nullptr);
}

void StdDocumentBody::TextOutput(FileBase& file, void*) const {
  KS_REQUIRE(body != NULL);
  for (DWORD i = 0; i < body->Count(); ++i) (*body)[i].TextOutput(file, nullptr);
}

StdDocument& StdDocument::operator+=(const DocumentAtom& atom) {
  body += atom;
  return *this;
}

StdDocument& StdDocument::operator+=(const LString& text) {
  body += text;
  return *this;
}

StdDocument& StdDocument::operator+=(const StdDocument& other) {
  body += static_cast<const DocumentAtom&>(other.body);
  return *this;
}

void StdDocument::HTMLOutput(FileBase& file, void*) const {
  KS_REQUIRE(file.IsOpen());
  ResetDocumentIndentation();
  body.HTMLOutput(file, nullptr);
}

void StdDocument::TextOutput(FileBase& file, void*) const {
  KS_REQUIRE(file.IsOpen());
  ResetDocumentIndentation();
  body.TextOutput(file, nullptr);
}

LString DocumentWholeNumber(double value) {
  if (std::isnan(value)) return "0";
  const double truncated = std::trunc(value);
  if (truncated >= 2147483647.0) return LargeInt2Str(INT32_MAX);
  if (truncated <= -2147483648.0) return LargeInt2Str(INT32_MIN);
  return LargeInt2Str(static_cast<std::int32_t>(truncated));
}

LString DocumentSignedNumber(DWORD value) { return LargeInt2Str(static_cast<std::int32_t>(value)); }
