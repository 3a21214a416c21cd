// What the standard controls share: their state object kept in the window's extra bytes, the
// painting and font messages, the notification to the parent, and the colour message that lets
// the parent choose the brush.
#pragma once

#include <string>

#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/gdi.h"
#include "platform/window/icons.h"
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

// The painting and font messages every self-drawn control answers alike: WM_PAINT through
// `paint(window, dc, state)`, no separate background erase (the painter fills the whole
// control), WM_SETFONT and WM_GETFONT on `state.font`. True when `message` was one of them, with
// its result in `answer`.
template <typename State, typename Painter>
bool PaintAndFontMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, State& state, Painter paint,
                         LRESULT& answer) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paintInfo;
      HDC dc = BeginPaint(window, &paintInfo);
      paint(window, dc, state);
      EndPaint(window, &paintInfo);
      answer = 0;
      return true;
    }
    case WM_ERASEBKGND: answer = 1; return true;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(window, nullptr, true);
      answer = 0;
      return true;
    case WM_GETFONT: answer = reinterpret_cast<LRESULT>(state.font); return true;
    default: return false;
  }
}

void Notify(HWND control, WORD code);
// Sends WM_NOTIFY to the parent with the header filled in as coming from the control; the
// parent's answer (0 without a parent).
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);
// The height of one line of text in the font (the window's DC font when null) plus `padding`,
// and at least the images' height plus `imagePadding` when there are images.
int TextRowHeight(HWND window, HFONT font, HIMAGELIST images, int padding, int imagePadding);
// Asks the parent for the background brush by `colourMessage` (WM_CTLCOLOR...); the parent's
// default gives the system colours.
HBRUSH ParentBrush(HWND control, HDC dc, UINT colourMessage);
// Registers a control class whose state pointer lives in the window's extra bytes.
void RegisterControlClass(const char* name, WNDPROC procedure);

}  // namespace controls
