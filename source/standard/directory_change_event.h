// A waitable object that becomes signalled when something changes in a folder.
//
// `FindFirst` starts watching a folder (with its subfolders when asked) for the chosen kinds of
// change; the descriptor (`GetHandle`) then becomes readable at the next change, and after each
// signal the owner calls `FindNext` to take the pending changes and wait for the next. A new
// `FindFirst` replaces the previous watch; destroying or `CloseHandle` ends it. The object owns
// its descriptor. It is used by one thread at a time; a wait manager polls the descriptor.
#pragma once

#include "standard/lstring.h"

class DirectoryChangeEvent {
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
  ~DirectoryChangeEvent();
  DirectoryChangeEvent(const DirectoryChangeEvent&) = delete;
  DirectoryChangeEvent& operator=(const DirectoryChangeEvent&) = delete;

  // Starts watching; false (keeping any earlier watch) when the folder does not exist, false
  // when the system refuses the watch.
  bool FindFirst(const LString& folder, const Type& types, const bool& subfolders);
  // Takes the pending changes so that the next wait waits for a new one; true when a watch
  // exists.
  bool FindNext();
  // The watched folder.
  const LString& GetDirectory() const { return directory_; }

  // The descriptor that becomes readable at a change; -1 when nothing is watched.
  int GetHandle() const { return handle_; }
  // Ends the watch.
  void CloseHandle();

 private:
  LString directory_;
  int handle_ = -1;
};
