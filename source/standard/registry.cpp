#include "standard/registry.h"

#include <cstring>

#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"

#define kSourcePath "source\\standard\\registry"

namespace {

// A value is read into a buffer of 2049 bytes of which 2048 are offered; longer values count
// as missing. An expanded text fills at most 2049 characters with its terminating zero.
constexpr unsigned kQueryLimit = 2048;
constexpr unsigned kExpandLimit = 2048;
// Listings end at the first name that does not fit the 512-byte name buffer.
constexpr unsigned kListedNameLimit = 511;

LString HiveName(DWORD area) {
  switch (area) {
    case 1: return "classes_root";
    case 2: return "current_user";
    case 4: return "local_machine";
  }
  KS_ASSERT(false);
  return LString();
}

LString Join(const LString& key, const LString& sub) {
  if (key.length() == 0) return sub;
  return key + "\\" + sub;
}

StringList UpToLongName(const std::vector<LString>& names) {
  StringList listed;
  for (const LString& name : names) {
    if (name.length() > kListedNameLimit) break;
    listed.Append(name);
  }
  return listed;
}

LString UpToFirstZero(const LString& data) { return LString(data.c_str()); }

}  // namespace

bool ExpandEnvironmentText(const LString& text, unsigned int limit, LString& expanded) {
  LString out;
  unsigned position = 0;
  const unsigned length = text.length();
  while (position < length) {
    unsigned open = text.find("%", position);
    unsigned close = open == LString::npos ? LString::npos : text.find("%", open + 1);
    if (close == LString::npos) {
      out += text.substr(position);
      break;
    }
    out += text.substr(position, open - position);
    LString name = text.substr(open + 1, close - open - 1);
    std::string value;
    if (name.length() > 0) {
      value = platform::Environment(name.c_str());
      if (value.empty()) value = platform::Environment(to_upper(name).c_str());
    }
    if (value.empty()) {
      // Not a variable: the first "%" stays and the search goes on from the second.
      out += text.substr(open, close - open);
      position = close;
      continue;
    }
    out += value.c_str();
    position = close + 1;
  }
  if (out.length() > limit) {
    expanded = text;
    return false;
  }
  expanded = out;
  return true;
}

_Registry::_Registry(DWORD area, const LString& key)
    : hive_(RegistryHive::DefaultFolder(), HiveName(area)), key_(key) {}

LString _Registry::TypeMessage(DWORD type, const LString& name) {
  return "Winini accessed unhandled registry type " + RegistryTypeName(type) + " on " + name;
}

bool _Registry::KeyExists(const LString& subKey) const { return hive_.KeyExists(Join(key_, subKey)); }

bool _Registry::KeyExists() const { return hive_.KeyExists(key_); }

StringList _Registry::SubKeys() const {
  std::vector<LString> names;
  hive_.SubKeys(key_, names);
  return UpToLongName(names);
}

StringList _Registry::ValueNames() const {
  std::vector<LString> names;
  hive_.ValueNames(key_, names);
  return UpToLongName(names);
}

bool _Registry::Query(const LString& name, RegistryValue& value) const {
  return hive_.QueryValue(key_, name, value) == RegistryHive::Query::found;
}

bool _Registry::ValueExists(const LString& name) const {
  RegistryValue value;
  return Query(name, value);
}

bool _Registry::GetString(const LString& name, LString& value) const {
  value = LString();
  RegistryValue stored;
  if (!Query(name, stored) || stored.data.length() > kQueryLimit) return false;
  switch (stored.type) {
    case REG_SZ:
      value = UpToFirstZero(stored.data);
      return true;
    case REG_EXPAND_SZ:
      if (!ExpandEnvironmentText(UpToFirstZero(stored.data), kExpandLimit, value))
        DebugString(TypeMessage(stored.type, name) + " - buffer too small", kSourcePath, __LINE__);
      return true;
    case REG_DWORD: {
      const unsigned char* bytes = reinterpret_cast<const unsigned char*>(stored.data.c_str());
      DWORD number = 0;
      switch (stored.data.length()) {
        case 1: number = bytes[0]; break;
        case 2: number = bytes[0] | (bytes[1] << 8); break;
        case 4:
          number = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
          break;
        default:
          DebugString(TypeMessage(stored.type, name) + " - unhandled size = " + DWord2Str(stored.data.length()),
                      kSourcePath, __LINE__);
          return false;
      }
      value = DWord2Str(number);
      return true;
    }
    default:
      DebugString(TypeMessage(stored.type, name), kSourcePath, __LINE__);
      return false;
  }
}

unsigned int _Registry::GetBinarySize(const LString& name) const {
  RegistryValue stored;
  if (!Query(name, stored)) return 0;
  if (stored.type != REG_BINARY) {
    DebugString(TypeMessage(stored.type, name), kSourcePath, __LINE__);
    return 0;
  }
  return stored.data.length();
}

bool _Registry::GetBinary(const LString& name, void* buffer, unsigned int size) const {
  RegistryValue stored;
  if (!Query(name, stored)) return false;
  if (stored.type != REG_BINARY) {
    DebugString(TypeMessage(stored.type, name), kSourcePath, __LINE__);
    return false;
  }
  unsigned count = stored.data.length() < size ? stored.data.length() : size;
  if (count > 0) std::memcpy(buffer, stored.data.c_str(), count);
  return true;
}

void _Registry::CreateKey() {
  if (hive_.KeyExists(key_)) return;
  LString error;
  if (!hive_.CreateKey(key_, error)) {
    DebugString("_Registry::CreateKey: Error - " + error, kSourcePath, __LINE__);
    ThrowXmsg("Unable to create registry key " + key_);
  }
}

void _Registry::SetValue(const LString& name, const RegistryValue& value) {
  CreateKey();
  LString error;
  if (!hive_.SetValue(key_, name, value, error)) {
    DebugString("_Registry::SetValue: Error - " + error, kSourcePath, __LINE__);
    ThrowXmsg("failed to store key value in registry key " + key_);
  }
}

void _Registry::SetString(const LString& name, const LString& text) {
  RegistryValue value;
  value.type = REG_SZ;
  value.data = text;
  SetValue(name, value);
}

void _Registry::SetDWord(const LString& name, DWORD number) {
  RegistryValue value;
  value.type = REG_DWORD;
  for (int shift = 0; shift < 32; shift += 8) value.data += static_cast<char>((number >> shift) & 0xFF);
  SetValue(name, value);
}

void _Registry::DeleteValue(const LString& name) {
  LString error;
  switch (hive_.DeleteValue(key_, name, error)) {
    case RegistryHive::Delete::deleted:
      return;
    case RegistryHive::Delete::noKey:
      ThrowXmsg("Failed to find key");
    default:
      if (error.length() > 0) DebugString("_Registry::DeleteValue: Error - " + error, kSourcePath, __LINE__);
      ThrowXmsg("Failed to delete item in key");
  }
}

void _Registry::DeleteKey(const LString& path) {
  LString error;
  if (hive_.DeleteKey(path, error) != RegistryHive::Delete::deleted) {
    if (error.length() > 0) DebugString("_Registry::DeleteKey: Error - " + error, kSourcePath, __LINE__);
    ThrowXmsg("failed key removal");
  }
}
