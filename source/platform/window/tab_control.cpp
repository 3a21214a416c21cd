// The tab control: a row of tabs above a display area framed by a raised border; the selected
// tab stands out of the row and joins the area.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/common_controls.h"
#include "platform/window/control_support.h"

namespace {

struct TabItem {
  std::string text;
  int image = -1;
  LPARAM data = 0;
};

struct TabState {
  std::vector<TabItem> items;
  int selected = -1;
  HIMAGELIST images = nullptr;
  int paddingX = 6;
  int paddingY = 3;
  bool focused = false;
  HFONT font = nullptr;
};

int TabRowHeight(HWND window, const TabState& state) {
  return controls::TextRowHeight(window, state.font, state.images, 2 * state.paddingY, 2 * state.paddingY);
}

RECT TabRect(HWND window, const TabState& state, std::size_t index) {
  HDC dc = GetDC(window);
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  const int height = TabRowHeight(window, state);
  int left = 2;
  RECT rect{};
  for (std::size_t i = 0; i <= index && i < state.items.size(); ++i) {
    SIZE extent{};
    GetTextExtentPoint32(dc, state.items[i].text.c_str(), static_cast<int>(state.items[i].text.size()), &extent);
    int width = extent.cx + 2 * state.paddingX;
    if (state.images && state.items[i].image >= 0) {
      int imageWidth = 0, imageHeight = 0;
      ImageList_GetIconSize(state.images, &imageWidth, &imageHeight);
      width += imageWidth + state.paddingX;
    }
    rect = RECT{left, 2, left + width, 2 + height};
    left += width;
  }
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return rect;
}

void TabAdjust(HWND window, const TabState& state, bool larger, RECT& rect) {
  const int top = TabRowHeight(window, state) + 2;
  if (larger) {
    rect.left -= 2;
    rect.right += 2;
    rect.bottom += 2;
    rect.top -= top + 2;
  } else {
    rect.left += 2;
    rect.right -= 2;
    rect.bottom -= 2;
    rect.top += top + 2;
  }
}

// A selection as the user makes it: asked, made, told.
void TabUserSelect(HWND window, TabState& state, int index) {
  if (index < 0 || index >= static_cast<int>(state.items.size()) || index == state.selected) return;
  NMHDR notice;
  if (controls::NotifyParent(window, notice, TCN_SELCHANGING) != 0) return;
  state.selected = index;
  InvalidateRect(window, nullptr, true);
  controls::NotifyParent(window, notice, TCN_SELCHANGE);
}

void PaintTabs(HWND window, HDC dc, TabState& state) {
  RECT client;
  GetClientRect(window, client);
  FillRect(dc, &client, controls::ParentBrush(window, dc, WM_CTLCOLORSTATIC));
  RECT area = client;
  area.top = TabRowHeight(window, state) + 2;
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &area, EDGE_RAISED, BF_RECT);
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (std::size_t i = 0; i < state.items.size(); ++i) {
    RECT tab = TabRect(window, state, i);
    const bool selected = static_cast<int>(i) == state.selected;
    if (selected) {
      tab.left -= 2;
      tab.right += 2;
      tab.top -= 2;
      tab.bottom += 2;  // joins the display area
    }
    FillRect(dc, &tab, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    RECT text{tab.left + state.paddingX, tab.top, tab.right - state.paddingX, tab.bottom};
    if (state.images && state.items[i].image >= 0) {
      int width = 0, height = 0;
      ImageList_GetIconSize(state.images, &width, &height);
      ImageList_Draw(state.images, state.items[i].image, dc, text.left, tab.top + (tab.bottom - tab.top - height) / 2,
                     ILD_TRANSPARENT);
      text.left += width + state.paddingX;
    }
    const std::string& caption = state.items[i].text;
    DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (selected && state.focused) {
      RECT focus{tab.left + 3, tab.top + 3, tab.right - 3, tab.bottom - 3};
      DrawFocusRect(dc, &focus);
    }
  }
  if (old) SelectObject(dc, old);
}

void TabApply(TabItem& item, const TCITEM& source) {
  if (source.mask & TCIF_TEXT) item.text = source.pszText ? source.pszText : "";
  if (source.mask & TCIF_IMAGE) item.image = source.iImage;
  if (source.mask & TCIF_PARAM) item.data = source.lParam;
}

}  // namespace

LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<TabState>(window);
  TabState* state = controls::StateOf<TabState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintTabs, answer))
    return answer;
  const auto count = static_cast<int>(state->items.size());
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<TabState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, true);
      return 0;
    case WM_LBUTTONDOWN: {
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      for (int i = 0; i < count; ++i) {
        const RECT tab = TabRect(window, *state, static_cast<std::size_t>(i));
        if (point.x >= tab.left && point.x < tab.right && point.y >= tab.top && point.y < tab.bottom) {
          if (GetFocus() != window) SetFocus(window);
          TabUserSelect(window, *state, i);
          break;
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_LEFT) TabUserSelect(window, *state, state->selected - 1);
      if (wParam == VK_RIGHT) TabUserSelect(window, *state, state->selected + 1);
      return 0;
    case TCM_GETITEMCOUNT: return count;
    case TCM_GETROWCOUNT: return count > 0 ? 1 : 0;
    case TCM_INSERTITEMA: {
      if (!lParam) return -1;
      TabItem item;
      TabApply(item, *reinterpret_cast<const TCITEM*>(lParam));
      const int at = std::clamp(static_cast<int>(static_cast<LONG>(wParam)), 0, count);
      state->items.insert(state->items.begin() + at, item);
      if (state->selected >= at) ++state->selected;
      InvalidateRect(window, nullptr, true);
      return at;
    }
    case TCM_SETITEMA:
      if (static_cast<int>(wParam) >= count || !lParam) return 0;
      TabApply(state->items[wParam], *reinterpret_cast<const TCITEM*>(lParam));
      InvalidateRect(window, nullptr, true);
      return 1;
    case TCM_GETITEMA: {
      if (static_cast<int>(wParam) >= count || !lParam) return 0;
      auto* target = reinterpret_cast<TCITEM*>(lParam);
      const TabItem& item = state->items[wParam];
      if ((target->mask & TCIF_TEXT) && target->pszText && target->cchTextMax > 0) {
        const std::size_t n = std::min(item.text.size(), static_cast<std::size_t>(target->cchTextMax - 1));
        std::memcpy(target->pszText, item.text.data(), n);
        target->pszText[n] = '\0';
      }
      if (target->mask & TCIF_IMAGE) target->iImage = item.image;
      if (target->mask & TCIF_PARAM) target->lParam = item.data;
      return 1;
    }
    case TCM_DELETEITEM:
      if (static_cast<int>(wParam) >= count) return 0;
      state->items.erase(state->items.begin() + static_cast<std::ptrdiff_t>(wParam));
      if (state->selected == static_cast<int>(wParam)) state->selected = -1;
      else if (state->selected > static_cast<int>(wParam)) --state->selected;
      InvalidateRect(window, nullptr, true);
      return 1;
    case TCM_DELETEALLITEMS:
      state->items.clear();
      state->selected = -1;
      InvalidateRect(window, nullptr, true);
      return 1;
    case TCM_GETITEMRECT:
      if (static_cast<int>(wParam) >= count || !lParam) return 0;
      *reinterpret_cast<RECT*>(lParam) = TabRect(window, *state, wParam);
      return 1;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return state->selected;
    case TCM_SETCURSEL: {
      const int old = state->selected;
      const int wanted = static_cast<int>(static_cast<LONG>(wParam));
      if (wanted < 0 || wanted >= count) return -1;
      state->selected = wanted;
      InvalidateRect(window, nullptr, true);
      return old;
    }
    case TCM_HITTEST: {
      if (!lParam) return -1;
      const POINT point = *reinterpret_cast<const POINT*>(lParam);
      for (int i = 0; i < count; ++i) {
        const RECT tab = TabRect(window, *state, static_cast<std::size_t>(i));
        if (point.x >= tab.left && point.x < tab.right && point.y >= tab.top && point.y < tab.bottom) return i;
      }
      return -1;
    }
    case TCM_ADJUSTRECT:
      if (lParam) TabAdjust(window, *state, wParam != 0, *reinterpret_cast<RECT*>(lParam));
      return 0;
    case TCM_SETPADDING:
      state->paddingX = LOWORD(static_cast<std::uintptr_t>(lParam));
      state->paddingY = HIWORD(static_cast<std::uintptr_t>(lParam));
      InvalidateRect(window, nullptr, true);
      return 0;
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = state->images;
      state->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(window, nullptr, true);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(state->images);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
