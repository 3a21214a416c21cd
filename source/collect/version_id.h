// The stored version of a streamable class's layout, and the interface of versioned records.
//
// `VersionId` is one unsigned 32-bit number (0: no version recorded). Its stream form:
//   XDR and other binary streams: nothing for 0; otherwise the marker word 0xFF00, then the
//     number (bytes 00 00 FF 00 00 00 00 01 for version 1);
//   the comma-separated text streams: "<n>," (nothing for 0).
// Reading looks for the marker without consuming: data written before a class recorded
// versions starts with its first field and reads as version 0. (A first field that really
// holds 65280 reads as a marker: the check looks only at the value.)
//
// `VersionedObject` is the base of every streamable record that tells and sets the stream
// version it was loaded with; the derived record holds its own `loadVersion` and writes the
// fields of that version.
#pragma once

#include "standard/stream.h"
#include "standard/widths.h"

class VersionId {
 public:
  constexpr VersionId(DWORD number = 0) noexcept : number_(number) {}
  constexpr operator DWORD() const noexcept { return number_; }

  static constexpr DWORD kMarker = 0xFF00;

  static void _Streamer(InStream* inStream, OutStream* outStream, VersionId& version);
  KS_STREAM_MEMBERS(VersionId)

 private:
  DWORD number_;
};

// Unsigned three-way comparison: 1, 0 or -1.
int Compare(const VersionId& a, const VersionId& b);

class VersionedObject {
 public:
  virtual ~VersionedObject() = default;
  virtual VersionId GetLoadVersion() const = 0;
  virtual void ForceLoadVersion(const VersionId& version) = 0;
};
