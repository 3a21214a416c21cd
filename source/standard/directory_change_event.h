// A waitable object that becomes signalled when something changes in a folder.
//
// `FindFirst` starts watching a folder (with its subfolders when asked) for the chosen kinds of
// change; the handle (an inotify descriptor, owned by the object) then becomes readable at the
// next change. Waiting on the object (`AsyncWait`, system/wait_manager.h) calls its receivers
// on the waiting thread; after each signal the owner calls `FindNext` to take the pending
// changes, so that the next wait waits for a new one. A new `FindFirst` replaces the previous
// watch; `CloseHandle` or destroying the object ends it. Used by one thread at a time.
#pragma once

#include "standard/lstring.h"
#include "system/wait_manager.h"

class DirectoryChangeEvent : public WaitableObject {
 public:
  // The kinds of change, as bits.
  enum Type : unsigned {
    fileName = 1,    // files created, deleted or renamed
    dirName = 2,     // folders created, deleted or renamed
    attributes = 4,
    size = 8,
    lastWrite = 16,
    security = 32,
  };

  DirectoryChangeEvent();
  ~DirectoryChangeEvent() override;

  // Starts watching; false (keeping any earlier watch) when the folder does not exist, false
  // (without a watch) when the system refuses it.
  bool FindFirst(const LString& folder, const Type& types, const bool& subfolders);
  // Takes the pending changes; true when a watch exists.
  bool FindNext();
  // The watched folder.
  const LString& GetDirectory() const { return directory_; }

 private:
  LString directory_;
};
