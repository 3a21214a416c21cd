#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/classlib/list_window.h"
#include "platform/window/common_controls.h"
#include "platform/window/gdi.h"
#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "window_test_support.h"

namespace {

// What the list's parent hears and how it answers.
struct ListParent {
  std::vector<UINT> codes;               // WM_NOTIFY codes, in order (custom draw and display info left out)
  std::vector<int> deletedItems;         // iItem of LVN_DELETEITEM
  std::vector<int> dispInfoRows;         // iItem of every LVN_GETDISPINFO
  std::vector<int> columnClicks;         // iSubItem of LVN_COLUMNCLICK
  std::vector<DWORD> drawStages;         // dwDrawStage of NM_CUSTOMDRAW from the list
  LRESULT deleteAllAnswer = 0;
  LRESULT prepaintAnswer = CDRF_DODEFAULT;
  int vetoRow = -1;                      // LVN_ITEMCHANGING of this row is refused
  COLORREF rowBackground = CLR_INVALID_FOR_TEST;
  static constexpr COLORREF CLR_INVALID_FOR_TEST = 0xFFFFFFFF;
};

ListParent& Heard() {
  static ListParent parent;
  return parent;
}

LRESULT ListParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NOTIFY) return DefWindowProc(window, message, wParam, lParam);
  ListParent& heard = Heard();
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  switch (header->code) {
    case LVN_GETDISPINFOA: {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
      heard.dispInfoRows.push_back(info->item.iItem);
      if (info->item.mask & LVIF_TEXT) {
        const std::string text = info->item.iSubItem == 0 ? "Row " + std::to_string(info->item.lParam)
                                                           : std::to_string(info->item.lParam * 7 % 1000);
        std::snprintf(info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax), "%s", text.c_str());
      }
      return 0;
    }
    case NM_CUSTOMDRAW: {
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
      heard.drawStages.push_back(draw->nmcd.dwDrawStage);
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return heard.prepaintAnswer;
      if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && heard.rowBackground != ListParent::CLR_INVALID_FOR_TEST)
        draw->clrTextBk = heard.rowBackground;
      return CDRF_DODEFAULT;
    }
    default: break;
  }
  heard.codes.push_back(header->code);
  const auto* notice = reinterpret_cast<const NMLISTVIEW*>(lParam);
  if (header->code == LVN_DELETEITEM) heard.deletedItems.push_back(notice->iItem);
  if (header->code == LVN_DELETEALLITEMS) return heard.deleteAllAnswer;
  if (header->code == LVN_COLUMNCLICK) heard.columnClicks.push_back(notice->iSubItem);
  if (header->code == LVN_ITEMCHANGING && notice->iItem == heard.vetoRow) return 1;
  return 0;
}

class ListView : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::UseHeadless();
    InitCommonControls();
    static bool registered = false;
    if (!registered) {
      WNDCLASS parentClass;
      parentClass.lpfnWndProc = ListParentProc;
      parentClass.lpszClassName = "ListViewTestParent";
      RegisterClass(parentClass);
      registered = true;
    }
    Heard() = ListParent();
    parent_ = CreateWindowEx(0, "ListViewTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                             nullptr, nullptr);
  }
  void TearDown() override {
    if (IsWindow(parent_)) DestroyWindow(parent_);
    driver_.RunUntilIdle();
  }
  HWND Make(DWORD style) {
    HWND list = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 0, 0, 300, 200, parent_,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(101)), nullptr, nullptr);
    for (int column = 0; column < 2; ++column) {
      LVCOLUMN info;
      info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      info.pszText = const_cast<char*>(column == 0 ? "Name" : "Value");
      info.cx = 120;
      info.iSubItem = column;
      SendMessage(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
    }
    return list;
  }
  static int Insert(HWND list, int at, const char* text, LPARAM data) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = at;
    item.pszText = const_cast<char*>(text);
    item.lParam = data;
    return static_cast<int>(SendMessage(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  }
  static std::string Text(HWND list, int row, int subItem) {
    char buffer[64] = {};
    LVITEM item;
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(sizeof buffer);
    SendMessage(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }
  static void SetState(HWND list, int row, UINT state, UINT mask) {
    LVITEM item;
    item.state = state;
    item.stateMask = mask;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(static_cast<LONG>(row)), reinterpret_cast<LPARAM>(&item));
  }
  HWND parent_ = nullptr;
  WindowDriver driver_;
};

TEST_F(ListView, ColumnsRowsAndSortedInsertion) {
  HWND list = Make(LVS_SORTASCENDING);
  HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(GetClassName(header), std::string(WC_HEADER));
  EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 2);
  for (const char* name : {"pear", "Apple", "fig"}) Insert(list, 0, name, 0);
  EXPECT_EQ(Text(list, 0, 0), "Apple");
  EXPECT_EQ(Text(list, 2, 0), "pear");

  LVITEM sub;
  sub.iSubItem = 1;
  sub.pszText = const_cast<char*>("sweet");
  SendMessage(list, LVM_SETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&sub));
  EXPECT_EQ(Text(list, 1, 1), "sweet");
  EXPECT_EQ(Text(list, 1, 5), "");

  SendMessage(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(80, 0));
  EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 80);
  HDITEM width;
  width.mask = HDI_WIDTH;
  SendMessage(header, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&width));
  EXPECT_EQ(width.cxy, 80);
  SendMessage(list, LVM_DELETECOLUMN, 0, 0);
  EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(ListView, SelectionNoticesVetoAndSingleSelection) {
  HWND list = Make(LVS_SINGLESEL);
  for (int i = 0; i < 3; ++i) Insert(list, i, "row", i);
  Heard().codes.clear();
  SetState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
  SetState(list, 2, LVIS_SELECTED, LVIS_SELECTED);  // takes the single selection from row 0
  EXPECT_EQ(Heard().codes,
            (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_ITEMCHANGING,
                               LVN_ITEMCHANGED}));
  EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);

  Heard().vetoRow = 1;
  Heard().codes.clear();
  SetState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(SendMessage(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), 0);
  EXPECT_EQ(Heard().codes.back(), LVN_ITEMCHANGING);

  // A click on the first row selects it and focuses it; the down arrow moves both on.
  Heard().vetoRow = -1;
  RECT row;
  row.left = LVIR_BOUNDS;
  SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  driver_.Click(list, POINT{row.left + 5, row.top + 2});
  EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED | LVNI_FOCUSED), 0);
  driver_.Key(VK_DOWN);
  EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  EXPECT_EQ(std::count(Heard().codes.begin(), Heard().codes.end(), NM_CLICK), 1);
}

TEST_F(ListView, DeletionNotices) {
  struct Case {
    const char* what;
    LRESULT deleteAllAnswer;
    std::vector<int> deleted;
  };
  for (const Case& c : {Case{"each row told", 0, {0, 1, 2}}, Case{"told once", 1, {}}}) {
    HWND list = Make(0);
    for (int i = 0; i < 3; ++i) Insert(list, i, "row", i);
    Heard().deleteAllAnswer = c.deleteAllAnswer;
    Heard().deletedItems.clear();
    SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(Heard().deletedItems, c.deleted) << c.what;
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0) << c.what;
    DestroyWindow(list);
  }
  // One row deleted, and the rest told when the list goes.
  HWND list = Make(0);
  for (int i = 0; i < 3; ++i) Insert(list, i, "row", i);
  Heard().deleteAllAnswer = 0;
  Heard().deletedItems.clear();
  SendMessage(list, LVM_DELETEITEM, 1, 0);
  DestroyWindow(list);
  EXPECT_EQ(Heard().deletedItems, (std::vector<int>{1, 0, 1}));
}

// Ten thousand call-back rows: only what is shown is asked for; scrolling, ensure-visible and a
// comparator sort work on the whole list.
TEST_F(ListView, TenThousandCallbackRows) {
  HWND list = Make(0);
  SendMessage(list, LVM_SETITEMCOUNT, 10000, 0);
  for (int i = 0; i < 10000; ++i) Insert(list, i, LPSTR_TEXTCALLBACK, i);
  for (int column = 1; column < 2; ++column)
    for (int i = 0; i < 10000; i += 2500) {
      LVITEM sub;
      sub.iSubItem = column;
      sub.pszText = LPSTR_TEXTCALLBACK;
      SendMessage(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
    }
  EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 10000);
  Heard().dispInfoRows.clear();
  UpdateWindow(parent_);
  driver_.RunUntilIdle();
  const int page = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(page, 3);
  ASSERT_FALSE(Heard().dispInfoRows.empty());
  EXPECT_LE(*std::max_element(Heard().dispInfoRows.begin(), Heard().dispInfoRows.end()), page);

  SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), page);
  SendMessage(list, LVM_ENSUREVISIBLE, 9999, 0);
  EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 10000 - page);
  Heard().dispInfoRows.clear();
  UpdateWindow(parent_);
  driver_.RunUntilIdle();
  EXPECT_GE(*std::min_element(Heard().dispInfoRows.begin(), Heard().dispInfoRows.end()), 10000 - page);
  EXPECT_EQ(Text(list, 9999, 0), "Row 9999");

  struct Descending : TLwComparator {
    int Compare(LPARAM a, LPARAM b, LPARAM) const override { return a > b ? -1 : (a < b ? 1 : 0); }
  };
  const Descending descending;
  struct Call {
    const TLwComparator* comparator;
  } call{&descending};
  SendMessage(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&call),
              reinterpret_cast<LPARAM>(+[](LPARAM a, LPARAM b, LPARAM c) {
                return reinterpret_cast<const Call*>(c)->comparator->Compare(a, b, 0);
              }));
  EXPECT_EQ(Text(list, 0, 0), "Row 9999");
  EXPECT_EQ(Text(list, 9999, 0), "Row 0");
}

TEST_F(ListView, HeaderClicksAndCustomDraw) {
  HWND list = Make(0);
  for (int i = 0; i < 3; ++i) Insert(list, i, "row", i);
  HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
  driver_.RunUntilIdle();
  driver_.Click(header, POINT{150, 5});  // the second column
  EXPECT_EQ(Heard().columnClicks, (std::vector<int>{1}));

  Heard().prepaintAnswer = CDRF_NOTIFYITEMDRAW;
  Heard().rowBackground = RGB(255, 0, 0);
  Heard().drawStages.clear();
  InvalidateRect(list, nullptr, true);
  UpdateWindow(parent_);
  driver_.RunUntilIdle();
  EXPECT_EQ(std::count(Heard().drawStages.begin(), Heard().drawStages.end(), CDDS_ITEMPREPAINT), 3);
  RECT row;
  row.left = LVIR_BOUNDS;
  SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  const Surface pixels = driver_.Capture(parent_);
  EXPECT_EQ(ColorFromPixel(pixels.At(row.right - 2, row.bottom - 2)), RGB(255, 0, 0));

  DestroyWindow(list);
  HWND fixed = Make(LVS_NOSORTHEADER);
  Heard().columnClicks.clear();
  driver_.RunUntilIdle();
  driver_.Click(reinterpret_cast<HWND>(SendMessage(fixed, LVM_GETHEADER, 0, 0)), POINT{10, 5});
  EXPECT_TRUE(Heard().columnClicks.empty());
}

TEST_F(ListView, ClassLibraryListWindow) {
  TWindow frame(nullptr, "frame");
  frame.Attr.Style = WS_POPUP | WS_VISIBLE;
  frame.Attr.W = 320;
  frame.Attr.H = 240;
  ASSERT_TRUE(frame.Create());
  auto& window = *new TListWindow(&frame, 202, 0, 0, 300, 200);
  ASSERT_TRUE(window.Create());
  window.InsertColumn(0, TListWindColumn("Firm", 100));
  window.InsertColumn(1, TListWindColumn("Share", 60, TListWindColumn::Right, 1));
  for (int i = 0; i < 4; ++i) {
    TListWindItem item(("Firm " + std::to_string(i)).c_str());
    item.SetItemData(i * 10);
    const int row = window.AddItem(item);
    window.SetItemText(row, 1, std::to_string(25 * i).c_str());
  }
  EXPECT_EQ(window.GetItemCount(), 4);
  EXPECT_EQ(window.GetItemText(3, 1), "75");
  window.SetSel(1, true);
  window.SetSel(3, true);
  EXPECT_EQ(window.GetSelIndexes(), (std::vector<int>{1, 3}));
  struct ByDataDescending : TLwComparator {
    int Compare(LPARAM a, LPARAM b, LPARAM) const override { return static_cast<int>(b - a); }
  };
  window.SortItems(ByDataDescending());
  EXPECT_EQ(window.GetItemData(0), 30);
  EXPECT_EQ(window.GetItemText(0, 0), "Firm 3");
  TListWindColumn read;
  read.SetTextBuffer(32);
  ASSERT_TRUE(window.GetColumn(1, read));
  EXPECT_EQ(read.GetText(), "Share");
}

}  // namespace
