// UsedOIDs: the register of the identifiers that a server store has handed out or claimed, with
// the time of each one's last use, so that a fresh identifier never repeats one in use or used
// within the retention period.
//
// File "UserOIDs" (XDR, big-endian, every item a multiple of 4 bytes):
//
//   offset  size  field
//   0       4     tag length (8)
//   4       8     tag "UserOIDs"
//   12      4     file version 1001 (u32)
//   16      4     entry count n (i32)
//   20      16*n  entries in breadth-first tree order: day number (u32), seconds since midnight
//                 (u32), identifier (u32), prunable (XDR boolean: 0 or 1)
//
// A reader accepts entries in any order. The file is written to a temporary file beside it and
// renamed over it, so a failed save keeps the previous file; once a file name is set (by
// `LoadFromDisk`) every change is saved at once, so a crash loses no identifier handed out.
//
// Entries read from the file are prunable; entries added or refreshed while the program runs
// are not. No lock of its own: the owning store's lock guards it.
#pragma once

#include <string>

#include "collect/avltree.h"
#include "collect/dbbase/oid.h"
#include "standard/date_time.h"
#include "standard/lstring.h"

class InStream;
class OutStream;

class UsedOID {
 public:
  UsedOID() = default;
  UsedOID(const DateTime& when, const OId& id, bool prunable) : whenUsed(when), oid(id), canPrune(prunable) {}
  virtual ~UsedOID() = default;
  UsedOID(const UsedOID&) = default;
  UsedOID& operator=(const UsedOID&) = default;

  static void _Streamer(InStream* inStream, const OutStream* outStream, UsedOID& entry);

  DateTime whenUsed;
  OId oid;
  bool canPrune = false;
};

InStream& operator<<(InStream& sink, const UsedOID& entry);
const OutStream& operator>>(const OutStream& source, UsedOID& entry);

class UsedOIDs : public iAVLTreeKeyUniq<UsedOID, OId> {
 public:
  static constexpr const char* kTag = "UserOIDs";
  static constexpr DWORD kVersion = 1001;

  // Fatal pre-conditions "maxUniqueId > minUniqueId" and "maxUniqueId < LARGEINT_MAX - 1".
  UsedOIDs(const unsigned long& pruneIntervalSecs, const unsigned long& olderThanSecs,
           const unsigned long& minUniqueId, const unsigned long& maxUniqueId);
  ~UsedOIDs() override;

  signed char Compare(const UsedOID& a, const UsedOID& b) const override;
  signed char CompareToKey(const UsedOID& item, const OId& key) const override;

  // Replaces the register by the file's content and remembers the file name for saving. A
  // missing, unreadable or damaged file leaves the register empty; never throws.
  void LoadFromDisk(const LString& fileName);
  // Writes the register to the file (temporary file, then rename). `Xmsg` when it cannot be
  // written; the previous file is kept then.
  void SaveToDisk(const LString& fileName) const;
  // Records an identifier as used now. `Xmsg` for a known identifier unless `update`.
  void AddSpecificOID(const OId& oid, const bool& update);
  // Draws an identifier that is not in the register, records it and returns it.
  OId NewUniqueOID();
  // Removes prunable entries not used within that many seconds.
  void Prune(const unsigned long& olderThanSecs);

  // The register's bytes in the file format.
  std::string Encode() const;
  // Replaces the register by the entries of file bytes; `Xmsg` for bytes that are not one.
  void Decode(const std::string& bytes);

  const DateTime& LastPrune() const { return lastPrune; }
  const LString& FileName() const { return fileName; }

 private:
  // Saves after a change when a file name is set.
  void Changed();

  DateTime lastPrune;
  DWORD pruneIntervalSecs;
  DWORD olderThanSecs;
  DWORD minUniqueId;
  DWORD maxUniqueId;
  LString fileName;
};
