// Opening a document or an address with the desktop's preferred program: `ShellExecute` with
// the verb "open" (or none) starts `xdg-open` with the file or address as its one argument. The
// program is started from an argument vector, never through a shell, so no character of the
// name can turn into a command. A local file that does not exist is refused before anything is
// started.
#pragma once

#include "platform/window/win_types.h"

// Results below 33 are errors, as the published call reports them.
inline constexpr long SE_ERR_FNF = 2, SE_ERR_PNF = 3, SE_ERR_ACCESSDENIED = 5, SE_ERR_NOASSOC = 31;
inline constexpr long SHELL_OPEN_STARTED = 42;

// Opens `file` (a path, or an address with a scheme such as "https:" or "mailto:"). `parameters`
// and `directory` are accepted for the published form; the opener takes neither. Answers a
// value above 32 when the opener was started, else one of the SE_ERR_ values.
long ShellExecute(HWND owner, const char* verb, const char* file, const char* parameters, const char* directory,
                  int show);
