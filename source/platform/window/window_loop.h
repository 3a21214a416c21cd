// The message loop of threads with windows, bound in place of the kernel's headless loop: each
// pass waits on the thread's wait manager (waking on window input, at most 100 ms) and pumps
// the thread's window queue in the window system's order, so nested modal runs and blocks of
// the kernel's loop service drive windows as the main loop does.
//
// Make it on the thread whose loops it runs; it binds itself there and unbinds when destroyed.
#pragma once

#include "platform/window/win_types.h"
#include "system/message_loop.h"

class WindowMessageLoop : public AppMessageLoop {
 public:
  WindowMessageLoop() = default;

  void EnableUserInput(bool enable) override { inputEnabled_ = enable; }
  bool UserInputEnabled() const { return inputEnabled_; }
  // Message boxes are logged and shown as the window layer's message box dialog.
  int MsgBox(unsigned int owner, const char* text, const char* caption, int flags) override;
  int Loop() override;
  int StartModal(void* window, int flags) override;
  void FinishModal(int result) override;
  // Paint passes take at most 21 paint messages; full passes everything waiting (at most 50).
  bool PumpMessages(PumpType kind) override;
  bool WindowsMessage(const Message& message) override;
  // Called while nothing waits, before the loop sleeps; true asks to be called again at once
  // (more idle work), false lets the loop wait. The base has no idle work.
  virtual bool IdleAction(long count);

 private:
  long idleCount_ = 0;
  bool inputEnabled_ = true;
};
