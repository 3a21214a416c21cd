// The up-down control: two arrow buttons that step a position within a range, with an optional
// buddy window that shows (and, with UDS_SETBUDDYINT, holds) the position as decimal text.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/window/common_controls.h"
#include "platform/window/control_support.h"

namespace {

struct UpDownState {
  int lower = 100;  // a new up-down runs from 100 down to 0
  int upper = 0;
  int position = 0;
  HWND buddy = nullptr;
  int pressed = 0;  // +1 upper arrow held, -1 lower arrow held
  HFONT font = nullptr;
};

DWORD UpDownStyle(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

// The position as the buddy's text has it, when the buddy holds it; otherwise the stored one.
// Answers false when the text is no number in the range.
bool UpDownReadBuddy(const UpDownState& state, HWND window, int& position) {
  position = state.position;
  if (!state.buddy || !(UpDownStyle(window) & UDS_SETBUDDYINT)) return true;
  std::string text = GetWindowTextString(state.buddy);
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || (end && *end != '\0')) return false;
  const int low = std::min(state.lower, state.upper), high = std::max(state.lower, state.upper);
  if (value < low || value > high) return false;
  position = static_cast<int>(value);
  return true;
}

void UpDownWriteBuddy(const UpDownState& state, HWND window) {
  if (!state.buddy || !(UpDownStyle(window) & UDS_SETBUDDYINT)) return;
  std::string text = std::to_string(std::abs(state.position));
  if (!(UpDownStyle(window) & UDS_NOTHOUSANDS))
    for (int at = static_cast<int>(text.size()) - 3; at > 0; at -= 3) text.insert(static_cast<std::size_t>(at), ",");
  if (state.position < 0) text.insert(0, "-");
  SetWindowText(state.buddy, text.c_str());
}

int UpDownClamp(const UpDownState& state, int value) {
  return std::clamp(value, std::min(state.lower, state.upper), std::max(state.lower, state.upper));
}

// One step as the user makes it: `direction` +1 for the upper arrow (towards `upper`), -1 for
// the lower one.
void UpDownStep(HWND window, UpDownState& state, int direction) {
  int current = state.position;
  UpDownReadBuddy(state, window, current);
  const int delta = state.upper >= state.lower ? direction : -direction;
  NMUPDOWN notice;
  notice.iPos = current;
  notice.iDelta = delta;
  if (controls::NotifyParent(window, notice.hdr, UDN_DELTAPOS) != 0) return;
  HWND parent = GetParent(window);
  const int low = std::min(state.lower, state.upper), high = std::max(state.lower, state.upper);
  int next = current + notice.iDelta;
  if (next < low || next > high) {
    if (UpDownStyle(window) & UDS_WRAP) next = next < low ? high : low;
    else next = UpDownClamp(state, next);
  }
  state.position = next;
  UpDownWriteBuddy(state, window);
  if (parent) {
    const UINT message = (UpDownStyle(window) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessage(parent, message, SB_THUMBPOSITION | (static_cast<WPARAM>(static_cast<WORD>(next)) << 16),
                reinterpret_cast<LPARAM>(window));
    SendMessage(parent, message, SB_ENDSCROLL | (static_cast<WPARAM>(static_cast<WORD>(next)) << 16),
                reinterpret_cast<LPARAM>(window));
  }
}

void PaintUpDown(HWND window, HDC dc, UpDownState& state) {
  RECT client;
  GetClientRect(window, client);
  const bool horizontal = (UpDownStyle(window) & UDS_HORZ) != 0;
  RECT first = client, second = client;
  if (horizontal) first.right = second.left = client.right / 2;
  else first.bottom = second.top = client.bottom / 2;
  for (int half = 0; half < 2; ++half) {
    RECT button = half == 0 ? first : second;
    const bool down = (half == 0 && state.pressed == 1) || (half == 1 && state.pressed == -1);
    FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &button, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // The arrow: a small filled triangle pointing away from the middle.
    const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    POINT points[3];
    if (horizontal) {
      const int dir = half == 0 ? -1 : 1;
      points[0] = POINT{cx + dir * 2, cy};
      points[1] = POINT{cx - dir * 2, cy - 3};
      points[2] = POINT{cx - dir * 2, cy + 3};
    } else {
      const int dir = half == 0 ? -1 : 1;
      points[0] = POINT{cx, cy + dir * 2};
      points[1] = POINT{cx - 3, cy - dir * 2};
      points[2] = POINT{cx + 3, cy - dir * 2};
    }
    HBRUSH arrow = CreateSolidBrush(GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HBRUSH oldBrush = SelectObject(dc, arrow);
    Polygon(dc, points, 3);
    SelectObject(dc, oldBrush);
    DeleteObject(arrow);
  }
}

}  // namespace

LRESULT UpDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<UpDownState>(window);
  UpDownState* state = controls::StateOf<UpDownState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintUpDown, answer))
    return answer;
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<UpDownState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      if (!IsWindowEnabled(window)) return 0;
      RECT client;
      GetClientRect(window, client);
      const bool horizontal = (UpDownStyle(window) & UDS_HORZ) != 0;
      // The upper arrow is the top button (the right one when horizontal).
      const bool upper = horizontal ? GET_X_LPARAM(lParam) >= client.right / 2 : GET_Y_LPARAM(lParam) < client.bottom / 2;
      state->pressed = upper ? 1 : -1;
      InvalidateRect(window, nullptr, true);
      UpDownStep(window, *state, upper ? 1 : -1);
      return 0;
    }
    case WM_LBUTTONUP:
      state->pressed = 0;
      InvalidateRect(window, nullptr, true);
      return 0;
    case WM_KEYDOWN:
      if (!(UpDownStyle(window) & UDS_ARROWKEYS)) return 0;
      if (wParam == VK_UP || wParam == VK_RIGHT) UpDownStep(window, *state, 1);
      if (wParam == VK_DOWN || wParam == VK_LEFT) UpDownStep(window, *state, -1);
      return 0;
    case UDM_SETRANGE:
      state->upper = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      state->lower = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case UDM_GETRANGE:
      return static_cast<LRESULT>(MAKELPARAM(state->upper, state->lower));
    case UDM_SETRANGE32:
      state->lower = static_cast<int>(static_cast<LONG>(wParam));
      state->upper = static_cast<int>(static_cast<LONG>(lParam));
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = state->lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = state->upper;
      return 0;
    case UDM_SETPOS: {
      const int old = state->position;
      state->position = UpDownClamp(*state, static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))));
      UpDownWriteBuddy(*state, window);
      return static_cast<WORD>(old);
    }
    case UDM_GETPOS: {
      // The high word says whether the buddy's text was no position.
      int position = state->position;
      const bool read = UpDownReadBuddy(*state, window, position);
      if (read) state->position = position;
      return static_cast<LRESULT>(MAKELPARAM(state->position, read ? 0 : 1));
    }
    case UDM_SETBUDDY: {
      HWND old = state->buddy;
      state->buddy = reinterpret_cast<HWND>(wParam);
      UpDownWriteBuddy(*state, window);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(state->buddy);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
