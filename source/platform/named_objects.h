// Named objects that processes of one user share: events, memory blocks and owner locks.
//
// Names are given as plain texts ("QFDebug_BUFFER") and become per-user system names
// ("/<uid>.QFDebug_BUFFER"; bytes outside printable ASCII, "/" and "%" as %XX), so the objects
// of two users never meet. Every object is created readable and writable by its owner only.
//
// `NamedEvent` is an auto-reset event over a named semaphore: `Set` signals it unless it is
// signalled already, a satisfied `Wait` resets it, so one `Set` releases one wait.
// `SharedMemoryBlock` is a named block of memory mapped read-write; opening one learns its real
// size, so a writer never writes past it, and refuses a block that another user owns or that
// others may read. `NamedOwnerLock` is held by at most one live process per name; the system
// frees it when its holder dies, so a new holder can tell objects left behind by a crashed one.
//
// Objects close when destroyed; names are removed only by `Remove` (or `Release` of the lock).
// Calls on one object belong to one thread at a time, except `NamedEvent::Set`, which any
// thread may call. Nothing throws: failures answer false with the reason in errno
// (`LastSystemError`).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The system name of a per-user object.
std::string UserObjectName(const std::string& name);

enum class WaitOutcome { kSignalled, kTimedOut, kFailed };

class NamedEvent {
 public:
  NamedEvent() = default;
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  // Makes a new event, not signalled; false with errno EEXIST when the name is taken.
  bool Create(const std::string& name);
  // Opens an existing event; false with errno ENOENT when there is none.
  bool Open(const std::string& name);
  bool IsOpen() const { return semaphore_ != nullptr; }
  bool Set();
  // Waits at most `timeoutMs` milliseconds; an interrupted wait goes on for the rest.
  WaitOutcome Wait(unsigned int timeoutMs);
  void Close();
  // Removes the name (processes that hold the event keep it).
  static void Remove(const std::string& name);

 private:
  void* semaphore_ = nullptr;
};

class SharedMemoryBlock {
 public:
  SharedMemoryBlock() = default;
  ~SharedMemoryBlock();
  SharedMemoryBlock(const SharedMemoryBlock&) = delete;
  SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;

  // Makes and maps a new block of `size` zero bytes; false with errno EEXIST when the name
  // is taken.
  bool Create(const std::string& name, std::size_t size);
  // Opens and maps an existing block, whatever its size; false with errno ENOENT when there
  // is none, EACCES when another user owns it or others may use it.
  bool Open(const std::string& name);
  char* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  void Close();
  // Removes the name; true when there was one.
  static bool Remove(const std::string& name);

 private:
  bool Map(int descriptor, std::size_t size);

  char* data_ = nullptr;
  std::size_t size_ = 0;
};

class NamedOwnerLock {
 public:
  NamedOwnerLock() = default;
  // Releases a held lock.
  ~NamedOwnerLock();
  NamedOwnerLock(const NamedOwnerLock&) = delete;
  NamedOwnerLock& operator=(const NamedOwnerLock&) = delete;

  // Takes the lock; false with errno EWOULDBLOCK when a live process holds it.
  bool Acquire(const std::string& name);
  bool Held() const { return descriptor_ >= 0; }
  // Removes the name, then frees the lock.
  void Release();
  // Whether a live process holds the lock of that name.
  static bool IsHeld(const std::string& name);

 private:
  int descriptor_ = -1;
  std::string name_;
};

}  // namespace platform
