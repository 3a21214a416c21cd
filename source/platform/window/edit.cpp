// The single-line edit: typed characters replace the selection, Backspace and Delete, the
// caret keys, a limit on the length, read-only and password styles, ES_NUMBER, upper and lower
// case. A subclass sees WM_CHAR and WM_KEYDOWN first and keeps a key from this processing by
// not passing it on.
#include <algorithm>
#include <cctype>

#include "platform/window/control_support.h"

namespace {

struct EditState {
  std::size_t anchor = 0, caret = 0;  // the selection runs between them
  std::size_t limit = 30000;
  char passwordChar = 0;
  bool focused = false;
  bool modified = false;
  int scroll = 0;  // pixels of text scrolled out on the left
  HFONT font = nullptr;
};

DWORD EditStyle(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

std::size_t SelStart(const EditState& state) { return std::min(state.anchor, state.caret); }
std::size_t SelEnd(const EditState& state) { return std::max(state.anchor, state.caret); }

// The text as shown: the password character in place of each character.
std::string ShownText(const std::string& text, const EditState& state) {
  return state.passwordChar ? std::string(text.size(), state.passwordChar) : text;
}

void StoreText(HWND window, const std::string& text) {
  DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Changed(HWND window, EditState& state) {
  state.modified = true;
  InvalidateRect(window, nullptr, true);
  controls::Notify(window, EN_UPDATE);
  controls::Notify(window, EN_CHANGE);
}

// Replaces the selection by `insert`, cut to the limit (EN_MAXTEXT when anything was cut);
// answers whether the text changed.
bool ReplaceSelection(HWND window, EditState& state, std::string insert) {
  std::string text = GetWindowTextString(window);
  const std::size_t start = std::min(SelStart(state), text.size());
  const std::size_t end = std::min(SelEnd(state), text.size());
  const std::size_t kept = text.size() - (end - start);
  const std::size_t room = state.limit > kept ? state.limit - kept : 0;
  bool cut = false;
  if (insert.size() > room) {
    insert.resize(room);
    cut = true;
  }
  const bool changed = end > start || !insert.empty();
  if (changed) {
    text.replace(start, end - start, insert);
    StoreText(window, text);
    state.anchor = state.caret = start + insert.size();
    Changed(window, state);
  }
  if (cut) controls::Notify(window, EN_MAXTEXT);
  return changed;
}

int TextWidth(HWND window, const EditState& state, const std::string& text, std::size_t count) {
  HDC dc = GetDC(window);
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  SIZE extent{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(std::min(count, text.size())), &extent);
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return extent.cx;
}

void PaintEdit(HWND window, HDC dc, EditState& state) {
  const DWORD style = EditStyle(window);
  RECT client;
  GetClientRect(window, client);
  const bool grey = (style & ES_READONLY) || !IsWindowEnabled(window);
  HBRUSH background = controls::ParentBrush(window, dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &client, background);
  RECT inside = client;
  if ((GetWindowLong(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) || (style & WS_BORDER))
    DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  inside.left += 1;
  inside.right -= 1;
  const std::string shown = ShownText(GetWindowTextString(window), state);
  HFONT oldFont = state.font ? SelectObject(dc, state.font) : nullptr;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SIZE caretExtent{};
  GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(state.caret), &caretExtent);
  // Keeps the caret in view.
  const int visible = std::max<int>(1, inside.right - inside.left);
  if (caretExtent.cx - state.scroll > visible - 1) state.scroll = caretExtent.cx - visible + 1;
  if (caretExtent.cx < state.scroll) state.scroll = caretExtent.cx;
  const int x = inside.left - state.scroll;
  const int y = inside.top + std::max<LONG>(0, (inside.bottom - inside.top - metrics.tmHeight) / 2);
  IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  TextOut(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
  if (state.focused) {
    const std::size_t start = SelStart(state), end = SelEnd(state);
    if (end > start) {
      SIZE before{}, through{};
      GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(start), &before);
      GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(end), &through);
      RECT selection{x + before.cx, y, x + through.cx, y + metrics.tmHeight};
      FillRect(dc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      TextOut(dc, selection.left, y, shown.c_str() + start, static_cast<int>(end - start));
    }
    RECT caret{x + caretExtent.cx, y, x + caretExtent.cx + 1, y + metrics.tmHeight};
    FillRect(dc, &caret, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  if (oldFont) SelectObject(dc, oldFont);
}

void MoveCaret(HWND window, EditState& state, std::size_t to, bool extend) {
  state.caret = to;
  if (!extend) state.anchor = to;
  InvalidateRect(window, nullptr, false);
}

void EditChar(HWND window, EditState& state, WPARAM code) {
  const DWORD style = EditStyle(window);
  if (code == VK_BACK) {
    if (style & ES_READONLY) return;
    if (SelEnd(state) == SelStart(state)) {
      if (state.caret == 0) return;
      state.anchor = state.caret - 1;
    }
    ReplaceSelection(window, state, "");
    return;
  }
  if (code < ' ' || code > 0xFF || code == 0x7F) return;
  if (style & ES_READONLY) return;
  char c = static_cast<char>(code);
  if ((style & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(c))) return;
  if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ReplaceSelection(window, state, std::string(1, c));
}

void EditKey(HWND window, EditState& state, WPARAM key) {
  const std::size_t length = static_cast<std::size_t>(GetWindowTextLength(window));
  const bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (key) {
    case VK_LEFT: MoveCaret(window, state, state.caret > 0 ? state.caret - 1 : 0, extend); break;
    case VK_RIGHT: MoveCaret(window, state, std::min(length, state.caret + 1), extend); break;
    case VK_HOME: MoveCaret(window, state, 0, extend); break;
    case VK_END: MoveCaret(window, state, length, extend); break;
    case VK_DELETE:
      if (EditStyle(window) & ES_READONLY) break;
      if (SelEnd(state) == SelStart(state)) {
        if (state.caret >= length) break;
        state.anchor = state.caret + 1;
      }
      ReplaceSelection(window, state, "");
      break;
    default: break;
  }
}

// The character position nearest to a client x.
std::size_t PositionAt(HWND window, const EditState& state, int x) {
  const std::string shown = ShownText(GetWindowTextString(window), state);
  const int wanted = x - 1 + state.scroll;
  std::size_t best = 0;
  int bestDistance = wanted < 0 ? -wanted : wanted;
  for (std::size_t i = 1; i <= shown.size(); ++i) {
    const int distance = std::abs(TextWidth(window, state, shown, i) - wanted);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

}  // namespace

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    EditState* made = controls::MakeState<EditState>(window);
    if (EditStyle(window) & ES_PASSWORD) made->passwordChar = '*';
  }
  EditState* state = controls::StateOf<EditState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintEdit, answer))
    return answer;
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<EditState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if ((EditStyle(window) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_CREATE:
      state->anchor = state->caret = 0;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_SETTEXT: {
      std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      StoreText(window, text);
      state->anchor = state->caret = 0;
      state->scroll = 0;
      state->modified = false;
      InvalidateRect(window, nullptr, true);
      controls::Notify(window, EN_UPDATE);
      controls::Notify(window, EN_CHANGE);
      return 1;
    }
    case WM_ENABLE: InvalidateRect(window, nullptr, true); return 0;
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(window, nullptr, false);
      controls::Notify(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      InvalidateRect(window, nullptr, false);
      controls::Notify(window, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != window) SetFocus(window);
      MoveCaret(window, *state, PositionAt(window, *state, GET_X_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_CHAR: EditChar(window, *state, wParam); return 0;
    case WM_KEYDOWN: EditKey(window, *state, wParam); return 0;
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(SelStart(*state)), end = static_cast<DWORD>(SelEnd(*state));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      return static_cast<LRESULT>((start & 0xFFFF) | ((end & 0xFFFF) << 16));
    }
    case EM_SETSEL: {
      const std::size_t length = static_cast<std::size_t>(GetWindowTextLength(window));
      const auto start = static_cast<LONG>(wParam), end = static_cast<LONG>(lParam);
      // A start of -1 takes the selection away; an end of -1 runs to the end of the text.
      if (start < 0) {
        state->anchor = state->caret;
      } else {
        state->anchor = std::min<std::size_t>(static_cast<std::size_t>(start), length);
        state->caret = end < 0 ? length : std::min<std::size_t>(static_cast<std::size_t>(end), length);
      }
      InvalidateRect(window, nullptr, false);
      return 0;
    }
    case EM_REPLACESEL:
      ReplaceSelection(window, *state, lParam ? reinterpret_cast<const char*>(lParam) : "");
      return 0;
    case EM_SETLIMITTEXT: state->limit = wParam ? static_cast<std::size_t>(wParam) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(state->limit);
    case EM_SETPASSWORDCHAR:
      state->passwordChar = static_cast<char>(wParam);
      SetWindowLong(window, GWL_STYLE,
                    static_cast<LONG>(wParam ? (EditStyle(window) | ES_PASSWORD) : (EditStyle(window) & ~ES_PASSWORD)));
      InvalidateRect(window, nullptr, true);
      return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(state->passwordChar);
    case EM_SETREADONLY:
      SetWindowLong(window, GWL_STYLE,
                    static_cast<LONG>(wParam ? (EditStyle(window) | ES_READONLY) : (EditStyle(window) & ~ES_READONLY)));
      InvalidateRect(window, nullptr, true);
      return 1;
    case EM_GETMODIFY: return state->modified ? 1 : 0;
    case EM_SETMODIFY: state->modified = wParam != 0; return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
