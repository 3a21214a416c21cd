// OId and VersionId: the object identifier of every stored object and the stored-layout
// version of every streamable class.
//
// `OId` is an unsigned 32-bit object number (0 = no object); classes naming one kind of object
// derive from it without adding fields. `VersionId` is an unsigned 32-bit layout number (0 = no
// version recorded). Both compare as unsigned numbers. Plain values: copy freely, share between
// threads. The text form is the number in unsigned decimal; `Str2OID` never throws.
#pragma once

#include "standard/lstring.h"
#include "standard/stream.h"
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

  // Stream form: the number as one unsigned 32-bit item, under "oid" in named mode.
  static void _Streamer(InStream* inStream, OutStream* outStream, OId& id);
  KS_STREAM_MEMBERS(OId)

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

  // Stream form: nothing for 0; else the marker 0xFF00 and the number (two unsigned 32-bit
  // items). Reading takes the marker only when the next item is 0xFF00, else gives 0 and
  // consumes nothing, so data written before versions were recorded reads as version 0.
  static void _Streamer(InStream* inStream, OutStream* outStream, VersionId& version);
  KS_STREAM_MEMBERS(VersionId)
  static constexpr DWORD kMarker = 0xFF00;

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
