#include "standard/directory_change_event.h"

#include "platform/file_system.h"
#include "platform/wait_handles.h"
#include "standard/native_path.h"
#include "standard/path_tools.h"

DirectoryChangeEvent::DirectoryChangeEvent() = default;

DirectoryChangeEvent::~DirectoryChangeEvent() = default;

bool DirectoryChangeEvent::FindFirst(const LString& folder, const Type& types, const bool& subfolders) {
  if (!isDir(folder)) return false;
  directory_ = folder;
  int watch = platform::StartDirectoryWatch(NativePath(folder), types, subfolders);
  if (watch == platform::kNoHandle) {
    CloseHandle();
    return false;
  }
  // Replaces (and closes) the previous watch; the receivers stay.
  SetHandle(watch, true);
  return true;
}

bool DirectoryChangeEvent::FindNext() {
  if (GetHandle() == platform::kNoHandle) return false;
  platform::DrainDirectoryWatch(GetHandle());
  return true;
}
