// The progress bar: a range, a position and a step, drawn as a sunken well filled in blocks (or
// smoothly with PBS_SMOOTH) from the left (from the bottom with PBS_VERTICAL).
#include <algorithm>

#include "platform/window/common_controls.h"
#include "platform/window/control_support.h"

namespace {

struct ProgressState {
  int lower = 0;
  int upper = 100;
  int position = 0;
  int step = 10;
  COLORREF bar = 0xFFFFFFFF;  // none set: the highlight colour
  HFONT font = nullptr;
};

int ProgressClamp(const ProgressState& state, int value) { return std::clamp(value, state.lower, std::max(state.lower, state.upper)); }

// Sets the position and answers the previous one.
LRESULT ProgressMove(HWND window, ProgressState& state, int position) {
  const int old = state.position;
  state.position = ProgressClamp(state, position);
  if (state.position != old) InvalidateRect(window, nullptr, true);
  return old;
}

void PaintProgress(HWND window, HDC dc, ProgressState& state) {
  RECT client;
  GetClientRect(window, client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT well = client;
  DrawEdge(dc, &well, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const long long range = std::max(1, state.upper - state.lower);
  const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  const bool vertical = (style & PBS_VERTICAL) != 0;
  const int length = vertical ? well.bottom - well.top : well.right - well.left;
  int filled = static_cast<int>((state.position - state.lower) * static_cast<long long>(length) / range);
  const int thickness = vertical ? well.right - well.left : well.bottom - well.top;
  const int block = std::max(2, thickness * 2 / 3);
  if (!(style & PBS_SMOOTH)) filled = (filled + block - 1) / (block + 2) * (block + 2);
  filled = std::min(filled, length);
  HBRUSH brush = CreateSolidBrush(state.bar == 0xFFFFFFFF ? GetSysColor(COLOR_HIGHLIGHT) : state.bar);
  if (style & PBS_SMOOTH) {
    RECT bar = vertical ? RECT{well.left, well.bottom - filled, well.right, well.bottom}
                        : RECT{well.left, well.top, well.left + filled, well.bottom};
    FillRect(dc, &bar, brush);
  } else {
    for (int at = 0; at < filled; at += block + 2) {
      const int end = std::min(filled, at + block);
      RECT piece = vertical ? RECT{well.left + 1, well.bottom - end, well.right - 1, well.bottom - at}
                            : RECT{well.left + at, well.top + 1, well.left + end, well.bottom - 1};
      FillRect(dc, &piece, brush);
    }
  }
  DeleteObject(brush);
}

}  // namespace

LRESULT ProgressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<ProgressState>(window);
  ProgressState* state = controls::StateOf<ProgressState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintProgress, answer))
    return answer;
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<ProgressState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      const LRESULT old = MAKELPARAM(state->lower, state->upper);
      if (message == PBM_SETRANGE) {
        state->lower = LOWORD(static_cast<std::uintptr_t>(lParam));
        state->upper = HIWORD(static_cast<std::uintptr_t>(lParam));
      } else {
        state->lower = static_cast<int>(static_cast<LONG>(wParam));
        state->upper = static_cast<int>(static_cast<LONG>(lParam));
      }
      state->position = ProgressClamp(*state, state->position);
      InvalidateRect(window, nullptr, true);
      return old;
    }
    case PBM_GETRANGE: return wParam ? state->lower : state->upper;
    case PBM_SETPOS: return ProgressMove(window, *state, static_cast<int>(static_cast<LONG>(wParam)));
    case PBM_DELTAPOS: return ProgressMove(window, *state, state->position + static_cast<int>(static_cast<LONG>(wParam)));
    case PBM_GETPOS: return state->position;
    case PBM_SETSTEP: {
      const int old = state->step;
      state->step = static_cast<int>(static_cast<LONG>(wParam));
      return old;
    }
    case PBM_STEPIT: {
      // Stepping past the end starts again from the beginning.
      int next = state->position + state->step;
      if (next > state->upper) next = state->lower + (next - state->upper) % std::max(1, state->upper - state->lower);
      const int old = state->position;
      state->position = ProgressClamp(*state, next);
      InvalidateRect(window, nullptr, true);
      return old;
    }
    case PBM_SETBARCOLOR: {
      const COLORREF old = state->bar;
      state->bar = static_cast<COLORREF>(lParam);
      InvalidateRect(window, nullptr, true);
      return static_cast<LRESULT>(old);
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
