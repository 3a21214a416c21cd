// Named re-entrant locks and their scoped guard.
//
// `_SysCriticalSection` is a process-wide lock that the thread holding it may enter again; it
// must be left as often as it was entered. It carries the source file and line of its creation
// for diagnostics, and each `Enter` records the holder (an owner tag, the source file and line of
// the call, the thread); the record is cleared when the last `Leave` releases the lock. The
// holder record may be read from any thread (a snapshot; it may be changing while read).
// Leaving a section that the calling thread does not hold is a failed fatal check.
//
// `_BeginCriticalSection` enters a section for its lifetime and leaves it on destruction, also
// when an exception passes; made with no section it does nothing. It may live on the stack or
// be made on the heap and deleted; it must be destroyed on the thread that made it.
//
// `CriticalSection` is a scope marker that locks nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

class _SysCriticalSection {
 public:
  // `sourceFile` and `line` name where the section was made; the third value is not used.
  _SysCriticalSection(const char* sourceFile = nullptr, const int line = 0, const unsigned int& unused = 0xFFFFFFFFu);
  ~_SysCriticalSection() = default;
  _SysCriticalSection(const _SysCriticalSection&) = delete;
  _SysCriticalSection& operator=(const _SysCriticalSection&) = delete;

  // Takes the lock (waiting while another thread holds it) and records the holder.
  void Enter(const void* owner = nullptr, const char* sourceFile = nullptr, const int line = 0);
  // Leaves once; the lock is free again after as many leaves as enters.
  void Leave();

  // Diagnostics.
  struct Holder {
    const void* owner;       // the tag of the latest enter
    const char* sourceFile;  // where it entered
    int line;
    std::uint32_t thread;    // 0 while nobody holds the section
  };
  Holder CurrentHolder() const;
  const char* SourceFile() const { return sourceFile_; }
  int Line() const { return line_; }

 private:
  std::recursive_mutex mutex_;
  const char* sourceFile_;
  int line_;
  unsigned int depth_ = 0;  // touched only by the holding thread
  std::atomic<const void*> holderOwner_{nullptr};
  std::atomic<const char*> holderFile_{nullptr};
  std::atomic<int> holderLine_{0};
  std::atomic<std::uint32_t> holderThread_{0};
};

class _BeginCriticalSection {
 public:
  _BeginCriticalSection(_SysCriticalSection& section, const void* owner = nullptr, const char* sourceFile = nullptr,
                        const int line = 0);
  // A null section makes a guard that holds nothing.
  explicit _BeginCriticalSection(_SysCriticalSection* section, const void* owner = nullptr,
                                 const char* sourceFile = nullptr, const int line = 0);
  ~_BeginCriticalSection();
  _BeginCriticalSection(const _BeginCriticalSection&) = delete;
  _BeginCriticalSection& operator=(const _BeginCriticalSection&) = delete;

 private:
  _SysCriticalSection* section_;
};

// A scope marker: constructing and destroying it locks nothing.
class CriticalSection {
 public:
  CriticalSection() = default;
  ~CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;
};

// The other spellings in use.
using SysCriticalSection = _SysCriticalSection;
using BeginCriticalSection = _BeginCriticalSection;
