// A streamable, versioned block of raw bytes.
//
// `DataBlock` owns a copy of its bytes (none when empty) and streams them as one counted
// block. Its stream form, in this order:
//   "version"  the block's VersionId (marker and 2 for a new block)
//   "version"  only in the old form (version 0 or 1): the word 1
//   "data"     bool: whether a DataBlock::Data follows
//   then the Data: its "version" (VersionId) and "ptr", the bytes as one counted block.
// A block read in the old form (no marker, then the word 1) keeps version 1 and is written
// back in the old form; `ForceLoadVersion(1)` makes a new block write the old form. In named
// mode the groups are "DataBlock" and "DataBlock::Data".
//
// A block in the old form whose word is not 1 raises Xmsg; stream errors pass through.
// Used by one thread at a time.
#pragma once

#include <memory>

#include "collect/dbbase/oid.h"
#include "standard/stream.h"

class MemBufferIn;
class MemBufferOut;

class DataBlock : public VersionedObject {
 public:
  static constexpr DWORD kCurrentVersion = 2;

  class Data : public VersionedObject {
   public:
    Data() = default;
    Data(const void* bytes, DWORD length);
    VersionId GetLoadVersion() const override { return loadVersion; }
    void ForceLoadVersion(const VersionId& version) override { loadVersion = version; }

    static void _Streamer(InStream* inStream, OutStream* outStream, Data& data);
    KS_STREAM_MEMBERS(Data)

    VersionId loadVersion = kCurrentVersion;
    std::unique_ptr<char[]> ptr;  // null when empty
    DWORD len = 0;
  };

  DataBlock() = default;
  // A copy of the bytes, with the current version.
  DataBlock(const DataBlock& other);
  // Copies the bytes; the version stays this block's own.
  DataBlock& operator=(const DataBlock& other);
  ~DataBlock() override;

  // Replaces the content by a copy of the buffer's unread bytes (the buffer is unchanged).
  DataBlock& operator=(const MemBufferOut& buffer);
  void Put(const MemBufferOut& buffer);
  // Appends the bytes to the buffer.
  void Get(MemBufferIn& buffer) const;
  // Replaces the content; a null pointer or length 0 leaves the block empty.
  void Set(const char* bytes, const unsigned int& length);
  void Set(const void* bytes, const unsigned int& length);
  void Put(const char* bytes, const unsigned int& length) { Set(bytes, length); }

  DWORD Size() const { return data ? data->len : 0; }
  const void* VoidPtr() const { return data ? data->ptr.get() : nullptr; }
  const char* CharPtr() const { return data ? data->ptr.get() : nullptr; }

  VersionId GetLoadVersion() const override { return loadVersion; }
  // Sets the version of the block and of its Data.
  void ForceLoadVersion(const VersionId& version) override;

  static void _Streamer(InStream* inStream, OutStream* outStream, DataBlock& block);
  KS_STREAM_MEMBERS(DataBlock)

 private:
  VersionId loadVersion = kCurrentVersion;
  std::unique_ptr<Data> data;  // null when empty
};
