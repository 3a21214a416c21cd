#include "network/base64_file.h"

#include <memory>

#include "network/base64.h"
#include "standard/check.h"
#include "standard/debug_log.h"

#define kSourcePath "source\\collect\\mime"

namespace {

// Positions the input at the start offset and gives the number of bytes to convert.
DWORD PrepareRange(SimpleReadBinaryStream& input, LONG startOffset, LONG length) {
  KS_REQUIRE(startOffset >= 0);
  DWORD start = static_cast<DWORD>(startOffset);
  DWORD total = input.Length();
  DWORD count = length < 1 ? (total > start ? total - start : 0) : static_cast<DWORD>(length);
  KS_REQUIRE(static_cast<QWord>(start) + count <= input.Length());
  input.Seek(start);
  return count;
}

void OpenOutput(PhysicalFile& output, const LString& path) {
  if (!output.OpenWriteOnly(path, fm_Binary, false, fc_CreateOrTruncate, kSourcePath, __LINE__))
    ThrowXmsg("Error - could not create file " + path);
}

}  // namespace

SimpleReadBinaryStream::SimpleReadBinaryStream(const LString& path) : path_(path) {
  KS_REQUIRE(!IsOpen());
  if (!file_.OpenReadOnly(path, fm_Binary, false, kSourcePath, __LINE__))
    ThrowXmsg("Error - SimpleReadBinaryStream could not open file " + path);
}

SimpleReadBinaryStream::~SimpleReadBinaryStream() {
  try {
    Close();
  } catch (...) {
  }
}

DWORD SimpleReadBinaryStream::Length() const {
  KS_REQUIRE(IsOpen());
  return file_.Length();
}

DWORD SimpleReadBinaryStream::Position() const {
  KS_REQUIRE(IsOpen());
  return file_.Position();
}

bool SimpleReadBinaryStream::Eof() const {
  KS_REQUIRE(IsOpen());
  return file_.Eof();
}

void SimpleReadBinaryStream::Seek(const DWORD& position) {
  KS_REQUIRE(IsOpen());
  file_.Position(position);
}

DWORD SimpleReadBinaryStream::Read(void* buffer, const DWORD& length) {
  KS_REQUIRE(IsOpen());
  return file_.Read(buffer, length);
}

void SimpleReadBinaryStream::Close() {
  if (!IsOpen()) return;
  if (!file_.Close()) DebugString("error shutting " + path_, kSourcePath, __LINE__);
}

BinaryToB64Stream::BinaryToB64Stream(const LString& path, const LONG startOffset, const LONG length)
    : path_(path), startOffset_(startOffset), length_(length) {}

void BinaryToB64Stream::WriteB64ToStream(FileBase& file, const bool& lineBreaks) {
  SimpleReadBinaryStream input(path_);
  DWORD remaining = PrepareRange(input, startOffset_, length_);
  auto chunk = std::make_unique<unsigned char[]>(kChunk);
  while (!input.Eof() && remaining > 0) {
    DWORD read = input.Read(chunk.get(), remaining < kChunk ? remaining : kChunk);
    if (read == 0) break;
    Base64String text;
    text.Encode(chunk.get(), read);
    LString out = lineBreaks ? Base64String::AddCRLF(text.Base64Str()) : text.Base64Str();
    file.Write(out.c_str(), out.length());
    remaining -= read;
  }
  input.Close();
}

void BinaryToB64Stream::WriteB64File(const LString& path) {
  PhysicalFile output;
  OpenOutput(output, path);
  WriteB64ToStream(output, false);
  output.Close();
}

B64ToBinaryStream::B64ToBinaryStream(const LString& path, const LONG startOffset, const LONG length)
    : path_(path), startOffset_(startOffset), length_(length) {}

void B64ToBinaryStream::WriteBinaryFile(const LString& path) {
  PhysicalFile output;
  OpenOutput(output, path);
  SimpleReadBinaryStream input(path_);
  DWORD remaining = PrepareRange(input, startOffset_, length_);
  auto chunk = std::make_unique<char[]>(kChunk);
  while (!input.Eof() && remaining > 0) {
    DWORD read = input.Read(chunk.get(), remaining < kChunk ? remaining : kChunk);
    if (read == 0) break;
    Base64String text;
    text.SetBase64Str(LString(chunk.get(), 0, read), false);
    unsigned int length = 0;
    bool failed = false;
    std::unique_ptr<BYTE[]> bytes = text.Decode(length, failed);
    if (length > 0) output.Write(bytes.get(), length);
    remaining -= read;
  }
  input.Close();
  output.Close();
}
