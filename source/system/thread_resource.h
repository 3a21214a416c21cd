// ThreadResource: per-thread items known by name (per-thread databases, logic tables, caches).
//
// A `ThreadResource` object (one per process for each key, usually a static made on first use
// under `GetCriticalSection()`, tested before and again after taking the lock) names a slot
// that every thread may fill with an item of its own. `AccessResource` gives the thread's item,
// creating it with the given factory under the table's lock on the thread's first use, and
// records the function that destroys it and an order value. The items of a thread are
// destroyed when the thread ends: for a `Thread` when its body returns, for any other thread
// (the main thread, foreign threads) through a thread-local exit hook; within one thread,
// lower order values first, equal ones newest first. Destroying the `ThreadResource` destroys
// its items in every thread.
//
// The key is the class name, "::" and the instance name (each cut to 49 characters); a key
// that exists already is refused with the `Xmsg` "ThreadResource::Allocate: Error: " + key +
// " is duplicated". A factory that throws is logged ("ThreadResource::AccessResource:
// Exception: KeyName=" + key + ", " + text) and ends in the fatal check "item != NULL".
// Exceptions of destroyers are logged and swallowed.
//
// Thread-safe. The calling thread's last item is cached, so a repeated access takes no lock.
#pragma once

#include <memory>

#include "standard/lstring.h"
#include "standard/widths.h"
#include "system/critical_section.h"

// The factory of a resource's items.
class GetThreadResourceItem {
 public:
  virtual ~GetThreadResourceItem();
  virtual void* Create() const = 0;
};

// Makes a T with its default constructor (a bool item reads false); `Destroy` deletes it.
template <class T>
class _GetThreadResourceItem : public GetThreadResourceItem {
 public:
  void* Create() const override { return std::make_unique<T>().release(); }
  static void Destroy(void* item) { std::unique_ptr<T> owned(static_cast<T*>(item)); }
};

template <class T>
class GetThreadResourceItem0 : public _GetThreadResourceItem<T> {};

class ThreadResource {
 public:
  using CreateMember = void* (GetThreadResourceItem::*)() const;
  using Destroyer = void (*)(void* item);

  ThreadResource(const char* className, const char* instanceName);
  ~ThreadResource();
  ThreadResource(const ThreadResource&) = delete;
  ThreadResource& operator=(const ThreadResource&) = delete;

  const LString& KeyName() const { return key_; }

  // The thread's item, made with (factory.*create)() when it has none.
  static void* AccessResource(const DWORD& threadId, const ThreadResource& resource,
                              const GetThreadResourceItem& factory, CreateMember create, Destroyer destroyer,
                              const unsigned int& order);
  static void* AccessResource(const DWORD& threadId, const ThreadResource& resource,
                              const GetThreadResourceItem& factory, Destroyer destroyer);
  // The thread's item, or null; makes nothing.
  static void* FindResource(const DWORD& threadId, const ThreadResource& resource);
  static void* FindResourceA(const DWORD& threadId, const ThreadResource& resource) {
    return FindResource(threadId, resource);
  }
  // Replaces the thread's item (the old one is destroyed with its destroyer; null clears).
  static void SetResource(const DWORD& threadId, const ThreadResource& resource, Destroyer destroyer,
                          const unsigned int& order, void* item);
  static void SetResource(const DWORD& threadId, const ThreadResource& resource, Destroyer destroyer, void* item) {
    SetResource(threadId, resource, destroyer, 0, item);
  }
  // Destroys every item of a thread.
  static void DropThread(const DWORD& threadId);

  // The one lock of the thread-resource table.
  static _SysCriticalSection& GetCriticalSection();

 private:
  LString key_;
};
