#include "standard/string_file.h"

#include <cstring>
#include <new>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\stringfile"

namespace {
constexpr DWORD kGrowStep = 32000;
}  // namespace

StringFile::StringFile() = default;
StringFile::~StringFile() = default;

bool StringFile::Open(const LString& fileName, const char* sourceFile, int sourceLine) {
  mode = fm_Binary;
  filePosition = 0;
  ResetBuffer();
  fileLength = 0;
  return FileBase::Open(fileName, sourceFile, sourceLine);
}

bool StringFile::Close() {
  name = LString();
  filePosition = 0;
  KillBuffer();
  fileLength = 0;
  return true;
}

bool StringFile::IsOpen() const { return !name.empty(); }
DWORD StringFile::Length() const { return fileLength; }
DWORD StringFile::Position() const { return filePosition; }

DWORD StringFile::Position(const DWORD& position) const {
  if (fileLength == 0) {
    filePosition = 0;
  } else {
    filePosition = position < fileLength ? position : fileLength - 1;
  }
  return filePosition;
}

DWORD StringFile::End() const {
  filePosition = fileLength;
  return filePosition;
}

bool StringFile::Eof() const { return filePosition >= fileLength; }

DWORD StringFile::Write(const void* data, const DWORD& length) {
  if (length == 0) return 0;
  std::uint64_t needed = static_cast<std::uint64_t>(filePosition) + length + 1;
  if (needed > 0xFFFFFFFFu) ThrowXmsg("StringFile: contents beyond 4 GiB");
  if (needed > bufferSize) GrowBy((needed - bufferSize + kGrowStep - 1) / kGrowStep);
  std::memcpy(buffer.get() + filePosition, data, length);
  filePosition += length;
  buffer[filePosition] = 0;
  if (fileLength <= filePosition) fileLength = filePosition + 1;
  return length;
}

DWORD StringFile::Read(void* out, const DWORD& length) const {
  if (Eof() || length == 0) return 0;
  DWORD left = fileLength - filePosition;
  DWORD count = length < left ? length : left;
  std::memcpy(out, buffer.get() + filePosition, count);
  filePosition += count;
  return count;
}

void StringFile::Truncate() {
  if (fileLength > 0 && !Eof()) fileLength = filePosition + 1;
}

void StringFile::Clear() {
  Position(0);
  if (fileLength > 0 && !Eof()) fileLength = 0;
}

void StringFile::CloneFile(FileBase&) { KS_ASSERT(false); }
void StringFile::CloneFile(const int&) { KS_ASSERT(false); }

LString StringFile::GetString() const {
  if (fileLength == 0 || !buffer) return LString();
  const char* start = buffer.get();
  const void* zero = std::memchr(start, 0, fileLength);
  unsigned int count = zero ? static_cast<unsigned int>(static_cast<const char*>(zero) - start) : fileLength;
  return LString(start, 0, count);
}

void StringFile::ResetBuffer() {
  KillBuffer();
  buffer = std::make_unique<char[]>(kGrowStep);
  bufferSize = kGrowStep;
}

void StringFile::KillBuffer() {
  buffer.reset();
  bufferSize = 0;
}

void StringFile::GrowBuffer() { GrowBy(1); }

// Grows by several steps at once, so that one write copies the contents once.
void StringFile::GrowBy(std::uint64_t steps) {
  try {
    std::uint64_t size = bufferSize + steps * kGrowStep;
    if (size > 0xFFFFFFFFu) throw std::bad_alloc();
    auto grown = std::make_unique<char[]>(static_cast<std::size_t>(size));
    if (buffer) std::memcpy(grown.get(), buffer.get(), fileLength);
    buffer = std::move(grown);
    bufferSize = static_cast<DWORD>(size);
  } catch (...) {
    DebugString("Unknown error in StringFile::GrowBuffer", kSourcePath, __LINE__);
    throw;
  }
}
