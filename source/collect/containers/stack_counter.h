// StackCounter: counts how many of its cursors exist at a moment.
//
// A scope that puts a `StackCounter::Cursor` on the stack is counted for exactly as long as it
// runs; ports and transports count their operations under way this way. The count changes
// atomically, so cursors of one counter may be opened and closed on several threads; the
// registration itself is as the cursor registry's (one counter's cursors are registered from
// the threads that the owner serialises). A cursor that outlives its counter touches nothing.
#pragma once

#include <atomic>

#include "collect/containers/cursor_registry.h"
#include "standard/widths.h"

class StackCounter : public iCursorOwner {
 public:
  class Cursor;
  StackCounter() noexcept = default;
  ~StackCounter() override = default;
  StackCounter(const StackCounter&) = delete;
  StackCounter& operator=(const StackCounter&) = delete;

  DWORD Count() const noexcept { return count.load(); }

 private:
  mutable std::atomic<DWORD> count{0};
};

class StackCounter::Cursor : public iCursorLink {
 public:
  explicit Cursor(const StackCounter& counter) : iCursorLink(counter) { ++counter.count; }
  ~Cursor() override {
    if (!OwnerDied()) --static_cast<const StackCounter*>(COwner())->count;
  }
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;
};
