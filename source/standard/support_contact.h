// The support contact that messages to the user show.
//
// Each text is the running program's string resource (7406 the e-mail address, 7407 the web
// domain) when the program has one, else the built-in default; at most 127 characters. The
// first answer stays for the rest of the process. Thread-safe; never throws.
#pragma once

#include "standard/lstring.h"

LString GetHelpSupportEmail();
LString GetHelpSupportDomain();

// The built-in defaults, used when the program carries no such string.
inline constexpr const char kDefaultHelpSupportEmail[] = "support@kelk.example";
inline constexpr const char kDefaultHelpSupportDomain[] = "kelk.example";
