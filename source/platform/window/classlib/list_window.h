// The class library's list window over the list view control ("SysListView32"), report mode:
// columns (`TListWindColumn`), rows (`TListWindItem`, an item with its text, image, item data
// and state), selection, ensure-visible, image lists and sorting through a comparator
// (`TLwComparator`) that compares the rows' item data.
#pragma once

#include <string>
#include <vector>

#include "platform/window/classlib/control.h"
#include "platform/window/common_controls.h"

class TListWindColumn : public LVCOLUMN {
 public:
  enum TFormat { Left = LVCFMT_LEFT, Right = LVCFMT_RIGHT, Center = LVCFMT_CENTER };

  TListWindColumn();
  TListWindColumn(const char* text, int width, TFormat how = Left, int subItem = 0);
  void SetText(const char* text);
  void SetWidth(int width);
  void SetFormat(int format);
  void SetSubItem(int subItem);
  void SetImage(int image);
  // A buffer for GetColumn to fill with the header text.
  void SetTextBuffer(int size);
  std::string GetText() const { return pszText ? std::string(pszText) : std::string(); }

 private:
  std::string text_;
};

class TListWindItem : public LVITEM {
 public:
  TListWindItem();
  explicit TListWindItem(const char* text, int subItem = 0);
  // Texts of LPSTR_TEXTCALLBACK are asked of the parent by LVN_GETDISPINFO when needed.
  void SetText(const char* text);
  void SetIndex(int index) { iItem = index; }
  void SetSubItem(int subItem) { iSubItem = subItem; }
  void SetImageIndex(int image);
  void SetItemData(LPARAM data);
  void SetState(UINT state, UINT mask);
  // A buffer for GetItem to fill with the text.
  void SetTextBuffer(int size);
  std::string GetText() const {
    return pszText && pszText != LPSTR_TEXTCALLBACK ? std::string(pszText) : std::string();
  }
  LPARAM GetItemData() const { return lParam; }

 private:
  std::string text_;
};

// Orders two rows by their item data (the `lParam` given to SortItems passes through).
class TLwComparator {
 public:
  virtual ~TLwComparator() = default;
  virtual int Compare(LPARAM item1, LPARAM item2, LPARAM lParam) const = 0;
};

class TListWindow : public TControl {
 public:
  TListWindow(TWindow* parent, int id, int x, int y, int w, int h);
  TListWindow(TWindow* parent, int resourceId);
  const char* GetClassName() override { return WC_LISTVIEW; }

  int InsertColumn(int index, const TListWindColumn& column);
  bool DeleteColumn(int index);
  bool GetColumn(int index, TListWindColumn& column) const;
  bool SetColumn(int index, const TListWindColumn& column);
  int GetColumnWidth(int index) const;
  bool SetColumnWidth(int index, int width);
  HWND GetHeaderCtrl() const;

  // The index of the new row (-1 on failure); at the end when the item's index is past it.
  int InsertItem(const TListWindItem& item, int index = -1);
  int AddItem(const TListWindItem& item) { return InsertItem(item, GetItemCount()); }
  bool SetItem(const TListWindItem& item);
  bool GetItem(TListWindItem& item, int index = -1, int subItem = -1) const;
  std::string GetItemText(int index, int subItem) const;
  bool SetItemText(int index, int subItem, const char* text);
  LPARAM GetItemData(int index) const;
  bool SetItemData(int index, LPARAM data);
  bool DeleteItem(int index);
  bool DeleteAllItems();
  int GetItemCount() const;
  void SetItemCount(int count);

  UINT GetItemState(int index, UINT mask) const;
  bool SetItemState(int index, UINT state, UINT mask);
  bool SetSel(int index, bool select) { return SetItemState(index, select ? LVIS_SELECTED : 0, LVIS_SELECTED); }
  int GetSelCount() const;
  std::vector<int> GetSelIndexes() const;
  int GetNextItem(int index, UINT flags) const;

  bool EnsureVisible(int index, bool partialOk);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  int HitTest(POINT point) const;
  bool SortItems(const TLwComparator& comparator, LPARAM lParam = 0);
  HIMAGELIST SetImageList(HIMAGELIST list, WPARAM which);

 private:
  LRESULT Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return GetHandle() ? ::SendMessage(GetHandle(), message, wParam, lParam) : 0;
  }
};
