// The combo box: a field showing the selected item (CBS_DROPDOWNLIST) or text the user types
// (CBS_DROPDOWN), over a hidden list box child that keeps the items, their data, the order and
// the selection. The arrow keys move the selection (CBN_SELCHANGE); typing in a drop-down
// field sends CBN_EDITUPDATE then CBN_EDITCHANGE; selections set by messages are not notified.
#include <algorithm>
#include <string>

#include "platform/window/control_support.h"

namespace {

constexpr int kComboListId = 1000;

struct ComboState {
  HWND list = nullptr;
  bool focused = false;
  HFONT font = nullptr;
};

DWORD ComboKind(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x3; }

// The field shows the selected item's text (nothing when none is selected).
void ShowSelection(HWND window, const ComboState& state) {
  const LRESULT index = SendMessage(state.list, LB_GETCURSEL, 0, 0);
  std::string text;
  if (index >= 0) {
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, SendMessage(state.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0))) + 1);
    SendMessage(state.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
  }
  DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(window, nullptr, true);
}

void PaintCombo(HWND window, HDC dc, const ComboState& state) {
  RECT client;
  GetClientRect(window, client);
  HBRUSH field = controls::ParentBrush(window, dc, ComboKind(window) == CBS_DROPDOWNLIST ? WM_CTLCOLORLISTBOX : WM_CTLCOLOREDIT);
  FillRect(dc, &client, field);
  RECT inside = client;
  DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const int button = std::min<int>(inside.bottom - inside.top, GetSystemMetrics(SM_CXVSCROLL));
  RECT arrow{inside.right - button, inside.top, inside.right, inside.bottom};
  FillRect(dc, &arrow, GetSysColorBrush(COLOR_BTNFACE));
  RECT face = arrow;
  DrawEdge(dc, &face, EDGE_RAISED, BF_RECT);
  const int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
  const POINT triangle[] = {{cx - 3, cy - 1}, {cx + 4, cy - 1}, {cx, cy + 3}};
  SelectObject(dc, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectObject(dc, reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
  Polygon(dc, triangle, 3);
  RECT text{inside.left + 2, inside.top, arrow.left - 1, inside.bottom};
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  if (state.focused && ComboKind(window) == CBS_DROPDOWNLIST) {
    FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  }
  const std::string shown = GetWindowTextString(window);
  DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old) SelectObject(dc, old);
}

// The list box message that answers a combo box message (0: none).
UINT ListMessageFor(UINT message) {
  switch (message) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    default: return 0;
  }
}

}  // namespace

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<ComboState>(window);
  ComboState* state = controls::StateOf<ComboState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (const UINT listMessage = ListMessageFor(message)) {
    const LRESULT answer = state->list ? SendMessage(state->list, listMessage, wParam, lParam) : CB_ERR;
    if (message == CB_DELETESTRING) ShowSelection(window, *state);
    return answer;
  }
  switch (message) {
    case WM_CREATE: {
      const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
      state->list = CreateWindowEx(0, "listbox", "", WS_CHILD | ((style & CBS_SORT) ? LBS_SORT : 0), 0, 0, 1, 1, window,
                                   reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kComboListId)), nullptr, nullptr);
      return state->list ? 0 : -1;
    }
    case WM_NCDESTROY:
      controls::DropState<ComboState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_COMMAND: return 0;  // the list box's own notices stay inside
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (ComboKind(window) == CBS_DROPDOWNLIST ? 0 : DLGC_HASSETSEL);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      PaintCombo(window, dc, *state);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (state->list) SendMessage(state->list, WM_SETFONT, wParam, 0);
      if (lParam) InvalidateRect(window, nullptr, true);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(window, nullptr, false);
      controls::Notify(window, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      InvalidateRect(window, nullptr, false);
      controls::Notify(window, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != window) SetFocus(window);
      return 0;
    case WM_KEYDOWN: {
      const LRESULT count = SendMessage(state->list, LB_GETCOUNT, 0, 0);
      const LRESULT current = SendMessage(state->list, LB_GETCURSEL, 0, 0);
      if (count <= 0) return 0;
      LRESULT index = current;
      switch (wParam) {
        case VK_UP: index = std::max<LRESULT>(0, current - 1); break;
        case VK_DOWN: index = std::min<LRESULT>(count - 1, current + 1); break;
        case VK_HOME: index = 0; break;
        case VK_END: index = count - 1; break;
        default: return 0;
      }
      if (index == current) return 0;
      SendMessage(state->list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      ShowSelection(window, *state);
      controls::Notify(window, CBN_SELCHANGE);
      return 0;
    }
    case WM_CHAR: {
      if (ComboKind(window) == CBS_DROPDOWNLIST) return 0;
      std::string text = GetWindowTextString(window);
      if (wParam == VK_BACK) {
        if (text.empty()) return 0;
        text.pop_back();
      } else if (wParam >= ' ' && wParam <= 0xFF && wParam != 0x7F) {
        text.push_back(static_cast<char>(wParam));
      } else {
        return 0;
      }
      DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      InvalidateRect(window, nullptr, true);
      controls::Notify(window, CBN_EDITUPDATE);
      controls::Notify(window, CBN_EDITCHANGE);
      return 0;
    }
    case CB_SETCURSEL: {
      const LRESULT answer = SendMessage(state->list, LB_SETCURSEL, wParam, 0);
      ShowSelection(window, *state);
      return answer;
    }
    case CB_SELECTSTRING: {
      const LRESULT answer = SendMessage(state->list, LB_SELECTSTRING, wParam, lParam);
      if (answer != LB_ERR) ShowSelection(window, *state);
      return answer;
    }
    case CB_RESETCONTENT:
      SendMessage(state->list, LB_RESETCONTENT, 0, 0);
      ShowSelection(window, *state);
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
