#include "system/manual_event.h"

#include "platform/os.h"
#include "platform/wait_handles.h"
#include "standard/debug_log.h"

static const char kSourcePath[] = "source\\system\\event";

ManualEvent::ManualEvent() {
  const int handle = platform::CreateEventHandle();
  if (handle == platform::kNoHandle)
    DebugString("ManualEvent::ManualEvent: Error - " + LString(platform::ErrorText(platform::LastSystemError()).c_str()),
                kSourcePath, __LINE__);
  SetHandle(handle, true);
}

void ManualEvent::Set() {
  if (!platform::SignalEventHandle(GetHandle()))
    DebugString("ManualEvent::Set: Error - " + LString(platform::ErrorText(platform::LastSystemError()).c_str()),
                kSourcePath, __LINE__);
}

bool ManualEvent::TryConsume() {
  platform::HandleState state;
  const int handle = GetHandle();
  if (platform::WaitForReadable(&handle, 1, &state, 0) <= 0) return false;
  platform::ResetEventHandle(handle);
  return true;
}

void ManualEvent::Signalled() { platform::ResetEventHandle(GetHandle()); }
