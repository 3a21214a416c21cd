// Directory listings as values: `DirectoryEntry` describes one entry of a folder; the listing
// functions fill entries from the file system.
//
// An entry is a plain value (copying copies its time stamp). In a stream it carries its name,
// size and type only: an entry read from a stream has no time stamp (the getter then answers
// 1 January 1980, 00:00:00) and attributes 0. Entries come in the file system's order; nothing
// sorts them.
#pragma once

#include <optional>

#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class DirectoryEntry {
 public:
  enum EntryType : DWORD { none = 0, file = 1, directory = 2 };

  explicit DirectoryEntry(const EntryType& type = none);
  DirectoryEntry(const DirectoryEntry&) = default;
  DirectoryEntry& operator=(const DirectoryEntry&) = default;
  virtual ~DirectoryEntry();

  void Name(const LString& name) { name_ = name; }
  const LString& Name() const { return name_; }
  void Size(const DWORD& size) { size_ = size; }
  DWORD Size() const { return size_; }
  void Type(const EntryType& type) { type_ = type; }
  EntryType Type() const { return type_; }
  void TimeStamp(const DateTime& stamp) { timeStamp_ = stamp; }
  DateTime TimeStamp() const;
  void Attribute(const DWORD& attributes) { attributes_ = attributes; }
  DWORD Attribute() const { return attributes_; }

  bool ReadOnly() const { return attributes_ & 1; }
  bool Hidden() const { return attributes_ & 2; }
  bool System() const { return attributes_ & 4; }
  bool Archive() const { return attributes_ & 32; }

  // Name ("name"), size ("size") and type ("type"), in a group "<field> (DirectoryEntry)" in
  // named mode.
  static void _Streamer(InStream* inStream, OutStream* outStream, DirectoryEntry& entry);
  KS_STREAM_MEMBERS(DirectoryEntry)

 private:
  LString name_;
  DWORD size_ = 0;
  EntryType type_ = none;
  std::optional<DateTime> timeStamp_;
  DWORD attributes_ = 0;
};

// Describes the first entry that matches the path (which may be a pattern); false, leaving the
// entry unchanged, when nothing matches.
bool GetDirectoryEntry(const LString& path, DirectoryEntry& entry);
