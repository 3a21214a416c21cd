#include "standard/directory.h"

#include "standard/find_files.h"

static const char kSourcePath[] = "source\\standard\\direntry";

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

}  // namespace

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
