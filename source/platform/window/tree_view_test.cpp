#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/classlib/tree_window.h"
#include "platform/window/common_controls.h"
#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "window_test_support.h"

namespace {

struct TreeParent {
  std::vector<UINT> codes;
  std::vector<LPARAM> deleted;  // item data of TVN_DELETEITEM
  bool refuseSelection = false;
  bool refuseExpansion = false;
};

TreeParent& TreeHeard() {
  static TreeParent parent;
  return parent;
}

LRESULT TreeParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NOTIFY) return DefWindowProc(window, message, wParam, lParam);
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->code == TVN_GETDISPINFOA) {
    auto* info = reinterpret_cast<NMTVDISPINFO*>(lParam);
    std::snprintf(info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax), "asked %ld",
                  static_cast<long>(info->item.lParam));
    return 0;
  }
  if (header->code == NM_CUSTOMDRAW || header->code == NM_SETFOCUS || header->code == NM_KILLFOCUS) return 0;
  TreeHeard().codes.push_back(header->code);
  if (header->code == TVN_DELETEITEMA)
    TreeHeard().deleted.push_back(reinterpret_cast<const NMTREEVIEW*>(lParam)->itemOld.lParam);
  if (header->code == TVN_SELCHANGINGA) return TreeHeard().refuseSelection ? 1 : 0;
  if (header->code == TVN_ITEMEXPANDINGA) return TreeHeard().refuseExpansion ? 1 : 0;
  return 0;
}

// A frame that hears its children's notices as the recording window does.
class TTreeFrame : public TWindow {
 public:
  TTreeFrame() : TWindow(nullptr, "frame") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = 300;
    Attr.H = 200;
  }
  LRESULT EvNotify(WPARAM wParam, LPARAM lParam) { return TreeParentProc(GetHandle(), WM_NOTIFY, wParam, lParam); }
  DECLARE_RESPONSE_TABLE(TTreeFrame);
};
DEFINE_RESPONSE_TABLE1(TTreeFrame, TWindow)
EV_MESSAGE(WM_NOTIFY, EvNotify),
END_RESPONSE_TABLE;

class TreeView : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::UseHeadless();
    InitCommonControls();
    static bool registered = false;
    if (!registered) {
      WNDCLASS parentClass;
      parentClass.lpfnWndProc = TreeParentProc;
      parentClass.lpszClassName = "TreeViewTestParent";
      RegisterClass(parentClass);
      registered = true;
    }
    TreeHeard() = TreeParent();
    parent_ = CreateWindowEx(0, "TreeViewTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                             nullptr, nullptr);
  }
  void TearDown() override {
    if (IsWindow(parent_)) DestroyWindow(parent_);
    driver_.RunUntilIdle();
  }
  HWND parent_ = nullptr;
  WindowDriver driver_;
};

TEST_F(TreeView, ItemsRelationsExpansionAndSelection) {
  TTreeFrame frame;
  ASSERT_TRUE(frame.Create());
  auto* tree = new TTreeWindow(&frame, 5, 0, 0, 300, 200, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  ASSERT_TRUE(tree->Create());
  TTreeNode root = tree->GetRoot();
  TTreeNode firms = root.AddChild("Firms", -1, -1, 1);
  TTreeNode market = root.AddChild("Market", -1, -1, 2);
  TTreeNode beta = firms.AddChild("Beta", -1, -1, 11);
  TTreeNode alpha = firms.AddChild("Alpha", -1, -1, 12);
  firms.InsertChild("First", TVI_FIRST, -1, -1, 13);
  EXPECT_EQ(tree->GetCount(), 5);
  EXPECT_EQ(firms.GetChild().GetText(), "First");
  EXPECT_EQ(beta.GetNextSibling(), alpha);
  EXPECT_EQ(alpha.GetParent(), firms);
  EXPECT_FALSE(market.GetChild().IsValid());

  // Collapsed: the children are not rows; expanding by message tells nobody.
  EXPECT_EQ(firms.GetNextVisible(), market);
  EXPECT_TRUE(firms.ExpandItem(TVE_EXPAND));
  EXPECT_TRUE(firms.IsExpanded());
  EXPECT_EQ(firms.GetNextVisible().GetText(), "First");
  EXPECT_TRUE(TreeHeard().codes.empty());

  tree->SortChildren(firms, false);
  EXPECT_EQ(firms.GetChild().GetText(), "Alpha");

  // Selection by message is asked and told; a refusal keeps the old one.
  EXPECT_TRUE(beta.SelectItem());
  EXPECT_EQ(TreeHeard().codes, (std::vector<UINT>{TVN_SELCHANGINGA, TVN_SELCHANGEDA}));
  TreeHeard().refuseSelection = true;
  EXPECT_FALSE(market.SelectItem());
  EXPECT_EQ(tree->GetSelection(), beta);
  TreeHeard().refuseSelection = false;

  // The keyboard: left goes to the parent, left again collapses it (asked and told).
  TreeHeard().codes.clear();
  ::SetFocus(tree->GetHandle());
  driver_.Key(VK_LEFT);
  EXPECT_EQ(tree->GetSelection(), firms);
  driver_.Key(VK_LEFT);
  EXPECT_FALSE(firms.IsExpanded());
  EXPECT_EQ(TreeHeard().codes, (std::vector<UINT>{TVN_SELCHANGINGA, TVN_SELCHANGEDA, TVN_ITEMEXPANDINGA,
                                                  TVN_ITEMEXPANDEDA}));
  // A click on the button expands; a refused expansion stays collapsed.
  RECT row;
  ASSERT_TRUE(firms.GetItemRect(row, false));
  TreeHeard().refuseExpansion = true;
  driver_.Click(tree->GetHandle(), POINT{9, (row.top + row.bottom) / 2});
  EXPECT_FALSE(firms.IsExpanded());
  TreeHeard().refuseExpansion = false;
  driver_.Click(tree->GetHandle(), POINT{9, (row.top + row.bottom) / 2});
  EXPECT_TRUE(firms.IsExpanded());

  // Deleting an item tells each item removed, children first; its handle is then refused.
  TreeHeard().deleted.clear();
  const HTREEITEM stale = alpha;
  TTreeNode(firms).Delete();
  EXPECT_EQ(TreeHeard().deleted, (std::vector<LPARAM>{13, 11, 12, 1}));
  EXPECT_EQ(tree->GetCount(), 1);
  EXPECT_EQ(TTreeNode(*tree, stale).GetText(), "");
  EXPECT_FALSE(TTreeNode(*tree, stale).SetText("x"));
  frame.Destroy();
}

TEST_F(TreeView, CallbackTextsAndThePaintedRows) {
  HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                             0, 0, 300, 220, parent_, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(3)), nullptr,
                             nullptr);
  TVINSERTSTRUCT insert;
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = LPSTR_TEXTCALLBACK;
  insert.item.lParam = 42;
  const auto item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  ASSERT_NE(item, nullptr);
  char text[32] = {};
  TVITEM read;
  read.mask = TVIF_HANDLE | TVIF_TEXT;
  read.hItem = item;
  read.pszText = text;
  read.cchTextMax = sizeof text;
  SendMessage(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(std::string(text), "asked 42");
  SendMessage(tree, TVM_SETBKCOLOR, 0, RGB(250, 240, 200));
  driver_.RunUntilIdle();
  const Surface pixels = driver_.Capture(parent_);
  EXPECT_EQ(ColorFromPixel(pixels.At(290, 210)), RGB(250, 240, 200));
}

}  // namespace
