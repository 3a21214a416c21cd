#include "standard/binary_stream.h"

#include <algorithm>
#include <cstring>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/text_stream.h"

#define kSourcePath "source\\standard\\binstrm"

BinaryStream::BinaryStream() = default;

BinaryStream::BinaryStream(const char* data, const unsigned int& length) {
  if (!data || length == 0 || !Open(data, length)) ThrowXmsg("Unable to open buffer");
}

BinaryStream::BinaryStream(FileBase& file, const bool& reading) {
  FileBase* f = &file;
  KS_REQUIRE(f->IsOpen());
  UseFile(file, reading);
}

void BinaryStream::UseFile(FileBase& file, bool reading) {
  f = &file;
  read = reading;
  ownBuffer.reset(new char[kBufferSize]);
  buffer = ownBuffer.get();
  capacity = kBufferSize;
}

BinaryStream::~BinaryStream() {
  try {
    Close();
  } catch (const Xmsg& failure) {
    DebugString("BinaryStream: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("BinaryStream: Error - unknown", kSourcePath, __LINE__);
  }
}

void BinaryStream::Reset() {
  if (owned) owned->Close();
  owned.reset();
  f = nullptr;
  ownBuffer.reset();
  buffer = nullptr;
  cursor = capacity = filled = 0;
  read = true;
}

bool BinaryStream::Open(const char* data, const unsigned int& length) {
  const char* _buffer = data;
  const unsigned int _len = length;
  KS_REQUIRE(_buffer != NULL && _len != 0);
  KS_REQUIRE(_len <= 0x7FFFFFFFu);
  Close();
  read = true;
  buffer = data;
  capacity = filled = static_cast<LONG>(length);
  cursor = 0;
  return true;
}

bool BinaryStream::OpenReadOnly(const LString& name, const FileMode& mode, const bool& exclusive,
                                const char* sourceFile, int sourceLine) {
  Close();
  KS_REQUIRE(buffer == NULL);
  KS_REQUIRE(f == NULL);
  auto pf = std::make_unique<PhysicalFile>();
  try {
    if (!pf->OpenReadOnly(name, mode, exclusive, sourceFile, sourceLine)) {
      DebugString("Error - PhysicalFile::OpenReadOnly returned false", kSourcePath, __LINE__);
      return false;
    }
  } catch (const Xmsg& failure) {
    DebugString("Error - PhysicalFile::OpenReadOnly: " + failure.why(), kSourcePath, __LINE__);
    return false;
  }
  owned = std::move(pf);
  UseFile(*owned, true);
  return true;
}

bool BinaryStream::OpenWriteOnly(const LString& name, const FileMode& mode, const bool& append,
                                 const FileCreateMode& createMode, const char* sourceFile, int sourceLine) {
  Close();
  KS_REQUIRE(buffer == NULL);
  KS_REQUIRE(f == NULL);
  auto pf = std::make_unique<PhysicalFile>();
  try {
    if (!pf->OpenWriteOnly(name, mode, append, createMode, sourceFile, sourceLine)) {
      DebugString("Error - PhysicalFile::OpenWriteOnly returned false", kSourcePath, __LINE__);
      return false;
    }
  } catch (const Xmsg& failure) {
    DebugString("Error - PhysicalFile::OpenWriteOnly: " + failure.why(), kSourcePath, __LINE__);
    return false;
  }
  owned = std::move(pf);
  UseFile(*owned, false);
  KS_ENSURE(!read);
  return true;
}

bool BinaryStream::Close() {
  if (f && !read && filled > 0) {
    // The stream is closed even when the last bytes cannot be written.
    try {
      WritePending();
    } catch (...) {
      Reset();
      throw;
    }
  }
  Reset();
  return true;
}

bool BinaryStream::IsOpen() const { return f ? f->IsOpen() : buffer != nullptr; }

LONG BinaryStream::Position() const {
  KS_REQUIRE(IsOpen());
  if (!f) return cursor;
  const LONG position = static_cast<LONG>(f->Position());
  return read ? position - (filled - cursor) : position + filled;
}

LONG BinaryStream::Position(const LONG& position) {
  KS_REQUIRE(IsOpen());
  if (!read) ThrowXmsg("set position called in write binary stream");
  if (position < 0) ThrowXmsg("set position before the start of " + Name());
  if (position > Length()) ThrowXmsg("set position beyond end of physical file");
  if (!f) {
    cursor = position;
    return cursor;
  }
  const LONG filePosition = static_cast<LONG>(f->Position());
  const LONG bufferStart = filePosition - filled;
  if (position >= bufferStart && position < filePosition) {
    cursor = position - bufferStart;
  } else {
    cursor = filled = 0;
    f->Position(static_cast<DWORD>(position));
  }
  return Position();
}

LONG BinaryStream::Length() const {
  if (!f) return filled;
  const LONG length = static_cast<LONG>(f->Length());
  return read ? length : length + filled;
}

void BinaryStream::DropBuffer() {
  if (!f || !read) return;
  const LONG position = Position();
  cursor = filled = 0;
  f->Position(static_cast<DWORD>(position));
}

void BinaryStream::Flush(const bool& discard) {
  if (!f) return;
  if (!read) {
    WritePending();
    f->ForceFlush();
    f->Flush();
    return;
  }
  if (discard) {
    DropBuffer();
    return;
  }
  const LONG unread = filled - cursor;
  std::memmove(ownBuffer.get(), buffer + cursor, unread);
  cursor = 0;
  filled = unread;
}

bool BinaryStream::Rebuffer() {
  const bool buffer_owned = ownBuffer != nullptr && f != nullptr;
  KS_REQUIRE(buffer_owned);
  KS_REQUIRE(read);
  const LONG position = Position();
  cursor = filled = 0;
  const bool repos = static_cast<LONG>(f->Position(static_cast<DWORD>(position))) == position;
  KS_ASSERT(repos);
  const DWORD got = f->Read(ownBuffer.get(), static_cast<DWORD>(capacity));
  filled = got == 0xFFFFFFFFu ? 0 : static_cast<LONG>(got);
  return filled > 0;
}

int BinaryStream::Read(void* data, int length) {
  KS_REQUIRE(read);
  KS_REQUIRE(IsOpen());
  if (length <= 0) return 0;
  char* to = static_cast<char*>(data);
  const LONG ahead = filled - cursor;
  if (!f || ahead >= length) {
    const LONG count = std::min<LONG>(ahead, length);
    std::memcpy(to, buffer + cursor, count);
    cursor += count;
    return count;
  }
  std::memcpy(to, buffer + cursor, ahead);
  cursor = filled = 0;
  if (length > capacity) {
    // Large reads go straight to the file.
    const DWORD got = f->Read(to + ahead, static_cast<DWORD>(length - ahead));
    const LONG i = got == 0xFFFFFFFFu ? -1 : static_cast<LONG>(got);
    KS_ASSERT(i >= 0);
    return ahead + i;
  }
  const DWORD got = f->Read(ownBuffer.get(), static_cast<DWORD>(capacity));
  filled = got == 0xFFFFFFFFu ? 0 : static_cast<LONG>(got);
  // The bytes that were buffered are delivered even when the file has nothing more.
  const LONG more = std::min<LONG>(filled, length - ahead);
  std::memcpy(to + ahead, buffer, more);
  cursor = more;
  return ahead + more;
}

void BinaryStream::ReadExactly(void* data, DWORD length) {
  const int got = Read(data, static_cast<int>(length));
  if (got != static_cast<int>(length))
    ThrowXmsg("Unexpected end of " + Name() + ": " + DWord2Str(length) + " bytes asked, " +
              LargeInt2Str(got) + " read");
}

void BinaryStream::WritePending() {
  if (filled == 0) return;
  const DWORD written = f->Write(ownBuffer.get(), static_cast<DWORD>(filled));
  if (written != static_cast<DWORD>(filled)) ThrowXmsg("write failure on " + Name());
  filled = 0;
}

int BinaryStream::Write(const void* data, int length) {
  KS_REQUIRE(!read);
  KS_REQUIRE(IsOpen());
  if (length <= 0) return 0;
  if (capacity - filled < length) WritePending();
  if (length > capacity - filled) {
    const DWORD written = f->Write(data, static_cast<DWORD>(length));
    if (written != static_cast<DWORD>(length)) ThrowXmsg("failed write on " + Name());
    return length;
  }
  std::memcpy(ownBuffer.get() + filled, data, length);
  filled += length;
  return length;
}

LString BinaryStream::Name() const {
  if (f) return f->FileName();
  return buffer ? "Buffer" : "(empty)";
}

// ---- values in the machine's byte order -----------------------------------------------------

namespace {

template <class T>
BinaryStream& WriteValue(BinaryStream& stream, const T& value) {
  stream.Write(&value, sizeof value);
  return stream;
}

template <class T>
BinaryStream& ReadValue(BinaryStream& stream, T& value) {
  stream.ReadExactly(&value, sizeof value);
  return stream;
}

}  // namespace

BinaryStream& operator<<(BinaryStream& s, const LONG& v) { return WriteValue(s, v); }
BinaryStream& operator<<(BinaryStream& s, const DWORD& v) { return WriteValue(s, v); }
BinaryStream& operator<<(BinaryStream& s, const short& v) { return WriteValue(s, v); }
BinaryStream& operator<<(BinaryStream& s, const unsigned short& v) { return WriteValue(s, v); }
BinaryStream& operator<<(BinaryStream& s, const signed char& v) { return WriteValue(s, v); }
BinaryStream& operator<<(BinaryStream& s, const unsigned char& v) { return WriteValue(s, v); }
BinaryStream& operator<<(BinaryStream& s, const char& v) { return WriteValue(s, v); }
BinaryStream& operator>>(BinaryStream& s, LONG& v) { return ReadValue(s, v); }
BinaryStream& operator>>(BinaryStream& s, DWORD& v) { return ReadValue(s, v); }
BinaryStream& operator>>(BinaryStream& s, short& v) { return ReadValue(s, v); }
BinaryStream& operator>>(BinaryStream& s, unsigned short& v) { return ReadValue(s, v); }
BinaryStream& operator>>(BinaryStream& s, signed char& v) { return ReadValue(s, v); }
BinaryStream& operator>>(BinaryStream& s, unsigned char& v) { return ReadValue(s, v); }
BinaryStream& operator>>(BinaryStream& s, char& v) { return ReadValue(s, v); }

BinaryStream& operator<<(BinaryStream& stream, const LString& value) {
  const DWORD length = value.length();
  stream << length;
  if (length) stream.Write(value.c_str(), static_cast<int>(length));
  return stream;
}

BinaryStream& operator>>(BinaryStream& stream, LString& value) {
  DWORD length = 0;
  stream >> length;
  if (length == 0) {
    value = LString();
    return stream;
  }
  const LONG left = stream.Length() - stream.Position();
  if (left < 0 || length > static_cast<DWORD>(left))
    ThrowXmsg("String of " + DWord2Str(length) + " bytes, but only " + LargeInt2Str(left) + " bytes left in " +
              stream.Name());
  std::unique_ptr<char[]> text(new char[length + 1]);
  stream.ReadExactly(text.get(), length);
  text[length] = 0;
  value = LString(text.get());  // up to the first zero byte
  return stream;
}

BinaryStream& operator<<(BinaryStream& stream, ReadTextStream& text) {
  char piece[4096];
  while (!text.eof()) {
    const unsigned int got = text.read(piece, sizeof piece);
    if (got == 0) break;
    stream.Write(piece, static_cast<int>(got));
  }
  return stream;
}
