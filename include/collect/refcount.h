// RefCounter: the small reference-count base of the collection library.
//
// It only holds the count; its users count up and down. Destroying an object while references
// are counted on it is a failed fatal check ("count == 0").
#pragma once

#include "standard/check.h"
#include "standard/widths.h"

class RefCounter {
 public:
  RefCounter() noexcept = default;
  RefCounter(const RefCounter&) noexcept {}  // a copy starts uncounted
  RefCounter& operator=(const RefCounter&) noexcept { return *this; }
  virtual ~RefCounter() { KS_CHECK_AT("INCLUDE\\collect/refcount", count == 0, kPreCondition); }

  DWORD Count() const noexcept { return count; }
  DWORD AddRef() noexcept { return ++count; }
  DWORD Release() noexcept { return --count; }

 protected:
  DWORD count = 0;
};
