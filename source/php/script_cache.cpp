// The script source cache.
#include "php/script_cache.h"

#include <cstdio>

#include "php/script_module.h"
#include "php/script_sources.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/directory.h"
#include "standard/duration.h"
#include "standard/exceptions.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/native_path.h"
#include "system/class_init.h"

#define kSourcePath "source\\php\\qf_php_embed"

namespace {

PHPCacheData* g_sourceCache = nullptr;
unsigned g_sourceCacheTicks = 0;

void LogCache(const LString& text) { DebugString(text, kSourcePath, __LINE__); }

std::shared_ptr<const MemoryBuffer> BytesOf(const void* bytes, DWORD size) {
  auto buffer = std::make_shared<MemoryBuffer>();
  if (bytes != nullptr && size > 0) buffer->Store(bytes, size);
  return buffer;
}

std::string LowerKey(const LString& key) { return to_lower(key).c_str(); }

}  // namespace

LString CacheKeyForm(const LString& text) {
  LString key = to_lower(text);
  SearchReplace(key, "\\", "/");
  return key;
}

PHPCacheItem::PHPCacheItem(const ScriptSourceType* type, const LString& key, const LString& path,
                           const DirectoryEntry& file)
    : type(type), key(key), fileName(path), timeStamp(file.TimeStamp()) {
  KS_REQUIRE(file.Type() == DirectoryEntry::file);
  auto buffer = std::make_shared<MemoryBuffer>();
  if (type != nullptr && type->loadContent) {
    std::FILE* f = std::fopen(NativePath(path).c_str(), "rb");
    if (f == nullptr) throw Xmsg("PHPCacheItem::PHPCacheItem: Error - unable to open " + path + " for caching");
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) buffer->Store(chunk, static_cast<unsigned>(got));
    std::fclose(f);
  }
  content = buffer;
}

PHPCacheItem::PHPCacheItem(const ScriptSourceType* type, const LString& key, const ResId& name, const ResId& resType,
                           HINSTANCE module, WORD language, const void* bytes, DWORD size)
    : type(type), key(key), resourceName(name), resourceType(resType), module(module), language(language) {
  const bool resourceIsOK = bytes != nullptr && size > 0;
  KS_REQUIRE(resourceIsOK);
  content = BytesOf(type != nullptr && type->loadContent ? bytes : nullptr, size);
}

PHPCacheItem::PHPCacheItem(const ScriptSourceType* type, const LString& key, const PHPCacheItem* parent,
                           const MemoryBuffer* bytes, const LString& itemName)
    : parent(parent), type(type), key(CacheKeyForm(key)), resourceName(itemName) {
  content = bytes != nullptr ? std::make_shared<MemoryBuffer>(*bytes) : std::make_shared<MemoryBuffer>();
}

bool PHPCacheItem::IsConversion() const { return type != nullptr && type->conversionFunc != nullptr; }

bool PHPCacheItem::IsStale() const {
  if (fileName.length() == 0) return false;
  DirectoryEntry entry;
  if (!GetDirectoryEntry(fileName, entry)) return true;
  return GetFileDateTime(fileName) != timeStamp;
}

PHPCacheData::PHPCacheData() : Timer(repeat) {}

PHPCacheData::~PHPCacheData() {
  StopTimer();
  if (g_sourceCache == this) g_sourceCache = nullptr;
}

PHPCacheData* PHPCacheData::Instance() {
  _BeginCriticalSection guard(PHPCacheLock());
  if (g_sourceCache == nullptr) {
    LogCache("PHPCacheData::Instance: creating new PHPCacheData");
    g_sourceCache = new PHPCacheData();
    g_sourceCache->SetTimer(60000);
    g_sourceCache->StartTimer();
  }
  return g_sourceCache;
}

void PHPCacheData::Shutdown() {
  _BeginCriticalSection guard(PHPCacheLock());
  if (g_sourceCache != nullptr) {
    LogCache("PHPCacheData::Shutdown: nuking PHPCacheData");
    delete g_sourceCache;
    LogCache("PHPCacheData::Shutdown: PHPCacheData nuked");
  }
  g_sourceCache = nullptr;
}

void PHPCacheData::Touch(Node& node) {
  KS_REQUIRE(node.cacheForSecs != kUnsetSecs);
  node.expiry = DateTime::Now() + Duration::FromSeconds(node.cacheForSecs);
}

unsigned PHPCacheData::Count() const {
  _BeginCriticalSection guard(PHPCacheLock());
  return static_cast<unsigned>(Data.size());
}

const PHPCacheItem* PHPCacheData::Find(const LString& key) {
  _BeginCriticalSection guard(PHPCacheLock());
  auto found = nodes.find(LowerKey(key));
  if (found == nodes.end()) return nullptr;
  const PHPCacheItem* candidate = &*found->second.item;
  bool stale = candidate->IsStale();
  while (!stale && candidate->IsConversion() && candidate->ConversionParent() != nullptr) {
    candidate = candidate->ConversionParent();
    stale = candidate->IsStale();
  }
  if (stale) {
    Remove(candidate->Key());
    return nullptr;
  }
  Data.splice(Data.begin(), Data, found->second.item);
  Touch(found->second);
  return &*found->second.item;
}

const PHPCacheItem* PHPCacheData::Insert(const PHPCacheItem& item, const unsigned& cacheForSecs) {
  _BeginCriticalSection guard(PHPCacheLock());
  const std::string key = LowerKey(item.Key());
  if (nodes.count(key) > 0) {
    LogCache("PHPCacheData::Insert: Warning - " + item.Key() + " exists already");
    return nullptr;
  }
  Data.push_front(item);
  Node node;
  node.item = Data.begin();
  node.cacheForSecs = cacheForSecs == kUnsetSecs ? kDefaultSecs : cacheForSecs;
  Touch(node);
  nodes.emplace(key, node);
  return &Data.front();
}

void PHPCacheData::RemoveLocked(const std::string& key) {
  auto found = nodes.find(key);
  if (found == nodes.end()) return;
  const PHPCacheItem* removed = &*found->second.item;
  for (bool again = true; again;) {
    again = false;
    for (auto& [childKey, node] : nodes) {
      if (node.item->IsConversion() && node.item->ConversionParent() == removed) {
        RemoveLocked(childKey);
        again = true;
        break;
      }
    }
  }
  found = nodes.find(key);
  Data.erase(found->second.item);
  nodes.erase(found);
}

void PHPCacheData::Remove(const LString& key) {
  _BeginCriticalSection guard(PHPCacheLock());
  try {
    RemoveLocked(LowerKey(key));
  } catch (const Xmsg& x) {
    LogCache("PHPCacheData::Remove: Exception: " + x.why());
    throw;
  } catch (...) {
    LogCache("PHPCacheData::Remove: Unknown Exception");
    throw;
  }
}

void PHPCacheData::TimeOut() {
  _BeginCriticalSection guard(PHPCacheLock());
  const unsigned before = g_sourceCacheTicks++;
  if (before % 15 == 0) LogCache("PHPCacheData::TimeOut: count=" + DWord2Str(g_sourceCacheTicks));
  CleanUp();
}

void PHPCacheData::CleanUp() {
  _BeginCriticalSection guard(PHPCacheLock());
  try {
    const DateTime now = DateTime::Now();
    std::vector<std::string> expired;
    for (const auto& [key, node] : nodes)
      if (node.expiry < now) expired.push_back(key);
    for (const std::string& key : expired) RemoveLocked(key);
    while (Data.size() > kMaxItems) RemoveLocked(LowerKey(Data.back().Key()));
  } catch (const Xmsg& x) {
    LogCache("PHPCacheData::CleanUp: Exception: " + x.why());
    throw;
  } catch (...) {
    LogCache("PHPCacheData::CleanUp: Unknown Exception");
    throw;
  }
}

namespace {
baseClassInit g_sourceCacheExit(nullptr, &PHPCacheData::Shutdown, 1002, kSourcePath, __LINE__);
}
