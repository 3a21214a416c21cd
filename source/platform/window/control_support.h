// What the standard controls share: their state object kept in the window's extra bytes, the
// notification to the parent, and the colour message that lets the parent choose the brush.
#pragma once

#include <string>

#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/gdi.h"
#include "platform/window/window_system.h"

namespace controls {

// The control's state, made at WM_NCCREATE and deleted at WM_NCDESTROY.
template <typename State>
State* StateOf(HWND window) {
  return reinterpret_cast<State*>(GetWindowLongPtr(window, 0));
}
template <typename State>
State* MakeState(HWND window) {
  auto* state = new State();
  SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(state));
  return state;
}
template <typename State>
void DropState(HWND window) {
  delete StateOf<State>(window);
  SetWindowLongPtr(window, 0, 0);
}

void Notify(HWND control, WORD code);
// Asks the parent for the background brush by `colourMessage` (WM_CTLCOLOR...); the parent's
// default gives the system colours.
HBRUSH ParentBrush(HWND control, HDC dc, UINT colourMessage);
// Registers a control class whose state pointer lives in the window's extra bytes.
void RegisterControlClass(const char* name, WNDPROC procedure);

}  // namespace controls
