// The list view in report mode: columns mirrored into a header child, rows of sub-item texts
// with an image, item data and a state, call-back texts and images asked of the parent when they
// are needed, custom draw, selection with its change notices, deletion notices, scrolling by row
// and comparator sorting. Rows are fixed-height lines below the header; the vertical scroll
// position is the index of the top row.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "platform/window/common_controls.h"
#include "platform/window/control_support.h"

LRESULT ListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

constexpr int kLvScrollBarWidth = 16;
constexpr int kLvTextMargin = 4;

struct LvCell {
  std::string text;
  bool callback = false;
};

struct LvRow {
  std::vector<LvCell> cells;  // by sub-item
  int image = -1;
  LPARAM data = 0;
  UINT state = 0;
};

struct LvColumn {
  int subItem = 0;
  int width = 60;
  int format = LVCFMT_LEFT;
  int image = -1;
  std::string text;
};

struct ListViewState {
  std::vector<LvColumn> columns;
  std::vector<LvRow> rows;
  HWND header = nullptr;
  HIMAGELIST smallImages = nullptr;
  HIMAGELIST normalImages = nullptr;
  HFONT font = nullptr;
  DWORD extendedStyle = 0;
  int top = 0;
  bool focused = false;
  bool destroying = false;
};

DWORD LvStyle(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

bool LvRowValid(const ListViewState& state, WPARAM index) { return index < state.rows.size(); }

LRESULT LvNotify(HWND window, NMHDR& header, UINT code) { return controls::NotifyParent(window, header, code); }

LRESULT LvNotifyItem(HWND window, UINT code, int item, int subItem = 0, UINT newState = 0, UINT oldState = 0,
                     UINT changed = 0, LPARAM data = 0) {
  NMLISTVIEW notice;
  notice.iItem = item;
  notice.iSubItem = subItem;
  notice.uNewState = newState;
  notice.uOldState = oldState;
  notice.uChanged = changed;
  notice.lParam = data;
  return LvNotify(window, notice.hdr, code);
}

int LvRowHeight(HWND window, const ListViewState& state) {
  return controls::TextRowHeight(window, state.font, state.smallImages, 2, 1);
}

int LvHeaderHeight(HWND window, const ListViewState& state) {
  if (!state.header || (LvStyle(window) & LVS_NOCOLUMNHEADER)) return 0;
  RECT rect;
  GetWindowRect(state.header, rect);
  return rect.bottom - rect.top;
}

// The rows area: the client below the header, left of the scroll bar.
RECT LvRowsArea(HWND window, const ListViewState& state) {
  RECT client;
  GetClientRect(window, client);
  client.top += LvHeaderHeight(window, state);
  client.right = std::max<int>(client.left, client.right - kLvScrollBarWidth);
  return client;
}

int LvCountPerPage(HWND window, const ListViewState& state) {
  const RECT area = LvRowsArea(window, state);
  return std::max(1, static_cast<int>(area.bottom - area.top) / LvRowHeight(window, state));
}

int LvMaxTop(HWND window, const ListViewState& state) {
  return std::max(0, static_cast<int>(state.rows.size()) - LvCountPerPage(window, state));
}

void LvSetTop(HWND window, ListViewState& state, int top) {
  top = std::clamp(top, 0, LvMaxTop(window, state));
  if (top == state.top) return;
  state.top = top;
  InvalidateRect(window, nullptr, true);
}

// The text of a cell, asked of the parent when it is a call-back text.
std::string LvCellText(HWND window, ListViewState& state, int row, int subItem) {
  LvRow& entry = state.rows[static_cast<std::size_t>(row)];
  if (static_cast<std::size_t>(subItem) >= entry.cells.size()) return std::string();
  LvCell& cell = entry.cells[static_cast<std::size_t>(subItem)];
  if (!cell.callback) return cell.text;
  char buffer[1024] = {};
  NMLVDISPINFO info;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = row;
  info.item.iSubItem = subItem;
  info.item.pszText = buffer;
  info.item.cchTextMax = static_cast<int>(sizeof buffer);
  info.item.lParam = entry.data;
  LvNotify(window, info.hdr, LVN_GETDISPINFOA);
  std::string text = info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACK ? info.item.pszText : "";
  if (info.item.mask & LVIF_DI_SETITEM) {
    cell.text = text;
    cell.callback = false;
  }
  return text;
}

int LvRowImage(HWND window, ListViewState& state, int row) {
  LvRow& entry = state.rows[static_cast<std::size_t>(row)];
  if (entry.image != I_IMAGECALLBACK) return entry.image;
  NMLVDISPINFO info;
  info.item.mask = LVIF_IMAGE;
  info.item.iItem = row;
  info.item.lParam = entry.data;
  info.item.iImage = -1;
  LvNotify(window, info.hdr, LVN_GETDISPINFOA);
  if (info.item.mask & LVIF_DI_SETITEM) entry.image = info.item.iImage;
  return info.item.iImage;
}

void LvSetCell(LvRow& row, int subItem, const char* text) {
  if (subItem < 0) return;
  if (row.cells.size() <= static_cast<std::size_t>(subItem)) row.cells.resize(static_cast<std::size_t>(subItem) + 1);
  LvCell& cell = row.cells[static_cast<std::size_t>(subItem)];
  cell.callback = text == LPSTR_TEXTCALLBACK;
  cell.text = cell.callback || !text ? std::string() : std::string(text);
}

void LvCopyText(const std::string& text, char* target, int capacity) {
  if (!target || target == LPSTR_TEXTCALLBACK || capacity <= 0) return;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

// Changes the state bits of one row as the parent allows; answers whether they changed.
bool LvChangeState(HWND window, ListViewState& state, int row, UINT bits, UINT mask) {
  LvRow& entry = state.rows[static_cast<std::size_t>(row)];
  const UINT old = entry.state;
  const UINT updated = (old & ~mask) | (bits & mask);
  if (updated == old) return false;
  if (LvNotifyItem(window, LVN_ITEMCHANGING, row, 0, updated, old, LVIF_STATE, entry.data) != 0) return false;
  entry.state = updated;
  LvNotifyItem(window, LVN_ITEMCHANGED, row, 0, updated, old, LVIF_STATE, entry.data);
  InvalidateRect(window, nullptr, true);
  return true;
}

// Sets the state of one row (or of all rows for -1), keeping a single selection and a single
// focus item.
bool LvSetItemState(HWND window, ListViewState& state, int row, UINT bits, UINT mask) {
  if (row < 0) {
    bool any = false;
    for (int i = 0; i < static_cast<int>(state.rows.size()); ++i) any = LvChangeState(window, state, i, bits, mask) || any;
    return any;
  }
  if (!LvRowValid(state, static_cast<WPARAM>(row))) return false;
  const bool single = (LvStyle(window) & LVS_SINGLESEL) != 0;
  for (int i = 0; i < static_cast<int>(state.rows.size()); ++i) {
    if (i == row) continue;
    UINT clear = 0;
    if ((mask & bits & LVIS_FOCUSED) && (state.rows[static_cast<std::size_t>(i)].state & LVIS_FOCUSED)) clear |= LVIS_FOCUSED;
    if (single && (mask & bits & LVIS_SELECTED) && (state.rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
      clear |= LVIS_SELECTED;
    if (clear) LvChangeState(window, state, i, 0, clear);
  }
  return LvChangeState(window, state, row, bits, mask);
}

void LvEnsureVisible(HWND window, ListViewState& state, int row, bool partialOk) {
  if (!LvRowValid(state, static_cast<WPARAM>(row))) return;
  const int page = LvCountPerPage(window, state);
  const int top = state.top;
  if (row < top) {
    LvSetTop(window, state, row);
  } else if (row >= top + page) {
    // A partly shown last row is enough when the caller accepts it.
    const RECT area = LvRowsArea(window, state);
    const int partial = (area.bottom - area.top) % LvRowHeight(window, state);
    if (!(partialOk && partial > 0 && row == top + page)) LvSetTop(window, state, row - page + 1);
  }
}

// The user's selection of one row: focus and selection move there.
void LvUserSelect(HWND window, ListViewState& state, int row) {
  if (!LvRowValid(state, static_cast<WPARAM>(row))) return;
  if (!(LvStyle(window) & LVS_SINGLESEL)) {
    for (int i = 0; i < static_cast<int>(state.rows.size()); ++i)
      if (i != row && (state.rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
        LvChangeState(window, state, i, 0, LVIS_SELECTED);
  }
  LvSetItemState(window, state, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  LvEnsureVisible(window, state, row, false);
}

int LvFocusedRow(const ListViewState& state) {
  for (std::size_t i = 0; i < state.rows.size(); ++i)
    if (state.rows[i].state & LVIS_FOCUSED) return static_cast<int>(i);
  return -1;
}

void LvDeleteRow(HWND window, ListViewState& state, int row, bool notify) {
  if (notify) LvNotifyItem(window, LVN_DELETEITEM, row, 0, 0, 0, 0, state.rows[static_cast<std::size_t>(row)].data);
  state.rows.erase(state.rows.begin() + row);
  state.top = std::clamp(state.top, 0, LvMaxTop(window, state));
  InvalidateRect(window, nullptr, true);
}

void LvDeleteAll(HWND window, ListViewState& state) {
  if (state.rows.empty()) return;
  const bool quiet = LvNotifyItem(window, LVN_DELETEALLITEMS, -1) != 0;
  if (!quiet)
    for (int row = 0; row < static_cast<int>(state.rows.size()); ++row)
      LvNotifyItem(window, LVN_DELETEITEM, row, 0, 0, 0, 0, state.rows[static_cast<std::size_t>(row)].data);
  state.rows.clear();
  state.top = 0;
  InvalidateRect(window, nullptr, true);
}

LRESULT LvCustomDraw(HWND window, HDC dc, DWORD stage, const RECT& rect, int item, UINT itemState, LPARAM data,
                     COLORREF& text, COLORREF& background) {
  NMLVCUSTOMDRAW draw;
  draw.nmcd.dwDrawStage = stage;
  draw.nmcd.hdc = dc;
  draw.nmcd.rc = rect;
  draw.nmcd.dwItemSpec = static_cast<std::uintptr_t>(item);
  draw.nmcd.uItemState = itemState;
  draw.nmcd.lItemlParam = data;
  draw.clrText = text;
  draw.clrTextBk = background;
  const LRESULT answer = LvNotify(window, draw.nmcd.hdr, NM_CUSTOMDRAW);
  text = draw.clrText;
  background = draw.clrTextBk;
  return answer;
}

void LvPaintRow(HWND window, HDC dc, ListViewState& state, int row, const RECT& rect, COLORREF text,
                COLORREF background) {
  const LvRow& entry = state.rows[static_cast<std::size_t>(row)];
  const bool selected = (entry.state & LVIS_SELECTED) && (state.focused || (LvStyle(window) & LVS_SHOWSELALWAYS));
  HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : background);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
  int left = rect.left;
  for (const LvColumn& column : state.columns) {
    RECT cell{left + kLvTextMargin, rect.top, left + column.width - kLvTextMargin, rect.bottom};
    if (column.subItem == 0 && state.smallImages) {
      const int image = LvRowImage(window, state, row);
      int width = 0, height = 0;
      ImageList_GetIconSize(state.smallImages, &width, &height);
      if (image >= 0) ImageList_Draw(state.smallImages, image, dc, cell.left, rect.top, ILD_TRANSPARENT);
      cell.left += width + 2;
    }
    const std::string value = LvCellText(window, state, row, column.subItem);
    const int justify = column.format & LVCFMT_JUSTIFYMASK;
    const UINT align = justify == LVCFMT_RIGHT ? DT_RIGHT : (justify == LVCFMT_CENTER ? DT_CENTER : DT_LEFT);
    DrawText(dc, value.c_str(), static_cast<int>(value.size()), &cell,
             align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    left += column.width;
  }
  if (state.focused && (entry.state & LVIS_FOCUSED)) {
    RECT focus = rect;
    DrawFocusRect(dc, &focus);
  }
}

void LvPaintScrollBar(HWND window, HDC dc, const ListViewState& state) {
  RECT client;
  GetClientRect(window, client);
  RECT bar{client.right - kLvScrollBarWidth, LvRowsArea(window, state).top, client.right, client.bottom};
  if (bar.left < client.left) return;
  FillRect(dc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
  const int rows = static_cast<int>(state.rows.size());
  const int page = LvCountPerPage(window, state);
  if (rows <= page) return;
  const int track = bar.bottom - bar.top;
  const int thumb = std::max(8, track * page / rows);
  const int y = bar.top + (track - thumb) * state.top / std::max(1, rows - page);
  RECT thumbRect{bar.left, y, bar.right, y + thumb};
  FillRect(dc, &thumbRect, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &thumbRect, EDGE_RAISED, BF_RECT);
}

void LvPaint(HWND window, HDC dc, ListViewState& state) {
  RECT client;
  GetClientRect(window, client);
  const COLORREF windowColour = GetSysColor(COLOR_WINDOW);
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT), background = windowColour;
  const LRESULT wanted = LvCustomDraw(window, dc, CDDS_PREPAINT, client, 0, 0, 0, text, background);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  if (wanted & CDRF_SKIPDEFAULT) return;
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  const RECT area = LvRowsArea(window, state);
  const int height = LvRowHeight(window, state);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  for (int row = state.top, y = area.top; row < static_cast<int>(state.rows.size()) && y < area.bottom;
       ++row, y += height) {
    const RECT rect{area.left, y, area.right, y + height};
    COLORREF rowText = GetSysColor(COLOR_WINDOWTEXT), rowBackground = windowColour;
    const LvRow& entry = state.rows[static_cast<std::size_t>(row)];
    if (wanted & CDRF_NOTIFYITEMDRAW) {
      const UINT itemState = ((entry.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((entry.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
      const LRESULT item =
          LvCustomDraw(window, dc, CDDS_ITEMPREPAINT, rect, row, itemState, entry.data, rowText, rowBackground);
      if (item & CDRF_SKIPDEFAULT) continue;
      LvPaintRow(window, dc, state, row, rect, rowText, rowBackground);
      if (item & CDRF_NOTIFYPOSTPAINT)
        LvCustomDraw(window, dc, CDDS_ITEMPOSTPAINT, rect, row, itemState, entry.data, rowText, rowBackground);
    } else {
      LvPaintRow(window, dc, state, row, rect, rowText, rowBackground);
    }
  }
  RestoreDC(dc, saved);
  if (old) SelectObject(dc, old);
  LvPaintScrollBar(window, dc, state);
  if (wanted & CDRF_NOTIFYPOSTPAINT) LvCustomDraw(window, dc, CDDS_POSTPAINT, client, 0, 0, 0, text, background);
}

void LvLayoutHeader(HWND window, ListViewState& state) {
  if (!state.header) return;
  RECT client;
  GetClientRect(window, client);
  HDC dc = GetDC(window);
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  const bool hidden = (LvStyle(window) & LVS_NOCOLUMNHEADER) != 0;
  MoveWindow(state.header, 0, 0, client.right, hidden ? 0 : metrics.tmHeight + 6, true);
}

void LvMirrorColumn(const ListViewState& state, std::size_t index, UINT message) {
  if (!state.header) return;
  const LvColumn& column = state.columns[index];
  HDITEM item;
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
  item.pszText = const_cast<char*>(column.text.c_str());
  item.cxy = column.width;
  item.fmt = (column.format & LVCFMT_JUSTIFYMASK) | HDF_STRING;
  if (column.format & LVCFMT_IMAGE) item.fmt |= HDF_IMAGE;
  if (column.format & LVCFMT_BITMAP_ON_RIGHT) item.fmt |= HDF_BITMAP_ON_RIGHT;
  item.iImage = column.image;
  SendMessage(state.header, message, index, reinterpret_cast<LPARAM>(&item));
}

void LvApplyColumn(LvColumn& column, const LVCOLUMN& source) {
  if (source.mask & LVCF_FMT) column.format = source.fmt;
  if (source.mask & LVCF_WIDTH) column.width = std::max(0, source.cx);
  if (source.mask & LVCF_TEXT) column.text = source.pszText ? source.pszText : "";
  if (source.mask & LVCF_SUBITEM) column.subItem = source.iSubItem;
  if (source.mask & LVCF_IMAGE) column.image = source.iImage;
}

// Where a new row goes in a list kept sorted by its first text.
std::size_t LvSortedPlace(HWND window, ListViewState& state, const std::string& text) {
  const bool descending = (LvStyle(window) & LVS_SORTDESCENDING) != 0;
  std::size_t at = 0;
  for (; at < state.rows.size(); ++at) {
    const std::string other = LvCellText(window, state, static_cast<int>(at), 0);
    const int order = strcasecmp(text.c_str(), other.c_str());
    if (descending ? order > 0 : order < 0) break;
  }
  return at;
}

LRESULT LvInsertItem(HWND window, ListViewState& state, const LVITEM& item) {
  LvRow row;
  if (item.mask & LVIF_TEXT) LvSetCell(row, 0, item.pszText);
  if (item.mask & LVIF_IMAGE) row.image = item.iImage;
  if (item.mask & LVIF_PARAM) row.data = item.lParam;
  const UINT initial = (item.mask & LVIF_STATE) ? (item.state & item.stateMask) : 0;
  std::size_t at = std::min(static_cast<std::size_t>(std::max(0, item.iItem)), state.rows.size());
  if ((LvStyle(window) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !(row.cells.empty() || row.cells[0].callback))
    at = LvSortedPlace(window, state, row.cells[0].text);
  state.rows.insert(state.rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
  LvNotifyItem(window, LVN_INSERTITEM, static_cast<int>(at));
  if (initial) LvSetItemState(window, state, static_cast<int>(at), initial, initial);
  InvalidateRect(window, nullptr, true);
  return static_cast<LRESULT>(at);
}

bool LvSetItem(HWND window, ListViewState& state, const LVITEM& item) {
  if (!LvRowValid(state, static_cast<WPARAM>(item.iItem))) return false;
  LvRow& row = state.rows[static_cast<std::size_t>(item.iItem)];
  if (item.mask & LVIF_TEXT) LvSetCell(row, item.iSubItem, item.pszText);
  if (item.iSubItem == 0) {
    if (item.mask & LVIF_IMAGE) row.image = item.iImage;
    if (item.mask & LVIF_PARAM) row.data = item.lParam;
  }
  InvalidateRect(window, nullptr, true);
  if ((item.mask & LVIF_STATE) && item.iSubItem == 0) LvSetItemState(window, state, item.iItem, item.state, item.stateMask);
  return true;
}

bool LvGetItem(HWND window, ListViewState& state, LVITEM& item) {
  if (!LvRowValid(state, static_cast<WPARAM>(item.iItem))) return false;
  const LvRow& row = state.rows[static_cast<std::size_t>(item.iItem)];
  if (item.mask & LVIF_TEXT) LvCopyText(LvCellText(window, state, item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
  if (item.mask & LVIF_IMAGE) item.iImage = row.image;
  if (item.mask & LVIF_PARAM) item.lParam = row.data;
  if (item.mask & LVIF_STATE) item.state = row.state & item.stateMask;
  return true;
}

LRESULT LvGetNextItem(const ListViewState& state, int start, UINT flags) {
  const UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED);
  for (int i = std::max(-1, start) + 1; i < static_cast<int>(state.rows.size()); ++i)
    if ((state.rows[static_cast<std::size_t>(i)].state & wanted) == wanted) return i;
  return -1;
}

bool LvItemRect(HWND window, const ListViewState& state, int row, RECT& rect) {
  if (!LvRowValid(state, static_cast<WPARAM>(row))) return false;
  const RECT area = LvRowsArea(window, state);
  const int height = LvRowHeight(window, state);
  int width = 0;
  for (const LvColumn& column : state.columns) width += column.width;
  const int y = area.top + (row - state.top) * height;
  rect = RECT{area.left, y, area.left + width, y + height};
  return true;
}

int LvHitRow(HWND window, const ListViewState& state, POINT point) {
  const RECT area = LvRowsArea(window, state);
  if (point.y < area.top || point.x >= area.right) return -1;
  const int row = state.top + (point.y - area.top) / LvRowHeight(window, state);
  return row < static_cast<int>(state.rows.size()) ? row : -1;
}

void LvScroll(HWND window, ListViewState& state, WORD request, int position) {
  const int page = LvCountPerPage(window, state);
  switch (request) {
    case SB_LINEUP: LvSetTop(window, state, state.top - 1); break;
    case SB_LINEDOWN: LvSetTop(window, state, state.top + 1); break;
    case SB_PAGEUP: LvSetTop(window, state, state.top - page); break;
    case SB_PAGEDOWN: LvSetTop(window, state, state.top + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: LvSetTop(window, state, position); break;
    case SB_TOP: LvSetTop(window, state, 0); break;
    case SB_BOTTOM: LvSetTop(window, state, LvMaxTop(window, state)); break;
    default: break;
  }
}

LRESULT LvKey(HWND window, ListViewState& state, WPARAM key) {
  const int count = static_cast<int>(state.rows.size());
  if (count == 0) return 0;
  const int page = LvCountPerPage(window, state);
  int row = LvFocusedRow(state);
  switch (key) {
    case VK_UP: row = std::max(0, row - 1); break;
    case VK_DOWN: row = std::min(count - 1, row + 1); break;
    case VK_PRIOR: row = std::max(0, row - page); break;
    case VK_NEXT: row = std::min(count - 1, std::max(0, row) + page); break;
    case VK_HOME: row = 0; break;
    case VK_END: row = count - 1; break;
    default: return 0;
  }
  LvUserSelect(window, state, row);
  return 0;
}

}  // namespace

LRESULT ListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<ListViewState>(window);
  ListViewState* state = controls::StateOf<ListViewState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (message == WM_SETFONT && state->header) SendMessage(state->header, WM_SETFONT, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, LvPaint, answer)) {
    if (message == WM_SETFONT) LvLayoutHeader(window, *state);
    return answer;
  }
  switch (message) {
    case WM_CREATE:
      if ((LvStyle(window) & LVS_TYPEMASK) == LVS_REPORT) {
        const DWORD headerStyle =
            WS_CHILD | WS_VISIBLE | ((LvStyle(window) & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
        state->header = CreateWindowEx(0, WC_HEADER, "", headerStyle, 0, 0, 0, 0, window, nullptr, nullptr, nullptr);
        LvLayoutHeader(window, *state);
      }
      return 0;
    case WM_SIZE:
      LvLayoutHeader(window, *state);
      state->top = std::clamp(state->top, 0, LvMaxTop(window, *state));
      return 0;
    case WM_DESTROY:
      // The parent frees what the rows carry through the deletion notices.
      state->destroying = true;
      LvDeleteAll(window, *state);
      return 0;
    case WM_NCDESTROY:
      controls::DropState<ListViewState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, true);
      NMHDR notice;
      LvNotify(window, notice, state->focused ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    }
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      if (notice && notice->hwndFrom == state->header && notice->code == HDN_ITEMCLICKA &&
          !(LvStyle(window) & LVS_NOSORTHEADER)) {
        const int index = reinterpret_cast<const NMHEADER*>(lParam)->iItem;
        const int subItem = index >= 0 && index < static_cast<int>(state->columns.size())
                                ? state->columns[static_cast<std::size_t>(index)].subItem
                                : index;
        LvNotifyItem(window, LVN_COLUMNCLICK, -1, subItem);
        return 0;
      }
      // Everything else of the header (its custom draw) goes on to the list's parent.
      HWND parent = GetParent(window);
      return parent ? SendMessage(parent, WM_NOTIFY, wParam, lParam) : 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT client;
      GetClientRect(window, client);
      if (point.x >= client.right - kLvScrollBarWidth && message == WM_LBUTTONDOWN) {
        RECT thumb;
        const int rows = static_cast<int>(state->rows.size());
        const int page = LvCountPerPage(window, *state);
        const RECT area = LvRowsArea(window, *state);
        const int track = client.bottom - area.top;
        thumb.top = area.top + (rows > page ? (track - std::max(8, track * page / rows)) * state->top / (rows - page) : 0);
        LvScroll(window, *state, point.y < thumb.top ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return 0;
      }
      const int row = LvHitRow(window, *state, point);
      if (row >= 0) LvUserSelect(window, *state, row);
      NMHDR notice;
      LvNotify(window, notice, message == WM_LBUTTONDBLCLK ? NM_DBLCLK : (message == WM_RBUTTONDOWN ? NM_RCLICK : NM_CLICK));
      return 0;
    }
    case WM_MOUSEWHEEL:
      LvSetTop(window, *state, state->top - 3 * (static_cast<short>(HIWORD(wParam)) / 120));
      return 0;
    case WM_KEYDOWN: return LvKey(window, *state, wParam);
    case WM_VSCROLL: LvScroll(window, *state, LOWORD(wParam), HIWORD(wParam)); return 0;

    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(state->rows.size());
    case LVM_SETITEMCOUNT: state->rows.reserve(static_cast<std::size_t>(wParam)); return 1;
    case LVM_INSERTITEMA: return lParam ? LvInsertItem(window, *state, *reinterpret_cast<const LVITEM*>(lParam)) : -1;
    case LVM_SETITEMA: return lParam && LvSetItem(window, *state, *reinterpret_cast<const LVITEM*>(lParam)) ? 1 : 0;
    case LVM_GETITEMA: return lParam && LvGetItem(window, *state, *reinterpret_cast<LVITEM*>(lParam)) ? 1 : 0;
    case LVM_SETITEMTEXTA: {
      if (!lParam || !LvRowValid(*state, wParam)) return 0;
      LVITEM item = *reinterpret_cast<const LVITEM*>(lParam);
      item.iItem = static_cast<int>(wParam);
      item.mask = LVIF_TEXT;
      return LvSetItem(window, *state, item) ? 1 : 0;
    }
    case LVM_GETITEMTEXTA: {
      if (!lParam || !LvRowValid(*state, wParam)) return 0;
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      const std::string text = LvCellText(window, *state, static_cast<int>(wParam), item->iSubItem);
      LvCopyText(text, item->pszText, item->cchTextMax);
      return static_cast<LRESULT>(std::min(text.size(), static_cast<std::size_t>(std::max(0, item->cchTextMax - 1))));
    }
    case LVM_SETITEMSTATE: {
      if (!lParam) return 0;
      const auto* item = reinterpret_cast<const LVITEM*>(lParam);
      const int row = static_cast<int>(static_cast<LONG>(wParam));
      if (row >= 0 && !LvRowValid(*state, static_cast<WPARAM>(row))) return 0;
      LvSetItemState(window, *state, row, item->state, item->stateMask);
      return 1;
    }
    case LVM_GETITEMSTATE:
      return LvRowValid(*state, wParam) ? static_cast<LRESULT>(state->rows[wParam].state & static_cast<UINT>(lParam)) : 0;
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(state->rows.begin(), state->rows.end(), [](const LvRow& row) { return row.state & LVIS_SELECTED; });
    case LVM_GETNEXTITEM: return LvGetNextItem(*state, static_cast<int>(static_cast<LONG>(wParam)), static_cast<UINT>(lParam));
    case LVM_DELETEITEM:
      if (!LvRowValid(*state, wParam)) return 0;
      LvDeleteRow(window, *state, static_cast<int>(wParam), true);
      return 1;
    case LVM_DELETEALLITEMS: LvDeleteAll(window, *state); return 1;
    case LVM_ENSUREVISIBLE:
      if (!LvRowValid(*state, wParam)) return 0;
      LvEnsureVisible(window, *state, static_cast<int>(wParam), lParam != 0);
      return 1;
    case LVM_GETTOPINDEX: return state->top;
    case LVM_GETCOUNTPERPAGE: return LvCountPerPage(window, *state);
    case LVM_SCROLL: {
      const int height = LvRowHeight(window, *state);
      LvSetTop(window, *state, state->top + static_cast<int>(static_cast<LONG>(lParam)) / height);
      return 1;
    }
    case LVM_REDRAWITEMS: InvalidateRect(window, nullptr, true); return 1;
    case LVM_GETITEMRECT:
      return lParam && LvItemRect(window, *state, static_cast<int>(wParam), *reinterpret_cast<RECT*>(lParam)) ? 1 : 0;
    case LVM_HITTEST: {
      if (!lParam) return -1;
      auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
      hit->iItem = LvHitRow(window, *state, hit->pt);
      hit->flags = hit->iItem >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
      return hit->iItem;
    }
    case LVM_INSERTCOLUMNA: {
      if (!lParam) return -1;
      LvColumn column;
      column.subItem = static_cast<int>(wParam);
      LvApplyColumn(column, *reinterpret_cast<const LVCOLUMN*>(lParam));
      const std::size_t at = std::min(static_cast<std::size_t>(wParam), state->columns.size());
      state->columns.insert(state->columns.begin() + static_cast<std::ptrdiff_t>(at), column);
      LvMirrorColumn(*state, at, HDM_INSERTITEMA);
      InvalidateRect(window, nullptr, true);
      return static_cast<LRESULT>(at);
    }
    case LVM_SETCOLUMNA:
      if (!lParam || wParam >= state->columns.size()) return 0;
      LvApplyColumn(state->columns[wParam], *reinterpret_cast<const LVCOLUMN*>(lParam));
      LvMirrorColumn(*state, wParam, HDM_SETITEMA);
      InvalidateRect(window, nullptr, true);
      return 1;
    case LVM_GETCOLUMNA: {
      if (!lParam || wParam >= state->columns.size()) return 0;
      auto* target = reinterpret_cast<LVCOLUMN*>(lParam);
      const LvColumn& column = state->columns[wParam];
      if (target->mask & LVCF_FMT) target->fmt = column.format;
      if (target->mask & LVCF_WIDTH) target->cx = column.width;
      if (target->mask & LVCF_TEXT) LvCopyText(column.text, target->pszText, target->cchTextMax);
      if (target->mask & LVCF_SUBITEM) target->iSubItem = column.subItem;
      if (target->mask & LVCF_IMAGE) target->iImage = column.image;
      return 1;
    }
    case LVM_DELETECOLUMN:
      if (wParam >= state->columns.size()) return 0;
      state->columns.erase(state->columns.begin() + static_cast<std::ptrdiff_t>(wParam));
      if (state->header) SendMessage(state->header, HDM_DELETEITEM, wParam, 0);
      InvalidateRect(window, nullptr, true);
      return 1;
    case LVM_GETCOLUMNWIDTH: return wParam < state->columns.size() ? state->columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (wParam >= state->columns.size()) return 0;
      state->columns[wParam].width = std::max(0, static_cast<int>(static_cast<short>(LOWORD(lParam))));
      LvMirrorColumn(*state, wParam, HDM_SETITEMA);
      InvalidateRect(window, nullptr, true);
      return 1;
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(state->header);
    case LVM_SETIMAGELIST: {
      HIMAGELIST& slot = wParam == LVSIL_SMALL ? state->smallImages : state->normalImages;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(window, nullptr, true);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == LVSIL_SMALL ? state->smallImages : state->normalImages);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = state->extendedStyle;
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      state->extendedStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(state->extendedStyle);
    case LVM_SORTITEMS: {
      auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!compare) return 0;
      const LPARAM sortData = static_cast<LPARAM>(wParam);
      std::stable_sort(state->rows.begin(), state->rows.end(), [&](const LvRow& a, const LvRow& b) {
        return compare(a.data, b.data, sortData) < 0;
      });
      InvalidateRect(window, nullptr, true);
      return 1;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
