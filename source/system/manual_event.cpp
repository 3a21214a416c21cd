#include "system/manual_event.h"

#include "platform/wait_handles.h"
#include "standard/debug_log.h"
#include "system/last_error.h"

#define kSourcePath "source\\system\\event"

ManualEvent::ManualEvent() {
  const int handle = platform::CreateEventHandle();
  if (handle == platform::kNoHandle)
    DebugString("ManualEvent::ManualEvent: Error - " + LastErrorString(), kSourcePath, __LINE__);
  SetHandle(handle, true);
}

void ManualEvent::Set() {
  if (!platform::SignalEventHandle(GetHandle()))
    DebugString("ManualEvent::Set: Error - " + LastErrorString(), kSourcePath, __LINE__);
}

void ManualEvent::Signalled() { platform::ResetEventHandle(GetHandle()); }
