// MailParseStream: a buffered, read-only character and token reader over one mail file, for
// reading a message's header back into a `MailMessage` (see `MailMessage::Parse`).
//
// The file is read in blocks of 200,000 bytes; positions only move forward except through
// `SeekPosition` (and `PeekToken`, which seeks back). Tokens are runs of ASCII letters and
// digits, the one-character tokens space, tab, '"', ':', '=', DEL, '_', '\', ',', '.' and '@',
// CR or CR LF, and any other single character (dropped when `skipOtherChars` is set).
//
// A file that will not open throws `Xmsg` from the constructor; reading past the end throws
// `Xmsg`. One stream belongs to one thread.
#pragma once

#include <memory>

#include "standard/file_base.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class MailParseStream {
 public:
  static constexpr DWORD BUFFER_LEN = 200000;

  // Opens the file and reads its first block.
  MailParseStream(const LString& fileName, const bool& skipOtherChars);
  virtual ~MailParseStream();
  MailParseStream(const MailParseStream&) = delete;
  MailParseStream& operator=(const MailParseStream&) = delete;

  void Open();
  // Closes the file; a failed close is logged.
  void Close();
  bool IsOpen() const;
  LONG Length() const;
  // Reads the next block from the file's position.
  void FillBuffer();
  // Makes a position (0 to length - 1) the next one to be read.
  void SeekPosition(const LONG& position);
  LONG LogicalPosition() const;
  LONG Position() const { return LogicalPosition(); }
  bool PhysicalEOF() const;
  bool LogicalEOF() const;
  bool Eof() const { return LogicalEOF(); }

  // The next character, consumed or not.
  char _read();
  char _peek();
  char Pop() { return _read(); }
  char Peek() { return _peek(); }

  LString GetToken();
  LString GetAlnumToken();
  // The n-th next token (n from 1) without moving.
  LString PeekToken(const unsigned int numToPeek);
  // The characters up to, not including, the next CR (or the end of the file).
  LString RestOfLine();
  LString RestOfFile();

 private:
  // Makes a character available at `curr`, reading the next block when needed.
  void Available(const char* endOfFileText);

  PhysicalFile file;
  std::unique_ptr<char[]> startbuffer;
  LONG endbuffer = -1;  // index of the last valid byte of the block
  LONG curr = 0;        // index of the next character; may be endbuffer + 1
  LString fileName;
  LONG fileLength = 0;
  LONG physicalPosition = 0;
  bool skipOtherChars;
};
