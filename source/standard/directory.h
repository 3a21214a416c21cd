// Directory listings as values: `DirectoryEntry` describes one entry of a folder, `Directory`
// is a named list of entries (copied deeply, walked with `Directory::Cursor`, streamed), and
// the listing functions fill them from the file system.
//
// An entry is a plain value (copying copies its time stamp). In a stream it carries its name,
// size and type only: an entry read from a stream has no time stamp (the getter then answers
// 1 January 1980, 00:00:00) and attributes 0; a directory streams its entries only, not its
// name. Entries come in the file system's order; nothing sorts them. Nothing here locks; a
// cursor must not outlive its directory. The listing functions throw `Xmsg`
// "Path '<path>' does not exist." for a path that is not an existing folder.
#pragma once

#include <memory>
#include <optional>

#include "collect/containers/cursor_registry.h"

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

class DirList;

class Directory : public iCursorOwner {
 public:
  class Cursor;

  Directory();
  Directory(const Directory& d);
  Directory& operator=(const Directory& a);
  ~Directory() override;

  DWORD Count() const;
  // Appends a copy.
  void Append(const DirectoryEntry& entry);
  // Removes and destroys every entry.
  void Clear();
  void Name(const LString& name) { name_ = name; }
  const LString& Name() const { return name_; }

  // The entries in the list form of the containers, in a group "<field> (Directory)" in named
  // mode. Reading replaces the entries.
  static void _Streamer(InStream* inStream, OutStream* outStream, Directory& directory);
  KS_STREAM_MEMBERS(Directory)

 private:
  friend class Cursor;
  LString name_;
  std::unique_ptr<DirList> data;
};

// Walks a directory's entries in order.
class Directory::Cursor : public iCursorLink {
 public:
  explicit Cursor(const Directory& directory);
  Cursor(const Cursor& c);
  // Both cursors must belong to the same directory (fatal check).
  Cursor& operator=(const Cursor& c);
  ~Cursor() override;

  void ToFirst();
  bool Valid() const;
  // The current entry. Fatal check: the cursor stands on one.
  DirectoryEntry& operator()() const;
  void operator++(int);

 private:
  class Position;
  const Directory& owner;
  std::unique_ptr<Position> data;
};

// Clears the directory, then appends the subfolders, then the files of the folder.
void GetDirectory(const LString& path, Directory& directory);
// Names the directory after the path and appends the folder's subfolders ("." and ".." left
// out) as folder entries.
void GetSubdirsInDirectory(const LString& path, Directory& directory);
// Names the directory after the path and appends the folder's files (of any attribute).
void GetFilesInDirectory(const LString& path, Directory& directory);
// Names the directory after the path and appends every entry whose attributes share a bit with
// the mask (folders when it has the folder bit 16; "." and ".." included).
void GetDirectoryWithAttrib(int mask, const LString& path, Directory& directory);

// Describes the first entry that matches the path (which may be a pattern); false, leaving the
// entry unchanged, when nothing matches.
bool GetDirectoryEntry(const LString& path, DirectoryEntry& entry);
