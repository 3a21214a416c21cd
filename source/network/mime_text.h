// The text rules of mail messages: line ends, header folding and what a header may hold.
//
// Mail texts use CR LF line ends. Header lines are folded at 990 characters: a longer line is
// broken at its last space, tab or comma within the first 990 characters (a comma stays at the
// end of the line), else cut at 990, and each continuation line begins with one space.
//
// Header names and values written into a message must not hold CR or LF (they would start new
// header lines); names must be printable ASCII without blanks or ":". Pure functions; thread-safe.
#pragma once

#include "standard/lstring.h"

// The line end of mail texts.
inline constexpr char kCRLF[] = "\r\n";

// A space or a horizontal tab.
bool IsLinearWhiteSpace(const char c);
// A non-empty text of spaces and tabs only.
bool IsLinearWhiteSpace(const LString& text);

// Every LF not directly preceded by CR becomes CR LF; CR LF pairs and lone CRs stay.
LString ConvertToCRLF(const LString& text);

// The header text folded into lines of at most 990 characters, each ending in CR LF.
LString FoldHeaderFields(const LString& text);

// Whether a text may be written as a header value (no CR, no LF), and as a header field name
// (non-empty printable ASCII without blanks and without ":").
bool ValidHeaderValue(const LString& value);
bool ValidHeaderName(const LString& name);
