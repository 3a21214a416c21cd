// The help viewer: pages of a compiled help file shown in an HTML view window, asked for by
// context id (the file's context map turns it into a page), by page name, or the file's first
// page for the contents. One viewer window serves the program; it is made on first use and
// closed by HH_CLOSE_ALL.
#pragma once

#include <cstdint>

#include "platform/window/win_types.h"

inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000, HH_DISPLAY_TOC = 0x0001, HH_DISPLAY_INDEX = 0x0002,
                      HH_HELP_CONTEXT = 0x000F, HH_CLOSE_ALL = 0x0012;

// Shows the page `command` asks for: HH_HELP_CONTEXT with the context id in `data`,
// HH_DISPLAY_TOPIC with the page name (a C string) in `data`, HH_DISPLAY_TOC or
// HH_DISPLAY_INDEX the file's first page. Answers the viewer window, or null when the file
// cannot be opened or has no such page (the viewer then stays as it was). HH_CLOSE_ALL closes
// the viewer and answers null.
HWND HtmlHelp(HWND owner, const char* file, UINT command, std::uintptr_t data);
