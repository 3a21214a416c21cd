// The class library's tree window over the tree view ("SysTreeView32") and `TTreeNode`, a
// handle on one item of it (or on the invisible root) with the operations on that item.
#pragma once

#include <string>

#include "platform/window/classlib/control.h"
#include "platform/window/common_controls.h"

class TTreeWindow;

class TTreeNode {
 public:
  // The root when no item is given.
  explicit TTreeNode(TTreeWindow& tree, HTREEITEM item = TVI_ROOT) : tree_(&tree), item_(item) {}

  // A new last child with the text (LPSTR_TEXTCALLBACK: asked of the parent), images and data.
  TTreeNode AddChild(const char* text, int image = -1, int selectedImage = -1, LPARAM data = 0) const;
  // A new child after `after` (TVI_FIRST, TVI_LAST, TVI_SORT or a sibling).
  TTreeNode InsertChild(const char* text, HTREEITEM after, int image = -1, int selectedImage = -1, LPARAM data = 0) const;
  bool Delete();

  TTreeNode GetParent() const { return Related(TVGN_PARENT); }
  TTreeNode GetChild() const { return Related(TVGN_CHILD); }
  TTreeNode GetNextSibling() const { return Related(TVGN_NEXT); }
  TTreeNode GetPrevSibling() const { return Related(TVGN_PREVIOUS); }
  TTreeNode GetNextVisible() const { return Related(TVGN_NEXTVISIBLE); }

  std::string GetText() const;
  bool SetText(const char* text);
  LPARAM GetItemData() const;
  bool SetItemData(LPARAM data);
  bool SetImageIndex(int image, int selectedImage);
  bool ExpandItem(WPARAM how);
  bool IsExpanded() const;
  bool SelectItem();
  bool EnsureVisible();
  bool GetItemRect(RECT& rect, bool textOnly = true) const;

  HTREEITEM GetHTreeItem() const { return item_; }
  operator HTREEITEM() const { return item_; }
  // A node names an item (the root counts).
  bool IsValid() const { return item_ != nullptr; }
  bool operator==(const TTreeNode& other) const { return item_ == other.item_; }

 private:
  TTreeNode Related(WPARAM relation) const;
  LRESULT Ask(UINT message, WPARAM wParam, LPARAM lParam) const;
  TTreeWindow* tree_;
  HTREEITEM item_;
};

class TTreeWindow : public TControl {
 public:
  TTreeWindow(TWindow* parent, int id, int x, int y, int w, int h, DWORD style = 0);
  TTreeWindow(TWindow* parent, int resourceId);
  const char* GetClassName() override { return WC_TREEVIEW; }

  TTreeNode GetRoot() { return TTreeNode(*this); }
  TTreeNode GetSelection();
  TTreeNode GetFirstVisible();
  TTreeNode HitTest(POINT point);
  bool DeleteAllItems();
  int GetCount() const;
  bool SortChildren(HTREEITEM parent, bool recurse);
  HIMAGELIST SetImageList(HIMAGELIST list, WPARAM which = TVSIL_NORMAL);
  COLORREF SetBkColor(COLORREF color);
};
