// The static control: text (left, centred, right, word-wrapped, '&' marking the mnemonic unless
// SS_NOPREFIX), an icon or a bitmap.
#include "platform/window/control_support.h"
#include "platform/window/icons.h"

namespace {

struct StaticState {
  HFONT font = nullptr;
  HICON icon = nullptr;
  HBITMAP bitmap = nullptr;
};

void PaintStatic(HWND window, HDC dc, const StaticState& state) {
  const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  RECT client;
  GetClientRect(window, client);
  HBRUSH background = controls::ParentBrush(window, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &client, background);
  switch (style & SS_TYPEMASK) {
    case SS_ICON:
      if (state.icon) DrawIcon(dc, 0, 0, state.icon);
      return;
    case SS_BITMAP:
      if (state.bitmap) {
        BITMAP info{};
        GetObject(state.bitmap, sizeof info, &info);
        HDC source = CreateCompatibleDC(dc);
        HBITMAP old = SelectObject(source, state.bitmap);
        BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
      }
      return;
    default: break;
  }
  UINT format = DT_WORDBREAK | DT_EXPANDTABS;
  if ((style & SS_TYPEMASK) == SS_CENTER) format |= DT_CENTER;
  if ((style & SS_TYPEMASK) == SS_RIGHT) format |= DT_RIGHT;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  HFONT oldFont = state.font ? SelectObject(dc, state.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const std::string text = GetWindowTextString(window);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
  if (oldFont) SelectObject(dc, oldFont);
}

}  // namespace

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<StaticState>(window);
  StaticState* state = controls::StateOf<StaticState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintStatic, answer))
    return answer;
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<StaticState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT answer = DefWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, true);
      return answer;
    }
    case WM_LBUTTONDOWN:
      if (GetWindowLong(window, GWL_STYLE) & SS_NOTIFY) controls::Notify(window, 0 /* STN_CLICKED */);
      return 0;
    case STM_SETICON: {
      HICON old = state->icon;
      state->icon = reinterpret_cast<HICON>(wParam);
      InvalidateRect(window, nullptr, true);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(state->icon);
    case STM_SETIMAGE: {
      LRESULT old;
      if (wParam == IMAGE_ICON) {
        old = reinterpret_cast<LRESULT>(state->icon);
        state->icon = reinterpret_cast<HICON>(lParam);
      } else {
        old = reinterpret_cast<LRESULT>(state->bitmap);
        state->bitmap = reinterpret_cast<HBITMAP>(lParam);
      }
      InvalidateRect(window, nullptr, true);
      return old;
    }
    case STM_GETIMAGE:
      return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(state->icon) : reinterpret_cast<LRESULT>(state->bitmap);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
