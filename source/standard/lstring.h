// LString: the one string type of the system.
//
// A length-counted run of 8-bit characters (the Windows ANSI code page; zero bytes allowed),
// always followed by a terminating zero. Copies share their characters until one of them is
// written (reference counts are atomic, so copies may live on different threads; one string
// object is used by one thread at a time). Short strings get capacities of 16, 32, 64 or 256.
//
// Positions and counts are 32-bit; `npos` (all bits set) means "none" or "to the end".
// Positions outside the string throw `LString::outofrange` (an `Xmsg`, see exceptions.h).
// Case mapping is single-byte and independent of the process locale.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>

class InStream;
class OutStream;
struct HINSTANCE__;

class LString {
 public:
  class outofrange;  // defined in standard/exceptions.h
  enum StripType { Leading = 0, Trailing = 1, Both = 2 };
  static constexpr unsigned int npos = 0xFFFFFFFFu;

  LString() noexcept : rep_(nullptr) {}
  LString(const char* text);
  LString(const LString& other) noexcept;
  LString(LString&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
  explicit LString(char c);
  LString(char c, unsigned int count);
  // The part of `other` from `start` with at most `length` characters (npos: to the end).
  LString(const LString& other, const unsigned int& start, const unsigned int& length);
  // `length` characters of `text` from `start` (npos: to its terminating zero).
  LString(const char* text, const unsigned int& start, const unsigned int& length);
  // The text of string resource `id` as the resource registry finds it from `module` (null:
  // every module, the program first); empty when missing. Defined with the string resources.
  LString(const HINSTANCE__* module, const unsigned int& id);
  ~LString();

  LString& operator=(const LString& other) noexcept;
  LString& operator=(LString&& other) noexcept;
  LString& operator=(const char* text);
  LString& operator=(char c);

  LString& operator+=(const LString& other);
  LString& operator+=(const char* text);
  LString& operator+=(char c);  // appends even a zero byte

  unsigned int length() const noexcept { return rep_ ? rep_->length : 0; }
  bool empty() const noexcept { return length() == 0; }
  // The characters, zero-terminated; valid until the string next changes.
  const char* c_str() const noexcept { return rep_ ? rep_->chars() : kEmptyText; }
  operator const char*() const noexcept { return c_str(); }

  template <std::integral I>
  char operator[](I index) const { return At(static_cast<unsigned long long>(index)); }
  // A writable character; the string stops sharing (now and for later copies).
  template <std::integral I>
  char& operator[](I index) { return WritableAt(static_cast<unsigned long long>(index)); }

  // First occurrence at or after `start`; npos when none, when the pattern is empty or longer.
  unsigned int find(const LString& pattern, const unsigned int& start = 0) const;
  // Last occurrence starting at or before `position`.
  unsigned int rfind(const LString& pattern, const unsigned int& position = npos) const;
  unsigned int find_first_of(const LString& set, const unsigned int& start = 0) const;
  unsigned int find_first_not_of(const LString& set, const unsigned int& start = 0) const;

  LString substr(const unsigned int& start, const unsigned int& count = npos) const;
  // Removes `count` characters from `start` (npos: to the end); a start past the end, or a
  // counted end past the end, throws outofrange.
  LString& remove(const unsigned int& start, const unsigned int& count = npos);
  // Keeps the first `count` characters.
  LString& truncate(const unsigned int& count);
  // Puts `count` characters of `text` from `start` (npos: all) in front; null adds nothing.
  LString& prepend(const char* text, const unsigned int& start = 0, const unsigned int& count = npos);
  LString& prepend(const LString& text);
  LString& append(const char* text, const unsigned int& start = 0, const unsigned int& count = npos);
  LString& append(const LString& text);
  // Inserts before `position` (at most the length).
  LString& insert(const unsigned int& position, const char* text, const unsigned int& start = 0,
                  const unsigned int& count = npos);
  LString& insert(const unsigned int& position, const LString& text);
  // Replaces `length` characters at `position` with a part of `text`.
  LString& replace(const unsigned int& position, const unsigned int& length, const LString& text,
                   const unsigned int& start = 0, const unsigned int& count = npos);

  void to_lower();
  void to_upper();
  // Without every repetition of `c` at the chosen end(s).
  LString strip(const StripType& type = Both, const char& c = ' ') const;
  // Without the characters of `set` at the chosen end(s).
  LString strip(const LString& set, const StripType& type) const;

  // Byte-wise three-way comparison (strcmp order). Inline: ordered collections compare on
  // every step.
  int compare(const LString& other) const {
    const unsigned int a = length(), b = other.length();
    const int r = __builtin_memcmp(c_str(), other.c_str(), a < b ? a : b);
    if (r != 0) return r;
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  // Three-way comparison ignoring case (both folded to lower case).
  int icompare(const LString& other) const;

  // The stream form (standard/stream.h): one counted block of the characters, no terminator.
  static void _Streamer(InStream* inStream, OutStream* outStream, LString& text);
  // Writes the string into a sink.
  InStream& operator>>(InStream& sink) const;

  // The case tables of the system's ANSI code page.
  static unsigned char LowerChar(unsigned char c);
  static unsigned char UpperChar(unsigned char c);

  // The shared character block: the number of strings sharing it (changed atomically, see
  // lstring.cpp), the length, the capacity (characters, not counting the terminating zero),
  // whether it may be shared, then the characters. Inline here so that the accessors above
  // cost no call.
  struct Rep {
    std::uint32_t refs;
    std::uint32_t length;
    std::uint32_t capacity;
    bool unshareable;
    char* chars() { return reinterpret_cast<char*>(this + 1); }
  };
  // The characters of every empty string.
  static const char kEmptyText[1];

 private:
  Rep* rep_;

  char At(unsigned long long index) const;
  char& WritableAt(unsigned long long index);
  // Makes the characters private to this string (copying shared ones).
  char* MakePrivate();
  void SetLength(unsigned int length);
  void Splice(unsigned int position, unsigned int removed, const char* text, unsigned int count);
};

LString operator+(const LString& a, const LString& b);
LString operator+(const LString& a, const char* b);
LString operator+(const char* a, const LString& b);
LString operator+(const LString& a, char b);
LString operator+(char a, const LString& b);

inline bool operator==(const LString& a, const LString& b) { return a.compare(b) == 0; }
inline bool operator!=(const LString& a, const LString& b) { return a.compare(b) != 0; }
bool operator==(const LString& a, const char* b);
inline bool operator!=(const LString& a, const char* b) { return !(a == b); }
inline bool operator==(const char* a, const LString& b) { return b == a; }
inline bool operator!=(const char* a, const LString& b) { return !(b == a); }
inline bool operator<(const LString& a, const LString& b) { return a.compare(b) < 0; }
inline bool operator>(const LString& a, const LString& b) { return a.compare(b) > 0; }
inline bool operator<=(const LString& a, const LString& b) { return a.compare(b) <= 0; }
inline bool operator>=(const LString& a, const LString& b) { return a.compare(b) >= 0; }

// Copies in lower or upper case.
LString to_lower(const LString& text);
LString to_upper(const LString& text);

// Prints the text (GoogleTest and diagnostics).
void PrintTo(const LString& text, std::ostream* out);

#include "standard/exceptions.h"
