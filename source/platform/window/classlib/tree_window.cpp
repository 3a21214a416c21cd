#include "platform/window/classlib/tree_window.h"

#include <cstring>
#include <vector>

LRESULT TTreeNode::Ask(UINT message, WPARAM wParam, LPARAM lParam) const {
  return tree_->GetHandle() ? ::SendMessage(tree_->GetHandle(), message, wParam, lParam) : 0;
}

TTreeNode TTreeNode::Related(WPARAM relation) const {
  return TTreeNode(*tree_, reinterpret_cast<HTREEITEM>(Ask(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item_))));
}

TTreeNode TTreeNode::InsertChild(const char* text, HTREEITEM after, int image, int selectedImage, LPARAM data) const {
  TVINSERTSTRUCT insert;
  insert.hParent = item_;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = const_cast<char*>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.lParam = data;
  return TTreeNode(*tree_, reinterpret_cast<HTREEITEM>(Ask(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert))));
}

TTreeNode TTreeNode::AddChild(const char* text, int image, int selectedImage, LPARAM data) const {
  return InsertChild(text, TVI_LAST, image, selectedImage, data);
}

bool TTreeNode::Delete() {
  const bool done = Ask(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item_)) != 0;
  if (done && item_ != TVI_ROOT) item_ = nullptr;
  return done;
}

std::string TTreeNode::GetText() const {
  std::vector<char> buffer(1024, '\0');
  TVITEM item;
  item.mask = TVIF_HANDLE | TVIF_TEXT;
  item.hItem = item_;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  return Ask(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? std::string(buffer.data()) : std::string();
}

bool TTreeNode::SetText(const char* text) {
  TVITEM item;
  item.mask = TVIF_HANDLE | TVIF_TEXT;
  item.hItem = item_;
  item.pszText = const_cast<char*>(text);
  return Ask(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}

LPARAM TTreeNode::GetItemData() const {
  TVITEM item;
  item.mask = TVIF_HANDLE | TVIF_PARAM;
  item.hItem = item_;
  return Ask(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
}

bool TTreeNode::SetItemData(LPARAM data) {
  TVITEM item;
  item.mask = TVIF_HANDLE | TVIF_PARAM;
  item.hItem = item_;
  item.lParam = data;
  return Ask(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}

bool TTreeNode::SetImageIndex(int image, int selectedImage) {
  TVITEM item;
  item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = item_;
  item.iImage = image;
  item.iSelectedImage = selectedImage;
  return Ask(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}

bool TTreeNode::ExpandItem(WPARAM how) { return Ask(TVM_EXPAND, how, reinterpret_cast<LPARAM>(item_)) != 0; }

bool TTreeNode::IsExpanded() const {
  TVITEM item;
  item.mask = TVIF_HANDLE | TVIF_STATE;
  item.hItem = item_;
  item.stateMask = TVIS_EXPANDED;
  return Ask(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) && (item.state & TVIS_EXPANDED) != 0;
}

bool TTreeNode::SelectItem() { return Ask(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item_)) != 0; }
bool TTreeNode::EnsureVisible() { return Ask(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item_)) != 0; }

bool TTreeNode::GetItemRect(RECT& rect, bool textOnly) const {
  // The item travels in the rectangle's first bytes, as the tree view reads it.
  std::memcpy(static_cast<void*>(&rect), &item_, sizeof item_);
  return Ask(TVM_GETITEMRECT, textOnly ? 1 : 0, reinterpret_cast<LPARAM>(&rect)) != 0;
}

TTreeWindow::TTreeWindow(TWindow* parent, int id, int x, int y, int w, int h, DWORD style)
    : TControl(parent, id, nullptr, x, y, w, h) {
  InitCommonControls();
  Attr.Style |= style | WS_BORDER;
}

TTreeWindow::TTreeWindow(TWindow* parent, int resourceId) : TControl(parent, resourceId) { InitCommonControls(); }

TTreeNode TTreeWindow::GetSelection() {
  return TTreeNode(*this, GetHandle() ? reinterpret_cast<HTREEITEM>(::SendMessage(GetHandle(), TVM_GETNEXTITEM, TVGN_CARET, 0)) : nullptr);
}

TTreeNode TTreeWindow::GetFirstVisible() {
  return TTreeNode(*this, GetHandle() ? reinterpret_cast<HTREEITEM>(::SendMessage(GetHandle(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0))
                                      : nullptr);
}

TTreeNode TTreeWindow::HitTest(POINT point) {
  TVHITTESTINFO hit;
  hit.pt = point;
  return TTreeNode(*this, GetHandle() ? reinterpret_cast<HTREEITEM>(::SendMessage(GetHandle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)))
                                      : nullptr);
}

bool TTreeWindow::DeleteAllItems() {
  return GetHandle() && ::SendMessage(GetHandle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) != 0;
}

int TTreeWindow::GetCount() const { return GetHandle() ? static_cast<int>(::SendMessage(GetHandle(), TVM_GETCOUNT, 0, 0)) : 0; }

bool TTreeWindow::SortChildren(HTREEITEM parent, bool recurse) {
  return GetHandle() && ::SendMessage(GetHandle(), TVM_SORTCHILDREN, recurse ? 1 : 0, reinterpret_cast<LPARAM>(parent)) != 0;
}

HIMAGELIST TTreeWindow::SetImageList(HIMAGELIST list, WPARAM which) {
  return GetHandle() ? reinterpret_cast<HIMAGELIST>(::SendMessage(GetHandle(), TVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list)))
                     : nullptr;
}

COLORREF TTreeWindow::SetBkColor(COLORREF color) {
  return GetHandle() ? static_cast<COLORREF>(::SendMessage(GetHandle(), TVM_SETBKCOLOR, 0, static_cast<LPARAM>(color))) : color;
}
