// The button family: push and default push buttons, check boxes (two and three states, manual
// and automatic), radio buttons (manual and automatic), group boxes and owner-drawn buttons.
#include <algorithm>

#include "platform/window/control_support.h"

namespace {

struct ButtonState {
  WPARAM check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;  // the mouse button went down on it and has not come up
  HFONT font = nullptr;
  HGDIOBJ image = nullptr;
};

void OffsetRectBy(RECT& rect, int dx, int dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}
void InflateRectBy(RECT& rect, int dx, int dy) {
  rect.left -= dx;
  rect.right += dx;
  rect.top -= dy;
  rect.bottom += dy;
}

DWORD ButtonType(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & BS_TYPEMASK; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

void DrawButtonText(HDC dc, HWND window, RECT rect, UINT format) {
  const std::string text = GetWindowTextString(window);
  if (!IsWindowEnabled(window)) {
    OffsetRectBy(rect, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    OffsetRectBy(rect, -1, -1);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

void PaintButton(HWND window, HDC dc, ButtonState& state) {
  const DWORD type = ButtonType(window);
  RECT client;
  GetClientRect(window, client);
  if (type == BS_OWNERDRAW) {
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (state.pushed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
    item.hwndItem = window;
    item.hDC = dc;
    item.rcItem = client;
    if (HWND parent = GetParent(window))
      SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    return;
  }
  const bool pushLike = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
  HBRUSH background = controls::ParentBrush(window, dc, pushLike ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
  // A group box leaves its inside to the controls it frames.
  if (type != BS_GROUPBOX) FillRect(dc, &client, background);
  HFONT oldFont = state.font ? SelectObject(dc, state.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  if (pushLike) {
    RECT face = client;
    if (type == BS_DEFPUSHBUTTON) {
      FrameRect(dc, &face, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRectBy(face, -1, -1);
    }
    if (state.pushed) {
      FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
      DrawEdge(dc, &face, EDGE_RAISED, BF_RECT);
    }
    RECT text = face;
    if (state.pushed) OffsetRectBy(text, 1, 1);
    DrawButtonText(dc, window, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (state.focused) {
      RECT focus = face;
      InflateRectBy(focus, -4, -4);
      DrawFocusRect(dc, &focus);
    }
  } else if (type == BS_GROUPBOX) {
    const std::string text = GetWindowTextString(window);
    SIZE extent{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT frame = client;
    frame.top += extent.cy / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
      RECT label{8, 0, std::min<LONG>(client.right, 8 + extent.cx + 4), extent.cy};
      FillRect(dc, &label, background);
      label.left += 2;
      DrawButtonText(dc, window, label, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
  } else {
    // Check box or radio button: a 13-pixel mark then the text.
    const int box = 13;
    RECT mark{0, (client.bottom - box) / 2, box, (client.bottom - box) / 2 + box};
    if (IsRadio(type)) {
      SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
      SelectObject(dc, reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
      Ellipse(dc, mark.left, mark.top, mark.right, mark.bottom);
      if (state.check == BST_CHECKED) {
        SelectObject(dc, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        Ellipse(dc, mark.left + 4, mark.top + 4, mark.right - 4, mark.bottom - 4);
      }
    } else {
      RECT inside = mark;
      DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      FillRect(dc, &inside, GetSysColorBrush(state.check == BST_INDETERMINATE || state.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
      if (state.check != BST_UNCHECKED) {
        SelectObject(dc, reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
        for (int row = 0; row < 3; ++row) {
          MoveToEx(dc, inside.left + 1, inside.top + 3 + row, nullptr);
          LineTo(dc, inside.left + 3, inside.top + 5 + row);
          LineTo(dc, inside.left + 8, inside.top + row);
        }
      }
    }
    RECT text{box + 4, 0, client.right, client.bottom};
    DrawButtonText(dc, window, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (state.focused) {
      const std::string label = GetWindowTextString(window);
      SIZE extent{};
      GetTextExtentPoint32(dc, label.c_str(), static_cast<int>(label.size()), &extent);
      RECT focus{text.left - 1, (client.bottom - extent.cy) / 2 - 1, text.left + extent.cx + 1,
                 (client.bottom + extent.cy) / 2 + 1};
      DrawFocusRect(dc, &focus);
    }
  }
  if (oldFont) SelectObject(dc, oldFont);
}

// An automatic radio button checks itself and unchecks the others of its group.
void CheckRadioInGroup(HWND window) {
  HWND parent = GetParent(window);
  SendMessage(window, BM_SETCHECK, BST_CHECKED, 0);
  if (!parent) return;
  for (HWND other = GetNextDlgGroupItem(parent, window, false); other && other != window;
       other = GetNextDlgGroupItem(parent, other, false)) {
    if (ButtonType(other) == BS_AUTORADIOBUTTON && GetClassName(other) == "button")
      SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// What a click does: the automatic kinds change their check, then the parent hears BN_CLICKED.
void Clicked(HWND window, ButtonState& state) {
  const DWORD type = ButtonType(window);
  if (type == BS_AUTOCHECKBOX) {
    SendMessage(window, BM_SETCHECK, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (type == BS_AUTO3STATE) {
    SendMessage(window, BM_SETCHECK, (state.check + 1) % 3, 0);
  } else if (type == BS_AUTORADIOBUTTON) {
    CheckRadioInGroup(window);
  }
  controls::Notify(window, BN_CLICKED);
}

void SetPushed(HWND window, ButtonState& state, bool pushed) {
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  InvalidateRect(window, nullptr, false);
}

}  // namespace

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    controls::MakeState<ButtonState>(window);
    // A group box frames other controls: they draw and take the mouse inside it.
    if (ButtonType(window) == BS_GROUPBOX)
      SetWindowLong(window, GWL_EXSTYLE, GetWindowLong(window, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TRANSPARENT));
  }
  ButtonState* state = controls::StateOf<ButtonState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintButton, answer))
    return answer;
  const DWORD type = ButtonType(window);
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<ButtonState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE:
      switch (type) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT answer = DefWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, true);
      return answer;
    }
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(window, nullptr, false);
      if (GetWindowLong(window, GWL_STYLE) & BS_NOTIFY) controls::Notify(window, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      if (state->tracking) {
        state->tracking = false;
        if (GetCapture() == window) ReleaseCapture();
      }
      SetPushed(window, *state, false);
      InvalidateRect(window, nullptr, false);
      if (GetWindowLong(window, GWL_STYLE) & BS_NOTIFY) controls::Notify(window, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (type == BS_GROUPBOX) return 0;
      if (type == BS_OWNERDRAW || IsRadio(type) || (GetWindowLong(window, GWL_STYLE) & BS_NOTIFY)) {
        controls::Notify(window, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      if (GetFocus() != window) SetFocus(window);
      SetCapture(window);
      state->tracking = true;
      SetPushed(window, *state, true);
      return 0;
    case WM_MOUSEMOVE:
      if (state->tracking) {
        RECT client;
        GetClientRect(window, client);
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        SetPushed(window, *state, at.x >= 0 && at.y >= 0 && at.x < client.right && at.y < client.bottom);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!state->tracking) return 0;
      state->tracking = false;
      const bool over = state->pushed;
      SetPushed(window, *state, false);
      if (GetCapture() == window) ReleaseCapture();
      if (over) Clicked(window, *state);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && type != BS_GROUPBOX) SetPushed(window, *state, true);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state->pushed) {
        SetPushed(window, *state, false);
        Clicked(window, *state);
      }
      return 0;
    case WM_CHAR: return 0;
    case BM_CLICK:
      if (type == BS_GROUPBOX || !IsWindowEnabled(window)) return 0;
      SetPushed(window, *state, true);
      SetPushed(window, *state, false);
      Clicked(window, *state);
      return 0;
    case BM_GETCHECK: return static_cast<LRESULT>(IsCheck(type) || IsRadio(type) ? state->check : BST_UNCHECKED);
    case BM_SETCHECK: {
      const WPARAM most = (type == BS_3STATE || type == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
      const WPARAM check = std::min(wParam, most);
      if ((IsCheck(type) || IsRadio(type)) && state->check != check) {
        state->check = check;
        InvalidateRect(window, nullptr, false);
      }
      // The checked radio button holds the tab stop of its group.
      if (type == BS_AUTORADIOBUTTON) {
        const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
        SetWindowLong(window, GWL_STYLE, static_cast<LONG>(check == BST_CHECKED ? style | WS_TABSTOP : style & ~WS_TABSTOP));
      }
      return 0;
    }
    case BM_GETSTATE:
      return static_cast<LRESULT>(state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0));
    case BM_SETSTATE: SetPushed(window, *state, wParam != 0); return 0;
    case BM_SETSTYLE: {
      const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
      SetWindowLong(window, GWL_STYLE, static_cast<LONG>((style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF)));
      if (lParam) InvalidateRect(window, nullptr, true);
      return 0;
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(state->image);
    case BM_SETIMAGE: {
      HGDIOBJ old = state->image;
      state->image = reinterpret_cast<HGDIOBJ>(lParam);
      InvalidateRect(window, nullptr, true);
      return reinterpret_cast<LRESULT>(old);
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
