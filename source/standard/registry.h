// `_Registry`: a profile's access to one registry key, the section of a registry profile.
//
// A section is a key whose path (below the root of the profile's area) is the section name; an
// item is a named value of that key. The roots are the hives of the file-backed registry
// (registry_hive.h): area 1 (class registrations) "classes_root", 2 (the user) "current_user",
// 4 (the machine) "local_machine"; any other area is the fatal check "false".
//
// Every operation reads the store afresh, so changes by other programs are seen at once.
// Values that cannot be read as asked (missing, longer than 2048 bytes, of an unhandled type
// or size) count as missing and the unhandled cases are logged. Changes throw `Xmsg`:
// "Unable to create registry key " + key, "failed to store key value in registry key " + key,
// "Failed to find key", "Failed to delete item in key", "failed key removal".
//
// No lock of its own: the store serialises its changes. One object is used by one thread.
#pragma once

#include "collect/containers/string_list.h"
#include "standard/lstring.h"
#include "standard/registry_hive.h"
#include "standard/widths.h"

class _Registry {
 public:
  // The key `key` below the root of `area` (an empty key: the root itself).
  _Registry(DWORD area, const LString& key);

  // Whether `key` followed by "\" and the sub-key opens.
  bool KeyExists(const LString& subKey) const;
  bool KeyExists() const;
  // The names of the sub-keys / values of `key`; empty when it does not open. A name longer
  // than 511 characters ends the listing at that entry.
  StringList SubKeys() const;
  StringList ValueNames() const;
  bool ValueExists(const LString& name) const;
  // The value as text: REG_SZ as stored (up to its first zero byte), REG_EXPAND_SZ with its
  // %NAME% references to environment variables expanded, REG_DWORD of 1, 2 or 4 bytes as its
  // decimal text. False, with `value` empty, for anything else.
  bool GetString(const LString& name, LString& value) const;
  // The size of a REG_BINARY value; 0 for anything else.
  unsigned int GetBinarySize(const LString& name) const;
  // Copies up to `size` bytes of a REG_BINARY value into the buffer; true for a REG_BINARY
  // value (also when it holds more than the buffer takes).
  bool GetBinary(const LString& name, void* buffer, unsigned int size) const;

  void CreateKey();
  void SetString(const LString& name, const LString& text);
  void SetDWord(const LString& name, DWORD value);
  // Stores a value of any type (REG_EXPAND_SZ, REG_BINARY, ...), creating the key.
  void SetValue(const LString& name, const RegistryValue& value);
  void DeleteValue(const LString& name);
  // Deletes the key at `path` below the root; it must have no sub-keys.
  void DeleteKey(const LString& path);

  // "Winini accessed unhandled registry type " + the type's name + " on " + the value name.
  static LString TypeMessage(DWORD type, const LString& name);

  const LString& Key() const { return key_; }

 private:
  bool Query(const LString& name, RegistryValue& value) const;

  RegistryHive hive_;
  LString key_;
};

// The text with each %NAME% replaced by the environment variable NAME (looked up as written,
// then in upper case); references to unset variables stay as written. False when the result
// would be longer than `limit` characters (the text is then left unexpanded).
bool ExpandEnvironmentText(const LString& text, unsigned int limit, LString& expanded);
