// The header control: a row of items (text, width, justification, image, item data) drawn as
// raised buttons; a click on an item of a header with HDS_BUTTONS tells the parent by
// HDN_ITEMCLICK. Painting asks the parent by NM_CUSTOMDRAW: a prepaint answer of
// CDRF_NOTIFYITEMDRAW gives an item prepaint per item, CDRF_NOTIFYPOSTERASE a post-erase after
// the background.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/common_controls.h"
#include "platform/window/control_support.h"

namespace {

struct HeaderItem {
  std::string text;
  int width = 0;
  int format = HDF_LEFT | HDF_STRING;
  int image = -1;
  LPARAM data = 0;
};

struct HeaderState {
  std::vector<HeaderItem> items;
  HIMAGELIST images = nullptr;
  HFONT font = nullptr;
};

bool HeaderIndexValid(const HeaderState& state, WPARAM index) { return index < state.items.size(); }

RECT HeaderItemRect(HWND window, const HeaderState& state, std::size_t index) {
  RECT client;
  GetClientRect(window, client);
  int left = 0;
  for (std::size_t i = 0; i < index; ++i) left += state.items[i].width;
  return RECT{left, 0, left + state.items[index].width, client.bottom};
}

LRESULT HeaderCustomDraw(HWND window, HDC dc, DWORD stage, const RECT& rect, std::size_t item, LPARAM data) {
  NMCUSTOMDRAW draw;
  draw.dwDrawStage = stage;
  draw.hdc = dc;
  draw.rc = rect;
  draw.dwItemSpec = item;
  draw.lItemlParam = data;
  return controls::NotifyParent(window, draw.hdr, NM_CUSTOMDRAW);
}

void PaintHeaderItem(HDC dc, const HeaderState& state, const HeaderItem& item, RECT rect) {
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = rect;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  RECT text{rect.left + 6, rect.top, rect.right - 6, rect.bottom};
  if ((item.format & HDF_IMAGE) && state.images && item.image >= 0) {
    int width = 0, height = 0;
    ImageList_GetIconSize(state.images, &width, &height);
    const int y = rect.top + (rect.bottom - rect.top - height) / 2;
    if (item.format & HDF_BITMAP_ON_RIGHT) {
      ImageList_Draw(state.images, item.image, dc, text.right - width, y, ILD_TRANSPARENT);
      text.right -= width + 4;
    } else {
      ImageList_Draw(state.images, item.image, dc, text.left, y, ILD_TRANSPARENT);
      text.left += width + 4;
    }
  }
  const int justify = item.format & HDF_JUSTIFYMASK;
  const UINT align = justify == HDF_RIGHT ? DT_RIGHT : (justify == HDF_CENTER ? DT_CENTER : DT_LEFT);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
           align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintHeader(HWND window, HDC dc, HeaderState& state) {
  RECT client;
  GetClientRect(window, client);
  const LRESULT wanted = HeaderCustomDraw(window, dc, CDDS_PREPAINT, client, 0, 0);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (wanted & CDRF_NOTIFYPOSTERASE) HeaderCustomDraw(window, dc, CDDS_POSTERASE, client, 0, 0);
  if (wanted & CDRF_SKIPDEFAULT) return;
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  for (std::size_t i = 0; i < state.items.size(); ++i) {
    const RECT rect = HeaderItemRect(window, state, i);
    if (rect.left >= client.right) break;
    if ((wanted & CDRF_NOTIFYITEMDRAW) &&
        (HeaderCustomDraw(window, dc, CDDS_ITEMPREPAINT, rect, i, state.items[i].data) & CDRF_SKIPDEFAULT))
      continue;
    PaintHeaderItem(dc, state, state.items[i], rect);
  }
  if (old) SelectObject(dc, old);
  if (wanted & CDRF_NOTIFYPOSTPAINT) HeaderCustomDraw(window, dc, CDDS_POSTPAINT, client, 0, 0);
}

void ApplyHeaderItem(HeaderItem& item, const HDITEM& source) {
  if (source.mask & HDI_TEXT) item.text = source.pszText ? source.pszText : "";
  if (source.mask & HDI_WIDTH) item.width = std::max(0, source.cxy);
  if (source.mask & HDI_FORMAT) item.format = source.fmt;
  if (source.mask & HDI_IMAGE) item.image = source.iImage;
  if (source.mask & HDI_LPARAM) item.data = source.lParam;
}

void ReadHeaderItem(const HeaderItem& item, HDITEM& target) {
  if ((target.mask & HDI_TEXT) && target.pszText && target.cchTextMax > 0) {
    const std::size_t n = std::min(item.text.size(), static_cast<std::size_t>(target.cchTextMax - 1));
    std::memcpy(target.pszText, item.text.data(), n);
    target.pszText[n] = '\0';
  }
  if (target.mask & HDI_WIDTH) target.cxy = item.width;
  if (target.mask & HDI_FORMAT) target.fmt = item.format;
  if (target.mask & HDI_IMAGE) target.iImage = item.image;
  if (target.mask & HDI_LPARAM) target.lParam = item.data;
}

}  // namespace

LRESULT HeaderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<HeaderState>(window);
  HeaderState* state = controls::StateOf<HeaderState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintHeader, answer))
    return answer;
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<HeaderState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      if (!(GetWindowLong(window, GWL_STYLE) & HDS_BUTTONS)) return 0;
      const int x = GET_X_LPARAM(lParam);
      for (std::size_t i = 0; i < state->items.size(); ++i) {
        const RECT rect = HeaderItemRect(window, *state, i);
        if (x < rect.left || x >= rect.right) continue;
        NMHEADER click;
        click.iItem = static_cast<int>(i);
        controls::NotifyParent(window, click.hdr, HDN_ITEMCLICKA);
        break;
      }
      return 0;
    }
    case HDM_GETITEMCOUNT: return static_cast<LRESULT>(state->items.size());
    case HDM_INSERTITEMA: {
      if (!lParam) return -1;
      HeaderItem item;
      ApplyHeaderItem(item, *reinterpret_cast<const HDITEM*>(lParam));
      const std::size_t at = std::min(static_cast<std::size_t>(wParam), state->items.size());
      state->items.insert(state->items.begin() + static_cast<std::ptrdiff_t>(at), item);
      InvalidateRect(window, nullptr, true);
      return static_cast<LRESULT>(at);
    }
    case HDM_DELETEITEM:
      if (!HeaderIndexValid(*state, wParam)) return 0;
      state->items.erase(state->items.begin() + static_cast<std::ptrdiff_t>(wParam));
      InvalidateRect(window, nullptr, true);
      return 1;
    case HDM_GETITEMA:
      if (!HeaderIndexValid(*state, wParam) || !lParam) return 0;
      ReadHeaderItem(state->items[wParam], *reinterpret_cast<HDITEM*>(lParam));
      return 1;
    case HDM_SETITEMA:
      if (!HeaderIndexValid(*state, wParam) || !lParam) return 0;
      ApplyHeaderItem(state->items[wParam], *reinterpret_cast<const HDITEM*>(lParam));
      InvalidateRect(window, nullptr, true);
      return 1;
    case HDM_GETITEMRECT:
      if (!HeaderIndexValid(*state, wParam) || !lParam) return 0;
      *reinterpret_cast<RECT*>(lParam) = HeaderItemRect(window, *state, wParam);
      return 1;
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = state->images;
      state->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(window, nullptr, true);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(state->images);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
