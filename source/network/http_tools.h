// HTTP texts: version texts, reason phrases, start-line fields and URL parameter strings.
//
// Pure functions of their arguments; callable from any thread; nothing throws.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

class VarArray;

// "HTTP/" + major + "." + minor.
LString HTTPVer(const DWORD& major, const DWORD& minor);
// Parses a version text ("HTTP/1.1", any case of "http/"): both numbers set to 0 first; false
// when the text is not one (a failure after the major number leaves that number set).
bool HTTPVer(const LString& text, DWORD& major, DWORD& minor);

// The phrase of an HTTP/1.1 status code; "Unknown" for any other code.
LString ReasonPhrase(const DWORD& statusCode);

// The parameters of a URL or query text: everything up to the first "?" is dropped; each
// "name=value" pair separated by "&" is URL-decoded, the name lower-cased, and appended to
// `out` (emptied first). A name without "=" runs on to the next "=".
void ParseURLString(VarArray& out, const LString& text);
// "name=value" pairs joined by "&", names (keeping their case) and values URL-encoded.
LString URLString(const VarArray& parameters);

// A start line taken apart at single blanks: the first field, the second, and the rest.
struct StartLineParts {
  explicit StartLineParts(const LString& line);
  LString first, second, rest;
};
