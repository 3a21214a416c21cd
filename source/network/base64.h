// Base64: the content-transfer-encoding of MIME with the standard alphabet and "=" padding.
//
// `Base64String` holds one Base64 text (no terminating zero is part of it; line breaks only
// when a text was set with them kept) and converts it from and to bytes. The free functions
// convert strings; the file converters (base64_file.h) work in bounded chunks.
//
// Encoding never fails. Decoding is strict and never fatal: a malformed text stops decoding at
// the first bad group, logs the failed check, sets the error flag and yields the bytes of the
// groups before it. Values are plain data; one object is used by one thread at a time.
#pragma once

#include <memory>

#include "standard/lstring.h"
#include "standard/mem_buffer.h"
#include "standard/widths.h"

// The 64 characters in index order, "A".."Z", "a".."z", "0".."9", "+", "/"; the pad is "=".
class Base64Alphabet {
 public:
  virtual ~Base64Alphabet() = default;
  // The character of an index below 64 (a larger index is a broken invariant).
  char operator[](const unsigned int i) const;
  // The index of a character; a character outside the alphabet is logged and gives 64.
  unsigned int LookupChar(const char c) const;
};

class Base64String {
 public:
  // Mail writes Base64 in lines of this many characters, each followed by CR LF.
  static constexpr unsigned int kLineLength = 990;

  Base64String() = default;
  // Holds the text with its CR LF pairs removed.
  explicit Base64String(const LString& text);
  Base64String(const Base64String&) = default;
  Base64String& operator=(const Base64String&) = default;
  virtual ~Base64String() = default;

  // Replaces the text; every CR LF pair is removed when `stripCRLF` is true.
  void SetBase64Str(const LString& text, bool stripCRLF);
  LString Base64Str() const { return text_; }
  operator LString() const { return text_; }

  // Replaces the text by the Base64 form of the bytes (no line breaks); no bytes give "".
  void Encode(const unsigned char* bytes, const unsigned int length);
  void EncodeString(const LString& text);
  // Encodes every unread byte of the buffer (without consuming them).
  void Encode(const MemBufferOut& buffer);

  // Decodes the text: the bytes decoded, their count in `length`, and in `failed` whether the
  // text was malformed (then the bytes are those of the groups before the bad one).
  std::unique_ptr<BYTE[]> Decode(unsigned int& length, bool& failed) const;
  // The decoded bytes as a string that ends at the first zero byte; errors are not reported.
  LString BinaryStr() const;

  void Clear() { text_ = LString(); }

  // The text cut into lines of `kLineLength` characters, each (the last included) followed
  // by CR LF; and the text without its CR LF pairs.
  static LString AddCRLF(const LString& text);
  static LString StripCRLF(const LString& text);

 private:
  LString text_;
};

// The Base64 text of the string's characters (no line breaks).
LString Base64EncodeStr(const LString& text);
// The decoded string (`BinaryStr`) of a text taken as it is: line breaks make it fail.
LString Base64DecodeStr(const LString& text);
