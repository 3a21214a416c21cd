#include "standard/registry_hive.h"

#include <zlib.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/atomic_file.h"
#include "platform/os.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"

#define kSourcePath "source\\standard\\registry_hive"

namespace {

constexpr unsigned kMaxKeyName = 255;
constexpr unsigned kMaxHiveDepth = 512;
constexpr unsigned kMaxValueName = 16383;
constexpr unsigned kMaxValueData = 1u << 20;
constexpr std::size_t kMaxStoreFile = 256u << 20;

}  // namespace

struct RegistryHive::Key {
  LString name;
  std::vector<std::pair<LString, RegistryValue>> values;  // in the order first written
  std::vector<Key> subKeys;                               // in name order ignoring case
};

namespace {

using Key = RegistryHive::Key;

bool NameLess(const Key& key, const LString& name) { return key.name.icompare(name) < 0; }

const Key* FindSubKey(const Key& parent, const LString& name) {
  auto at = std::lower_bound(parent.subKeys.begin(), parent.subKeys.end(), name, NameLess);
  return at != parent.subKeys.end() && at->name.icompare(name) == 0 ? &*at : nullptr;
}

Key* FindSubKey(Key& parent, const LString& name) {
  return const_cast<Key*>(FindSubKey(static_cast<const Key&>(parent), name));
}

// The value of that name ignoring case, or the end of the key's values.
template <class SomeKey>
auto FindValue(SomeKey& key, const LString& name) {
  return std::find_if(key.values.begin(), key.values.end(),
                      [&](const auto& entry) { return entry.first.icompare(name) == 0; });
}

Key& InsertSubKey(Key& parent, const LString& name) {
  auto at = std::lower_bound(parent.subKeys.begin(), parent.subKeys.end(), name, NameLess);
  if (at != parent.subKeys.end() && at->name.icompare(name) == 0) return *at;
  Key fresh;
  fresh.name = name;
  return *parent.subKeys.insert(at, std::move(fresh));
}

// The components of a key path, without empty ones.
std::vector<LString> SplitKeyPath(const LString& path) {
  std::vector<LString> parts;
  unsigned start = 0;
  const unsigned length = path.length();
  while (start <= length) {
    unsigned end = path.find("\\", start);
    if (end == LString::npos) end = length;
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

const Key* FindKey(const Key& root, const LString& path) {
  const Key* key = &root;
  for (const LString& part : SplitKeyPath(path)) {
    key = FindSubKey(*key, part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

Key* FindKey(Key& root, const LString& path) {
  return const_cast<Key*>(FindKey(static_cast<const Key&>(root), path));
}

bool CheckKeyPath(const std::vector<LString>& parts, LString& error) {
  if (parts.size() > kMaxHiveDepth) {
    error = "key path deeper than " + DWord2Str(kMaxHiveDepth) + " keys";
    return false;
  }
  for (const LString& part : parts) {
    if (part.length() > kMaxKeyName) {
      error = "key name longer than " + DWord2Str(kMaxKeyName) + " characters";
      return false;
    }
  }
  return true;
}

Key* CreatePath(Key& root, const LString& path, LString& error) {
  std::vector<LString> parts = SplitKeyPath(path);
  if (!CheckKeyPath(parts, error)) return nullptr;
  Key* key = &root;
  for (const LString& part : parts) key = &InsertSubKey(*key, part);
  return key;
}

// The store file (all numbers unsigned 32-bit, little-endian):
//
//   offset  size  field
//   0       8     magic "KSREGHIV"
//   8       4     format version, 1
//   12      4     length N of the root key record
//   16      N     root key record (its name is empty)
//   16+N    4     CRC-32 (zlib / ISO 3309) of bytes 0 .. 16+N-1
//
// Key record:   name length n (at most 255), n name bytes, value count v, v value records,
//               sub-key count k, k key records (nested at most 512 deep)
// Value record: name length n (at most 16383), n name bytes, type, data length d (at most
//               1 MiB), d data bytes
constexpr char kMagic[8] = {'K', 'S', 'R', 'E', 'G', 'H', 'I', 'V'};
constexpr DWORD kHiveFormatVersion = 1;

void PutWord(std::string& out, DWORD word) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

void PutText(std::string& out, const LString& text) {
  PutWord(out, text.length());
  out.append(text.c_str(), text.length());
}

void PutKey(std::string& out, const Key& key) {
  PutText(out, key.name);
  PutWord(out, static_cast<DWORD>(key.values.size()));
  for (const auto& [name, value] : key.values) {
    PutText(out, name);
    PutWord(out, value.type);
    PutText(out, value.data);
  }
  PutWord(out, static_cast<DWORD>(key.subKeys.size()));
  for (const Key& sub : key.subKeys) PutKey(out, sub);
}

DWORD Crc32(const char* data, std::size_t size) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  while (size > 0) {
    uInt chunk = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(data), chunk);
    data += chunk;
    size -= chunk;
  }
  return static_cast<DWORD>(crc);
}

std::string Encode(const Key& root) {
  std::string body;
  PutKey(body, root);
  std::string out(kMagic, sizeof kMagic);
  PutWord(out, kHiveFormatVersion);
  PutWord(out, static_cast<DWORD>(body.size()));
  out += body;
  PutWord(out, Crc32(out.data(), out.size()));
  return out;
}

// Reads a store file's bytes, every length checked against what is really there.
class Decoder {
 public:
  Decoder(const std::string& bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), at_(begin), end_(end) {}

  bool Word(DWORD& word) {
    if (end_ - at_ < 4) return Fail("truncated");
    word = 0;
    for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(bytes_[at_ + i]);
    at_ += 4;
    return true;
  }

  bool Text(LString& text, DWORD limit) {
    DWORD length;
    if (!Word(length)) return false;
    if (length > limit) return Fail("name or value too long");
    if (end_ - at_ < length) return Fail("truncated");
    text = LString();
    text.append(bytes_.data() + at_, 0, length);
    at_ += length;
    return true;
  }

  bool KeyRecord(Key& key, unsigned depth) {
    if (depth > kMaxHiveDepth) return Fail("keys nested too deep");
    if (!Text(key.name, kMaxKeyName)) return false;
    if (depth > 0 && key.name.length() == 0) return Fail("empty key name");
    DWORD count;
    if (!Word(count)) return false;
    if (count > (end_ - at_) / 12) return Fail("value count beyond the data");
    for (DWORD i = 0; i < count; ++i) {
      std::pair<LString, RegistryValue> entry;
      if (!Text(entry.first, kMaxValueName) || !Word(entry.second.type) ||
          !Text(entry.second.data, kMaxValueData))
        return false;
      if (FindValue(key, entry.first) != key.values.end()) return Fail("repeated value name");
      key.values.push_back(std::move(entry));
    }
    if (!Word(count)) return false;
    if (count > (end_ - at_) / 12) return Fail("sub-key count beyond the data");
    key.subKeys.resize(count);
    for (DWORD i = 0; i < count; ++i) {
      if (!KeyRecord(key.subKeys[i], depth + 1)) return false;
      if (i > 0 && key.subKeys[i - 1].name.icompare(key.subKeys[i].name) >= 0)
        return Fail("sub-keys out of order");
    }
    return true;
  }

  bool AtEnd() const { return at_ == end_; }
  const char* Error() const { return error_; }

 private:
  bool Fail(const char* why) {
    if (error_ == nullptr) error_ = why;
    return false;
  }

  const std::string& bytes_;
  std::size_t at_;
  std::size_t end_;
  const char* error_ = nullptr;
};

std::shared_ptr<Key> Decode(const std::string& bytes, LString& error) {
  if (bytes.size() < 20 || bytes.compare(0, 8, kMagic, 8) != 0) {
    error = "not a registry store";
    return nullptr;
  }
  Decoder header(bytes, 8, bytes.size());
  DWORD version = 0, length = 0;
  header.Word(version);
  header.Word(length);
  if (version != kHiveFormatVersion) {
    error = "unknown store version " + DWord2Str(version);
    return nullptr;
  }
  if (length != bytes.size() - 20) {
    error = "store length does not match the file";
    return nullptr;
  }
  Decoder trailer(bytes, bytes.size() - 4, bytes.size());
  DWORD crc = 0;
  trailer.Word(crc);
  if (crc != Crc32(bytes.data(), bytes.size() - 4)) {
    error = "store checksum does not match";
    return nullptr;
  }
  auto root = std::make_shared<Key>();
  Decoder body(bytes, 16, bytes.size() - 4);
  if (!body.KeyRecord(*root, 0) || !body.AtEnd()) {
    error = LString("damaged store: ") + (body.Error() ? body.Error() : "extra bytes");
    return nullptr;
  }
  return root;
}

// The parsed stores of the process, reused while their files are unchanged.
struct CachedStore {
  platform::FileStamp stamp;
  std::shared_ptr<const Key> root;
};
std::mutex cacheLock;
std::map<std::string, CachedStore> cache;

std::string Text(const LString& text) { return std::string(text.c_str(), text.length()); }

}  // namespace

LString RegistryTypeName(DWORD type) {
  static const char* const names[] = {"REG_NONE",  "REG_SZ",   "REG_EXPAND_SZ",
                                      "REG_BINARY", "REG_DWORD", "REG_DWORD_BIG_ENDIAN",
                                      "REG_LINK",  "REG_MULTI_SZ", "REG_RESOURCE_LIST"};
  if (type < sizeof names / sizeof names[0]) return names[type];
  return "(" + DWord2Str(type) + ")";
}

RegistryHive::RegistryHive(const LString& folder, const LString& name)
    : folder_(Text(folder)),
      storePath_(folder + "/" + name + ".hive"),
      lockPath_(folder_ + "/" + Text(name) + ".lock") {}

LString RegistryHive::DefaultFolder() {
  std::string folder = platform::Environment("KS_REGISTRY_DIR");
  if (folder.empty()) {
    std::string config = platform::Environment("XDG_CONFIG_HOME");
    if (config.empty()) config = platform::Environment("HOME") + "/.config";
    folder = config + "/orbweave/registry";
  }
  return LString(folder.c_str());
}

std::shared_ptr<const RegistryHive::Key> RegistryHive::Snapshot(bool& damaged, LString& error) const {
  damaged = false;
  const std::string path = Text(storePath_);
  platform::FileStamp stamp;
  if (!platform::StampOf(path, stamp)) {
    std::lock_guard<std::mutex> guard(cacheLock);
    cache.erase(path);
    return std::make_shared<const Key>();
  }
  {
    std::lock_guard<std::mutex> guard(cacheLock);
    auto held = cache.find(path);
    if (held != cache.end() && held->second.stamp == stamp) return held->second.root;
  }
  std::string bytes, reason;
  switch (platform::ReadWholeFile(path, bytes, stamp, reason, kMaxStoreFile)) {
    case platform::ReadFileResult::missing:
      return std::make_shared<const Key>();
    case platform::ReadFileResult::failed:
      damaged = true;
      error = reason.c_str();
      return std::make_shared<const Key>();
    case platform::ReadFileResult::ok:
      break;
  }
  std::shared_ptr<const Key> root = Decode(bytes, error);
  if (root == nullptr) {
    damaged = true;
    error = storePath_ + ": " + error;
    return std::make_shared<const Key>();
  }
  std::lock_guard<std::mutex> guard(cacheLock);
  cache[path] = CachedStore{stamp, root};
  return root;
}

std::shared_ptr<const RegistryHive::Key> RegistryHive::Tree() const {
  bool damaged;
  LString error;
  std::shared_ptr<const Key> root = Snapshot(damaged, error);
  if (damaged) DebugString("RegistryHive: Error - " + error, kSourcePath, __LINE__);
  return root;
}

bool RegistryHive::KeyExists(const LString& keyPath) const {
  return FindKey(*Tree(), keyPath) != nullptr;
}

bool RegistryHive::SubKeys(const LString& keyPath, std::vector<LString>& names) const {
  names.clear();
  std::shared_ptr<const Key> root = Tree();
  const Key* key = FindKey(*root, keyPath);
  if (key == nullptr) return false;
  for (const Key& sub : key->subKeys) names.push_back(sub.name);
  return true;
}

bool RegistryHive::ValueNames(const LString& keyPath, std::vector<LString>& names) const {
  names.clear();
  std::shared_ptr<const Key> root = Tree();
  const Key* key = FindKey(*root, keyPath);
  if (key == nullptr) return false;
  for (const auto& entry : key->values) names.push_back(entry.first);
  return true;
}

RegistryHive::Query RegistryHive::QueryValue(const LString& keyPath, const LString& valueName,
                                             RegistryValue& value) const {
  std::shared_ptr<const Key> root = Tree();
  const Key* key = FindKey(*root, keyPath);
  if (key == nullptr) return Query::noKey;
  const auto at = FindValue(*key, valueName);
  if (at == key->values.end()) return Query::noValue;
  value = at->second;
  return Query::found;
}

// One change: under the hive's lock, read the current store, change a copy and replace the
// file. `change` answers false (with the reason) to leave the store as it is.
template <typename Change>
bool RegistryHive::Modify(Change&& change, LString& error) {
  std::string reason;
  if (!platform::MakeFolders(folder_, reason)) {
    error = reason.c_str();
    return false;
  }
  platform::ExclusiveFileLock lock(lockPath_);
  if (!lock.Held()) {
    error = lock.Error().c_str();
    return false;
  }
  platform::RemoveStaleTemporaries(Text(storePath_));
  bool damaged;
  std::shared_ptr<const Key> current = Snapshot(damaged, error);
  if (damaged) return false;  // never overwrite a store that could not be read
  Key changed = *current;
  if (!change(changed)) return false;
  if (!platform::ReplaceFileAtomically(Text(storePath_), Encode(changed), reason)) {
    error = reason.c_str();
    return false;
  }
  return true;
}

bool RegistryHive::CreateKey(const LString& keyPath, LString& error) {
  {
    std::vector<LString> parts = SplitKeyPath(keyPath);
    if (!CheckKeyPath(parts, error)) return false;
  }
  if (KeyExists(keyPath)) return true;
  return Modify([&](Key& root) { return CreatePath(root, keyPath, error) != nullptr; }, error);
}

bool RegistryHive::SetValue(const LString& keyPath, const LString& valueName,
                            const RegistryValue& value, LString& error) {
  if (valueName.length() > kMaxValueName) {
    error = "value name longer than " + DWord2Str(kMaxValueName) + " characters";
    return false;
  }
  if (value.data.length() > kMaxValueData) {
    error = "value larger than " + DWord2Str(kMaxValueData) + " bytes";
    return false;
  }
  return Modify(
      [&](Key& root) {
        Key* key = CreatePath(root, keyPath, error);
        if (key == nullptr) return false;
        const auto at = FindValue(*key, valueName);
        if (at != key->values.end())
          at->second = value;
        else
          key->values.emplace_back(valueName, value);
        return true;
      },
      error);
}

RegistryHive::Delete RegistryHive::DeleteValue(const LString& keyPath, const LString& valueName,
                                               LString& error) {
  Delete result = Delete::failed;
  bool stored = Modify(
      [&](Key& root) {
        Key* key = FindKey(root, keyPath);
        if (key == nullptr) {
          result = Delete::noKey;
          return false;
        }
        const auto at = FindValue(*key, valueName);
        if (at == key->values.end()) {
          result = Delete::noValue;
          return false;
        }
        key->values.erase(at);
        return true;
      },
      error);
  return stored ? Delete::deleted : result;
}

RegistryHive::Delete RegistryHive::DeleteKey(const LString& keyPath, LString& error) {
  std::vector<LString> parts = SplitKeyPath(keyPath);
  if (parts.empty()) return Delete::isRoot;
  Delete result = Delete::failed;
  bool stored = Modify(
      [&](Key& root) {
        Key* parent = &root;
        for (std::size_t i = 0; i + 1 < parts.size() && parent != nullptr; ++i)
          parent = FindSubKey(*parent, parts[i]);
        Key* key = parent ? FindSubKey(*parent, parts.back()) : nullptr;
        if (key == nullptr) {
          result = Delete::noKey;
          return false;
        }
        if (!key->subKeys.empty()) {
          result = Delete::hasSubKeys;
          return false;
        }
        parent->subKeys.erase(parent->subKeys.begin() + (key - parent->subKeys.data()));
        return true;
      },
      error);
  return stored ? Delete::deleted : result;
}
