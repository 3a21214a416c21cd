// ResId: the identifier of a resource type or name, either a number (1..0xFFFF) or a name.
//
// Made from a number, from an `LString` (always a name; the empty text gives the number 0) or
// from a `const char*`, where a pointer value of at most 0xFFFF is a number passed in the
// pointer's place (as Windows does for resource types) and anything else is a name. The number
// 0 is the null identifier. Two names are equal ignoring case, two numbers when they are the
// same number; a name never equals a number. A plain value: copies are independent.
#pragma once

#include "standard/lstring.h"

class ResId {
 public:
  ResId() noexcept : number_(0) {}
  ResId(const char* text);
  ResId(const LString& name);
  // A number 0..0xFFFF; anything else is a failed fatal check.
  ResId(int number);

  // True for the number 0 (no name and no number).
  bool IsNULL() const { return !IsName() && number_ == 0; }
  bool IsName() const { return !name_.empty(); }
  // The number; 0 for a name.
  int Number() const { return IsName() ? 0 : static_cast<int>(number_); }
  // The name; empty for a number.
  const LString& Name() const { return name_; }
  // The name, or the number in decimal.
  LString Readable() const;

  friend bool operator==(const ResId& a, const ResId& b);

 private:
  unsigned int number_;
  LString name_;
};
