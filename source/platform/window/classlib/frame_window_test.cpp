#include "platform/window/classlib/frame_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/window/window_driver.h"
#include "window_test_support.h"

namespace {

enum { CmOpenId = 101, CmSaveId = 102, CmExitId = 103, CmRunId = 300 };

class CommandClient : public TWindow {
 public:
  CommandClient() : TWindow(nullptr) {}
  std::vector<int> heard;
  bool saveAllowed = false;
  void CmOpen() { heard.push_back(CmOpenId); }
  void CmSave() { heard.push_back(CmSaveId); }
  void CeSave(TCommandEnabler& enabler) { enabler.Enable(saveAllowed); }
  DECLARE_RESPONSE_TABLE(CommandClient);
};

DEFINE_RESPONSE_TABLE1(CommandClient, TWindow)
  EV_COMMAND(CmOpenId, CmOpen),
  EV_COMMAND(CmSaveId, CmSave),
  EV_COMMAND_ENABLE(CmSaveId, CeSave),
END_RESPONSE_TABLE;

class TestFrame : public TFrameWindow {
 public:
  explicit TestFrame(TWindow* client) : TWindow(nullptr, "Frame"), TFrameWindow(nullptr, "Frame", client) {}
  std::vector<int> heard;
  void CmRun() { heard.push_back(CmRunId); }
  DECLARE_RESPONSE_TABLE(TestFrame);
};

DEFINE_RESPONSE_TABLE1(TestFrame, TFrameWindow)
  EV_COMMAND(CmRunId, CmRun),
END_RESPONSE_TABLE;

TMenuDescr SampleDescr() {
  TMenu bar;
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, CmOpenId, "&Open");
  AppendMenu(file, MF_STRING, CmSaveId, "&Save");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING, CmExitId, "E&xit");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(file), "&File");
  bar.AppendMenu(MF_STRING, CmRunId, "&Run");
  return TMenuDescr(bar.GetHandle(), 1, 0, 0, 0, 0, 0);
}

class FrameWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::UseHeadless();
    frame_.Attr.X = 40, frame_.Attr.Y = 40, frame_.Attr.W = 400, frame_.Attr.H = 300;
    frame_.Attr.Style |= WS_VISIBLE;
    frame_.SetMenuDescr(SampleDescr());
    ASSERT_TRUE(frame_.Create());
    SetActiveWindow(frame_.GetHandle());
    client_.SetFocus();
    driver_.RunUntilIdle();
  }
  void TearDown() override {
    EndMenu();
    frame_.Destroy();
  }
  UINT FileState(UINT id) { return GetMenuState(GetSubMenu(frame_.GetMenu(), 0), id, MF_BYCOMMAND); }
  WindowDriver driver_;
  CommandClient client_;
  TestFrame frame_{&client_};
};

TEST_F(FrameWindows, TheClientFillsTheAreaBelowTheMenuBar) {
  const int bar = frame_.GetMenuBarHeight();
  EXPECT_GT(bar, 10);
  const TRect client = client_.GetWindowRect();
  const TRect whole = frame_.GetWindowRect();
  EXPECT_EQ(client.top - whole.top, bar);
  EXPECT_EQ(client.Width(), whole.Width());
  EXPECT_EQ(client.bottom, whole.bottom);
  EXPECT_EQ(GetMenu(frame_.GetHandle()), frame_.GetMenu());
}

TEST_F(FrameWindows, MenuCommandsAreEnabledAndRoutedThroughTheClient) {
  // A click on File opens it; its commands are enabled by who handles them.
  driver_.Click(frame_.GetHandle(), POINT{12, 8});
  ASSERT_TRUE(IsMenuOpen());
  EXPECT_EQ(FileState(CmOpenId), 0u);            // the client handles it
  EXPECT_EQ(FileState(CmSaveId), MF_GRAYED);     // its enabler says no
  EXPECT_EQ(FileState(CmExitId), MF_GRAYED);     // nobody handles it
  driver_.Key(VK_DOWN);
  driver_.Key(VK_RETURN);
  EXPECT_FALSE(IsMenuOpen());
  EXPECT_EQ(client_.heard, (std::vector<int>{CmOpenId}));

  // Alt with a mnemonic opens the pop-up from the keyboard; the enabler now allows Save.
  client_.saveAllowed = true;
  driver_.Key('F', VK_MENU);
  ASSERT_TRUE(IsMenuOpen());
  EXPECT_EQ(FileState(CmSaveId), 0u);
  driver_.Type("s");
  EXPECT_EQ(client_.heard, (std::vector<int>{CmOpenId, CmSaveId}));
  EXPECT_EQ(GetFocus(), client_.GetHandle());

  // A command item on the bar itself goes to the frame's own table.
  driver_.Key('R', VK_MENU);
  EXPECT_EQ(frame_.heard, (std::vector<int>{CmRunId}));
  // Esc closes an open menu without a command.
  driver_.Key('F', VK_MENU);
  driver_.Key(VK_ESCAPE);
  EXPECT_FALSE(IsMenuOpen());
  EXPECT_EQ(client_.heard.size(), 2u);
}

}  // namespace
