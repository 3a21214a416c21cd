// MD5Hash: an MD5 digest (RFC 1321) of 16 bytes with its readable text.
//
// The default digest is 16 zero bytes. The readable text is 32 upper-case hexadecimal digits,
// two per byte in byte order; it is made whenever the digest is set and kept, so reading it is
// a plain read. A digest is a value: copy it freely; one object is used by one thread at a time.
//
// `MD5Hash::Context` is the incremental computation (feed bytes, then finish); a copy of a
// context carries on independently. `MD5Hash::Requestor` digests everything a producer hands
// out, piece by piece, and can tell the digest of what it has fed so far while it runs.
//
// Stream form: a group "<field> (MD5Hash)" in named mode holding "digest", the 16 digest bytes as
// one counted block (XDR: 00 00 00 10, then the bytes). A stored block of another length raises
// `Xmsg`.
//
// Failures: `Readable(s)` has the fatal pre-condition "s.length() == Count()*2" and raises `Xmsg`
// for characters that are not hexadecimal digits; `Requestor::Progressive` outside a run fails
// the fatal pre-condition "parent != NULL".
#pragma once

#include <cstddef>
#include <cstdint>

#include "standard/lstring.h"
#include "standard/mem_buffer.h"
#include "standard/widths.h"

class FileBase;
class InStream;
class OutStream;

class MD5Hash {
 public:
  class Context;
  class Requestor;

  // 16 zero bytes.
  MD5Hash();
  // The digest of the text's bytes.
  explicit MD5Hash(const LString& text);

  static constexpr unsigned int Count() { return 16; }

  // Sets the digest to that of the text's bytes.
  void Hash(const LString& text);
  // Sets the digest to that of the buffer's unread bytes (not consumed).
  void Hash(const MemBuffer& buffer);
  // Sets the digest to that of an open file's whole content; the file's position is kept.
  // A read that fails raises `Xmsg`.
  void Hash(const FileBase& file);

  // The digest as 32 upper-case hexadecimal digits.
  const LString& Readable() const { return readable_; }
  // Sets the digest from its readable text (either case).
  void Readable(const LString& s);

  // The 16 digest bytes.
  const BYTE* Bytes() const { return digest_; }
  // Fatal pre-condition "index < Count()".
  BYTE operator[](unsigned int index) const;
  void SetBytes(const BYTE (&bytes)[16]);

  friend bool operator==(const MD5Hash& a, const MD5Hash& b);
  friend bool operator!=(const MD5Hash& a, const MD5Hash& b) { return !(a == b); }

 private:
  void MakeReadable();

  BYTE digest_[16];
  LString readable_;
};

InStream& operator<<(InStream& sink, const MD5Hash& value);
const OutStream& operator>>(const OutStream& source, MD5Hash& value);

// The running state of one MD5 computation.
class MD5Hash::Context {
 public:
  Context() { Reset(); }
  // Starts again with no bytes fed.
  void Reset();
  void Update(const void* data, std::size_t size);
  // The digest of the bytes fed so far; the context itself is left as it was.
  MD5Hash Finish() const;

 private:
  void Transform(const BYTE block[64]);

  std::uint32_t state_[4];
  std::uint64_t byteCount_;
  BYTE pending_[64];  // the bytes of an unfinished block (byteCount_ % 64 of them)
};

// A producer of the bytes to digest. A derived class hands out pieces until it has no more;
// `Run` digests them all. Not thread-safe: a requestor belongs to the thread that runs it.
class MD5Hash::Requestor {
 public:
  Requestor() = default;
  Requestor(const Requestor&) = delete;
  Requestor& operator=(const Requestor&) = delete;
  virtual ~Requestor();

  // True while pieces remain.
  virtual bool MoreToCome() = 0;
  // The next piece of bytes.
  virtual MemBuffer Next() = 0;

  // Digests every piece into `digest` (fed in slices of at most 4096 bytes). While it runs,
  // `Progressive` is available; an exception from the producer passes through, and the run
  // ends either way.
  void Run(MD5Hash& digest);
  // The digest of the bytes fed so far in the current run.
  MD5Hash Progressive() const;

 private:
  MD5Hash* parent_ = nullptr;  // the digest being computed; null outside a run
  Context running_;
};
