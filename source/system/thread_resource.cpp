#include "system/thread_resource.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "system/thread.h"
#include "system/module_owned.h"

#define kSourcePath "source\\system\\thrdres"

namespace {

constexpr unsigned int kMostNameCharacters = 49;

struct ResourceEntry {
  void* item;
  ThreadResource::Destroyer destroyer;
  unsigned int order;
  std::uint64_t made;  // creation sequence
};

using EntryKey = std::pair<DWORD, const ThreadResource*>;

// The table, under GetCriticalSection().
struct Table {
  std::map<EntryKey, ResourceEntry> entries;
  std::set<std::string> keys;
  std::uint64_t sequence = 0;
};

// Never destroyed: thread resources of other modules leave the table from their exit steps,
// which may run after this library's static objects are gone.
Table& TheTable() {
  static ProcessLifetime<Table> table;
  return table.get();
}

// Raised whenever an item goes away or is replaced, so that no thread trusts its cache.
std::atomic<std::uint64_t> generation{1};

struct CachedHit {
  const ThreadResource* resource = nullptr;
  void* item = nullptr;
  std::uint64_t generation = 0;
};
thread_local CachedHit lastHit;

void DropThreadAtEnd(DWORD threadId) { ThreadResource::DropThread(threadId); }

void RegisterThreadEndHandler() {
  static std::once_flag once;
  std::call_once(once, [] { ThreadManager::AddThreadEndHandler(DropThreadAtEnd); });
}

// Destroys detached entries, lower order first, equal orders newest first; logs failures.
void DestroyEntries(std::vector<ResourceEntry> entries, const char* where) {
  std::sort(entries.begin(), entries.end(), [](const ResourceEntry& a, const ResourceEntry& b) {
    return a.order != b.order ? a.order < b.order : a.made > b.made;
  });
  for (const ResourceEntry& entry : entries) {
    if (!entry.item || !entry.destroyer) continue;
    try {
      entry.destroyer(entry.item);
    } catch (const Xmsg& x) {
      DebugString(LString("ThreadResource::") + where + ": Exception: " + x.why(), kSourcePath, __LINE__);
    } catch (...) {
      DebugString(LString("ThreadResource::") + where + ": Unknown Exception", kSourcePath, __LINE__);
    }
  }
}

void Remember(const ThreadResource& resource, void* item) {
  lastHit = CachedHit{&resource, item, generation.load(std::memory_order_acquire)};
}

}  // namespace

GetThreadResourceItem::~GetThreadResourceItem() = default;

_SysCriticalSection& ThreadResource::GetCriticalSection() {
  static ProcessLifetime<_SysCriticalSection> section(kSourcePath, __LINE__);
  return section.get();
}

ThreadResource::ThreadResource(const char* className, const char* instanceName) {
  RegisterThreadEndHandler();
  key_ = LString(className).substr(0, kMostNameCharacters) + "::" + LString(instanceName).substr(0, kMostNameCharacters);
  _BeginCriticalSection guard(GetCriticalSection(), this, kSourcePath, __LINE__);
  if (!TheTable().keys.insert(key_.c_str()).second) ThrowXmsg("ThreadResource::Allocate: Error: " + key_ + " is duplicated");
}

ThreadResource::~ThreadResource() {
  std::vector<ResourceEntry> items;
  {
    _BeginCriticalSection guard(GetCriticalSection(), this, kSourcePath, __LINE__);
    Table& table = TheTable();
    for (auto it = table.entries.begin(); it != table.entries.end();) {
      if (it->first.second == this) {
        items.push_back(it->second);
        it = table.entries.erase(it);
      } else {
        ++it;
      }
    }
    table.keys.erase(key_.c_str());
    generation.fetch_add(1, std::memory_order_acq_rel);
  }
  DestroyEntries(std::move(items), "Deallocate");
}

void* ThreadResource::AccessResource(const DWORD& threadId, const ThreadResource& resource,
                                     const GetThreadResourceItem& factory, CreateMember create, Destroyer destroyer,
                                     const unsigned int& order) {
  const bool ownThread = threadId == platform::CurrentThreadId();
  if (ownThread && lastHit.resource == &resource &&
      lastHit.generation == generation.load(std::memory_order_acquire))
    return lastHit.item;

  void* item = nullptr;
  {
    _BeginCriticalSection guard(GetCriticalSection(), &resource, kSourcePath, __LINE__);
    Table& table = TheTable();
    const EntryKey key(threadId, &resource);
    auto found = table.entries.find(key);
    if (found != table.entries.end() && found->second.item) {
      item = found->second.item;
    } else {
      try {
        item = (factory.*create)();
      } catch (const Xmsg& x) {
        DebugString("ThreadResource::AccessResource: Exception: KeyName=" + resource.key_ + ", " + x.why(),
                    kSourcePath, __LINE__);
      } catch (...) {
        DebugString("ThreadResource::AccessResource: Unknown Exception: KeyName=" + resource.key_, kSourcePath,
                    __LINE__);
      }
      CheckCondition(item == nullptr, kSourcePath, __LINE__, "item != NULL", kPostCondition, true);
      table.entries[key] = ResourceEntry{item, destroyer, order, ++table.sequence};
    }
  }
  if (ownThread) {
    ThreadManager::WatchThreadEnd();
    Remember(resource, item);
  }
  return item;
}

void* ThreadResource::AccessResource(const DWORD& threadId, const ThreadResource& resource,
                                     const GetThreadResourceItem& factory, Destroyer destroyer) {
  return AccessResource(threadId, resource, factory, &GetThreadResourceItem::Create, destroyer, 0);
}

void* ThreadResource::FindResource(const DWORD& threadId, const ThreadResource& resource) {
  _BeginCriticalSection guard(GetCriticalSection(), &resource, kSourcePath, __LINE__);
  const Table& table = TheTable();
  auto found = table.entries.find(EntryKey(threadId, &resource));
  return found == table.entries.end() ? nullptr : found->second.item;
}

void ThreadResource::SetResource(const DWORD& threadId, const ThreadResource& resource, Destroyer destroyer,
                                 const unsigned int& order, void* item) {
  std::vector<ResourceEntry> old;
  {
    _BeginCriticalSection guard(GetCriticalSection(), &resource, kSourcePath, __LINE__);
    Table& table = TheTable();
    const EntryKey key(threadId, &resource);
    auto found = table.entries.find(key);
    if (found != table.entries.end()) {
      if (found->second.item != item) old.push_back(found->second);
      table.entries.erase(found);
    }
    if (item) table.entries[key] = ResourceEntry{item, destroyer, order, ++table.sequence};
    generation.fetch_add(1, std::memory_order_acq_rel);
  }
  if (item && threadId == platform::CurrentThreadId()) ThreadManager::WatchThreadEnd();
  DestroyEntries(std::move(old), "SetResource");
}

void ThreadResource::DropThread(const DWORD& threadId) {
  std::vector<ResourceEntry> items;
  {
    _BeginCriticalSection guard(GetCriticalSection(), nullptr, kSourcePath, __LINE__);
    Table& table = TheTable();
    auto it = table.entries.lower_bound(EntryKey(threadId, nullptr));
    while (it != table.entries.end() && it->first.first == threadId) {
      items.push_back(it->second);
      it = table.entries.erase(it);
    }
    if (!items.empty()) generation.fetch_add(1, std::memory_order_acq_rel);
  }
  DestroyEntries(std::move(items), "DropThread");
}
