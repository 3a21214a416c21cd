// The scroll bar control: two arrow buttons and a track with a thumb over a range, an optional
// page size that sizes the thumb, and the user's requests told to the parent.
#include <algorithm>

#include "platform/window/control_support.h"

namespace {

struct ScrollBarState {
  int minimum = 0;
  int maximum = 100;
  UINT page = 0;
  int position = 0;
  int trackPosition = 0;
  bool dragging = false;
  int dragOffset = 0;  // pointer minus thumb start while dragging
  HFONT font = nullptr;
};

bool SbVertical(HWND window) { return (GetWindowLong(window, GWL_STYLE) & SBS_VERT) != 0; }

// The highest position the thumb can take: a page shows the rest.
int SbTopPosition(const ScrollBarState& state) {
  const int span = state.page > 0 ? static_cast<int>(state.page) - 1 : 0;
  return std::max(state.minimum, state.maximum - span);
}

int SbClamp(const ScrollBarState& state, int value) { return std::clamp(value, state.minimum, SbTopPosition(state)); }

struct SbGeometry {
  int length;       // along the bar
  int arrow;        // each arrow button's length
  int thumbStart;   // from the bar's start
  int thumbLength;
};

SbGeometry SbMeasure(HWND window, const ScrollBarState& state, int position) {
  RECT client;
  GetClientRect(window, client);
  const bool vertical = SbVertical(window);
  SbGeometry g;
  g.length = vertical ? client.bottom : client.right;
  const int breadth = vertical ? client.right : client.bottom;
  g.arrow = std::min(breadth, g.length / 2);
  const int track = std::max(0, g.length - 2 * g.arrow);
  const int range = std::max(1, state.maximum - state.minimum + 1);
  g.thumbLength = state.page > 0 ? std::max(8, static_cast<int>(static_cast<long long>(track) * state.page / range)) : breadth;
  g.thumbLength = std::min(g.thumbLength, track);
  const int travel = SbTopPosition(state) - state.minimum;
  g.thumbStart = g.arrow + (travel > 0 ? static_cast<int>(static_cast<long long>(track - g.thumbLength) *
                                                          (position - state.minimum) / travel)
                                       : 0);
  return g;
}

void SbTell(HWND window, WORD code, int position) {
  HWND parent = GetParent(window);
  if (!parent) return;
  const UINT message = SbVertical(window) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(parent, message, code | (static_cast<WPARAM>(static_cast<WORD>(position)) << 16),
              reinterpret_cast<LPARAM>(window));
}

void SbRequest(HWND window, WORD code, int position) {
  SbTell(window, code, position);
  SbTell(window, SB_ENDSCROLL, position);
}

void PaintScrollBar(HWND window, HDC dc, ScrollBarState& state) {
  RECT client;
  GetClientRect(window, client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_SCROLLBAR));
  const bool vertical = SbVertical(window);
  const SbGeometry g = SbMeasure(window, state, state.dragging ? state.trackPosition : state.position);
  auto along = [&](int start, int length) {
    return vertical ? RECT{0, start, client.right, start + length} : RECT{start, 0, start + length, client.bottom};
  };
  for (RECT button : {along(0, g.arrow), along(g.length - g.arrow, g.arrow)}) {
    FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &button, EDGE_RAISED, BF_RECT);
  }
  if (g.thumbLength > 0 && IsWindowEnabled(window)) {
    RECT thumb = along(g.thumbStart, g.thumbLength);
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
  }
}

}  // namespace

LRESULT ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<ScrollBarState>(window);
  ScrollBarState* state = controls::StateOf<ScrollBarState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0;
      controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintScrollBar, answer))
    return answer;
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<ScrollBarState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      if (!IsWindowEnabled(window)) return 0;
      const int at = SbVertical(window) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
      const SbGeometry g = SbMeasure(window, *state, state->position);
      if (at < g.arrow) {
        SbRequest(window, SB_LINEUP, state->position);
      } else if (at >= g.length - g.arrow) {
        SbRequest(window, SB_LINEDOWN, state->position);
      } else if (at < g.thumbStart) {
        SbRequest(window, SB_PAGEUP, state->position);
      } else if (at >= g.thumbStart + g.thumbLength) {
        SbRequest(window, SB_PAGEDOWN, state->position);
      } else {
        state->dragging = true;
        state->dragOffset = at - g.thumbStart;
        state->trackPosition = state->position;
        SetCapture(window);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!state->dragging) return 0;
      const int at = SbVertical(window) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
      const SbGeometry g = SbMeasure(window, *state, state->position);
      const int travelPixels = std::max(1, g.length - 2 * g.arrow - g.thumbLength);
      const int travel = SbTopPosition(*state) - state->minimum;
      const int offset = std::clamp(at - state->dragOffset - g.arrow, 0, travelPixels);
      const int position = state->minimum + static_cast<int>((static_cast<long long>(offset) * travel + travelPixels / 2) /
                                                             travelPixels);
      if (position != state->trackPosition) {
        state->trackPosition = position;
        InvalidateRect(window, nullptr, true);
        SbTell(window, SB_THUMBTRACK, position);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (state->dragging) {
        state->dragging = false;
        ReleaseCapture();
        SbRequest(window, SB_THUMBPOSITION, state->trackPosition);
        InvalidateRect(window, nullptr, true);
      }
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_UP:
        case VK_LEFT: SbRequest(window, SB_LINEUP, state->position); break;
        case VK_DOWN:
        case VK_RIGHT: SbRequest(window, SB_LINEDOWN, state->position); break;
        case VK_PRIOR: SbRequest(window, SB_PAGEUP, state->position); break;
        case VK_NEXT: SbRequest(window, SB_PAGEDOWN, state->position); break;
        case VK_HOME: SbRequest(window, SB_TOP, state->position); break;
        case VK_END: SbRequest(window, SB_BOTTOM, state->position); break;
        default: break;
      }
      return 0;
    case SBM_SETPOS: {
      const int old = state->position;
      state->position = SbClamp(*state, static_cast<int>(static_cast<LONG>(wParam)));
      if (lParam) InvalidateRect(window, nullptr, true);
      return old;
    }
    case SBM_GETPOS: return state->position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      const int old = state->position;
      state->minimum = static_cast<int>(static_cast<LONG>(wParam));
      state->maximum = std::max(state->minimum, static_cast<int>(static_cast<LONG>(lParam)));
      state->position = SbClamp(*state, state->position);
      if (message == SBM_SETRANGEREDRAW) InvalidateRect(window, nullptr, true);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = state->minimum;
      if (lParam) *reinterpret_cast<int*>(lParam) = state->maximum;
      return 0;
    case SBM_SETSCROLLINFO: {
      if (!lParam) return state->position;
      const auto& info = *reinterpret_cast<const SCROLLINFO*>(lParam);
      if (info.fMask & SIF_RANGE) {
        state->minimum = info.nMin;
        state->maximum = std::max(info.nMin, info.nMax);
      }
      if (info.fMask & SIF_PAGE)
        state->page = std::min<UINT>(info.nPage, static_cast<UINT>(state->maximum - state->minimum + 1));
      if (info.fMask & SIF_POS) state->position = info.nPos;
      state->position = SbClamp(*state, state->position);
      if (wParam) InvalidateRect(window, nullptr, true);
      return state->position;
    }
    case SBM_GETSCROLLINFO: {
      if (!lParam) return 0;
      auto& info = *reinterpret_cast<SCROLLINFO*>(lParam);
      if (info.fMask & SIF_RANGE) {
        info.nMin = state->minimum;
        info.nMax = state->maximum;
      }
      if (info.fMask & SIF_PAGE) info.nPage = state->page;
      if (info.fMask & SIF_POS) info.nPos = state->position;
      if (info.fMask & SIF_TRACKPOS) info.nTrackPos = state->dragging ? state->trackPosition : state->position;
      return 1;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
