// The process-wide cache of script sources: files, linked resources and conversions of them
// (PNG pictures from icons, pages of compiled help files), kept in memory until they expire
// (900 seconds after their last use), are pushed out beyond 250 entries (least recently used
// first), or their file changes. A conversion leaves the cache with its source.
//
// Keys are compared without regard to case. Every operation runs under the cache lock
// (`PHPCacheLock`), which the same thread may take again. Content bytes are shared: a script
// object that hands them to the interpreter keeps them alive (PHP_Base::Pin) whatever the cache
// removes meanwhile.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/mem_buffer.h"
#include "standard/res_id.h"
#include "standard/widths.h"
#include "system/timer.h"

struct ScriptSourceType;
class DirectoryEntry;

class PHPCacheItem {
 public:
  // A file: the whole file is read when the type loads content (Xmsg when it cannot be opened).
  PHPCacheItem(const ScriptSourceType* type, const LString& key, const LString& path, const DirectoryEntry& file);
  // A resource's bytes.
  PHPCacheItem(const ScriptSourceType* type, const LString& key, const ResId& name, const ResId& resType,
               HINSTANCE module, WORD language, const void* bytes, DWORD size);
  // A conversion result (bytes) or, without bytes, the item name that a conversion reads.
  PHPCacheItem(const ScriptSourceType* type, const LString& key, const PHPCacheItem* parent, const MemoryBuffer* bytes,
               const LString& itemName = LString());

  bool IsConversion() const;
  const PHPCacheItem* ConversionParent() const { return parent; }
  bool IsFile() const { return !IsConversion() && fileName.length() > 0; }
  bool IsResource() const { return !IsConversion() && fileName.length() == 0; }
  const LString& FileName() const { return fileName; }
  const LString& Key() const { return key; }
  const ScriptSourceType* Type() const { return type; }
  const ResId& ResourceName() const { return resourceName; }
  // The bytes (never null; empty when the type loads no content).
  const std::shared_ptr<const MemoryBuffer>& Content() const { return content; }
  bool IsStale() const;

 private:
  friend class PHPCacheData;
  const PHPCacheItem* parent = nullptr;
  const ScriptSourceType* type = nullptr;
  LString key;
  LString fileName;
  DateTime timeStamp;
  std::shared_ptr<const MemoryBuffer> content;
  ResId resourceName;
  ResId resourceType;
  HINSTANCE module = nullptr;
  WORD language = 0;
};

class PHPCacheData : public Timer {
 public:
  static constexpr unsigned kUnsetSecs = 0xFFFFFFFFu;
  static constexpr unsigned kMaxItems = 250;
  static constexpr unsigned kDefaultSecs = 900;

  static PHPCacheData* Instance();
  static void Shutdown();
  ~PHPCacheData() override;

  const PHPCacheItem* Find(const LString& key);
  const PHPCacheItem* Insert(const PHPCacheItem& item, const unsigned& cacheForSecs);
  void Remove(const LString& key);
  void TimeOut() override;
  void CleanUp();
  unsigned Count() const;

 private:
  struct Node {
    std::list<PHPCacheItem>::iterator item;
    DateTime expiry;
    unsigned cacheForSecs = kUnsetSecs;
  };
  PHPCacheData();
  void Touch(Node& node);
  void RemoveLocked(const std::string& key);

  std::list<PHPCacheItem> Data;  // most recently used first
  std::unordered_map<std::string, Node> nodes;
};

// The lower-case form of a key, "\" turned into "/".
LString CacheKeyForm(const LString& text);
