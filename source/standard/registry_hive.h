// The file-backed registry: one store file per hive (the user's settings, the machine's
// settings, the class registrations), holding a tree of keys with typed, named values.
//
// Key paths are key names joined by "\"; empty components (a leading, doubled or trailing "\")
// are ignored, and the empty path is the hive's root. Key and value names are matched ignoring
// case and keep the case in which they were first written. Sub-keys list in name order ignoring
// case, values in the order they were first written. Limits: a key name has at most 255
// characters, a path at most 512 keys, a value name at most 16383 characters and a value at
// most 1 MiB.
//
// Every operation reads the store afresh (a parsed copy is reused while the file is unchanged),
// so changes by other programs are seen at once. A change takes the hive's lock file, reads the
// current store, changes it and replaces the file atomically: an interrupted write leaves the
// previous store. A store file that cannot be read or is damaged reads as an empty hive (logged)
// and refuses every change, so that nothing stored is overwritten.
//
// Thread-safe. Reads never throw; changes report failure through their result and a reason.
#pragma once

#include <memory>
#include <vector>

#include "standard/lstring.h"
#include "standard/widths.h"

// Value types, numbered as the registry numbers them (the store files keep these numbers).
enum RegistryValueType : DWORD {
  REG_NONE = 0,
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_DWORD_BIG_ENDIAN = 5,
  REG_LINK = 6,
  REG_MULTI_SZ = 7,
  REG_RESOURCE_LIST = 8,
};

// "REG_SZ" and the other names above; any other number as "(" + number + ")".
LString RegistryTypeName(DWORD type);

struct RegistryValue {
  DWORD type = REG_NONE;
  LString data;  // the value's bytes (zero bytes allowed)
};

class RegistryHive {
 public:
  struct Key;  // one key of the tree (defined in the .cpp)

  // The hive stored in `folder` as name + ".hive", with its lock file name + ".lock".
  RegistryHive(const LString& folder, const LString& name);

  // The folder of the hives: $KS_REGISTRY_DIR when set, else $XDG_CONFIG_HOME (by default
  // ~/.config) followed by "/orbweave/registry".
  static LString DefaultFolder();

  const LString& StorePath() const { return storePath_; }

  bool KeyExists(const LString& keyPath) const;
  // False when the key does not exist.
  bool SubKeys(const LString& keyPath, std::vector<LString>& names) const;
  bool ValueNames(const LString& keyPath, std::vector<LString>& names) const;

  enum class Query { found, noKey, noValue };
  Query QueryValue(const LString& keyPath, const LString& valueName, RegistryValue& value) const;

  // Changes; false with the reason in `error` when the change could not be stored.
  bool CreateKey(const LString& keyPath, LString& error);
  // Stores the value (replacing one of that name, whose name keeps its case), creating the
  // key and its parents when missing.
  bool SetValue(const LString& keyPath, const LString& valueName, const RegistryValue& value,
                LString& error);

  enum class Delete { deleted, noKey, noValue, hasSubKeys, isRoot, failed };
  Delete DeleteValue(const LString& keyPath, const LString& valueName, LString& error);
  // Deletes one key that has no sub-keys, with its values.
  Delete DeleteKey(const LString& keyPath, LString& error);

 private:
  // The current tree; `damaged` when the store file could not be read or parsed.
  std::shared_ptr<const Key> Snapshot(bool& damaged, LString& error) const;
  // The same, logging damage.
  std::shared_ptr<const Key> Tree() const;
  template <typename Change>
  bool Modify(Change&& change, LString& error);

  std::string folder_;
  LString storePath_;
  std::string lockPath_;
};
