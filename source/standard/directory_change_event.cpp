#include "standard/directory_change_event.h"

#include "platform/file_system.h"
#include "standard/native_path.h"
#include "standard/path_tools.h"

DirectoryChangeEvent::DirectoryChangeEvent() = default;

DirectoryChangeEvent::~DirectoryChangeEvent() { CloseHandle(); }

void DirectoryChangeEvent::CloseHandle() {
  platform::StopDirectoryWatch(handle_);
  handle_ = -1;
}

bool DirectoryChangeEvent::FindFirst(const LString& folder, const Type& types, const bool& subfolders) {
  if (!isDir(folder)) return false;
  CloseHandle();
  directory_ = folder;
  handle_ = platform::StartDirectoryWatch(NativePath(folder), types, subfolders);
  return handle_ >= 0;
}

bool DirectoryChangeEvent::FindNext() {
  if (handle_ < 0) return false;
  platform::DrainDirectoryWatch(handle_);
  return true;
}
