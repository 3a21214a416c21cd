// OId and VersionId: the object identifier of every stored object and the stored-layout
// version of every streamable class.
//
// `OId` is an unsigned 32-bit object number (0 = no object); classes naming one kind of object
// derive from it without adding fields. `VersionId` is an unsigned 32-bit layout number (0 = no
// version recorded). Both compare as unsigned numbers. Plain values: copy freely, share between
// threads. The text form is the number in unsigned decimal; `Str2OID` never throws.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

class OId {
 public:
  OId() noexcept = default;
  OId(DWORD number) noexcept : number_(number) {}
  OId(LONG number) noexcept : number_(static_cast<DWORD>(number)) {}
  OId(const OId&) noexcept = default;
  OId& operator=(const OId&) noexcept = default;
  virtual ~OId() = default;

  DWORD& Number() noexcept { return number_; }
  const DWORD& Number() const noexcept { return number_; }

 private:
  DWORD number_ = 0;
};

bool Valid(const OId& id) noexcept;
// 1 when the first number is greater, -1 when smaller, 0 when equal (unsigned).
int Compare(const OId& a, const OId& b) noexcept;
inline bool operator==(const OId& a, const OId& b) noexcept { return a.Number() == b.Number(); }
inline bool operator!=(const OId& a, const OId& b) noexcept { return a.Number() != b.Number(); }

class VersionId {
 public:
  VersionId() noexcept = default;
  VersionId(DWORD number) noexcept : number_(number) {}
  operator DWORD() const noexcept { return number_; }
  DWORD Number() const noexcept { return number_; }

 private:
  DWORD number_ = 0;
};

int Compare(const VersionId& a, const VersionId& b) noexcept;

LString OID2Str(const OId& id);
// Reads the number (decimal, "0x" hexadecimal or leading-zero octal; may stop at a "."); on
// failure stores 0 and answers false.
bool Str2OID(const LString& text, OId& id);

// The interface of every streamable class that records the stream version it was loaded with.
class VersionedObject {
 public:
  virtual ~VersionedObject() = default;
  virtual VersionId GetLoadVersion() const = 0;
  virtual void ForceLoadVersion(const VersionId& version) = 0;
};
