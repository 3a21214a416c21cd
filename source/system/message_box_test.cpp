#include "system/message_box.h"

#include <gtest/gtest.h>

#include "kernel_testing/fresh_thread.h"
#include "standard/check.h"
#include "support/debug_log_capture.h"
#include "system/message_loop.h"

namespace {

// A loop implementation that answers every box with Yes and notes what it was shown.
class AnsweringLoop : public AppMessageLoop {
 public:
  void EnableUserInput(bool) override {}
  int MsgBox(unsigned int, const char* text, const char* caption, int flags) override {
    shown = std::string(caption) + "|" + text + "|" + std::to_string(flags);
    return IDYES;
  }
  int Loop() override { return 0; }
  int StartModal(void*, int) override { return 0; }
  void FinishModal(int) override {}
  bool WindowsMessage(const Message&) override { return false; }
  std::string shown;
};

TEST(MsgBox, DivertedBoxesGoToTheLogAndAnswerCancel) {
  DebugLogCapture log;
  ASSERT_TRUE(MessageBoxesDiverted());
  EXPECT_EQ(MsgBox(0, "Disk full", "Save Error", 0x30), IDCANCEL);
  EXPECT_TRUE(log.Contains("Save Error: Disk full"));
}

TEST(MsgBox, ShownThroughTheThreadsLoopImplementation) {
  OnFreshThread([] {
    AnsweringLoop loop;
    SetMessageBoxesDiverted(false);
    EXPECT_EQ(MsgBox(0, "Quit?", "Kelk", 0x24), IDYES);
    EXPECT_EQ(loop.shown, "Kelk|Quit?|36");
    // A fatal report is a box too.
    static const char kSourcePath[] = "source\\system\\msgboxtest";
    EXPECT_THROW(KS_ASSERT(1 == 2), Xfatal);
    EXPECT_NE(loop.shown.find("Program Exception|Assertion failure in source\\system\\msgboxtest"), std::string::npos);
    SetMessageBoxesDiverted(true);
  });
}

TEST(MsgBox, TheHeadlessLoopLogsTheBox) {
  OnFreshThread([] {
    DebugLogCapture log;
    SetMessageBoxesDiverted(false);
    EXPECT_EQ(MsgBox(0, "Text", "Caption", 0), IDCANCEL);
    SetMessageBoxesDiverted(true);
    EXPECT_TRUE(log.Contains("Caption: Text"));
  });
}

}  // namespace
