#include "platform/window/window_loop.h"

#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/message_box_dialog.h"
#include "platform/window/window_system.h"
#include "standard/debug_log.h"
#include "system/message_box.h"
#include "system/wait_manager.h"

#define kSourcePath "source\\platform\\window\\window_loop"

namespace {

constexpr unsigned int kMostWindowMessagesPerPump = 50;
constexpr unsigned int kMostWindowPaintsPerPump = 21;
constexpr unsigned int kWindowWaitPerPassMs = 100;

bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

bool IsQuietMessage(UINT message) {
  return message == WM_PAINT || message == WM_TIMER || message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE ||
         message == WM_SYSTIMER;
}

}  // namespace

int WindowMessageLoop::MsgBox(unsigned int, const char* text, const char* caption, int flags) {
  // The owner comes as a 32-bit number that cannot name one of this layer's windows; the box
  // is task-modal over the active window instead.
  DebugString(LString(caption) + ": " + text, kSourcePath, __LINE__);
  return MessageBox(GetActiveWindow(), text, caption, static_cast<UINT>(flags));
}

int WindowMessageLoop::Loop() {
  result_ = 0;
  if (Parent().ShouldTerminate()) return 0;
  while (!CheckTermination()) {
    if (HasQueuedWork()) {
      idleCount_ = 0;
    } else if (!IdleAction(idleCount_++) &&
               WaitObjectManager::GetInstance().WaitForEvents(kWindowWaitPerPassMs, true) == WaitObjectManager::kCannotWait) {
      EndMessageLoop(0);
      break;
    }
    PumpMessages(pumpRemoveAll);
  }
  breakFlag_ = false;
  return result_;
}

bool WindowMessageLoop::IdleAction(long) { return false; }

int WindowMessageLoop::StartModal(void*, int) { return Parent().CallLoop(); }

void WindowMessageLoop::FinishModal(int result) { EndMessageLoop(result); }

bool WindowMessageLoop::PumpMessages(PumpType kind) {
  MSG msg;
  if (kind == pumpPaint) {
    for (unsigned int i = 0; i < kMostWindowPaintsPerPump && PeekMessage(msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
      DispatchMessage(msg);
    return false;
  }
  unsigned int count = 0;
  bool significant = false;
  while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
    const Message message{msg.hwnd, msg.message, msg.wParam, msg.lParam};
    // Input is swallowed while user input is disabled.
    if (!(inputEnabled_ || !IsUserInput(msg.message))) continue;
    if (message.window || !HandleThreadMessage(message)) ProcessMessage(message);
    if (!IsQuietMessage(msg.message)) significant = true;
    if (++count > kMostWindowMessagesPerPump || CheckTermination()) break;
  }
  if (significant) Parent().IncActivity();
  return significant;
}

bool WindowMessageLoop::WindowsMessage(const Message& message) {
  MSG msg;
  msg.hwnd = static_cast<HWND>(message.window);
  msg.message = message.message;
  msg.wParam = message.wParam;
  msg.lParam = message.lParam;
  // Keys for a dialog's controls go through its navigation first.
  if (TranslateWindowAccelerator(msg)) return true;
  if (TranslateDialogMessage(msg)) return true;
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}
