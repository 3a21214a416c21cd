#include "system/critical_section.h"

#include "platform/os.h"
#include "standard/check.h"

#define kSourcePath "source\\system\\critical_section"

_SysCriticalSection::_SysCriticalSection(const char* sourceFile, const int line, const unsigned int&)
    : sourceFile_(sourceFile ? sourceFile : ""), line_(line) {}

void _SysCriticalSection::Enter(const void* owner, const char* sourceFile, const int line) {
  mutex_.lock();
  ++depth_;
  // Relaxed: the record is for diagnostics only; the lock itself orders the holder's work.
  holderOwner_.store(owner, std::memory_order_relaxed);
  holderFile_.store(sourceFile, std::memory_order_relaxed);
  holderLine_.store(line, std::memory_order_relaxed);
  holderThread_.store(platform::CurrentThreadId(), std::memory_order_relaxed);
}

void _SysCriticalSection::Leave() {
  // Only the holder may leave; the holder's thread id is set from its first enter to its last leave.
  bool heldByCaller = holderThread_.load(std::memory_order_relaxed) == platform::CurrentThreadId();
  KS_REQUIRE(heldByCaller);
  if (--depth_ == 0) {
    holderOwner_.store(nullptr, std::memory_order_relaxed);
    holderFile_.store(nullptr, std::memory_order_relaxed);
    holderLine_.store(0, std::memory_order_relaxed);
    holderThread_.store(0, std::memory_order_relaxed);
  }
  mutex_.unlock();
}

_SysCriticalSection::Holder _SysCriticalSection::CurrentHolder() const {
  return Holder{holderOwner_.load(std::memory_order_relaxed), holderFile_.load(std::memory_order_relaxed),
                holderLine_.load(std::memory_order_relaxed), holderThread_.load(std::memory_order_relaxed)};
}

_BeginCriticalSection::_BeginCriticalSection(_SysCriticalSection& section, const void* owner, const char* sourceFile,
                                             const int line)
    : _BeginCriticalSection(&section, owner, sourceFile, line) {}

_BeginCriticalSection::_BeginCriticalSection(_SysCriticalSection* section, const void* owner,
                                             const char* sourceFile, const int line)
    : section_(section) {
  if (section_) section_->Enter(owner, sourceFile, line);
}

_BeginCriticalSection::~_BeginCriticalSection() {
  if (section_) section_->Leave();
}
