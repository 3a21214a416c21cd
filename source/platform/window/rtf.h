// Rich text as the rich edit keeps it, and its RTF form: paragraphs with an alignment, indents
// and bullets, each a list of runs of 8-bit (Windows-1252) text with one character format.
// The RTF reader takes the control words of that subset (and the common symbols and escapes)
// and skips every other destination; the writer writes the same subset, 7-bit clean: bytes
// above 127 go out as \'hh escapes, so the text survives any 7-bit handling.
//
// RTF comes from outside: a text that does not start as RTF, groups nested deeper than 512,
// or a document longer than 64 MiB raise Xmsg; unknown control words are ignored.
#pragma once

#include <string>
#include <vector>

#include "platform/window/win_types.h"

struct RichCharFormat {
  bool bold = false, italic = false, underline = false, strikeout = false;
  int halfPoints = 20;  // the size, in half points
  std::string face = "Arial";
  COLORREF colour = 0;  // black: the automatic colour
  friend bool operator==(const RichCharFormat&, const RichCharFormat&) = default;
};

struct RichParaFormat {
  WORD alignment = 1;  // 1 left, 2 right, 3 centre, 4 justified
  WORD numbering = 0;  // 0 none, 1 bullets
  LONG startIndent = 0, rightIndent = 0, firstIndent = 0;  // twips
  friend bool operator==(const RichParaFormat&, const RichParaFormat&) = default;
};

struct RichRun {
  std::string text;
  RichCharFormat format;
  friend bool operator==(const RichRun&, const RichRun&) = default;
};

struct RichParagraph {
  RichParaFormat format;
  std::vector<RichRun> runs;
  // Appends text (without line ends), joining it to the last run when the format is the same.
  void Add(const std::string& text, const RichCharFormat& format);
  std::string Text() const;
  friend bool operator==(const RichParagraph&, const RichParagraph&) = default;
};

// Never empty: a document has at least one paragraph.
struct RichDocument {
  std::vector<RichParagraph> paragraphs{RichParagraph()};
  friend bool operator==(const RichDocument&, const RichDocument&) = default;
};

RichDocument ReadRtf(const std::string& rtf);
std::string WriteRtf(const RichDocument& document);
// Plain text: paragraphs joined by "\r\n"; from plain text, "\r\n", "\n" or "\r" end paragraphs.
std::string PlainText(const RichDocument& document);
RichDocument FromPlainText(const std::string& text, const RichCharFormat& format = {});
