// TableOutStream: the XDR source that reads stored bytes where they lie in memory (a record
// buffer, a block taken from the database file, a header), and the few stream primitives that
// the record, index and header code shares.
//
// The stream reads `size` bytes from `buffer` front to back and copies out only the values it
// returns; it frees the buffer when it was handed over (`owner`). The bytes come from the
// database file, so reading past their end raises `XDRStreamError` 1 (an `Xmsg`) instead of
// reading out of bounds, and a counted block longer than the bytes left is refused before
// anything is allocated for it. One thread at a time.
#pragma once

#include <memory>

#include "collect/containers/avl_tree_base.h"
#include "standard/widths.h"
#include "standard/xdr_stream.h"

class TableOutStream : public BaseXDROutStream {
 public:
  // Reads the caller's bytes; frees them (delete[]) when `owner`. Fatal "buffer != NULL".
  TableOutStream(const char* buffer, DWORD size, bool owner);
  // Takes the bytes over.
  TableOutStream(std::unique_ptr<char[]> buffer, DWORD size);
  TableOutStream(const TableOutStream&) = delete;
  TableOutStream& operator=(const TableOutStream&) = delete;
  ~TableOutStream() override;

  using BaseXDROutStream::operator>>;
  void Get(void* data, const unsigned int& length) const override;
  // Whether the next four bytes, big-endian, are `value`; false when fewer than four are left.
  bool TestDWord(const unsigned int& value) const override;
  QWord Available() const override { return Remaining(); }

  DWORD Position() const { return static_cast<DWORD>(curr - buffer); }
  DWORD Remaining() const { return size - Position(); }
  const char* Buffer() const { return buffer; }
  DWORD Size() const { return size; }

 private:
  const char* buffer;
  mutable const char* curr;
  DWORD size;
  bool owner;
};

// The stored form of a time stamp: two unsigned 32-bit words, the first one first.
void WriteWordPair(InStream& sink, DWORD first, DWORD second);
void ReadWordPair(const OutStream& source, DWORD& first, DWORD& second);

// The head of a stored index-tree node: its balance as an XDR 16-bit value (a signed 8-bit
// value zero-filled: -1 is 00 00 FF FF), then its key instance as an unsigned 32-bit value.
// Reading refuses a balance outside -128 to 127 with `Xmsg` (the index file is outside input).
void WriteTreeNodeHeader(InStream& sink, const iAVLTreeBase::Node& node);
void ReadTreeNodeHeader(const OutStream& source, iAVLTreeBase::Node& node);
