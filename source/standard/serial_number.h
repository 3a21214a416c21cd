// GenerateSerialNoFromText: a fixed-form code derived from a text.
//
// The code is the MD5 digest (RFC 1321) of the text's bytes as 32 upper-case hexadecimal
// digits; the same text gives the same code on every machine; the empty text gives the empty
// text. It identifies; it does not protect a secret (MD5 is no longer a sound keyed check).
// Thread-safe.
#pragma once

#include "standard/lstring.h"

LString GenerateSerialNoFromText(const LString& text);
