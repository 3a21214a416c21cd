#include "system/message_box.h"

#include <atomic>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "system/class_init.h"
#include "system/message_loop.h"

#define kSourcePath "source\\system\\msgbox"

namespace {

std::atomic<bool> diverted{true};

// The fatal report goes where message boxes go: a box with the error icon, or the log.
void ShowFatalReport(const LString& title, const LString& text) { MsgBox(0, text, title, 0x2010); }

void InstallFatalReporter() { ICritical::SetReporter(&ShowFatalReport); }
void RemoveFatalReporter() { ICritical::SetReporter(nullptr); }

baseClassInit fatalReporterRegistration(InstallFatalReporter, RemoveFatalReporter, 1000, kSourcePath, __LINE__);

}  // namespace

int MsgBox(unsigned int owner, const LString& text, const LString& caption, unsigned int style) {
  if (diverted.load()) {
    DebugString(caption + ": " + text, kSourcePath, __LINE__);
    return IDCANCEL;
  }
  return BaseMessageLoop::GetInstance().MsgBox(owner, text.c_str(), caption.c_str(), static_cast<int>(style));
}

void SetMessageBoxesDiverted(bool on) { diverted.store(on); }

bool MessageBoxesDiverted() { return diverted.load(); }

void Beep(unsigned int, unsigned int) {}
