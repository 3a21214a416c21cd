// ChmFile: pages out of a compiled help file (the HTML Help format), and the names of the
// privilege bits of a user.
//
// The file is read through chmlib (Debian's libchm). A page is a stream of the file, asked
// for by its name ("a/b.htm") or by a numeric context id, which the file's own context map
// (its "#IVB" and "#STRINGS" streams) turns into a stream name. A file is open from a
// successful `Open` until `Close`, a failed `Open` or destruction; a help file without a
// non-empty "#IVB" or "#STRINGS" stream cannot be opened.
//
// Help files come from outside: a context map entry with context id 0 or a topic offset
// outside "#STRINGS" raises `Xmsg` ("contextId != 0", "stringIndex < bufferStrings.Len()")
// out of `Open`, with the file closed again. Stream names and paths of 260 characters or more
// are refused as a failed open or read. The headers are checked before the help library sees
// them: a directory outside the file, a directory chunk over 64 KiB or a compressed block over
// 256 KiB fail the open; a stream over 64 MiB (or an uncompressed one longer than the file)
// fails its read. One object serves one thread at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "collect/containers/string_list.h"
#include "standard/lstring.h"
#include "standard/mem_buffer.h"
#include "standard/widths.h"

class VarArray;
struct chmFile;

class ChmFile {
 public:
  // The context map: context id to topic (stream name); the first entry of an id stays.
  using ContextMap = std::map<DWORD, LString>;

  ChmFile();
  virtual ~ChmFile();
  ChmFile(const ChmFile&) = delete;
  ChmFile& operator=(const ChmFile&) = delete;

  // Opens the help file (closing what was open); true when it is open and its map loaded.
  bool Open(const LString& path);
  bool Close();
  // Rebuilds the context map; true when both streams were found non-empty and read.
  bool LoadContextMap();
  bool HasContext(const unsigned int& contextId) const;
  // The page of a context id; empty when the id is not in the map.
  MemoryBuffer GetItem(const unsigned int& contextId) const;
  MemoryBuffer GetItem(const LString& name) const;
  // Every stream of the file, folders joined with "\" ("s\y").
  StringList GetStreamNames() const;
  // The whole stream; empty (with a debug line) when it cannot be read. Fatal check: a file is
  // open ("storage != NULL").
  MemoryBuffer ReadStream(const LString& name) const;

  // The names of the privilege bits: nine pairs, the bit value in decimal and its name.
  static std::unique_ptr<VarArray> GetUserPrivList();

 private:
  struct Closer {
    void operator()(chmFile* file) const;
  };
  std::unique_ptr<chmFile, Closer> storage;
  std::unique_ptr<ContextMap> contextMap;
  mutable std::unique_ptr<StringList> streamNames;
  std::uint64_t fileLength = 0;
};
