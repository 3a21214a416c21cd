#include "platform/window/classlib/list_window.h"

#include <algorithm>

// ---- columns and items

TListWindColumn::TListWindColumn() { mask = 0; }

TListWindColumn::TListWindColumn(const char* text, int width, TFormat how, int subItem) {
  mask = 0;
  SetText(text);
  SetWidth(width);
  SetFormat(how);
  SetSubItem(subItem);
}

void TListWindColumn::SetText(const char* text) {
  text_ = text ? text : "";
  pszText = text_.data();
  cchTextMax = static_cast<int>(text_.size()) + 1;
  mask |= LVCF_TEXT;
}

void TListWindColumn::SetWidth(int width) {
  cx = width;
  mask |= LVCF_WIDTH;
}

void TListWindColumn::SetFormat(int format) {
  fmt = format;
  mask |= LVCF_FMT;
}

void TListWindColumn::SetSubItem(int subItem) {
  iSubItem = subItem;
  mask |= LVCF_SUBITEM;
}

void TListWindColumn::SetImage(int image) {
  iImage = image;
  fmt |= LVCFMT_IMAGE;
  mask |= LVCF_IMAGE | LVCF_FMT;
}

void TListWindColumn::SetTextBuffer(int size) {
  text_.assign(static_cast<std::size_t>(std::max(1, size)), '\0');
  pszText = text_.data();
  cchTextMax = static_cast<int>(text_.size());
  mask |= LVCF_TEXT;
}

TListWindItem::TListWindItem() { mask = 0; }

TListWindItem::TListWindItem(const char* text, int subItem) {
  mask = 0;
  SetText(text);
  iSubItem = subItem;
}

void TListWindItem::SetText(const char* text) {
  if (text == LPSTR_TEXTCALLBACK) {
    text_.clear();
    pszText = LPSTR_TEXTCALLBACK;
  } else {
    text_ = text ? text : "";
    pszText = text_.data();
    cchTextMax = static_cast<int>(text_.size()) + 1;
  }
  mask |= LVIF_TEXT;
}

void TListWindItem::SetImageIndex(int image) {
  iImage = image;
  mask |= LVIF_IMAGE;
}

void TListWindItem::SetItemData(LPARAM data) {
  lParam = data;
  mask |= LVIF_PARAM;
}

void TListWindItem::SetState(UINT bits, UINT bitMask) {
  state = bits;
  stateMask = bitMask;
  mask |= LVIF_STATE;
}

void TListWindItem::SetTextBuffer(int size) {
  text_.assign(static_cast<std::size_t>(std::max(1, size)), '\0');
  pszText = text_.data();
  cchTextMax = static_cast<int>(text_.size());
  mask |= LVIF_TEXT;
}

// ---- the list window

TListWindow::TListWindow(TWindow* parent, int id, int x, int y, int w, int h)
    : TControl(parent, id, nullptr, x, y, w, h) {
  InitCommonControls();
  Attr.Style |= LVS_REPORT | WS_BORDER;
}

TListWindow::TListWindow(TWindow* parent, int resourceId) : TControl(parent, resourceId) { InitCommonControls(); }

int TListWindow::InsertColumn(int index, const TListWindColumn& column) {
  return GetHandle() ? static_cast<int>(Ask(LVM_INSERTCOLUMNA, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(static_cast<const LVCOLUMN*>(&column))))
                     : -1;
}

bool TListWindow::DeleteColumn(int index) { return Ask(LVM_DELETECOLUMN, static_cast<WPARAM>(index)) != 0; }

bool TListWindow::GetColumn(int index, TListWindColumn& column) const {
  return Ask(LVM_GETCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(static_cast<LVCOLUMN*>(&column))) != 0;
}

bool TListWindow::SetColumn(int index, const TListWindColumn& column) {
  return Ask(LVM_SETCOLUMNA, static_cast<WPARAM>(index),
             reinterpret_cast<LPARAM>(static_cast<const LVCOLUMN*>(&column))) != 0;
}

int TListWindow::GetColumnWidth(int index) const { return static_cast<int>(Ask(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index))); }

bool TListWindow::SetColumnWidth(int index, int width) {
  return Ask(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), MAKELPARAM(width, 0)) != 0;
}

HWND TListWindow::GetHeaderCtrl() const { return reinterpret_cast<HWND>(Ask(LVM_GETHEADER)); }

int TListWindow::InsertItem(const TListWindItem& item, int index) {
  if (!GetHandle()) return -1;
  LVITEM copy = item;
  if (index >= 0) copy.iItem = index;
  return static_cast<int>(Ask(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&copy)));
}

bool TListWindow::SetItem(const TListWindItem& item) {
  return Ask(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(static_cast<const LVITEM*>(&item))) != 0;
}

bool TListWindow::GetItem(TListWindItem& item, int index, int subItem) const {
  if (index >= 0) item.iItem = index;
  if (subItem >= 0) item.iSubItem = subItem;
  return Ask(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(static_cast<LVITEM*>(&item))) != 0;
}

std::string TListWindow::GetItemText(int index, int subItem) const {
  char buffer[1024] = {};
  LVITEM item;
  item.iSubItem = subItem;
  item.pszText = buffer;
  item.cchTextMax = static_cast<int>(sizeof buffer);
  Ask(LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

bool TListWindow::SetItemText(int index, int subItem, const char* text) {
  LVITEM item;
  item.iSubItem = subItem;
  item.pszText = const_cast<char*>(text);
  return Ask(LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != 0;
}

LPARAM TListWindow::GetItemData(int index) const {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  return Ask(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
}

bool TListWindow::SetItemData(int index, LPARAM data) {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = data;
  return Ask(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}

bool TListWindow::DeleteItem(int index) { return Ask(LVM_DELETEITEM, static_cast<WPARAM>(index)) != 0; }
bool TListWindow::DeleteAllItems() { return Ask(LVM_DELETEALLITEMS) != 0; }
int TListWindow::GetItemCount() const { return static_cast<int>(Ask(LVM_GETITEMCOUNT)); }
void TListWindow::SetItemCount(int count) { Ask(LVM_SETITEMCOUNT, static_cast<WPARAM>(std::max(0, count))); }

UINT TListWindow::GetItemState(int index, UINT mask) const {
  return static_cast<UINT>(Ask(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
}

bool TListWindow::SetItemState(int index, UINT state, UINT mask) {
  LVITEM item;
  item.state = state;
  item.stateMask = mask;
  return Ask(LVM_SETITEMSTATE, static_cast<WPARAM>(static_cast<LONG>(index)), reinterpret_cast<LPARAM>(&item)) != 0;
}

int TListWindow::GetSelCount() const { return static_cast<int>(Ask(LVM_GETSELECTEDCOUNT)); }

std::vector<int> TListWindow::GetSelIndexes() const {
  std::vector<int> indexes;
  for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) indexes.push_back(i);
  return indexes;
}

int TListWindow::GetNextItem(int index, UINT flags) const {
  return GetHandle() ? static_cast<int>(::SendMessage(GetHandle(), LVM_GETNEXTITEM,
                                                      static_cast<WPARAM>(static_cast<LONG>(index)),
                                                      static_cast<LPARAM>(flags)))
                     : -1;
}

bool TListWindow::EnsureVisible(int index, bool partialOk) {
  return Ask(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk ? 1 : 0) != 0;
}

int TListWindow::GetTopIndex() const { return static_cast<int>(Ask(LVM_GETTOPINDEX)); }
int TListWindow::GetCountPerPage() const { return static_cast<int>(Ask(LVM_GETCOUNTPERPAGE)); }

int TListWindow::HitTest(POINT point) const {
  LVHITTESTINFO info;
  info.pt = point;
  return GetHandle() ? static_cast<int>(::SendMessage(GetHandle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)))
                     : -1;
}

namespace {

// The comparator object travels through the sort data; the caller's own data beside it.
struct LwSortCall {
  const TLwComparator* comparator;
  LPARAM lParam;
};

int LwCompare(LPARAM a, LPARAM b, LPARAM call) {
  const auto* sort = reinterpret_cast<const LwSortCall*>(call);
  return sort->comparator->Compare(a, b, sort->lParam);
}

}  // namespace

bool TListWindow::SortItems(const TLwComparator& comparator, LPARAM lParam) {
  LwSortCall call{&comparator, lParam};
  return Ask(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&call), reinterpret_cast<LPARAM>(&LwCompare)) != 0;
}

HIMAGELIST TListWindow::SetImageList(HIMAGELIST list, WPARAM which) {
  return reinterpret_cast<HIMAGELIST>(Ask(LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list)));
}
