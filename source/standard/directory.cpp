#include "standard/directory.h"

#include "collect/list.h"
#include "collect/streamable.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/file_operations.h"
#include "standard/find_files.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\standard\\direntry"

namespace {

// The attribute mask of a walk over every kind of entry.
constexpr long kEveryEntry = 183;

void Fill(DirectoryEntry& entry, const FFblk& block) {
  entry.Size(static_cast<DWORD>(block.ff_size));
  entry.Name(block.ff_filename);
  entry.Attribute(block.ff_attr);
  DateTime stamp;
  stamp << block;
  entry.TimeStamp(stamp);
  entry.Type((block.ff_attr & 16) ? DirectoryEntry::directory : DirectoryEntry::file);
}

// Adds the walk's entries that `keep` accepts; the path must be an existing folder.
template <class Keep>
void AppendEntries(const LString& path, long mask, Directory& directory, Keep keep) {
  if (!isDir(path)) ThrowXmsg("Path '" + path + "' does not exist.");
  directory.Name(path);
  FFblk block;
  for (int found = FindFirst(AddBackSlash(path) + "*", &block, mask); found == 0; found = FindNext(&block)) {
    if (!keep(block)) continue;
    DirectoryEntry entry;
    Fill(entry, block);
    directory.Append(entry);
  }
}

bool IsFolder(const FFblk& block) { return (block.ff_attr & kAttributeDirectory) != 0; }

}  // namespace

// The owned list of a directory's entries.
class DirList : public StreamableList<DirectoryEntry> {};

// The cursor's place in the list.
class Directory::Cursor::Position : public ListCursor<DirectoryEntry> {
 public:
  using ListCursor<DirectoryEntry>::ListCursor;
};

DirectoryEntry::DirectoryEntry(const EntryType& type) : type_(type) {}
DirectoryEntry::~DirectoryEntry() = default;

DateTime DirectoryEntry::TimeStamp() const {
  if (timeStamp_) return *timeStamp_;
  return DateTime(Date(1, 1, 1980), Time(0, 0, 0));
}

void DirectoryEntry::_Streamer(InStream* inStream, OutStream* outStream, DirectoryEntry& entry) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "DirectoryEntry");
  StreamMember(inStream, outStream, "name", entry.name_);
  DWORD size = entry.size_;
  StreamMember(inStream, outStream, "size", size);
  DWORD type = entry.type_;
  StreamMember(inStream, outStream, "type", type);
  group.End();
  if (outStream) {
    entry.size_ = size;
    entry.type_ = static_cast<EntryType>(type);
    entry.timeStamp_.reset();
    entry.attributes_ = 0;
  }
}

bool GetDirectoryEntry(const LString& path, DirectoryEntry& entry) {
  FFblk block;
  if (FindFirst(path, &block, kEveryEntry) != 0) return false;
  Fill(entry, block);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Directory

Directory::Directory() : data(std::make_unique<DirList>()) {}

Directory::Directory(const Directory& d) : iCursorOwner(d), name_(d.name_), data(std::make_unique<DirList>()) {
  KS_REQUIRE(d.data != NULL);
  for (ListCursor<DirectoryEntry> c(*d.data); c.Valid(); c++) data->Append(*c);
}

Directory& Directory::operator=(const Directory& a) {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(a.data != NULL);
  if (this == &a) return *this;
  data->Clear();
  for (ListCursor<DirectoryEntry> c(*a.data); c.Valid(); c++) data->Append(*c);
  name_ = a.name_;
  return *this;
}

Directory::~Directory() = default;

DWORD Directory::Count() const {
  KS_REQUIRE(data != NULL);
  return data->Count();
}

void Directory::Append(const DirectoryEntry& entry) {
  KS_REQUIRE(data != NULL);
  data->Append(entry);
}

void Directory::Clear() {
  KS_REQUIRE(data != NULL);
  data->Clear();
}

void Directory::_Streamer(InStream* inStream, OutStream* outStream, Directory& directory) {
  KS_CHECK_STREAMS(inStream, outStream);
  KS_REQUIRE(directory.data != NULL);
  StreamGroup group(StreamOf(inStream, outStream), "Directory");
  if (inStream) {
    *inStream << static_cast<const ListStream&>(*directory.data);
  } else {
    *outStream >> static_cast<ListStream&>(*directory.data);
  }
  group.End();
}

Directory::Cursor::Cursor(const Directory& directory)
    : iCursorLink(directory), owner(directory) {
  KS_REQUIRE(owner.data != NULL);
  data = std::make_unique<Position>(*owner.data);
}

Directory::Cursor::Cursor(const Cursor& c) : iCursorLink(c), owner(c.owner) {
  KS_REQUIRE(c.data != NULL);
  data = std::make_unique<Position>(*c.data);
}

Directory::Cursor& Directory::Cursor::operator=(const Cursor& c) {
  KS_REQUIRE(&owner == &c.owner);
  KS_REQUIRE(c.data != NULL);
  *data = *c.data;
  return *this;
}

Directory::Cursor::~Cursor() = default;

void Directory::Cursor::ToFirst() {
  KS_REQUIRE(data != NULL);
  data->ToFirst();
}

bool Directory::Cursor::Valid() const {
  KS_REQUIRE(data != NULL);
  return data->Valid();
}

DirectoryEntry& Directory::Cursor::operator()() const {
  KS_REQUIRE(data != NULL);
  return **data;
}

void Directory::Cursor::operator++(int) {
  KS_REQUIRE(data != NULL);
  (*data)++;
}

// ---------------------------------------------------------------------------------------------
// Listings

void GetDirectory(const LString& path, Directory& directory) {
  directory.Clear();
  GetSubdirsInDirectory(path, directory);
  GetFilesInDirectory(path, directory);
}

void GetSubdirsInDirectory(const LString& path, Directory& directory) {
  AppendEntries(path, kEveryEntry, directory, [](const FFblk& block) {
    LString name = block.ff_filename;
    return IsFolder(block) && name != "." && name != "..";
  });
}

void GetFilesInDirectory(const LString& path, Directory& directory) {
  GetDirectoryWithAttrib(167, path, directory);
}

void GetDirectoryWithAttrib(int mask, const LString& path, Directory& directory) {
  AppendEntries(path, mask, directory, [](const FFblk&) { return true; });
}
