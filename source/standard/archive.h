// The system's archive file: a set of files (typically a folder tree) packed into one file,
// the single-player game file among others.
//
// All numbers are unsigned 32-bit big-endian; offsets are absolute positions in the archive.
//
//   header (12 bytes; 8 before version 3)
//     0  3  "ARK"
//     3  1  version: 3 (0 and 1 list nothing; 2 has no tag)
//     4  4  offset of the dictionary
//     8  4  tag (version 3 on)
//   segment, one per chunk of at most 1,048,575 bytes of a file, in file order
//     0  2  "FX" for a file's first segment, "SX" for the others
//     2  4  segment version 1
//     6  4  length L of the compressed block
//    10  4  offset of the file's next segment (this offset + 14 + L), 0xFFFFFFFF for the last
//    14  L  one "ZL" compressed block (compressor.h) holding the chunk
//   dictionary, at the end
//     0  2  "DX"
//     2  4  length D of the compressed block
//     6  4  number of entries N
//    10  D  one compressed block holding N XDR entries in ascending order of their names:
//           name (counted block, lower case), first segment offset (0xFFFFFFFF for an empty
//           file), stored size (sum of 14 + L), size, time stamp (DateTime stream form)
//
// `XpressCompressor` writes archives: it never throws, reports failures through the callback
// and its answer, and writes into a temporary file beside the destination that replaces the
// destination (flushed, then renamed) only when complete, so a failed save leaves an existing
// archive whole. `XpressDecompressor` reads them and holds the archive open exclusively while
// it exists; damaged archives raise Xmsg (lengths and segment chains are checked against the
// file, the dictionary's sizes against the segments, duplicate names and entries that share
// data are refused). Unpacking never writes outside the target folder: it refuses names that
// climb out, and reaches the target through the folder's descriptor without following links.
// Temporary files of unpacking live in "temp" under the working folder and are deleted by the
// code that made them. Writers and readers are used by one thread at a time.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "standard/compressor.h"
#include "standard/data_block.h"
#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/res_id.h"
#include "standard/widths.h"

// How a packed file's name is stored.
enum CompressorPathType : int {
  cptFULLPATH = 1,      // the full path without drive and leading separator
  cptRELATIVEPATH = 2,  // the path relative to the writer's root folder
  cptFILENAME = 4,      // the bare file name
};

// The kinds of progress calls.
enum CompressorCallBackType : int {
  cbtFailure = 0,   // text: the error message
  cbtStage = 1,     // text: the stage that begins
  cbtReset = 2,
  cbtSteps = 3,     // number: the steps of the stage
  cbtFile = 4,      // text: the current file
  cbtProgress = 5,  // number: the position reached in the current file
  cbtFileSize = 6,  // number: the current file's length
};

using CompressorCallBack = void (*)(void* user, const CompressorCallBackType& kind, const DWORD& number,
                                    const LString& text);

struct XpressItem {
  LString path;  // absolute; its last component may hold wildcards ("*.*")
  bool recurse = false;
  CompressorPathType pathType = cptFULLPATH;
};

class CompressedFileItem {
 public:
  virtual ~CompressedFileItem() = default;
  LString name;      // the stored name
  LString fullPath;  // the file on disk (writer only)
  DWORD size = 0;
  DWORD storedSize = 0;
  DateTime time;
};

class CompressedFileList {
 public:
  unsigned int Count() const { return static_cast<unsigned int>(items_.size()); }
  const CompressedFileItem& operator[](const unsigned int& i) const;
  void Append(const CompressedFileItem& item) { items_.push_back(item); }

 private:
  std::vector<CompressedFileItem> items_;
};

class XpressCompressor {
 public:
  XpressCompressor();
  ~XpressCompressor();
  XpressCompressor(const XpressCompressor&) = delete;
  XpressCompressor& operator=(const XpressCompressor&) = delete;

  void AddFileSpec(const LString& pattern, const bool& recurse = false, const CompressorPathType& pathType = cptFULLPATH);
  void Tag(const DWORD& tag);

  // Writes the archive of every file pattern added; true on success.
  bool Compress(const LString& output, const LString& rootFolder, const Compressor::Level& level,
                CompressorCallBack callback, void* user, const LString& compressorName);
  // The same into a new temporary file in the working folder's "temp", whose name goes to
  // `name` (the caller deletes it).
  bool CompressToTempFile(LString& name, const LString& rootFolder, const Compressor::Level& level,
                          CompressorCallBack callback, void* user, const LString& compressorName);

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

class XpressDecompressor {
 public:
  // The reader of an archive file ("<name>.xpress" is tried when the name has no extension
  // and does not exist).
  explicit XpressDecompressor(const LString& fileName);
  // The reader of an archive held as a resource of one of the program's modules; it works on
  // a temporary copy, deleted with the reader.
  XpressDecompressor(const ResId& resourceType, const ResId& resourceName);
  ~XpressDecompressor();
  XpressDecompressor(const XpressDecompressor&) = delete;
  XpressDecompressor& operator=(const XpressDecompressor&) = delete;

  // Opens the archive and loads its dictionary, once (again after a failed load).
  void Access() const;
  DWORD Tag() const;
  bool ValidTag() const;
  DWORD Version() const;
  CompressedFileList GetList() const;

  // Unpacks every entry; false as soon as one answers false.
  bool ExtractAll(const LString& folder, const bool& withPaths, CompressorCallBack callback, void* user) const;
  // Unpacks one entry (name ignoring case); false when there is none.
  bool ExtractFile(const LString& folder, const LString& name, const bool& withPaths, CompressorCallBack callback,
                   void* user) const;
  // The content of a one-file archive.
  DataBlock Extract() const;

 private:
  struct Data;
  template <class Sink>
  void DecodeSegments(const CompressedFileItem& entry, DWORD firstSegment, Sink&& sink) const;
  DWORD ReadSegmentHeader(const CompressedFileItem& entry, DWORD offset, DWORD earliest, bool first,
                          DWORD& next) const;
  void CheckSegments() const;
  LString Where() const;

  void Load(Data& data) const;

  bool fromFile_;
  LString fileName_;
  ResId resourceType_;
  ResId resourceName_;
  mutable std::unique_ptr<Data> data_;
};
