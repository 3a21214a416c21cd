#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/common_controls.h"
#include "platform/window/window_driver.h"
#include "window_test_support.h"

namespace {

struct TabParent {
  std::vector<UINT> codes;
  bool refuse = false;
};

TabParent& TabHeard() {
  static TabParent parent;
  return parent;
}

LRESULT TabParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    TabHeard().codes.push_back(code);
    return code == TCN_SELCHANGING && TabHeard().refuse ? 1 : 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

TEST(TabControl, TabsSelectionNoticesAndTheDisplayArea) {
  window_test::UseHeadless();
  InitCommonControls();
  WNDCLASS parentClass;
  parentClass.lpfnWndProc = TabParentProc;
  parentClass.lpszClassName = "TabControlTestParent";
  RegisterClass(parentClass);
  TabHeard() = TabParent();
  WindowDriver driver;
  HWND parent = CreateWindowEx(0, "TabControlTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr,
                               nullptr, nullptr);
  HWND tabs = CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 180, parent,
                             reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(9)), nullptr, nullptr);
  for (const char* name : {"General", "Finance", "Market"}) {
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(name);
    item.lParam = static_cast<LPARAM>(std::string(name).size());
    SendMessage(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0)),
                reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 0, 0), -1);  // no notices for a selection by message
  EXPECT_TRUE(TabHeard().codes.empty());

  // A click on the third tab: asked, then told.
  RECT third;
  SendMessage(tabs, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
  driver.RunUntilIdle();
  driver.Click(tabs, POINT{(third.left + third.right) / 2, (third.top + third.bottom) / 2});
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(TabHeard().codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));

  // A refused change keeps the tab; the arrow keys move when allowed.
  TabHeard().refuse = true;
  driver.Key(VK_LEFT);
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
  TabHeard().refuse = false;
  driver.Key(VK_LEFT);
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);

  // The display area lies below the row of tabs and back again.
  RECT area{0, 0, 300, 180};
  SendMessage(tabs, TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&area));
  EXPECT_GT(area.top, third.bottom);
  SendMessage(tabs, TCM_ADJUSTRECT, 1, reinterpret_cast<LPARAM>(&area));
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 300);

  TCITEM read;
  char text[16] = {};
  read.mask = TCIF_TEXT | TCIF_PARAM;
  read.pszText = text;
  read.cchTextMax = sizeof text;
  SendMessage(tabs, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(std::string(text), "Finance");
  EXPECT_EQ(read.lParam, 7);
  SendMessage(tabs, TCM_DELETEITEM, 0, 0);
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);  // "Finance" moved down to 0
  DestroyWindow(parent);
  driver.RunUntilIdle();
}

}  // namespace
