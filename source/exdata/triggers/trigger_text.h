// The trigger text reader: text preparation and the reader every statement takes its words from.
//
// `PrepareTriggerText` turns a loaded script into its prepared form: "//" starts a comment up to
// the end of the line (double quotes do not protect it), spaces and tabs at both ends of a line
// go, empty lines go, a carriage return directly before a line feed goes, and a non-empty text
// ends with a line feed.
//
// `TriggerParseStream` reads a prepared text: characters, lines, words and tokens (a word that
// begins with "(", "[", "{", "<" or a double quote runs to its matching closer, line breaks
// inside dropped), blocks, parameter lists and text up to a marker. It knows nothing of
// statements. Blanks are space, tab, line feed and carriage return. While an echo stream is
// set, tokens and blocks write every character they read to it (peeks do not).
//
// Read errors are `Xmsg`: "Unexpected end", "Missing limit", "Unexpected end of file",
// "Expected to find parameter block... ([[byref] param[,...]])", "Unbalanced ) - ",
// "Unbalanced terminal ", "could not find marker ". After a failed read the reader stays where
// the failure was found, except in `PeekToken`, which returns to where it was. A reader is used
// by one thread at a time.
#pragma once

#include <iosfwd>
#include <string>

#include "collect/containers/string_list.h"
#include "standard/lstring.h"

// The prepared form of `length` bytes of script text (may hold zero bytes; they are kept).
LString PrepareTriggerText(const char* source, unsigned int length);

class TriggerParseStream {
 public:
  // Owns the text; `Xmsg` "Trigger text is empty (len != 0)" for an empty one.
  TriggerParseStream(const LString& text, std::ostream* echo);
  TriggerParseStream(const TriggerParseStream&) = delete;
  TriggerParseStream& operator=(const TriggerParseStream&) = delete;

  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

  // Next character (advancing) / without advancing; 0 at the end.
  char GetChar();
  char PeekChar() const;
  bool Eof() const { return pos_ >= text_.size(); }
  bool AtStart() const { return pos_ == 0; }
  unsigned int Tell() const { return static_cast<unsigned int>(pos_); }
  void Seek(unsigned int offset) { pos_ = offset > text_.size() ? text_.size() : offset; }
  void Unget() {
    if (pos_ > 0) --pos_;
  }
  // Consumes blanks and one more character, which it returns; 0 at the end.
  char SkipBlanks();

  // The text up to the next line feed, which is consumed; at a line feed an empty text (the line
  // feed stays); the rest of the text at the end.
  LString ReadLine();
  // The text up to the first occurrence of `marker` (ignoring case); the marker is consumed.
  LString ReadToMarker(const LString& marker);
  // The next token: up to one of `terminators` (ignoring case; consumed, not part of it) or,
  // with `stopAtBlank`, a blank. `lastChar` receives the character that ended it.
  LString ReadToken(const char* terminators, bool stopAtBlank, char* lastChar = nullptr);
  // The same token without consuming it; a failed read gives an empty token and lastChar 0.
  LString PeekToken(const char* terminators, bool stopAtBlank, char* lastChar = nullptr);
  LString ReadWord(char* lastChar = nullptr) { return ReadToken(nullptr, true, lastChar); }
  LString PeekWord() { return PeekToken(nullptr, true); }
  // The block whose opener has just been consumed; `limits` is opener and closer, or the closer.
  LString ReadBlock(const LString& limits);
  // The parameter list whose "(" has just been consumed.
  StringList ReadParams();

  // The character that ended the most recent token (0 after `ReadToMarker`, a line feed after
  // `ReadLine`).
  char lastTerminator = 0;

 private:
  char Take();  // next character, echoed while echo is on

  std::string text_;
  size_t pos_ = 0;
  std::ostream* echo_;
  bool echoOn_;
};
