// What the drawing layer, the back-ends and the test driver need of the window system beyond
// its public functions. Not for the display code.
#pragma once

#include <string>

#include "platform/window/region.h"
#include "platform/window/win_types.h"

struct Surface;

namespace window_internal {

// Where a window's pixels are: the top-level window's surface, the window's client origin in
// it, and the part of the surface the window may draw on (its rectangle cut by its ancestors,
// less the visible windows above it and, with `clipChildren`, its visible children).
struct DrawTarget {
  HWND topLevel = nullptr;
  Surface* surface = nullptr;
  POINT origin;
  PixelRegion visible;
};
bool TargetOf(HWND window, bool clipChildren, DrawTarget& target);
// Takes the window's invalid region (client coordinates) and its erase flag; validates it.
PixelRegion TakeUpdate(HWND window, bool& erase);
// Tells the back-end that the top-level window's surface changed inside `dirty`.
void Changed(HWND topLevel, const RECT& dirty);
// The window's class background brush.
HBRUSH ClassBrush(HWND window);

// Mouse input at a screen point goes to the capture window or the window under the point, in
// its client coordinates; key input to the focus window of the active window's thread.
// Answers the window the message went to (null: none).
HWND InjectMouse(UINT message, POINT screen, WPARAM keys);
HWND InjectKey(UINT message, WPARAM key, LPARAM data);
// Whether messages sent from other threads wait for the calling thread.
bool HasSentMessages();
// Whether the handle value is one of the window system's (true also for destroyed windows).
bool IsWindowHandleValue(const void* value);

// 8-bit text (Windows-1252) as UTF-8, and back: characters the code page lacks, and bytes that
// are no UTF-8, become '?'.
std::string Utf8FromAnsi(const std::string& text);
std::string AnsiFromUtf8(const std::string& text);

}  // namespace window_internal
