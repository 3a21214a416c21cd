#include "standard/file_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\standard\\filestrm"

namespace {

constexpr unsigned int kPieceSize = 1024;

// Closes the caller's file when the embedding ends, also after an exception.
class ClosesFile {
 public:
  explicit ClosesFile(FileBase& file) : file_(file) {}
  ~ClosesFile() {
    try {
      file_.Close();
    } catch (...) {
    }
  }
  ClosesFile(const ClosesFile&) = delete;
  ClosesFile& operator=(const ClosesFile&) = delete;

 private:
  FileBase& file_;
};

}  // namespace

// ---- sink ---------------------------------------------------------------------------------

FileInStream::FileInStream() = default;

FileInStream::~FileInStream() {
  try {
    Close();
  } catch (...) {
  }
}

bool FileInStream::Open(const LString& name, const bool& binary, const char* sourceFile, int sourceLine) {
  auto opened = std::make_unique<FSHandle>();
  if (!opened->OpenWriteOnly(name, binary ? fm_Binary : fm_Text, false, fc_CreateOrTruncate, sourceFile,
                             sourceLine))
    return false;
  Close();
  handle = std::move(opened);
  return true;
}

bool FileInStream::Open(FileBase& file) {
  if (!file.IsOpen()) return false;
  auto opened = std::make_unique<FSHandle>(file, false);
  Close();
  handle = std::move(opened);
  return true;
}

void FileInStream::Close() {
  if (handle) handle->Close();
  handle.reset();
}

bool FileInStream::Valid() const { return handle && handle->IsOpen(); }

void FileInStream::Put(const void* data, const unsigned int& length) {
  KS_REQUIRE(Valid());
  handle->Write(data, static_cast<int>(length));
}

void FileInStream::PutFile(const LString& name) {
  PhysicalFile file;
  if (!file.OpenReadOnly(name, fm_Binary, true, kSourcePath, __LINE__))
    ThrowXmsg("Could not open file for FileInStream::PutFile");
  PutFile(file);
}

void FileInStream::PutFile(FileBase& file) {
  ClosesFile closes(file);
  KS_REQUIRE(Valid());
  KS_REQUIRE(file.IsOpen());
  KS_REQUIRE(file.GetFileMode() == fm_Binary);
  const unsigned int total = file.Length();
  *this << total << kPieceSize;
  char piece[kPieceSize];
  while (!file.Eof()) {
    const DWORD got = file.Read(piece, kPieceSize);
    if (got == 0 || got == 0xFFFFFFFFu) break;
    PutData(piece, got);
  }
}

// ---- source -------------------------------------------------------------------------------

FileOutStream::FileOutStream() = default;

FileOutStream::~FileOutStream() {
  try {
    Close();
  } catch (...) {
  }
}

bool FileOutStream::Open(const LString& name, const bool& binary, const char* sourceFile, int sourceLine) {
  auto opened = std::make_unique<FSHandle>();
  if (!opened->OpenReadOnly(name, binary ? fm_Binary : fm_Text, true, sourceFile, sourceLine)) return false;
  Close();
  handle = std::move(opened);
  return true;
}

bool FileOutStream::Open(FileBase& file) {
  if (!file.IsOpen()) return false;
  auto opened = std::make_unique<FSHandle>(file, true);
  Close();
  handle = std::move(opened);
  return true;
}

void FileOutStream::Close() {
  if (handle) handle->Close();
  handle.reset();
}

bool FileOutStream::Valid() const { return handle && handle->IsOpen(); }

bool FileOutStream::EndOfFile() const { return !Valid() || handle->Position() >= handle->Length(); }

QWord FileOutStream::Available() const {
  if (!Valid()) return 0;
  const LONG left = handle->Length() - handle->Position();
  return left > 0 ? static_cast<QWord>(left) : 0;
}

void FileOutStream::Get(void* data, const unsigned int& length) const {
  KS_REQUIRE(Valid());
  KS_REQUIRE(length < INT_MAX);
  const int bytes = handle->Read(data, static_cast<int>(length));
  KS_ASSERT(bytes != -1);
  // A file that ends inside a value is damaged data, not a value of zeros.
  if (bytes != static_cast<int>(length))
    throw XDRStreamError(1, "Unexpected end of the file " + handle->Name() + ": " + DWord2Str(length) +
                                " bytes asked, " + LargeInt2Str(bytes) + " read");
}

bool FileOutStream::TestDWord(const unsigned int& value) const {
  KS_REQUIRE(Valid());
  const LONG position = handle->Position();
  unsigned char word[4];
  const int bytes = handle->Read(word, 4);
  handle->Position(position);
  if (bytes != 4) return false;  // fewer than four bytes left: no marker there
  return BigEndianWord(word) == value;
}

void FileOutStream::GetFile(const LString& name) {
  PhysicalFile file;
  if (!file.OpenWriteOnly(name, fm_Binary, false, fc_CreateOrTruncate, kSourcePath, __LINE__))
    ThrowXmsg("Could not open file for FileOutStream::GetFile");
  GetFile(file);
}

void FileOutStream::GetFile(FileBase& file) {
  ClosesFile closes(file);
  KS_REQUIRE(Valid());
  KS_REQUIRE(file.IsOpen());
  KS_REQUIRE(file.GetFileMode() == fm_Binary);
  unsigned int total = 0, pieceSize = 0;
  *this >> total >> pieceSize;
  if (total == 0) return;
  if (pieceSize == 0) throw XDRStreamError(1, "Embedded file with a piece size of 0");
  // No piece can hold more than the file or than what is left in the stream.
  const DWORD pieceLength = static_cast<DWORD>(std::min<QWord>({pieceSize, total, std::max<QWord>(Available(), 1)}));
  std::unique_ptr<char[]> piece(new char[pieceLength]);
  DWORD remaining = total;
  while (remaining > 0) {
    void* data = piece.get();
    unsigned int length = pieceLength;
    GetData(data, length);
    const DWORD count = std::min<DWORD>(remaining, pieceLength);
    const DWORD taken = file.Write(piece.get(), count);
    if (taken != count)
      throw FileStreamException(4, "FileOutStream::GetFile: the file took " + DWord2Str(taken) + " of " +
                                       DWord2Str(count) + " bytes");
    remaining -= taken;
  }
}
