// The tooltip: tools (a window, or an area of the owner) with their texts; relayed mouse
// messages start the initial delay, after which the tip shows as a small pop-up with a frame
// beside the pointer; it goes when the mouse leaves the tool, a button goes down, the pop-up
// delay ends, or TTM_POP asks.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/common_controls.h"
#include "platform/window/control_support.h"

namespace {

constexpr std::uintptr_t kTipShowTimer = 1;
constexpr std::uintptr_t kTipHideTimer = 2;

struct TipTool {
  UINT flags = 0;
  HWND owner = nullptr;
  std::uintptr_t id = 0;
  RECT rect;
  std::string text;
};

struct TooltipState {
  std::vector<TipTool> tools;
  bool active = true;
  int current = -1;  // the tool under the mouse
  bool shown = false;
  UINT initialDelay = 500;
  UINT autoPopDelay = 5000;
  POINT lastPoint;  // screen position of the last relayed mouse message
  HFONT font = nullptr;
};

bool TipSameTool(const TipTool& tool, HWND owner, std::uintptr_t id) { return tool.owner == owner && tool.id == id; }

int TipFind(const TooltipState& state, const TOOLINFO& info) {
  for (std::size_t i = 0; i < state.tools.size(); ++i)
    if (TipSameTool(state.tools[i], info.hwnd, info.uId)) return static_cast<int>(i);
  return -1;
}

// The tool a relayed mouse message is over: the window it went to, when that is a window tool,
// else an area tool of that window holding the point.
int TipToolAt(const TooltipState& state, const MSG& message) {
  const POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
  for (std::size_t i = 0; i < state.tools.size(); ++i) {
    const TipTool& tool = state.tools[i];
    if (tool.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(tool.id) == message.hwnd) return static_cast<int>(i);
    } else if (tool.owner == message.hwnd && point.x >= tool.rect.left && point.x < tool.rect.right &&
               point.y >= tool.rect.top && point.y < tool.rect.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void TipHide(HWND window, TooltipState& state) {
  KillTimer(window, kTipShowTimer);
  KillTimer(window, kTipHideTimer);
  if (state.shown) ShowWindow(window, SW_HIDE);
  state.shown = false;
}

SIZE TipSize(HWND window, const TooltipState& state, const std::string& text) {
  HDC dc = GetDC(window);
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  SIZE extent{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return SIZE{extent.cx + 8, extent.cy + 4};
}

void TipShow(HWND window, TooltipState& state) {
  if (state.current < 0 || state.current >= static_cast<int>(state.tools.size())) return;
  const std::string& text = state.tools[static_cast<std::size_t>(state.current)].text;
  if (text.empty()) return;
  const SIZE size = TipSize(window, state, text);
  SetWindowPos(window, HWND_TOP, state.lastPoint.x, state.lastPoint.y + 20, size.cx, size.cy,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  state.shown = true;
  InvalidateRect(window, nullptr, true);
  SetTimer(window, kTipHideTimer, state.autoPopDelay, nullptr);
}

void TipRelay(HWND window, TooltipState& state, const MSG& message) {
  if (!state.active) return;
  switch (message.message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      TipHide(window, state);
      return;
    case WM_MOUSEMOVE: {
      POINT screen{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
      ClientToScreen(message.hwnd, screen);
      state.lastPoint = screen;
      const int tool = TipToolAt(state, message);
      if (tool == state.current) return;
      TipHide(window, state);
      state.current = tool;
      if (tool >= 0) SetTimer(window, kTipShowTimer, state.initialDelay, nullptr);
      return;
    }
    default: return;
  }
}

void PaintTip(HWND window, HDC dc, TooltipState& state) {
  RECT client;
  GetClientRect(window, client);
  HBRUSH background = CreateSolidBrush(RGB(255, 255, 225));
  FillRect(dc, &client, background);
  DeleteObject(background);
  FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWTEXT));
  if (state.current < 0 || state.current >= static_cast<int>(state.tools.size())) return;
  const std::string& text = state.tools[static_cast<std::size_t>(state.current)].text;
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  TextOut(dc, 4, 2, text.c_str(), static_cast<int>(text.size()));
  if (old) SelectObject(dc, old);
}

}  // namespace

LRESULT TooltipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<TooltipState>(window);
  TooltipState* state = controls::StateOf<TooltipState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintTip, answer))
    return answer;
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<TooltipState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_TIMER:
      KillTimer(window, wParam);
      if (wParam == kTipShowTimer) TipShow(window, *state);
      else TipHide(window, *state);
      return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case TTM_ACTIVATE:
      state->active = wParam != 0;
      if (!state->active) TipHide(window, *state);
      return 0;
    case TTM_SETDELAYTIME: {
      const UINT value = LOWORD(static_cast<std::uintptr_t>(lParam));
      if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC) state->initialDelay = value;
      if (wParam == TTDT_AUTOPOP || wParam == TTDT_AUTOMATIC) state->autoPopDelay = wParam == TTDT_AUTOMATIC ? value * 10 : value;
      return 0;
    }
    case TTM_ADDTOOLA: {
      if (!lParam) return 0;
      const auto& info = *reinterpret_cast<const TOOLINFO*>(lParam);
      TipTool tool;
      tool.flags = info.uFlags;
      tool.owner = info.hwnd;
      tool.id = info.uId;
      tool.rect = info.rect;
      tool.text = info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK ? info.lpszText : "";
      state->tools.push_back(tool);
      return 1;
    }
    case TTM_DELTOOLA: {
      if (!lParam) return 0;
      const int at = TipFind(*state, *reinterpret_cast<const TOOLINFO*>(lParam));
      if (at < 0) return 0;
      if (at == state->current) {
        TipHide(window, *state);
        state->current = -1;
      } else if (at < state->current) {
        --state->current;
      }
      state->tools.erase(state->tools.begin() + at);
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      if (!lParam) return 0;
      const auto& info = *reinterpret_cast<const TOOLINFO*>(lParam);
      const int at = TipFind(*state, info);
      if (at >= 0) state->tools[static_cast<std::size_t>(at)].text = info.lpszText ? info.lpszText : "";
      if (at == state->current && state->shown) InvalidateRect(window, nullptr, true);
      return 0;
    }
    case TTM_GETTEXTA: {
      if (!lParam) return 0;
      auto& info = *reinterpret_cast<TOOLINFO*>(lParam);
      const int at = TipFind(*state, info);
      if (at >= 0 && info.lpszText) {
        const std::string& text = state->tools[static_cast<std::size_t>(at)].text;
        std::memcpy(info.lpszText, text.c_str(), text.size() + 1);
      }
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(state->tools.size());
    case TTM_RELAYEVENT:
      if (lParam) TipRelay(window, *state, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_POP: TipHide(window, *state); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
