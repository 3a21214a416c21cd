#include "platform/window/classlib/mdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/window_driver.h"
#include "window_test_support.h"

namespace {

enum { CmHelloId = 500 };

// Who heard WM_MDIACTIVATE, in order: ("+B" gained by B, "-A" lost by A).
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

class NamedChild : public TMDIChild {
 public:
  NamedChild(TMDIClient& client, const char* title) : TWindow(&client, title), TMDIChild(client, title) {}
  void EvMDIActivate(HWND activated, HWND deactivated) override {
    if (activated == GetHandle()) Heard().push_back("+" + GetWindowText());
    if (deactivated == GetHandle()) Heard().push_back("-" + GetWindowText());
    TMDIChild::EvMDIActivate(activated, deactivated);
  }
};

class HelloFrame : public TDecoratedMDIFrame {
 public:
  explicit HelloFrame(TMDIClient& client) : TWindow(nullptr, "MDI"), TDecoratedMDIFrame("MDI", ResId(), client) {}
  int hellos = 0;
  void CmHello() { ++hellos; }
  DECLARE_RESPONSE_TABLE(HelloFrame);
};

DEFINE_RESPONSE_TABLE1(HelloFrame, TDecoratedMDIFrame)
  EV_COMMAND(CmHelloId, CmHello),
END_RESPONSE_TABLE;

class MdiFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::UseHeadless();
    Heard().clear();
    TMenu bar;
    HMENU window = CreatePopupMenu();
    AppendMenu(window, MF_STRING, CM_CASCADECHILDREN, "&Cascade");
    AppendMenu(window, MF_STRING, CM_TILECHILDREN, "&Tile");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(window), "&Window");
    frame_.SetMenuDescr(TMenuDescr(bar.GetHandle(), 0, 0, 0, 0, 1, 0));
    frame_.Attr.X = 0, frame_.Attr.Y = 0, frame_.Attr.W = 600, frame_.Attr.H = 400;
    frame_.Attr.Style |= WS_VISIBLE;
    auto* button = new TButtonGadget(CmHelloId, "Hello");
    controlBar_.Insert(*button);
    frame_.Insert(controlBar_, TDecoratedFrame::Top);
    frame_.Insert(status_, TDecoratedFrame::Bottom);
    ASSERT_TRUE(frame_.Create());
    for (const char* title : {"A", "B", "C"}) {
      children_.push_back(std::make_unique<NamedChild>(client_, title));
      ASSERT_TRUE(children_.back()->Create());
    }
    driver_.RunUntilIdle();
  }
  void TearDown() override { frame_.Destroy(); }
  TRect InClient(TWindow& window) {
    RECT r = window.GetWindowRect();
    MapWindowPoints(nullptr, client_.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  std::vector<std::string> WindowMenu() {
    HMENU menu = GetSubMenu(frame_.GetMenu(), 0);
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      std::string text = GetMenuString(menu, static_cast<UINT>(i), MF_BYPOSITION);
      if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) text += " *";
      texts.push_back(text);
    }
    return texts;
  }
  WindowDriver driver_;
  TMDIClient client_;
  HelloFrame frame_{client_};
  TControlBar controlBar_;
  TStatusBar status_;
  std::vector<std::unique_ptr<NamedChild>> children_;
};

TEST_F(MdiFrames, DecorationsFrameTheClient) {
  const TRect bar = controlBar_.GetWindowRect(), client = client_.GetWindowRect(), status = status_.GetWindowRect();
  const TRect frame = frame_.GetWindowRect();
  EXPECT_EQ(bar.top - frame.top, frame_.GetMenuBarHeight());
  EXPECT_EQ(client.top, bar.bottom);
  EXPECT_EQ(client.bottom, status.top);
  EXPECT_EQ(status.bottom, frame.bottom);
  status_.SetText("Ready");
  EXPECT_EQ(status_.GetText(), "Ready");
  // The control bar's button posts its command to the frame.
  TGadget* hello = controlBar_.GadgetWithId(CmHelloId);
  ASSERT_NE(hello, nullptr);
  driver_.Click(controlBar_.GetHandle(), POINT{hello->GetBounds().left + 3, hello->GetBounds().top + 3});
  EXPECT_EQ(frame_.hellos, 1);
}

TEST_F(MdiFrames, ChildrenAreActivatedListedAndMaximised) {
  // Each new child was activated in turn, the former one told first.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"+A", "-A", "+B", "-B", "+C"}));
  EXPECT_EQ(client_.GetActiveMDIChild(), children_[2].get());
  EXPECT_EQ(WindowMenu(), (std::vector<std::string>{"&Cascade", "&Tile", "", "&1 A", "&2 B", "&3 C *"}));

  Heard().clear();
  client_.SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children_[0]->GetHandle()));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"-C", "+A"}));
  EXPECT_TRUE(IsChild(children_[0]->GetHandle(), GetFocus()) || GetFocus() == children_[0]->GetHandle());
  // A pick from the window menu activates that child.
  frame_.SendMessage(WM_COMMAND, kFirstMDIChildId + 1);
  EXPECT_EQ(client_.GetActiveMDIChild(), children_[1].get());
  EXPECT_EQ(WindowMenu().back(), "&3 C");

  // Maximised: the child fills the client; the maximised state passes to the next active one.
  const TRect before = InClient(*children_[1]);
  client_.MaximizeChild(*children_[1]);
  EXPECT_EQ(InClient(*children_[1]), client_.GetClientRect());
  client_.ActivateChild(*children_[2]);
  EXPECT_EQ(InClient(*children_[2]), client_.GetClientRect());
  EXPECT_EQ(InClient(*children_[1]), before);
  EXPECT_FALSE(children_[1]->IsMaximized());

  // Closing the active child activates the most recently active of the others.
  Heard().clear();
  children_[2]->Destroy();
  EXPECT_EQ(client_.GetActiveMDIChild(), children_[1].get());
  EXPECT_EQ(Heard(), (std::vector<std::string>{"+B"}));
  EXPECT_TRUE(children_[1]->IsMaximized());
  EXPECT_EQ(WindowMenu(), (std::vector<std::string>{"&Cascade", "&Tile", "", "&1 A", "&2 B *"}));
}

TEST_F(MdiFrames, TileAndCascadeCoverTheClient) {
  const TRect area = client_.GetClientRect();
  frame_.SendMessage(WM_COMMAND, CM_TILECHILDREN);  // through the command chain to the client
  // Three children side by side, the full height each, covering the width without gaps.
  std::vector<TRect> cells;
  for (auto& child : children_) cells.push_back(InClient(*child));
  std::sort(cells.begin(), cells.end(), [](const TRect& a, const TRect& b) { return a.left < b.left; });
  EXPECT_EQ(cells.front().left, 0);
  EXPECT_EQ(cells.back().right, area.right);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].top, 0);
    EXPECT_EQ(cells[i].bottom, area.bottom);
    if (i > 0) {
      EXPECT_EQ(cells[i].left, cells[i - 1].right);
    }
  }
  client_.TileChildren(MDITILE_HORIZONTAL);
  for (auto& child : children_) EXPECT_EQ(InClient(*child).Width(), area.Width());

  client_.CascadeChildren();
  const int step = TMDIChild::CaptionHeight() + 2;
  // The active child (C) is last and on top; the least recently active (A) at the origin.
  EXPECT_EQ(InClient(*children_[0]).TopLeft(), TPoint(0, 0));
  EXPECT_EQ(InClient(*children_[2]).TopLeft(), TPoint(2 * step, 2 * step));
  EXPECT_EQ(ChildWindowFromPoint(client_.GetHandle(), POINT{2 * step + 5, 2 * step + 5}), children_[2]->GetHandle());
}

}  // namespace
