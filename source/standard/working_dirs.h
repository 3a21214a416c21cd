// The working folder (kind "work": logs, temporary folders, work files) and the storage folder
// (kind "storage": the player's games), found once per process and kind and cached.
//
// The search per kind: an explicit folder in "connect.ini" beside the program (section
// "setup"), a machine-wide flag that forces the program's own folder, the user's known folder,
// and finally the program's folder. Every candidate but the forced ones must pass a write probe
// (`ProbeDirectory`), which also creates a missing folder.
//
// The user's known folders: for "work" the environment's KS_WORK_DIR when set, else
// $XDG_DATA_HOME (by default ~/.local/share) with the company's folder ("orbweave") below it;
// for "storage" KS_STORAGE_DIR when set, else $XDG_DOCUMENTS_DIR, else ~/Documents. There are
// no all-users folders on this platform: the search's second round goes from the forced
// folders straight to the program's folder.
//
// Thread-safe: one module lock serialises whole searches; it is taken before the file lock,
// never while it is held. When no folder is found the integer 5 is thrown, as the system's
// callers expect.
#pragma once

#include "standard/lstring.h"

// The folders, with a trailing separator. The context text only labels the error line; it may
// be null.
LString GetWorkingDir(const char* context);
LString GetStorageDir(const char* context);

// The working folder when a search has found it, else the folder the search tries first;
// never searches, never logs, never throws. The debug log keeps its "Log" folder below it.
LString KnownWorkingDir();

// Writes, reads back and deletes a test file in a "__test" folder below the folder (creating
// the folder when missing); true only when every step worked. A removable volume fails unless
// allowed. Never throws.
bool ProbeDirectory(const LString& folder, bool allowRemovable);

// Forgets every folder found (at library shut-down; tests start over with it).
void ClearWorkingDirCache();

// What the search reads from the settings layer: the connection file and the registry.
class WorkingDirSettings {
 public:
  virtual ~WorkingDirSettings();
  // The text of `item` in section "setup" of the connection file at `path`; false when the
  // file or the item is missing. May throw: the search logs it and goes on.
  virtual bool ConnectSetupItem(const LString& path, const LString& item, LString& value) = 0;
  // Whether the machine-wide settings hold "useappfolderforworking" other than 0.
  virtual bool MachineUsesAppFolder() = 0;
  // Removes the user's remembered "LastStorePath".
  virtual void RemoveLastStorePath() = 0;
  // The company's name, whose folder the working folder lives in.
  virtual LString Company() = 0;
};
// Installs the settings source (null: no connection file, no registry, company "Orbweave").
// The object must live until it is replaced. Returns the previous one.
WorkingDirSettings* SetWorkingDirSettings(WorkingDirSettings* settings);
