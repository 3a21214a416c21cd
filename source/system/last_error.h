// The text of a system error: "(" + the error number in decimal + ") " + the system's text for
// it; "Unknown" in place of the text when the number is 0, "Message not found" when the system
// has no text for the number. Never throws.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

// The calling thread's last system error (errno).
LString LastErrorString();
// A given error number.
LString LastErrorString(const DWORD& errorNumber);
