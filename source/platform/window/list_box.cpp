// The list box: strings with item data, single or multiple selection (LBS_MULTIPLESEL read at
// each use, as callers switch it after creation), sorting, selection by click and by the arrow
// keys, and LBN_SELCHANGE / LBN_DBLCLK / LBN_SETFOCUS / LBN_KILLFOCUS to the parent with
// LBS_NOTIFY. Selections set by messages are not notified.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/window/control_support.h"

namespace {

struct ListItem {
  std::string text;
  LPARAM data = 0;
  bool selected = false;
};

struct ListState {
  std::vector<ListItem> items;
  int current = -1;  // the single selection, or the focus item of a multiple-selection box
  int top = 0;
  bool focused = false;
  HFONT font = nullptr;
};

DWORD ListStyle(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
bool Multiple(HWND window) { return (ListStyle(window) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

int ItemHeight(HWND window, const ListState& state) {
  HDC dc = GetDC(window);
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return std::max<int>(1, metrics.tmHeight);
}

bool ValidIndex(const ListState& state, WPARAM index) { return index < state.items.size(); }

void ListNotify(HWND window, WORD code) {
  if (ListStyle(window) & LBS_NOTIFY) controls::Notify(window, code);
}

int Compare(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The first item from after `start` (-1: the beginning) round the list whose text begins with
// `prefix` (or equals it), case-insensitively; LB_ERR when none.
LRESULT FindItem(const ListState& state, WPARAM start, const char* prefix, bool exact) {
  const std::string wanted = prefix ? prefix : "";
  const std::size_t count = state.items.size();
  const std::size_t first = static_cast<LONG>(start) < 0 || start >= count ? 0 : start + 1;
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t i = (first + n) % count;
    const std::string& text = state.items[i].text;
    if (exact ? Compare(text, wanted) == 0 : Compare(text.substr(0, wanted.size()), wanted) == 0)
      return static_cast<LRESULT>(i);
  }
  return LB_ERR;
}

void EnsureVisible(HWND window, ListState& state, int index) {
  RECT client;
  GetClientRect(window, client);
  const int rows = std::max(1, static_cast<int>(client.bottom) / ItemHeight(window, state));
  if (index < state.top) state.top = index;
  if (index >= state.top + rows) state.top = index - rows + 1;
  state.top = std::max(0, state.top);
}

// Selects `index` as the user does: answers whether the selection changed.
bool UserSelect(HWND window, ListState& state, int index, bool toggle) {
  if (index < 0 || index >= static_cast<int>(state.items.size())) return false;
  bool changed = false;
  if (Multiple(window)) {
    if (toggle) {
      state.items[static_cast<std::size_t>(index)].selected = !state.items[static_cast<std::size_t>(index)].selected;
      changed = true;
    }
    changed = changed || state.current != index;
  } else {
    changed = state.current != index;
  }
  state.current = index;
  EnsureVisible(window, state, index);
  InvalidateRect(window, nullptr, true);
  return changed;
}

void PaintList(HWND window, HDC dc, ListState& state) {
  RECT client;
  GetClientRect(window, client);
  HBRUSH background = controls::ParentBrush(window, dc, WM_CTLCOLORLISTBOX);
  FillRect(dc, &client, background);
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  const int height = ItemHeight(window, state);
  SetBkMode(dc, TRANSPARENT);
  const bool multiple = Multiple(window);
  for (int i = state.top, y = 0; i < static_cast<int>(state.items.size()) && y < client.bottom; ++i, y += height) {
    const ListItem& item = state.items[static_cast<std::size_t>(i)];
    RECT row{0, y, client.right, y + height};
    const bool selected = multiple ? item.selected : i == state.current;
    if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    TextOut(dc, 2, y, item.text.c_str(), static_cast<int>(item.text.size()));
    if (state.focused && i == state.current) DrawFocusRect(dc, &row);
  }
  if (old) SelectObject(dc, old);
}

}  // namespace

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<ListState>(window);
  ListState* state = controls::StateOf<ListState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintList, answer))
    return answer;
  const auto count = static_cast<LRESULT>(state->items.size());
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<ListState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(window, nullptr, false);
      ListNotify(window, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      InvalidateRect(window, nullptr, false);
      ListNotify(window, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != window) SetFocus(window);
      const int index = state->top + GET_Y_LPARAM(lParam) / ItemHeight(window, *state);
      if (index >= count) return 0;
      if (UserSelect(window, *state, index, true)) ListNotify(window, LBN_SELCHANGE);
      if (message == WM_LBUTTONDBLCLK) ListNotify(window, LBN_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN: {
      if (count == 0) return 0;
      int index = state->current;
      switch (wParam) {
        case VK_UP: index = std::max(0, index - 1); break;
        case VK_DOWN: index = std::min(static_cast<int>(count) - 1, index + 1); break;
        case VK_HOME: index = 0; break;
        case VK_END: index = static_cast<int>(count) - 1; break;
        case VK_SPACE:
          if (Multiple(window) && UserSelect(window, *state, std::max(0, index), true)) ListNotify(window, LBN_SELCHANGE);
          return 0;
        default: return 0;
      }
      if (UserSelect(window, *state, index, false)) ListNotify(window, LBN_SELCHANGE);
      return 0;
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      ListItem item{lParam ? reinterpret_cast<const char*>(lParam) : "", 0, false};
      std::size_t at = state->items.size();
      if (message == LB_INSERTSTRING && static_cast<LONG>(wParam) >= 0) {
        if (wParam > state->items.size()) return LB_ERR;
        at = wParam;
      } else if (message == LB_ADDSTRING && (ListStyle(window) & LBS_SORT)) {
        at = static_cast<std::size_t>(std::upper_bound(state->items.begin(), state->items.end(), item,
                                                       [](const ListItem& a, const ListItem& b) {
                                                         return Compare(a.text, b.text) < 0;
                                                       }) -
                                      state->items.begin());
      }
      state->items.insert(state->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
      if (state->current >= static_cast<int>(at)) ++state->current;
      InvalidateRect(window, nullptr, true);
      return static_cast<LRESULT>(at);
    }
    case LB_DELETESTRING: {
      if (!ValidIndex(*state, wParam)) return LB_ERR;
      state->items.erase(state->items.begin() + static_cast<std::ptrdiff_t>(wParam));
      if (state->current == static_cast<int>(wParam)) state->current = -1;
      else if (state->current > static_cast<int>(wParam)) --state->current;
      InvalidateRect(window, nullptr, true);
      return count - 1;
    }
    case LB_RESETCONTENT:
      state->items.clear();
      state->current = -1;
      state->top = 0;
      InvalidateRect(window, nullptr, true);
      return 0;
    case LB_GETCOUNT: return count;
    case LB_GETTEXTLEN:
      return ValidIndex(*state, wParam) ? static_cast<LRESULT>(state->items[wParam].text.size()) : LB_ERR;
    case LB_GETTEXT: {
      if (!ValidIndex(*state, wParam) || !lParam) return LB_ERR;
      const std::string& text = state->items[wParam].text;
      std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    case LB_GETITEMDATA: return ValidIndex(*state, wParam) ? state->items[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!ValidIndex(*state, wParam)) return LB_ERR;
      state->items[wParam].data = lParam;
      return 1;
    case LB_GETCURSEL:
      if (Multiple(window)) return state->current >= 0 ? state->current : LB_ERR;
      return state->current >= 0 ? state->current : LB_ERR;
    case LB_SETCURSEL:
      if (Multiple(window)) return LB_ERR;
      if (!ValidIndex(*state, wParam)) {
        state->current = -1;
        InvalidateRect(window, nullptr, true);
        return static_cast<LONG>(wParam) == -1 ? 0 : LB_ERR;
      }
      state->current = static_cast<int>(wParam);
      EnsureVisible(window, *state, state->current);
      InvalidateRect(window, nullptr, true);
      return static_cast<LRESULT>(wParam);
    case LB_GETSEL:
      if (!ValidIndex(*state, wParam)) return LB_ERR;
      return Multiple(window) ? (state->items[wParam].selected ? 1 : 0) : (state->current == static_cast<int>(wParam) ? 1 : 0);
    case LB_SETSEL: {
      if (!Multiple(window)) return LB_ERR;
      // An index of -1 sets every item.
      const bool select = wParam != 0;
      if (static_cast<LONG>(lParam) == -1) {
        for (ListItem& item : state->items) item.selected = select;
      } else {
        if (lParam < 0 || lParam >= count) return LB_ERR;
        state->items[static_cast<std::size_t>(lParam)].selected = select;
      }
      InvalidateRect(window, nullptr, true);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!Multiple(window)) return LB_ERR;
      return static_cast<LRESULT>(std::count_if(state->items.begin(), state->items.end(),
                                                [](const ListItem& item) { return item.selected; }));
    }
    case LB_GETSELITEMS: {
      if (!Multiple(window) || !lParam) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      LRESULT written = 0;
      for (std::size_t i = 0; i < state->items.size() && written < static_cast<LRESULT>(wParam); ++i)
        if (state->items[i].selected) out[written++] = static_cast<int>(i);
      return written;
    }
    case LB_FINDSTRING: return FindItem(*state, wParam, reinterpret_cast<const char*>(lParam), false);
    case LB_FINDSTRINGEXACT: return FindItem(*state, wParam, reinterpret_cast<const char*>(lParam), true);
    case LB_SELECTSTRING: {
      const LRESULT found = FindItem(*state, wParam, reinterpret_cast<const char*>(lParam), false);
      if (found != LB_ERR && !Multiple(window)) {
        state->current = static_cast<int>(found);
        EnsureVisible(window, *state, state->current);
        InvalidateRect(window, nullptr, true);
      }
      return found;
    }
    case LB_GETTOPINDEX: return state->top;
    case LB_SETTOPINDEX:
      if (!ValidIndex(*state, wParam)) return LB_ERR;
      state->top = static_cast<int>(wParam);
      InvalidateRect(window, nullptr, true);
      return 0;
    case LB_GETITEMHEIGHT: return ItemHeight(window, *state);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
