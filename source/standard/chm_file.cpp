#include "standard/chm_file.h"

#include <chm_lib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "collect/containers/var_array.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/native_path.h"

#define kSourcePath "source\\standard\\chm"

namespace {

// Names handed to the help library: at most 259 characters.
constexpr unsigned int kMaxName = 259;

DWORD Word(const char* bytes) {
  DWORD value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

int CollectName(chmFile*, chmUnitInfo* unit, void* context) {
  auto* names = static_cast<StringList*>(context);
  LString path = unit->path;
  // Normal and special streams sit below "/"; the storage's own bookkeeping ("::") and the
  // folder entries are no streams of the help file.
  if (path.length() < 2 || path[0] != '/' || path[path.length() - 1] == '/') return CHM_ENUMERATOR_CONTINUE;
  path = path.substr(1);
  for (unsigned int i = 0; i < path.length(); ++i)
    if (path[i] == '/') path[i] = '\\';
  if (path.length() <= kMaxName) names->Append(path);
  return CHM_ENUMERATOR_CONTINUE;
}

// Sizes the help library would take from the file unchecked and allocate at once: the
// directory's chunk (4096 bytes in every help file), an LZX block of the compressed section
// (32768 bytes) and a stream read whole (pages, pictures and the context map).
constexpr std::uint64_t kMaxDirectoryChunk = 0x10000;
constexpr std::uint64_t kMaxCompressedBlock = 0x40000;
constexpr std::uint64_t kMaxStreamBytes = 64u << 20;

std::uint64_t LittleEndian(const unsigned char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// The file's header and directory header as the help library reads them, checked first: the
// directory lies inside the file and its chunks have a sound size. Sets the file's length.
bool HeadersSound(const std::string& native, std::uint64_t& fileLength) {
  std::ifstream file(native, std::ios::binary);
  if (!file) return false;
  file.seekg(0, std::ios::end);
  fileLength = static_cast<std::uint64_t>(file.tellg());
  unsigned char header[0x60] = {}, directory[0x54] = {};
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  // ITSF header: signature, version (2 or 3), ..., directory offset (0x48) and length (0x50).
  const std::uint64_t at = LittleEndian(header + 0x48, 8), length = LittleEndian(header + 0x50, 8);
  if (std::memcmp(header, "ITSF", 4) != 0 || at > fileLength || length > fileLength - at || length < sizeof directory)
    return false;
  file.seekg(static_cast<std::streamoff>(at));
  if (!file.read(reinterpret_cast<char*>(directory), sizeof directory)) return false;
  // ITSP header: signature, version, header length 0x54, ..., chunk size (0x10), chunk count (0x28).
  const std::uint64_t chunk = LittleEndian(directory + 0x10, 4), chunks = LittleEndian(directory + 0x28, 4);
  return std::memcmp(directory, "ITSP", 4) == 0 && chunk >= 0x14 && chunk <= kMaxDirectoryChunk &&
         chunks * chunk <= length - sizeof directory;
}

// The block size of the compressed section's reset table (the help library allocates each
// block it inflates at that size); true when the file has no compressed section.
bool CompressedBlocksSound(chmFile* storage) {
  chmUnitInfo unit{};
  if (chm_resolve_object(storage,
                         "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
                         "InstanceData/ResetTable",
                         &unit) != CHM_RESOLVE_SUCCESS ||
      unit.space != CHM_UNCOMPRESSED)
    return true;
  unsigned char table[0x28] = {};
  if (chm_retrieve_object(storage, &unit, table, 0, sizeof table) != static_cast<LONGINT64>(sizeof table)) return true;
  const std::uint64_t block = LittleEndian(table + 0x20, 8);
  return block <= kMaxCompressedBlock;
}

}  // namespace

void ChmFile::Closer::operator()(chmFile* file) const { chm_close(file); }

ChmFile::ChmFile() = default;

ChmFile::~ChmFile() { Close(); }

bool ChmFile::Open(const LString& path) {
  Close();
  const std::string native = NativePath(path);
  fileLength = 0;
  if (path.length() <= kMaxName && !native.empty() && HeadersSound(native, fileLength)) {
    storage.reset(chm_open(native.c_str()));
    if (storage && !CompressedBlocksSound(storage.get())) storage.reset();
  }
  if (!storage) {
    DebugString("hr=80004005", kSourcePath, __LINE__);
    DebugString("ChmFile::Open: " + path + " is not a compiled help file that can be opened", kSourcePath, __LINE__);
    Close();
    return false;
  }
  try {
    if (!LoadContextMap()) {
      DebugString("ChmFile::Open: Error - Failed to load context map", kSourcePath, __LINE__);
      Close();
      return false;
    }
  } catch (...) {
    Close();
    throw;
  }
  GetStreamNames();
  return true;
}

bool ChmFile::Close() {
  streamNames.reset();
  contextMap.reset();
  storage.reset();
  return true;
}

bool ChmFile::LoadContextMap() {
  contextMap = std::make_unique<ContextMap>();
  if (!storage) return false;
  const MemoryBuffer bufferStrings = ReadStream("#STRINGS");
  if (bufferStrings.Len() == 0) return false;
  const MemoryBuffer ivb = ReadStream("#IVB");
  if (ivb.Len() == 0) return false;
  // "#IVB": one word that is not used, then pairs of words: context id, offset in "#STRINGS".
  const char* strings = bufferStrings.DataPtr();
  for (unsigned int at = 4; at + 8 <= ivb.Len(); at += 8) {
    const DWORD contextId = Word(ivb.DataPtr() + at);
    const DWORD stringIndex = Word(ivb.DataPtr() + at + 4);
    if (contextId == 0) ThrowXmsg("ChmFile: damaged context map (contextId != 0)");
    if (!(stringIndex < bufferStrings.Len()))
      ThrowXmsg("ChmFile: damaged context map (stringIndex < bufferStrings.Len())");
    const void* end = std::memchr(strings + stringIndex, '\0', bufferStrings.Len() - stringIndex);
    const unsigned int length = end ? static_cast<unsigned int>(static_cast<const char*>(end) - (strings + stringIndex))
                                    : bufferStrings.Len() - stringIndex;
    contextMap->emplace(contextId, LString(strings, stringIndex, length));
  }
  return true;
}

bool ChmFile::HasContext(const unsigned int& contextId) const {
  return contextMap && contextMap->find(contextId) != contextMap->end();
}

MemoryBuffer ChmFile::GetItem(const unsigned int& contextId) const {
  if (!HasContext(contextId)) return MemoryBuffer();
  return ReadStream(contextMap->at(contextId));
}

MemoryBuffer ChmFile::GetItem(const LString& name) const { return ReadStream(name); }

StringList ChmFile::GetStreamNames() const {
  if (!streamNames) {
    streamNames = std::make_unique<StringList>();
    if (storage && !chm_enumerate(storage.get(), CHM_ENUMERATE_ALL, &CollectName, streamNames.get()))
      DebugString("ChmFile::GetStreamNames: Error - failed on something", kSourcePath, __LINE__);
  }
  return *streamNames;
}

MemoryBuffer ChmFile::ReadStream(const LString& name) const {
  KS_REQUIRE(storage != NULL);
  try {
    LString path = name;
    for (unsigned int i = 0; i < path.length(); ++i)
      if (path[i] == '\\') path[i] = '/';
    if (path.length() > kMaxName) ThrowXmsg("failed to open " + name);
    if (path.empty() || path[0] != '/') path = "/" + path;
    chmUnitInfo unit{};
    if (chm_resolve_object(storage.get(), path.c_str(), &unit) != CHM_RESOLVE_SUCCESS)
      ThrowXmsg("failed to open " + name);
    // Only the low 32 bits of the size count.
    const DWORD size = static_cast<DWORD>(unit.length);
    if (size > kMaxStreamBytes || (unit.space == CHM_UNCOMPRESSED && size > fileLength))
      ThrowXmsg("stream too large: " + name);
    std::vector<unsigned char> bytes(size, 0);
    if (size > 0 && chm_retrieve_object(storage.get(), &unit, bytes.data(), 0, size) != static_cast<LONGINT64>(size))
      ThrowXmsg("failed to read full stream for " + name);
    return MemoryBuffer(bytes.data(), size);
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& error) {
    DebugString("ChmFile::ReadStream: Error - " + error.why(), kSourcePath, __LINE__);
    return MemoryBuffer();
  }
}

std::unique_ptr<VarArray> ChmFile::GetUserPrivList() {
  static const struct {
    DWORD bit;
    const char* name;
  } kPrivileges[] = {{0x0001, "privNormal"},          {0x0100, "privCourseAdmin"},
                     {0x0200, "readOnlyUser"},        {0x0400, "privStudentSupport"},
                     {0x0800, "privSimCoordinator"},  {0x1000, "privInlineWebAppLaunch"},
                     {0x4000, "privInternalAdmin"},   {0x2000, "privAccessibilityMods"},
                     {0x8000, "privSuper"}};
  auto list = std::make_unique<VarArray>();
  for (const auto& privilege : kPrivileges) list->Append(Variable(privilege.bit), Variable(LString(privilege.name)));
  return list;
}
