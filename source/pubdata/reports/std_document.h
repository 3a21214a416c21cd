// The standard document format: a small document model written out as an HTML fragment or as
// plain text.
//
// A document holds a body, an ordered list of elements (`DocumentAtom`): text, commands (line
// breaks, rules, tabs, inline formatting and the closings of blocks), font and alignment blocks,
// tables (std_document_tables.h) and form controls (std_document_forms.h). Elements are values:
// adding one stores a deep copy (`Duplicate`), so the caller's object stays independent. The
// format has no stored form; `StdOutput` and `Parse` do nothing.
//
// Output goes to an open file piece by piece as it is made. HTML output writes text and values
// as they stand, without escaping, and writes no page frame. Font and alignment blocks write
// only their opening tag (the commands "/font", "/align", "/valign" close them); each opening
// raises the indentation level (tabs in front of later opening tags), which every document
// output starts at 0. The level belongs to the calling thread.
//
// Objects come from the tracked heap. An element, body or document belongs to one thread at a
// time. Every check of the format is fatal (`Xfatal`); output stops there and what was written
// stays in the file.
#pragma once

#include <memory>

#include "standard/instance_heap.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class FileBase;
class DocumentAtoms;

// An unsigned 32-bit field of the format that is not set.
inline constexpr DWORD numNOTSET = 0xFFFFFFFFu;

enum ENUM_Align : DWORD { alignNOTSET = 0, alignDEFAULT = 1, alignLEFT = 2, alignRIGHT = 3, alignCENTER = 4 };
enum ENUM_VAlign : DWORD { valignNOTSET = 0, valignDEFAULT = 1, valignMIDDLE = 2, valignTOP = 3, valignBOTTOM = 4 };

// The attribute forms ("align=\"left\"", "valign=\"top\"", ...; empty above 4). Fatal
// pre-conditions "align != alignNOTSET" and "valign != alignNOTSET".
LString AlignAttribute(ENUM_Align align);
LString VAlignAttribute(ENUM_VAlign valign);

// The indentation of the HTML output: `tabLevel` tab characters (fatal pre-condition
// "tabLevel >= 0"), the level raised by one, and the level set back to 0.
LString DocumentIndentation();
void RaiseDocumentIndentation();
void ResetDocumentIndentation();

// Writes the characters of the text (no terminating zero).
void WriteDocumentText(FileBase& file, const LString& text);

// Numbers as the document files write them: a real cut to its whole part and held in 32 bits
// (NaN gives "0", values beyond the range the range's end), and a word read as signed.
LString DocumentWholeNumber(double value);
LString DocumentSignedNumber(DWORD value);

class DocumentAtom : public IInstanceHeap {
 public:
  virtual ~DocumentAtom() = default;
  // A new object of the element's own class holding a deep copy.
  virtual std::unique_ptr<DocumentAtom> Duplicate() const = 0;
  virtual void Clear() = 0;
  virtual void StdOutput(FileBase& file, void* context) const = 0;
  virtual void Parse(FileBase& file, void* context) = 0;
  virtual void HTMLOutput(FileBase& file, void* context) const = 0;
  virtual void TextOutput(FileBase& file, void* context) const = 0;
};

// The parts every element class shares: `Duplicate` as a copy of the class, and the two
// operations the format leaves empty.
template <class Derived, class Base = DocumentAtom>
class DocumentElement : public Base {
 public:
  using Base::Base;
  std::unique_ptr<DocumentAtom> Duplicate() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  void StdOutput(FileBase&, void*) const override {}
  void Parse(FileBase&, void*) override {}
};

class TextBlock : public DocumentElement<TextBlock> {
 public:
  TextBlock() = default;
  explicit TextBlock(const LString& text) : text(text) {}
  TextBlock(const TextBlock&) = default;
  TextBlock& operator=(const TextBlock&) = default;
  TextBlock& operator=(const LString& value);
  TextBlock& operator+=(const LString& value);
  TextBlock& operator+=(const TextBlock& other);

  const LString& Text() const { return text; }
  void Clear() override { text = LString(); }
  // Every CR LF, then every remaining LF, becomes "<BR>"; nothing else changes.
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  LString text;
};

// A command word, optionally closing ("/bold"): br, hr, tab, bold, underline, italic,
// style="class", style, and the closings of font, align and valign.
class SimpleCommand : public DocumentElement<SimpleCommand> {
 public:
  SimpleCommand() = default;
  explicit SimpleCommand(const LString& command) : _command(command) {}
  SimpleCommand(const SimpleCommand&) = default;
  SimpleCommand& operator=(const SimpleCommand&) = default;

  const LString& Command() const { return _command; }
  // The command stays.
  void Clear() override {}
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  LString _command;
};

class StdFont : public DocumentElement<StdFont> {
 public:
  StdFont() = default;
  StdFont(const StdFont&) = default;
  StdFont& operator=(const StdFont&) = default;

  void FontFace(const LString& face) { this->face = face; }
  void FontSize(const unsigned int& size) { this->size = size; }
  void FontColor(const LString& color) { this->color = color; }
  bool FontFaceIsSet() const { return !face.empty(); }
  bool FontSizeIsSet() const { return size != numNOTSET; }
  bool FontColorIsSet() const { return !color.empty(); }

  void Clear() override;
  // "\n<font face=.. size=.. color=..>\n" after the indentation; raises the level.
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase&, void*) const override {}

 private:
  LString face;
  DWORD size = numNOTSET;
  LString color;
};

class StdAlign : public DocumentElement<StdAlign> {
 public:
  explicit StdAlign(ENUM_Align align) : align(align) {}
  StdAlign(const StdAlign&) = default;
  StdAlign& operator=(const StdAlign&) = default;

  void Clear() override { align = alignNOTSET; }
  // "\n<div align=..>\n" after the indentation, raising the level; nothing when not set.
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase&, void*) const override {}

 private:
  ENUM_Align align;
};

class StdVAlign : public DocumentElement<StdVAlign> {
 public:
  explicit StdVAlign(ENUM_VAlign valign) : valign(valign) {}
  StdVAlign(const StdVAlign&) = default;
  StdVAlign& operator=(const StdVAlign&) = default;

  void Clear() override { valign = valignNOTSET; }
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase&, void*) const override {}

 private:
  ENUM_VAlign valign;
};

// An ordered list of owned elements.
class StdDocumentBody : public DocumentElement<StdDocumentBody> {
 public:
  StdDocumentBody();
  StdDocumentBody(const StdDocumentBody& x);
  StdDocumentBody& operator=(const StdDocumentBody& x);
  ~StdDocumentBody() override;

  // Appends a duplicate of the element, or a `TextBlock` holding the text.
  StdDocumentBody& operator+=(const DocumentAtom& atom);
  StdDocumentBody& operator+=(const LString& text);
  DWORD Count() const;

  // Clears every element, then removes them.
  void Clear() override;
  // Each element's output in order, each with a null context.
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  std::unique_ptr<DocumentAtoms> body;
};

class StdDocument : public IInstanceHeap {
 public:
  StdDocument() = default;
  StdDocument(const StdDocument&) = default;
  StdDocument& operator=(const StdDocument&) = default;
  virtual ~StdDocument() = default;

  virtual void Clear() { body.Clear(); }
  StdDocument& operator+=(const DocumentAtom& atom);
  StdDocument& operator+=(const LString& text);
  // Appends a copy of the other document's body as one nested element.
  StdDocument& operator+=(const StdDocument& other);

  virtual void StdOutput(LString&, void*) const {}
  virtual void Parse(FileBase&, void*) {}
  // Fatal pre-condition "file.IsOpen()"; the level starts at 0.
  virtual void HTMLOutput(FileBase& file, void* context) const;
  virtual void TextOutput(FileBase& file, void* context) const;

 private:
  StdDocumentBody body;
};
