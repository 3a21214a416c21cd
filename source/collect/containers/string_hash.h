// StringHash: the 32-bit hash of every name-keyed dictionary (and the record checksum of the
// paged table file). Case-sensitive; stable across platforms and releases, because stored files
// carry it.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

DWORD StringHash(const LString& text);
DWORD StringHash(const void* bytes, DWORD length);
