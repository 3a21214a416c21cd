#include "standard/lstring.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <string_view>

// Representation: one heap block holding the reference count, the length, the capacity,
// the "unshareable" flag and the characters. The empty string has no block. A string whose
// characters were handed out writable (non-const operator[]) is unshareable: copying it makes
// a private copy, so a kept reference can never write into another string.

const char LString::kEmptyText[1] = {0};

namespace {

const char* const kEmpty = LString::kEmptyText;

// The reference count of a block, changed atomically (copies may live on different threads).
std::atomic_ref<std::uint32_t> Refs(LString::Rep* rep) { return std::atomic_ref<std::uint32_t>(rep->refs); }
static_assert(alignof(std::uint32_t) >= std::atomic_ref<std::uint32_t>::required_alignment);

unsigned int CapacityFor(unsigned int length) {
  for (unsigned int c : {15u, 31u, 63u, 255u})
    if (length <= c) return c;
  return length | 15u;
}

// A block for `length` characters with room for at least `room` (the capacity steps).
LString::Rep* NewRep(unsigned int length, unsigned int room = 0) {
  unsigned int capacity = CapacityFor(room > length ? room : length);
  void* block = std::malloc(sizeof(LString::Rep) + capacity + 1);
  if (!block) throw std::bad_alloc();
  auto* rep = new (block) LString::Rep{1, length, capacity, false};
  rep->chars()[length] = 0;
  return rep;
}

void Release(LString::Rep* rep) {
  if (rep && Refs(rep).fetch_sub(1, std::memory_order_acq_rel) == 1) {
    rep->~Rep();
    std::free(rep);
  }
}

unsigned int CStringLength(const char* text) {
  return text ? static_cast<unsigned int>(std::strlen(text)) : 0;
}

// The part [start, start+count) of a text of `length` characters, clipped to the text.
void ClipPart(unsigned int length, unsigned int start, unsigned int count, unsigned int& from,
              unsigned int& n) {
  if (start >= length) {
    from = length;
    n = 0;
    return;
  }
  from = start;
  n = (count == LString::npos || count > length - start) ? length - start : count;
}

// The system's ANSI code page: ASCII letters, the accented letters 0xC0-0xDE (but the
// multiplication sign 0xD7) with 0xE0-0xFE, and the pairs S/s, OE/oe, Z/z and Y/y with caron
// or diaeresis at 0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E, 0x9F/0xFF.
struct CaseTables {
  unsigned char lower[256];
  unsigned char upper[256];
  CaseTables() {
    for (int c = 0; c < 256; ++c) lower[c] = upper[c] = static_cast<unsigned char>(c);
    auto pair = [this](int up, int low) {
      lower[up] = static_cast<unsigned char>(low);
      upper[low] = static_cast<unsigned char>(up);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) pair(c, c + 32);
    pair(0x8A, 0x9A);
    pair(0x8C, 0x9C);
    pair(0x8E, 0x9E);
    pair(0x9F, 0xFF);
  }
};

const CaseTables& Tables() {
  static const CaseTables tables;
  return tables;
}

}  // namespace

unsigned char LString::LowerChar(unsigned char c) { return Tables().lower[c]; }
unsigned char LString::UpperChar(unsigned char c) { return Tables().upper[c]; }

LString::LString(const char* text) : rep_(nullptr) { append(text); }

LString::LString(const LString& other) noexcept : rep_(nullptr) {
  if (!other.rep_) return;
  if (other.rep_->unshareable) {
    // A copy of an unshareable string is private; allocation failure here is out of memory.
    rep_ = NewRep(other.rep_->length);
    std::memcpy(rep_->chars(), other.rep_->chars(), other.rep_->length);
    return;
  }
  Refs(other.rep_).fetch_add(1, std::memory_order_relaxed);
  rep_ = other.rep_;
}

LString::LString(char c) : rep_(nullptr) { append(&c, 0, 1); }

LString::LString(char c, unsigned int count) : rep_(nullptr) {
  if (count == 0) return;
  if (count >= npos) throw outofrange();
  rep_ = NewRep(count);
  std::memset(rep_->chars(), c, count);
}

LString::LString(const LString& other, const unsigned int& start, const unsigned int& length)
    : rep_(nullptr) {
  unsigned int from, n;
  ClipPart(other.length(), start, length, from, n);
  if (from == 0 && n == other.length()) {
    *this = other;
    return;
  }
  Splice(0, 0, other.c_str() + from, n);
}

LString::LString(const char* text, const unsigned int& start, const unsigned int& length)
    : rep_(nullptr) {
  if (!text) return;
  if (length == npos) {
    unsigned int total = CStringLength(text);
    if (start < total) Splice(0, 0, text + start, total - start);
  } else {
    Splice(0, 0, text + start, length);
  }
}

LString::~LString() { Release(rep_); }

LString& LString::operator=(const LString& other) noexcept {
  if (this != &other) {
    LString copy(other);
    std::swap(rep_, copy.rep_);
  }
  return *this;
}

LString& LString::operator=(LString&& other) noexcept {
  if (this != &other) {
    Release(rep_);
    rep_ = other.rep_;
    other.rep_ = nullptr;
  }
  return *this;
}

LString& LString::operator=(const char* text) {
  LString copy(text);
  std::swap(rep_, copy.rep_);
  return *this;
}

LString& LString::operator=(char c) {
  LString copy(c);
  std::swap(rep_, copy.rep_);
  return *this;
}

LString& LString::operator+=(const LString& other) { return append(other); }
LString& LString::operator+=(const char* text) { return append(text); }
LString& LString::operator+=(char c) { return append(&c, 0, 1); }


char LString::At(unsigned long long index) const {
  if (index >= length()) throw outofrange();
  return rep_->chars()[index];
}

char& LString::WritableAt(unsigned long long index) {
  if (index >= length()) throw outofrange();
  char* p = MakePrivate();
  rep_->unshareable = true;
  return p[index];
}

char* LString::MakePrivate() {
  if (rep_ && Refs(rep_).load(std::memory_order_acquire) != 1) {
    Rep* fresh = NewRep(rep_->length);
    std::memcpy(fresh->chars(), rep_->chars(), rep_->length);
    Release(rep_);
    rep_ = fresh;
  }
  return rep_ ? rep_->chars() : nullptr;
}

// Replaces `removed` characters at `position` with `count` characters of `text`. The text may
// point into this string's own characters.
void LString::Splice(unsigned int position, unsigned int removed, const char* text, unsigned int count) {
  unsigned int old = length();
  unsigned int kept = old - removed;
  if (count >= npos - kept) throw outofrange();  // a string never reaches 4 GB
  unsigned int total = kept + count;
  const char* src = c_str();
  bool aliased = count && text >= src && text < src + old;
  bool owned = rep_ && Refs(rep_).load(std::memory_order_acquire) == 1;
  if (owned && !aliased && total <= rep_->capacity) {
    char* p = rep_->chars();
    std::memmove(p + position + count, p + position + removed, old - position - removed);
    if (count) std::memcpy(p + position, text, count);
    SetLength(total);
    return;
  }
  // A private string that grows gets room to spare, so repeated appends stay linear.
  unsigned int room = (owned && total > old && total < 0x7FFFFFFFu) ? total * 2 : total;
  if (total == 0) {
    Release(rep_);
    rep_ = nullptr;
    return;
  }
  Rep* fresh = NewRep(total, room);
  char* p = fresh->chars();
  if (position) std::memcpy(p, src, position);
  if (count) std::memcpy(p + position, text, count);
  std::memcpy(p + position + count, src + position + removed, old - position - removed);
  Release(rep_);
  rep_ = fresh;
}

void LString::SetLength(unsigned int length) {
  if (!rep_) return;
  if (length == 0) {
    Release(rep_);
    rep_ = nullptr;
    return;
  }
  rep_->length = length;
  rep_->chars()[length] = 0;
}

unsigned int LString::find(const LString& pattern, const unsigned int& start) const {
  unsigned int n = length(), m = pattern.length();
  if (m == 0 || m > n || start >= n || n - start < m) return npos;
  std::string_view text(c_str() + start, n - start);
  std::size_t at = text.find(std::string_view(pattern.c_str(), m));
  return at == std::string_view::npos ? npos : start + static_cast<unsigned int>(at);
}

unsigned int LString::rfind(const LString& pattern, const unsigned int& position) const {
  unsigned int n = length(), m = pattern.length();
  if (m == 0 || m > n) return npos;
  unsigned int i = n - m;
  if (position < i) i = position;
  const char* s = c_str();
  for (;; --i) {
    if (std::memcmp(s + i, pattern.c_str(), m) == 0) return i;
    if (i == 0) return npos;
  }
}

unsigned int LString::find_first_of(const LString& set, const unsigned int& start) const {
  unsigned int n = length();
  for (unsigned int i = start; i < n; ++i)
    if (std::memchr(set.c_str(), c_str()[i], set.length())) return i;
  return npos;
}

unsigned int LString::find_first_not_of(const LString& set, const unsigned int& start) const {
  unsigned int n = length();
  for (unsigned int i = start; i < n; ++i)
    if (!std::memchr(set.c_str(), c_str()[i], set.length())) return i;
  return npos;
}

LString LString::substr(const unsigned int& start, const unsigned int& count) const {
  return LString(*this, start, count);
}

LString& LString::remove(const unsigned int& start, const unsigned int& count) {
  unsigned int n = length();
  if (start > n) throw outofrange();
  unsigned int removed = count == npos ? n - start : count;
  if (removed > n - start) throw outofrange();
  if (removed) Splice(start, removed, nullptr, 0);
  return *this;
}

LString& LString::truncate(const unsigned int& count) {
  if (count < length()) Splice(count, length() - count, nullptr, 0);
  return *this;
}

LString& LString::prepend(const char* text, const unsigned int& start, const unsigned int& count) {
  return insert(0, text, start, count);
}

LString& LString::prepend(const LString& text) { return insert(0, text); }

LString& LString::append(const char* text, const unsigned int& start, const unsigned int& count) {
  return insert(length(), text, start, count);
}

LString& LString::append(const LString& text) {
  if (!rep_) return *this = text;
  return insert(length(), text);
}

LString& LString::insert(const unsigned int& position, const char* text, const unsigned int& start,
                         const unsigned int& count) {
  if (position > length()) throw outofrange();
  if (!text) return *this;
  unsigned int n;
  if (count == npos) {
    unsigned int total = CStringLength(text);
    if (start >= total) return *this;
    n = total - start;
  } else {
    n = count;
  }
  if (n) Splice(position, 0, text + start, n);
  return *this;
}

LString& LString::insert(const unsigned int& position, const LString& text) {
  if (position > length()) throw outofrange();
  if (text.length()) Splice(position, 0, text.c_str(), text.length());
  return *this;
}

LString& LString::replace(const unsigned int& position, const unsigned int& len, const LString& text,
                          const unsigned int& start, const unsigned int& count) {
  unsigned int n = length();
  if (position > n) throw outofrange();
  unsigned int removed = (len == npos || len > n - position) ? n - position : len;
  unsigned int from, taken;
  ClipPart(text.length(), start, count, from, taken);
  Splice(position, removed, text.c_str() + from, taken);
  return *this;
}

void LString::to_lower() {
  unsigned int n = length();
  if (!n) return;
  char* p = MakePrivate();
  for (unsigned int i = 0; i < n; ++i) p[i] = static_cast<char>(LowerChar(static_cast<unsigned char>(p[i])));
}

void LString::to_upper() {
  unsigned int n = length();
  if (!n) return;
  char* p = MakePrivate();
  for (unsigned int i = 0; i < n; ++i) p[i] = static_cast<char>(UpperChar(static_cast<unsigned char>(p[i])));
}

LString LString::strip(const StripType& type, const char& c) const {
  return strip(LString(c), type);
}

LString LString::strip(const LString& set, const StripType& type) const {
  unsigned int begin = 0, end = length();
  const char* s = c_str();
  auto inSet = [&set](char ch) { return std::memchr(set.c_str(), ch, set.length()) != nullptr; };
  if (type == Leading || type == Both)
    while (begin < end && inSet(s[begin])) ++begin;
  if (type == Trailing || type == Both)
    while (end > begin && inSet(s[end - 1])) --end;
  return LString(*this, begin, end - begin);
}

int LString::icompare(const LString& other) const {
  if (rep_ == other.rep_) return 0;  // one shared text (or two empty ones)
  unsigned int a = length(), b = other.length(), n = a < b ? a : b;
  const auto* s = reinterpret_cast<const unsigned char*>(c_str());
  const auto* t = reinterpret_cast<const unsigned char*>(other.c_str());
  const CaseTables& tables = Tables();
  for (unsigned int i = 0; i < n; ++i) {
    int d = int(tables.lower[s[i]]) - int(tables.lower[t[i]]);
    if (d != 0) return d;
  }
  return a < b ? -1 : (a > b ? 1 : 0);
}

LString operator+(const LString& a, const LString& b) {
  LString r(a);
  r += b;
  return r;
}

LString operator+(const LString& a, const char* b) {
  LString r(a);
  r += b;
  return r;
}

LString operator+(const char* a, const LString& b) {
  LString r(a);
  r += b;
  return r;
}

LString operator+(const LString& a, char b) {
  LString r(a);
  r += b;
  return r;
}

LString operator+(char a, const LString& b) {
  LString r(a);
  r += b;
  return r;
}

bool operator==(const LString& a, const char* b) {
  unsigned int n = CStringLength(b);
  return a.length() == n && std::memcmp(a.c_str(), b ? b : "", n) == 0;
}

LString to_lower(const LString& text) {
  LString r(text);
  r.to_lower();
  return r;
}

LString to_upper(const LString& text) {
  LString r(text);
  r.to_upper();
  return r;
}

void PrintTo(const LString& text, std::ostream* out) {
  *out << '"';
  out->write(text.c_str(), text.length());
  *out << '"';
}
