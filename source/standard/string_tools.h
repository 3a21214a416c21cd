// String tools: padding, trimming, centring, character translation, fields, search and
// replace, comment-free flattening, wrapping, URL coding and the text cleaners.
//
// Every function except GetField and SearchReplace (which change their first argument) takes
// its arguments by value or const reference and returns a new string. "Blank" means a space
// or a tab; line feeds and carriage returns are never blanks. Character classes are ASCII;
// case mapping is the system's single-byte one (`to_lower` / `to_upper`). No state, no lock:
// callable from any thread. Fatal pre-conditions are noted where they apply; bad text never
// fails a fatal check.
#pragma once

#include "standard/lstring.h"

// The text followed by copies of `c` up to `width` characters; a text not shorter than the
// width comes back unchanged. Pad pads with spaces.
LString PadCh(const LString& text, char c, unsigned int width);
LString Pad(const LString& text, unsigned int width);
// The same with the copies in front.
LString LeftPadCh(const LString& text, char c, unsigned int width);
LString LeftPad(const LString& text, unsigned int width);
// Without leading / trailing / both blanks; an all-blank text gives the empty string.
LString TrimLead(const LString& text);
LString TrimTrail(const LString& text);
LString Trim(const LString& text);
// Trim under the name most of the system uses.
LString StripString(const LString& text);
// The last n characters (the whole text when n is not smaller than its length).
LString Right(const LString& text, unsigned int n);
// The text centred in `width` characters: half the padding (rounded down) in front, the rest
// behind; a text longer than the width comes back unchanged. Center pads with spaces.
LString CenterCh(const LString& text, char c, unsigned int width);
LString Center(const LString& text, unsigned int width);
// Every character of `text` found in `from` becomes the character at the same index of `to`
// (the first occurrence in `from` counts); lists of different lengths change nothing.
LString Substitute(const LString& text, const LString& from, const LString& to);
LString Upcase(const LString& text);
LString Locase(const LString& text);

// Source text without comments and layout: "//" to the end of the line and "/*" to the next
// "*/" are dropped; a double-quoted text on one line (a quote after "\" does not end it) is
// copied unchanged; a line break (LF or CR LF) adds nothing, the blank before it is dropped
// and the blanks after it are skipped, so lines are joined without a separator; leading
// blanks are dropped, other runs of blanks become one space, and a trailing blank is dropped.
LString FlattenString(const LString& text);

// Removes and returns the part of `text` before the first `separator`, which is removed too;
// without a separator the whole text is returned and `text` becomes empty. Nothing is trimmed.
LString GetField(LString& text, char separator);
// Replaces every occurrence of `search` in `text`, left to right, without rescanning what was
// inserted ("aaaa", "aa" -> "a" gives "aa"). Fatal pre-condition "search.length() > 0".
void SearchReplace(LString& text, const LString& search, const LString& replacement);
// Copies without every occurrence of `part` (an empty part removes nothing) or of `c`.
LString RemoveSubString(const LString& text, const LString& part);
LString RemoveCharacter(const LString& text, char c);
// A copy with every `from` replaced by `to`.
LString ReplaceCharacter(const LString& text, char from, char to);

// Non-empty and every character an ASCII letter / decimal digit / either.
// A blank or a tab.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// -1, 0 or 1 as `a` sorts before, with or after `b` compared in lower case.
int CompareNamesIgnoringCase(const LString& a, const LString& b);

bool IsAlpha(const LString& text);
bool IsNumeric(const LString& text);
bool IsAlphaNumeric(const LString& text);
// Whether `text` starts with `prefix` (case-sensitive); an empty prefix is never a prefix.
bool IsPrefix(const LString& text, const LString& prefix);
// Whether `text` starts with `prefix` ignoring letter case; an empty prefix always is one.
bool IsPrefixIgnoringCase(const LString& text, const LString& prefix);

// Cuts `text` into lines, each followed by `lineEnd` (the last one too). Each line is taken
// from the start of the remaining text: when `breakMark` starts within the first
// `_lineWrapLen` characters or right after them, the line is the text before it and the mark
// is consumed (so a full-width line followed by the mark adds no empty line); else,
// when fewer than _lineWrapLen - 1 characters remain, they are the line; else the line ends
// at the last space at or before position _lineWrapLen - 1 (the space is consumed) or, when
// there is none, is the first _lineWrapLen characters. Lines and the remaining text lose
// their leading and trailing blanks. Fatal pre-condition "_lineWrapLen > 1".
LString WrapText(const LString& text, const unsigned int _lineWrapLen, const LString& breakMark,
                 const LString& lineEnd);

// ASCII letters and digits stay; every other byte becomes "%" and two upper-case hex digits.
LString EncodeURLString(const LString& text);
// "%hh" becomes that byte and "+" a space; a "%" not followed by two hexadecimal digits is
// kept as it stands (as web servers and Python's unquote do). A decoded zero byte is logged
// ("DecodeURLString error - found binary zero in decode.  String was : " + text) and kept.
LString DecodeURLString(const LString& text);

// Without the characters & , : ; ' " < >, then cut to `length` characters unless it is
// 0xFFFFFFFF.
LString StripTextSimple(const LString& text, const unsigned int& length);
// Keeps ASCII letters, digits, space and ( ) - . _, plus "," and "@" when asked; with
// `transliterate` the accented letters of the ANSI code page become plain ones ("OE", "oe",
// "AE", "ae" for the ligatures); everything else is dropped. The result is trimmed and, when
// `maxLength` is not 0xFFFFFFFF, cut to that many characters and trimmed again.
LString StripTextSimple2(const LString& text, const bool& keepComma, const bool& keepAt,
                         const bool& transliterate, const unsigned int& maxLength);

// "[" text "]".
LString AddBrackets(const LString& text);
// The text between a leading "[" and a trailing "]". Fatal pre-conditions "S[0] == '['" and
// "S[S.length()-1] == ']'".
LString StripBrackets(const LString& S);

// Copies at most size - 1 characters of `source` (null: none) into `destination` and always
// writes a terminating zero after them (nothing at all when size is 0). Returns destination.
char* CopyString(char* destination, const char* source, unsigned int size);

// The value of the environment variable named by `name` in upper case; empty when unset.
// The second argument is not used.
LString GetEnvString(const LString& name, const LString& unused = LString());
