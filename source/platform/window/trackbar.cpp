// The trackbar: a range, a position, tick marks (every n-th value with TBS_AUTOTICKS, or set one
// by one), line and page steps, and the user's moves told to the parent as scroll messages.
#include <algorithm>
#include <set>

#include "platform/window/common_controls.h"
#include "platform/window/control_support.h"

namespace {

constexpr int kTrackThumbLength = 10;
constexpr int kTrackMargin = 8;

struct TrackbarState {
  LONG minimum = 0;
  LONG maximum = 100;
  LONG position = 0;
  LONG lineSize = 1;
  LONG pageSize = 20;
  LONG ticFrequency = 1;
  std::set<LONG> tics;
  bool dragging = false;
  bool focused = false;
  HFONT font = nullptr;
};

bool TrackVertical(HWND window) { return (GetWindowLong(window, GWL_STYLE) & TBS_VERT) != 0; }

// The pixel span of the track along its axis: from the first to the last thumb centre.
void TrackSpan(HWND window, int& first, int& last) {
  RECT client;
  GetClientRect(window, client);
  const int length = TrackVertical(window) ? client.bottom : client.right;
  first = kTrackMargin;
  last = std::max(first + 1, length - kTrackMargin);
}

int TrackPixelOf(HWND window, const TrackbarState& state, LONG value) {
  int first = 0, last = 0;
  TrackSpan(window, first, last);
  const LONG range = std::max<LONG>(1, state.maximum - state.minimum);
  return first + static_cast<int>(static_cast<long long>(value - state.minimum) * (last - first) / range);
}

LONG TrackValueAt(HWND window, const TrackbarState& state, int pixel) {
  int first = 0, last = 0;
  TrackSpan(window, first, last);
  const LONG range = state.maximum - state.minimum;
  const long long offset = static_cast<long long>(std::clamp(pixel, first, last) - first) * range;
  return state.minimum + static_cast<LONG>((offset + (last - first) / 2) / std::max(1, last - first));
}

LONG TrackClamp(const TrackbarState& state, LONG value) { return std::clamp(value, state.minimum, std::max(state.minimum, state.maximum)); }

void TrackTell(HWND window, WORD code, LONG position) {
  HWND parent = GetParent(window);
  if (!parent) return;
  const UINT message = TrackVertical(window) ? WM_VSCROLL : WM_HSCROLL;
  const WPARAM wParam = code | (code == TB_THUMBTRACK || code == TB_THUMBPOSITION
                                    ? static_cast<WPARAM>(static_cast<WORD>(position)) << 16
                                    : 0);
  SendMessage(parent, message, wParam, reinterpret_cast<LPARAM>(window));
}

// A move by the user: the new position, then the code and TB_ENDTRACK to the parent.
void TrackUserMove(HWND window, TrackbarState& state, LONG position, WORD code) {
  state.position = TrackClamp(state, position);
  InvalidateRect(window, nullptr, true);
  TrackTell(window, code, state.position);
  if (code != TB_THUMBTRACK) TrackTell(window, TB_ENDTRACK, state.position);
}

void PaintTrackbar(HWND window, HDC dc, TrackbarState& state) {
  RECT client;
  GetClientRect(window, client);
  FillRect(dc, &client, controls::ParentBrush(window, dc, WM_CTLCOLORSTATIC));
  const bool vertical = TrackVertical(window);
  int first = 0, last = 0;
  TrackSpan(window, first, last);
  const int middle = (vertical ? client.right : client.bottom) / 2 - 3;
  RECT channel = vertical ? RECT{middle - 2, first, middle + 2, last} : RECT{first, middle - 2, last, middle + 2};
  DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
  const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  if (!(style & TBS_NOTICKS)) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HPEN old = SelectObject(dc, pen);
    auto tick = [&](LONG value) {
      const int at = TrackPixelOf(window, state, value);
      const int from = middle + kTrackThumbLength;
      if (vertical) {
        MoveToEx(dc, from, at, nullptr);
        LineTo(dc, from + 4, at);
      } else {
        MoveToEx(dc, at, from, nullptr);
        LineTo(dc, at, from + 4);
      }
    };
    tick(state.minimum);
    tick(state.maximum);
    if ((style & TBS_AUTOTICKS) && state.ticFrequency > 0)
      for (LONG value = state.minimum + state.ticFrequency; value < state.maximum; value += state.ticFrequency) tick(value);
    for (LONG value : state.tics) tick(value);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  const int at = TrackPixelOf(window, state, state.position);
  RECT thumb = vertical ? RECT{middle - kTrackThumbLength, at - 5, middle + kTrackThumbLength, at + 5}
                        : RECT{at - 5, middle - kTrackThumbLength, at + 5, middle + kTrackThumbLength};
  FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
  if (state.focused) {
    RECT focus = client;
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace

LRESULT TrackbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<TrackbarState>(window);
  TrackbarState* state = controls::StateOf<TrackbarState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintTrackbar, answer))
    return answer;
  const bool redraw = wParam != 0;
  auto changed = [&](bool paint) {
    state->position = TrackClamp(*state, state->position);
    if (paint) InvalidateRect(window, nullptr, true);
  };
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<TrackbarState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, true);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      const int pixel = TrackVertical(window) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
      const int thumb = TrackPixelOf(window, *state, state->position);
      if (std::abs(pixel - thumb) <= 5) {
        state->dragging = true;
        SetCapture(window);
      } else if (pixel < thumb) {
        TrackUserMove(window, *state, state->position - state->pageSize, TB_PAGEUP);
      } else {
        TrackUserMove(window, *state, state->position + state->pageSize, TB_PAGEDOWN);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (state->dragging) {
        const int pixel = TrackVertical(window) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        const LONG value = TrackValueAt(window, *state, pixel);
        if (value != state->position) TrackUserMove(window, *state, value, TB_THUMBTRACK);
      }
      return 0;
    case WM_LBUTTONUP:
      if (state->dragging) {
        state->dragging = false;
        ReleaseCapture();
        TrackTell(window, TB_THUMBPOSITION, state->position);
        TrackTell(window, TB_ENDTRACK, state->position);
      }
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_LEFT:
        case VK_UP: TrackUserMove(window, *state, state->position - state->lineSize, TB_LINEUP); break;
        case VK_RIGHT:
        case VK_DOWN: TrackUserMove(window, *state, state->position + state->lineSize, TB_LINEDOWN); break;
        case VK_PRIOR: TrackUserMove(window, *state, state->position - state->pageSize, TB_PAGEUP); break;
        case VK_NEXT: TrackUserMove(window, *state, state->position + state->pageSize, TB_PAGEDOWN); break;
        case VK_HOME: TrackUserMove(window, *state, state->minimum, TB_TOP); break;
        case VK_END: TrackUserMove(window, *state, state->maximum, TB_BOTTOM); break;
        default: break;
      }
      return 0;
    case TBM_GETPOS: return state->position;
    case TBM_GETRANGEMIN: return state->minimum;
    case TBM_GETRANGEMAX: return state->maximum;
    case TBM_SETPOS:
      state->position = static_cast<LONG>(lParam);
      changed(redraw);
      return 0;
    case TBM_SETRANGE:
      state->minimum = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      state->maximum = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      changed(redraw);
      return 0;
    case TBM_SETRANGEMIN:
      state->minimum = static_cast<LONG>(lParam);
      changed(redraw);
      return 0;
    case TBM_SETRANGEMAX:
      state->maximum = static_cast<LONG>(lParam);
      changed(redraw);
      return 0;
    case TBM_SETTIC:
      if (static_cast<LONG>(lParam) <= state->minimum || static_cast<LONG>(lParam) >= state->maximum) return 0;
      state->tics.insert(static_cast<LONG>(lParam));
      InvalidateRect(window, nullptr, true);
      return 1;
    case TBM_GETTIC: {
      if (wParam >= state->tics.size()) return -1;
      auto it = state->tics.begin();
      std::advance(it, static_cast<std::ptrdiff_t>(wParam));
      return *it;
    }
    case TBM_GETNUMTICS: {
      const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
      if (style & TBS_NOTICKS) return 0;
      LRESULT count = 2 + static_cast<LRESULT>(state->tics.size());
      if ((style & TBS_AUTOTICKS) && state->ticFrequency > 0)
        count += std::max<LONG>(0, (state->maximum - state->minimum - 1) / state->ticFrequency);
      return count;
    }
    case TBM_CLEARTICS:
      state->tics.clear();
      if (redraw) InvalidateRect(window, nullptr, true);
      return 0;
    case TBM_SETTICFREQ:
      state->ticFrequency = std::max<LONG>(0, static_cast<LONG>(wParam));
      InvalidateRect(window, nullptr, true);
      return 0;
    case TBM_SETPAGESIZE: {
      const LONG old = state->pageSize;
      state->pageSize = static_cast<LONG>(lParam);
      return old;
    }
    case TBM_GETPAGESIZE: return state->pageSize;
    case TBM_SETLINESIZE: {
      const LONG old = state->lineSize;
      state->lineSize = static_cast<LONG>(lParam);
      return old;
    }
    case TBM_GETLINESIZE: return state->lineSize;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
