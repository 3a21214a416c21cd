#include "standard/archive.h"

#include <algorithm>
#include <cstring>

#include "standard/check.h"
#include "standard/contained_folder.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/find_files.h"
#include "standard/folders.h"
#include "standard/formatters.h"
#include "standard/mem_buffer.h"
#include "standard/memory_stream.h"
#include "standard/path_tools.h"
#include "standard/resources.h"
#include "standard/string_tools.h"
#include "standard/working_dirs.h"
#include "standard/xdr_stream.h"

#define kSourcePath "source\\standard\\xpress"

namespace {

constexpr char kArchiveSignature[] = "ARK";
constexpr BYTE kFormatVersion = 3;
constexpr DWORD kOldHeaderBytes = 8;
constexpr DWORD kArchiveHeaderBytes = 12;
constexpr DWORD kSegmentHeaderBytes = 14;
constexpr DWORD kDictionaryHeaderBytes = 10;
constexpr DWORD kSegmentVersion = 1;
constexpr DWORD kArchiveChunkBytes = 1048575;
constexpr DWORD kEndMarker = 0xFFFFFFFFu;
constexpr char kTempPrefix[] = "ARK";
constexpr char kDefaultExtension[] = "xpress";
constexpr long kFileMask = 0xA1;    // read-only, archive, normal: plain files
constexpr long kFolderMask = 0x10;

void Call(CompressorCallBack callback, void* user, CompressorCallBackType kind, DWORD number = 0,
          const LString& text = LString()) {
  if (callback) callback(user, kind, number, text);
}

// Stages 1 (named), then 2 to 6 with nothing.
void BeginStage(CompressorCallBack callback, void* user, const LString& stage) {
  Call(callback, user, cbtStage, 0, stage);
  for (int kind = cbtReset; kind <= cbtFileSize; ++kind)
    Call(callback, user, static_cast<CompressorCallBackType>(kind));
}

// "temp" under the working folder, with a trailing separator.
LString TempFolder(const char* caller) { return AddBackSlash(AddBackSlash(GetWorkingDir(caller)) + "temp"); }

// Compresses a block of bytes into one compressed block.
void CompressBytes(const void* bytes, DWORD length, MemBufferIn& block, const LString& name,
                   const Compressor::Level& level) {
  MemBufferOut from;
  from.Store(bytes, length);
  Compressor::Compress(from, block, name, level);
}

// A temporary file that is closed and deleted unless kept.
class TempFile {
 public:
  ~TempFile() { Discard(); }
  PhysicalFile file;
  void Discard() {
    if (name_.empty()) return;
    file.Close();
    FileDelete(name_);
    name_ = LString();
  }
  bool Create(const LString& folder) {
    if (!file.CreateTempFile(fm_Binary, kTempPrefix, folder, kSourcePath, __LINE__)) return false;
    name_ = file.FileName();
    return true;
  }
  // The file stays; the caller takes over its name.
  LString Keep() {
    LString kept = name_;
    name_ = LString();
    return kept;
  }
  const LString& Name() const { return name_; }

 private:
  LString name_;
};

// Writes all bytes or throws `failure`.
void WriteAll(FileBase& file, const void* bytes, DWORD length, const char* failure) {
  if (length && file.Write(bytes, length) != length) ThrowXmsg(failure);
}

// Reads exactly `length` bytes; false when fewer are there.
bool ReadAll(const FileBase& file, void* bytes, DWORD length) {
  return length == 0 || file.Read(bytes, length) == length;
}

// Reads a compressed block of `length` bytes at the file's position and decompresses it into
// `to`; throws `failure` when fewer bytes are there.
void ReadCompressedBlock(const FileBase& file, DWORD length, MemBufferIn& to, const LString& failure) {
  std::unique_ptr<BYTE[]> block(new BYTE[std::max<DWORD>(length, 1)]);
  if (!ReadAll(file, block.get(), length)) ThrowXmsg(failure);
  MemBufferOut compressed;
  compressed.Store(block.get(), length);
  block.reset();
  Compressor::Decompress(compressed, to);
}

// The stored name as the names of its folders and file, refused when it could lead out of the
// target folder: empty, rooted, with a drive, or with a ".." component. Empty and "."
// components name nothing.
std::vector<LString> SafeComponents(const LString& stored, bool withPaths) {
  LString name = ForceForwardSlash(stored);
  if (!withPaths) name = JustFileName(name);
  if (name.empty() || (name.length() >= 2 && name[1] == ':') || !StaysBelow(name))
    ThrowXmsg("Unsafe name in archive: " + stored);
  std::vector<LString> components;
  for (LString& part : SplitPathComponents(name))
    if (!part.empty() && part != ".") components.push_back(std::move(part));
  if (components.empty()) ThrowXmsg("Unsafe name in archive: " + stored);
  return components;
}

}  // namespace

const CompressedFileItem& CompressedFileList::operator[](const unsigned int& i) const {
  KS_REQUIRE(i < Count());
  return items_[i];
}

// ---- writing ------------------------------------------------------------------------------

struct FileData : CompressedFileItem {
  DWORD firstSegment = kEndMarker;
};

// The dictionary: entries by lower-cased name, unique ignoring case.
using FilesDict = std::map<LString, FileData>;

namespace {

void Insert(FilesDict& dict, FileData entry, const LString& where) {
  const LString key = to_lower(entry.name);
  if (!dict.emplace(key, std::move(entry)).second) ThrowXmsg("Duplicate name " + key + " in " + where);
}

// The stored name of a found file by path type (lower case, "\" between folders).
LString StoredName(const LString& full, const LString& found, const LString& root, CompressorPathType pathType) {
  auto withoutDrive = [&] {
    LString path = JustPath(full) + found;
    while (!path.empty() && IsPathSeparator(path[0])) path.remove(0, 1);
    return path;
  };
  LString stored;
  switch (pathType) {
    case cptFULLPATH:
      stored = withoutDrive();
      break;
    case cptFILENAME:
      stored = found;
      break;
    case cptRELATIVEPATH: {
      const LString rootFolder = root;
      KS_REQUIRE(rootFolder.length() > 0);
      if (IsPrefixIgnoringCase(full, root)) {
        stored = full.substr(root.length());
      } else {
        stored = withoutDrive();
        DebugString("Compressor GetFiles - pathType == cptRELATIVEPATH, but could NOT find rootFolder " + root +
                        " in filename " + full + " storage = " + to_lower(ForceBackSlash(stored)),
                    kSourcePath, __LINE__);
      }
      break;
    }
  }
  return to_lower(ForceBackSlash(stored));
}

void GetFiles(FilesDict& dict, bool recurse, const LString& folder, const LString& pattern, const LString& root,
              CompressorPathType pathType) {
  {
    FFblk found;
    for (int more = FindFirst(folder + pattern, &found, kFileMask); more == 0; more = FindNext(&found)) {
      if (found.ff_attr & kFolderMask) continue;
      FileData entry;
      const LString name(found.ff_filename);
      entry.fullPath = folder + name;
      entry.name = StoredName(entry.fullPath, name, root, pathType);
      entry.size = static_cast<DWORD>(found.ff_size);
      entry.time << found;
      Insert(dict, std::move(entry), "the archive");
    }
  }
  if (!recurse) return;
  FFblk sub;
  for (int more = FindFirst(folder + "*.*", &sub, kFolderMask); more == 0; more = FindNext(&sub)) {
    const LString name(sub.ff_filename);
    if (!(sub.ff_attr & kFolderMask) || name == "." || name == "..") continue;
    GetFiles(dict, recurse, folder + name + "/", pattern, root, pathType);
  }
}

}  // namespace

struct XpressCompressor::Data {
  std::vector<XpressItem> items;
  DWORD tag = 0;
};

XpressCompressor::XpressCompressor() = default;
XpressCompressor::~XpressCompressor() = default;

void XpressCompressor::AddFileSpec(const LString& pattern, const bool& recurse, const CompressorPathType& pathType) {
  if (!data_) data_ = std::make_unique<Data>();
  data_->items.push_back(XpressItem{FullPathName(pattern), recurse, pathType});
}

void XpressCompressor::Tag(const DWORD& tag) {
  if (!data_) data_ = std::make_unique<Data>();
  data_->tag = tag;
}

namespace {

// Builds one archive in a temporary file beside the output; the output is replaced only by a
// complete, flushed archive.
class ArchiveWriter {
 public:
  ArchiveWriter(const Compressor::Level& level, const LString& compressorName, DWORD tag,
                CompressorCallBack callback, void* user)
      : level_(level), compressorName_(compressorName), tag_(tag), callback_(callback), user_(user) {}

  void Write(const LString& output, FilesDict& dict);

 private:
  void Append(const void* bytes, DWORD length, const char* failure);
  void PackFile(FileData& entry);
  void WriteDictionary(const FilesDict& dict);
  void WriteHeader();
  void ReplaceOutput(const LString& output);

  Compressor::Level level_;
  LString compressorName_;
  DWORD tag_;
  CompressorCallBack callback_;
  void* user_;
  TempFile temp_;
  DWORD offset_ = 0;  // the archive's length so far
  DWORD dictionaryOffset_ = 0;
};

void ArchiveWriter::Append(const void* bytes, DWORD length, const char* failure) {
  if (QWord{offset_} + length >= kEndMarker) ThrowXmsg("Archive larger than 4 GiB");
  WriteAll(temp_.file, bytes, length, failure);
  offset_ += length;
}

void ArchiveWriter::PackFile(FileData& entry) {
  PhysicalFile source;
  if (!source.OpenReadOnly(entry.fullPath, fm_Binary, true, kSourcePath, __LINE__))
    ThrowXmsg("Unable to open " + entry.fullPath + " for read");
  const DWORD length = source.Length();
  Call(callback_, user_, cbtFile, 0, entry.fullPath);
  Call(callback_, user_, cbtProgress);
  Call(callback_, user_, cbtFileSize, length);
  entry.size = length;  // the length really packed
  std::unique_ptr<BYTE[]> chunk(new BYTE[std::max<DWORD>(std::min(length, kArchiveChunkBytes), 1)]);
  bool first = true;
  for (DWORD position = 0; position < length;) {
    const DWORD count = std::min(length - position, kArchiveChunkBytes);
    if (source.Read(chunk.get(), count) != count)
      ThrowXmsg("Read error in " + entry.fullPath + " at " + DWord2Str(position));
    position += count;
    MemBufferIn block;
    CompressBytes(chunk.get(), count, block, compressorName_, level_);
    const DWORD blockLength = block.Len();

    BYTE header[kSegmentHeaderBytes];
    std::memcpy(header, first ? "FX" : "SX", 2);
    PutBigEndianWord(header + 2, kSegmentVersion);
    PutBigEndianWord(header + 6, blockLength);
    const bool last = position >= length;
    PutBigEndianWord(header + 10, last ? kEndMarker : static_cast<DWORD>(QWord{offset_} + kSegmentHeaderBytes + blockLength));
    if (first) entry.firstSegment = offset_;
    first = false;
    Append(header, kSegmentHeaderBytes, "Failed write");
    Append(block.DataPtr(), blockLength, "Failed write");
    entry.storedSize += kSegmentHeaderBytes + blockLength;
    Call(callback_, user_, cbtProgress, position);
  }
}

void ArchiveWriter::WriteDictionary(const FilesDict& dict) {
  XDRInStream entries;
  for (const auto& [key, entry] : dict)
    entries << entry.name << entry.firstSegment << entry.storedSize << entry.size << entry.time;
  MemBufferOut bytes;
  bytes.Store(entries);
  MemBufferIn block;
  Compressor::Compress(bytes, block, compressorName_, level_);

  dictionaryOffset_ = offset_;
  BYTE header[kDictionaryHeaderBytes];
  std::memcpy(header, "DX", 2);
  PutBigEndianWord(header + 2, block.Len());
  PutBigEndianWord(header + 6, static_cast<DWORD>(dict.size()));
  Append(header, kDictionaryHeaderBytes, "Failed dictionary write");
  Append(block.DataPtr(), block.Len(), "Failed dictionary write");
}

void ArchiveWriter::WriteHeader() {
  BYTE header[kArchiveHeaderBytes];
  std::memcpy(header, kArchiveSignature, 3);
  header[3] = kFormatVersion;
  PutBigEndianWord(header + 4, dictionaryOffset_);
  PutBigEndianWord(header + 8, tag_);
  if (temp_.file.Position(0) != 0) ThrowXmsg("Failed header write");
  WriteAll(temp_.file, header, kArchiveHeaderBytes, "Failed header write");
}

// The complete archive is committed to disk, then renamed over the output; an output that
// another user holds open is not replaced.
void ArchiveWriter::ReplaceOutput(const LString& output) {
  temp_.file.ForceFlush();
  temp_.file.Flush();
  temp_.file.Close();
  if (Exists(output) && !CanGetWriteLock(output)) ThrowXmsg("Failed to open output " + output);
  if (FileRename(temp_.Name(), output) != 0) ThrowXmsg("Failed to open output " + output);
  temp_.Keep();
}

void ArchiveWriter::Write(const LString& output, FilesDict& dict) {
  if (!temp_.Create(JustPathName(FullPathName(output)))) ThrowXmsg("Failed to create temp file");
  const BYTE placeholder[kArchiveHeaderBytes] = {};
  Append(placeholder, kArchiveHeaderBytes, "Failed header write");

  BeginStage(callback_, user_, "Compressing files");
  Call(callback_, user_, cbtSteps, static_cast<DWORD>(dict.size()) + 1);
  for (auto& [key, entry] : dict) PackFile(entry);

  Call(callback_, user_, cbtStage, 0, "Creating dictionary");
  WriteDictionary(dict);
  WriteHeader();

  Call(callback_, user_, cbtStage, 0, "Cloning file");
  ReplaceOutput(output);
}

}  // namespace

bool XpressCompressor::Compress(const LString& output, const LString& rootFolder, const Compressor::Level& level,
                                CompressorCallBack callback, void* user, const LString& compressorName) {
  try {
    const Data* data = data_.get();
    KS_REQUIRE(data != NULL);
    if (!CreatePath(FullPathName(output))) ThrowXmsg("Unable to access directory " + JustPathName(output));

    BeginStage(callback, user, "Resolving files");
    FilesDict dict;
    const LString root = AddBackSlash(FullPathName(rootFolder.empty() ? LString(".") : rootFolder));
    for (const XpressItem& item : data->items)
      GetFiles(dict, item.recurse, AddBackSlash(JustPathName(item.path)), JustFileName(item.path), root,
               item.pathType);

    ArchiveWriter(level, compressorName, data->tag, callback, user).Write(output, dict);
    Call(callback, user, cbtStage, 0, "Cleaning up");
    return true;
  } catch (const Xmsg& failure) {
    DebugString("XpressCompressor::Compress: Error: " + failure.why(), kSourcePath, __LINE__);
    Call(callback, user, cbtFailure, 0, failure.why());
  } catch (...) {
    DebugString("XpressCompressor::Compress: Unknown Error", kSourcePath, __LINE__);
    Call(callback, user, cbtFailure, 0, "Unknown");
  }
  return false;
}

bool XpressCompressor::CompressToTempFile(LString& name, const LString& rootFolder, const Compressor::Level& level,
                                          CompressorCallBack callback, void* user,
                                          const LString& compressorName) {
  name = LString();
  LString folder;
  try {
    folder = TempFolder("XpressCompressor::CompressToTempFile");
    if (!CreatePath(folder)) {
      DebugString("CompressToTempFile: Error: Unable to access directory " + folder, kSourcePath, __LINE__);
      return false;
    }
    TempFile temp;
    if (!temp.Create(folder)) {
      DebugString("CompressToTempFile: Error: Failed to create temp file", kSourcePath, __LINE__);
      return false;
    }
    temp.file.Close();
    name = temp.Keep();
  } catch (...) {
    DebugString("CompressToTempFile: Error: Unable to access directory " + folder, kSourcePath, __LINE__);
    return false;
  }
  return Compress(name, rootFolder, level, callback, user, compressorName);
}

// ---- reading ------------------------------------------------------------------------------

struct XpressDecompressor::Data {
  PhysicalFile file;
  bool segmentsChecked = false;  // the dictionary's sizes and segments were checked
  LString name;       // the archive file read; empty for a resource
  LString where;      // " for file <name>" or " for resource", for messages
  LString tempCopy;   // the temporary copy of a resource, deleted with the data
  DWORD length = 0;
  DWORD version = 0;
  DWORD tag = 0;
  DWORD dictionaryOffset = 0;
  FilesDict dict;

  ~Data() {
    if (tempCopy.empty()) return;
    file.Close();
    FileDelete(tempCopy);
  }
};

XpressDecompressor::XpressDecompressor(const LString& fileName) : fromFile_(true), fileName_(fileName) {}

XpressDecompressor::XpressDecompressor(const ResId& resourceType, const ResId& resourceName)
    : fromFile_(false), resourceType_(resourceType), resourceName_(resourceName) {}

XpressDecompressor::~XpressDecompressor() = default;

void XpressDecompressor::Access() const {
  if (data_) return;
  auto data = std::make_unique<Data>();
  Load(*data);  // a failure destroys the data (and a resource's copy): the next call loads again
  data_ = std::move(data);
}

void XpressDecompressor::Load(Data& data) const {
  if (fromFile_) {
    LString name = fileName_;
    if (!Exists(name)) {
      const LString alternative = DefaultExtension(name, kDefaultExtension);
      if (!Exists(alternative)) ThrowXmsg(name + " doesn't exist, nor does " + alternative);
      name = alternative;
    }
    data.name = name;
    data.where = " for file " + name;
    if (!data.file.OpenReadOnly(name, fm_Binary, true, kSourcePath, __LINE__)) ThrowXmsg("unable to open file " + name);
  } else {
    const ResHandle resource = Resources::Instance().Handle(resourceName_, resourceType_);
    if (!resource.Ok()) ThrowXmsg("Failed to locate compressed resource");
    data.where = " for resource";
    const LString folder = TempFolder("XpressDecompressor::Access");
    if (!CreatePath(folder)) ThrowXmsg("Uanble to access path " + folder);
    if (!data.file.CreateTempFile(fm_Binary, kTempPrefix, folder, kSourcePath, __LINE__))
      ThrowXmsg("Failed to create temp file");
    data.tempCopy = data.file.FileName();
    WriteAll(data.file, resource.Handle(), resource.Size(), "Failed write to temp file");
    if (data.file.Position(0) != 0) ThrowXmsg("Failed reposition on temp file");
  }
  const LString in = data.name.empty() ? LString(" in resource") : " in file " + data.name;
  data.length = data.file.Length();

  BYTE header[kArchiveHeaderBytes];
  if (data.length < kOldHeaderBytes || !ReadAll(data.file, header, kOldHeaderBytes))
    ThrowXmsg("unable to read header" + data.where);
  if (std::memcmp(header, kArchiveSignature, 3) != 0) ThrowXmsg("signature failure");
  data.version = header[3];
  if (data.version <= 1) return;  // old archives list nothing
  if (data.version >= 3) {
    if (data.file.Position(0) != 0) ThrowXmsg("failed to reposition to re-read header" + in);
    if (data.length < kArchiveHeaderBytes || !ReadAll(data.file, header, kArchiveHeaderBytes))
      ThrowXmsg("unable to read header" + data.where);
    data.tag = BigEndianWord(header + 8);
  }
  data.dictionaryOffset = BigEndianWord(header + 4);
  const DWORD headerBytes = data.version >= 3 ? kArchiveHeaderBytes : kOldHeaderBytes;
  if (data.dictionaryOffset < headerBytes || data.dictionaryOffset > data.length ||
      data.file.Position(data.dictionaryOffset) != data.dictionaryOffset)
    ThrowXmsg("failed to position to dictionary" + in);

  BYTE dictionaryHeader[kDictionaryHeaderBytes];
  if (!ReadAll(data.file, dictionaryHeader, kDictionaryHeaderBytes))
    ThrowXmsg("unable to read dictionary header" + data.where);
  if (std::memcmp(dictionaryHeader, "DX", 2) != 0) ThrowXmsg("signature failure");
  const DWORD blockLength = BigEndianWord(dictionaryHeader + 2);
  const DWORD count = BigEndianWord(dictionaryHeader + 6);
  if (QWord{data.dictionaryOffset} + kDictionaryHeaderBytes + blockLength > data.length)
    ThrowXmsg("unable to read dictionary" + data.where);
  XDRInOutStream entries;
  ReadCompressedBlock(data.file, blockLength, entries, "unable to read dictionary" + data.where);
  for (DWORD i = 0; i < count; ++i) {
    FileData entry;
    entries >> entry.name >> entry.firstSegment >> entry.storedSize >> entry.size >> entry.time;
    Insert(data.dict, std::move(entry), data.name.empty() ? LString("the resource") : data.name);
  }
}

DWORD XpressDecompressor::Tag() const {
  Access();
  return data_->tag;
}

bool XpressDecompressor::ValidTag() const { return Version() > 2; }

DWORD XpressDecompressor::Version() const {
  Access();
  return data_->version;
}

CompressedFileList XpressDecompressor::GetList() const {
  Access();
  CompressedFileList list;
  for (const auto& [key, entry] : data_->dict) list.Append(entry);
  return list;
}

// The archive file (or resource) in messages.
LString XpressDecompressor::Where() const { return data_->name.empty() ? LString("the resource") : data_->name; }

// Reads the header of a segment at `offset`, which must follow `earliest` and end before the
// dictionary; its block length, and its next segment's offset in `next`.
DWORD XpressDecompressor::ReadSegmentHeader(const CompressedFileItem& entry, DWORD offset, DWORD earliest, bool first,
                                            DWORD& next) const {
  Data& data = *data_;
  if (offset < earliest || QWord{offset} + kSegmentHeaderBytes > data.dictionaryOffset)
    ThrowXmsg("Invalid segment chain of " + entry.name + " in " + data.name);
  if (data.file.Position(offset) != offset) ThrowXmsg("Failed to position to file " + entry.name + " in " + data.name);
  BYTE header[kSegmentHeaderBytes];
  if (!ReadAll(data.file, header, kSegmentHeaderBytes)) ThrowXmsg("Failed segment read");
  if (std::memcmp(header, first ? "FX" : "SX", 2) != 0 || BigEndianWord(header + 2) != kSegmentVersion)
    ThrowXmsg("Invalid segment header");
  const DWORD blockLength = BigEndianWord(header + 6);
  if (QWord{offset} + kSegmentHeaderBytes + blockLength > data.dictionaryOffset) ThrowXmsg("Read error in " + data.name);
  next = BigEndianWord(header + 10);
  return blockLength;
}

// Before anything is unpacked, the dictionary is checked against the segments, once: each
// entry's stored size is the sum of its segments, an entry without segments has no bytes, and
// no two entries share a byte of the archive. (The unpacked size is checked as it is decoded.)
void XpressDecompressor::CheckSegments() const {
  Data& data = *data_;
  if (data.segmentsChecked) return;
  struct Span {
    QWord begin, end;
    const FileData* entry;
  };
  std::vector<Span> spans;
  for (const auto& [key, entry] : data.dict) {
    QWord stored = 0;
    DWORD earliest = data.version >= 3 ? kArchiveHeaderBytes : kOldHeaderBytes;
    bool first = true;
    for (DWORD offset = entry.firstSegment; offset != 0 && offset != kEndMarker;) {
      DWORD next = 0;
      const DWORD blockLength = ReadSegmentHeader(entry, offset, earliest, first, next);
      const QWord end = QWord{offset} + kSegmentHeaderBytes + blockLength;
      spans.push_back({offset, end, &entry});
      stored += end - offset;
      first = false;
      earliest = static_cast<DWORD>(end);
      offset = next;
    }
    if (stored != entry.storedSize)
      ThrowXmsg("Damaged dictionary in " + Where() + ": the stored size of " + entry.name + " is " +
                DWord2Str(entry.storedSize) + ", its segments hold " + UHugeInt2Str(stored) + " bytes");
    if (stored == 0 && entry.size != 0)
      ThrowXmsg("Damaged dictionary in " + Where() + ": " + entry.name + " has no data for its " +
                DWord2Str(entry.size) + " bytes");
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  for (std::size_t i = 1; i < spans.size(); ++i)
    if (spans[i].begin < spans[i - 1].end)
      ThrowXmsg("Damaged dictionary in " + Where() + ": " + spans[i - 1].entry->name + " and " + spans[i].entry->name +
                " share their data");
  data.segmentsChecked = true;
}

// Decodes the segments of an entry in order and hands each chunk to the sink. Segments lie
// between the header and the dictionary, each strictly after the one before, so a damaged
// chain ends with a message and never loops; the chunks together must hold the entry's size.
template <class Sink>
void XpressDecompressor::DecodeSegments(const CompressedFileItem& entry, DWORD firstSegment, Sink&& sink) const {
  Data& data = *data_;
  CheckSegments();
  DWORD earliest = data.version >= 3 ? kArchiveHeaderBytes : kOldHeaderBytes;
  bool first = true;
  QWord decoded = 0;
  for (DWORD offset = firstSegment; offset != 0 && offset != kEndMarker;) {
    DWORD next = 0;
    const DWORD blockLength = ReadSegmentHeader(entry, offset, earliest, first, next);
    MemBufferIn chunk;
    ReadCompressedBlock(data.file, blockLength, chunk, "Read error in " + data.name);
    decoded += chunk.Len();
    if (decoded > entry.size) break;
    sink(chunk);
    first = false;
    earliest = offset + kSegmentHeaderBytes + blockLength;
    offset = next;
  }
  if (decoded > entry.size)
    ThrowXmsg("Damaged dictionary in " + Where() + ": " + entry.name + " holds more than its " +
              DWord2Str(entry.size) + " bytes");
  if (decoded != entry.size)
    ThrowXmsg("Damaged dictionary in " + Where() + ": " + entry.name + " holds " + UHugeInt2Str(decoded) +
              " bytes, not " + DWord2Str(entry.size));
}

bool XpressDecompressor::ExtractFile(const LString& folder, const LString& name, const bool& withPaths,
                                     CompressorCallBack callback, void* user) const {
  Access();
  const auto found = data_->dict.find(to_lower(name));
  if (found == data_->dict.end()) return false;
  const FileData& entry = found->second;

  // The target stays inside the folder whatever the stored name says and whatever links the
  // folder holds: it is reached through the folder's descriptor (contained_folder.h).
  const LString base = AddBackSlash(FullPathName(folder));
  const std::vector<LString> components = SafeComponents(entry.name, withPaths);
  LString target = base;
  for (std::size_t i = 0; i < components.size(); ++i) target += (i == 0 ? "" : "/") + components[i];

  Call(callback, user, cbtFile, 0, target);
  Call(callback, user, cbtProgress);
  Call(callback, user, cbtFileSize, 1);

  const LString tempFolder = TempFolder("XpressDecompressor::ExtractFile");
  CreatePath(tempFolder);
  TempFile temp;
  if (!temp.Create(tempFolder)) ThrowXmsg("Failed to create temp file");
  DecodeSegments(entry, entry.firstSegment, [&](MemBufferIn& chunk) {
    WriteAll(temp.file, chunk.DataPtr(), chunk.Len(), "Failed write to tempfile");
  });

  // The target is opened only once the whole entry has been decoded.
  const ContainedFolder into(base);
  const ContainedFile out = into.CreateFile(components, target);
  temp.file.CloneFile(out.Descriptor());
  temp.Discard();
  Call(callback, user, cbtProgress, 1);
  return true;
}

bool XpressDecompressor::ExtractAll(const LString& folder, const bool& withPaths, CompressorCallBack callback,
                                    void* user) const {
  Access();
  BeginStage(callback, user, LString());
  std::vector<LString> names;
  for (const auto& [key, entry] : data_->dict) names.push_back(entry.name);
  for (const LString& name : names)
    if (!ExtractFile(folder, name, withPaths, callback, user)) return false;
  return true;
}

DataBlock XpressDecompressor::Extract() const {
  Access();
  if (data_->dict.size() != 1)
    ThrowXmsg("Extract: the archive " + data_->name + " holds " + DWord2Str(static_cast<DWORD>(data_->dict.size())) +
              " entries, not one");
  const FileData& entry = data_->dict.begin()->second;
  MemBufferOut content;
  DecodeSegments(entry, entry.firstSegment, [&](MemBufferIn& chunk) { content.Store(chunk); });
  DataBlock block;
  block.Put(content);
  return block;
}
