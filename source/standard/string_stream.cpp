#include "standard/string_stream.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "collect/dbbase/oid.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\standard\\strstrm"

namespace {

const LString kFieldSeparator(",");
constexpr unsigned int kCommentColumn = 80;
constexpr unsigned int kIndentBlanks = 3;

bool Printable(unsigned char c) { return (c >= 32 && c <= 126) || c == '\t' || c == '\r' || c == '\n'; }

// The quoted form of a block: escapes for TAB, LF, quote, comma and backslash; CR left out.
LString Quoted(const unsigned char* bytes, unsigned int length) {
  LString text('"');
  for (unsigned int i = 0; i < length; ++i) {
    switch (const char c = static_cast<char>(bytes[i])) {
      case '\t': text += "\\t"; break;
      case '\n': text += "\\n"; break;
      case '"': text += "\\\""; break;
      case ',': text += "\\,"; break;
      case '\\': text += "\\\\"; break;
      case '\r': break;
      default: text += c;
    }
  }
  text += '"';
  return text;
}

// Six decimals (Real2Str) when they give the value back; otherwise the shortest text that does,
// so that a value such as 1e-07 is not written as "0.0" and lost.
template <class Real>
LString RealText(Real value) {
  const double widened = static_cast<double>(value);
  LString text = Real2Str(widened);
  if (!std::isfinite(widened) || static_cast<Real>(std::strtold(text.c_str(), nullptr)) == value) return text;
  char exact[64];
  const auto end = (sizeof(Real) == sizeof(float))
                       ? std::to_chars(exact, exact + sizeof exact, static_cast<float>(value)).ptr
                       : std::to_chars(exact, exact + sizeof exact, widened).ptr;
  return LString(exact, 0, static_cast<unsigned int>(end - exact));
}

// Restores a source's read position unless released (nothing consumed by a failed read).
class PositionGuard {
 public:
  explicit PositionGuard(DWORD& position) : position_(position), saved_(position) {}
  ~PositionGuard() {
    if (!released_) position_ = saved_;
  }
  void Release() { released_ = true; }

 private:
  DWORD& position_;
  DWORD saved_;
  bool released_ = false;
};

}  // namespace

// ---- flat sink ----------------------------------------------------------------------------

void StringInStream::AppendField(const LString& text) {
  str += text;
  str += kFieldSeparator;
}

InStream& StringInStream::operator<<(const int& value) {
  AppendField(LargeInt2Str(value));
  return *this;
}
InStream& StringInStream::operator<<(const unsigned int& value) {
  AppendField(DWord2Str(value));
  return *this;
}
InStream& StringInStream::operator<<(const short& value) {
  AppendField(LargeInt2Str(value));
  return *this;
}
InStream& StringInStream::operator<<(const unsigned short& value) {
  AppendField(DWord2Str(value));
  return *this;
}
InStream& StringInStream::operator<<(const bool& value) {
  AppendField(value ? "true" : "false");
  return *this;
}
InStream& StringInStream::operator<<(const double& value) {
  AppendField(RealText(value));
  return *this;
}
InStream& StringInStream::operator<<(const float& value) {
  AppendField(RealText(value));
  return *this;
}
InStream& StringInStream::operator<<(const long double& value) {
  AppendField(RealText(static_cast<double>(value)));
  return *this;
}

InStream& StringInStream::PutData(const void* data, const unsigned int& length) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  bool printable = true;
  for (unsigned int i = 0; i + 1 < length && printable; ++i) printable = Printable(bytes[i]);
  if (printable) {
    AppendField(Quoted(bytes, length));
    return *this;
  }
  LString list = DWord2Str(length) + kFieldSeparator;
  for (unsigned int i = 0; i < length; ++i) {
    list += DWord2Str(bytes[i]);
    list += ':';
  }
  AppendField(list);
  return *this;
}

void StringInStream::Put(const void*, const unsigned int&) { KS_ASSERT(false); }

InStream& StringInStream::operator<<(const VersionId& version) {
  str += "<" + DWord2Str(version) + ">" + kFieldSeparator;
  return *this;
}

DWORD StringInStream::MakeStringField(const char* text, char* destination, DWORD size) {
  const LString quoted = MakeStringField(LString(text));
  const DWORD needed = quoted.length() + 1;
  if (!destination || size < needed) return needed;
  std::memcpy(destination, quoted.c_str(), needed);
  return 0;
}

LString StringInStream::MakeStringField(const LString& text) {
  return Quoted(reinterpret_cast<const unsigned char*>(text.c_str()), text.length());
}

// ---- flat source --------------------------------------------------------------------------

StringOutStream& StringOutStream::operator=(const LString& text) {
  str = text;
  curr = 0;
  return *this;
}

LString StringOutStream::GetField(const LString& separators) const {
  const DWORD length = str.length();
  if (curr >= length) throw XStringStream("Invalid field in stream");
  if (str[curr] == '"') {
    DWORD p = curr + 1;
    while (p < length && str[p] != '"') p += (str[p] == '\\') ? 2 : 1;
    if (p >= length) ThrowXmsg("Unterminated quoted string");
    const DWORD after = p + 1;
    if (after >= length || separators.find(LString(str[after])) == LString::npos)
      throw XStringStream("No separator after the quoted field at position " + DWord2Str(curr));
    LString field = str.substr(curr, after - curr);
    curr = after + 1;
    return field;
  }
  const DWORD end = str.find_first_of(separators, curr);
  if (end == LString::npos) throw XStringStream("Invalid field in stream");
  LString field = str.substr(curr, end - curr);
  curr = end + 1;
  return field;
}

long long StringOutStream::NumberField(long long minimum, long long maximum, const char* type) const {
  PositionGuard keep(curr);
  const LString field = GetField(kFieldSeparator);
  const char* begin = field.c_str();
  const char* end = begin + field.length();
  while (begin < end && IsBlank(*begin)) ++begin;
  while (end > begin && IsBlank(end[-1])) --end;
  if (begin < end && *begin == '+') ++begin;
  long long value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (begin == end || stop != end || error == std::errc::invalid_argument)
    throw XStringStream("Invalid number '" + field + "' in stream");
  if (error == std::errc::result_out_of_range || value < minimum || value > maximum)
    throw XStringStream("Value " + field + " out of range for " + type);
  keep.Release();
  return value;
}

long double StringOutStream::RealField() const {
  PositionGuard keep(curr);
  const LString field = GetField(kFieldSeparator);
  const char* begin = field.c_str();
  char* stop = nullptr;
  const long double value = std::strtold(begin, &stop);
  while (*stop && IsBlank(*stop)) ++stop;
  if (stop == begin || static_cast<DWORD>(stop - begin) != field.length())
    throw XStringStream("Invalid number '" + field + "' in stream");
  keep.Release();
  return value;
}

const OutStream& StringOutStream::operator>>(int& value) const {
  value = static_cast<int>(NumberField(-2147483648LL, 2147483647LL, "int"));
  return *this;
}
const OutStream& StringOutStream::operator>>(unsigned int& value) const {
  value = static_cast<unsigned int>(NumberField(0, 4294967295LL, "unsigned int"));
  return *this;
}
const OutStream& StringOutStream::operator>>(short& value) const {
  value = static_cast<short>(NumberField(-32768, 32767, "short"));
  return *this;
}
const OutStream& StringOutStream::operator>>(unsigned short& value) const {
  value = static_cast<unsigned short>(NumberField(0, 65535, "unsigned short"));
  return *this;
}
const OutStream& StringOutStream::operator>>(bool& value) const {
  value = to_lower(GetField(kFieldSeparator)) == "true";
  return *this;
}
const OutStream& StringOutStream::operator>>(double& value) const {
  value = static_cast<double>(RealField());
  return *this;
}
const OutStream& StringOutStream::operator>>(float& value) const {
  value = static_cast<float>(RealField());
  return *this;
}
const OutStream& StringOutStream::operator>>(long double& value) const {
  value = RealField();
  return *this;
}

bool StringOutStream::TestDWord(const unsigned int& value) const {
  const DWORD saved = curr;
  bool equal = false;
  try {
    equal = NumberField(0, 4294967295LL, "unsigned int") == value;
  } catch (const Xmsg&) {
    equal = false;
  }
  curr = saved;
  return equal;
}

void StringOutStream::Get(void*, const unsigned int&) const { KS_ASSERT(false); }

QWord StringOutStream::Available() const { return curr < str.length() ? str.length() - curr : 0; }

const OutStream& StringOutStream::GetData(void*& buffer, unsigned int& length) const {
  KS_REQUIRE((buffer != NULL && length != 0) || (buffer == NULL && length == 0));
  PositionGuard keep(curr);
  LString bytes;
  if (curr < str.length() && str[curr] == '"') {
    const LString field = GetField(kFieldSeparator);
    const DWORD last = field.length() - 1;
    if (field.length() < 2 || field[0] != '"' || field[last] != '"')
      throw XStringStream("Invalid quoted field in stream");
    for (DWORD i = 1; i < last; ++i) {
      const char c = field[i];
      if (c != '\\') {
        bytes += c;
        continue;
      }
      if (i + 1 >= last) ThrowXmsg("Single ESC char at end of field");
      switch (const char next = field[++i]) {
        case '"': bytes += '"'; break;
        case ',': bytes += ','; break;
        case '\\': bytes += '\\'; break;
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        default: ThrowXmsg(LString("Unknown ESC sequence \\") + next);
      }
    }
  } else {
    const DWORD stored = static_cast<DWORD>(NumberField(0, 4294967295LL, "a block length"));
    const LString list = GetField(kFieldSeparator);
    // Every byte takes at least two characters ("0:"): a longer stored length is not there.
    if (stored > list.length() / 2) throw XStringStream("Invalid str in stream");
    DWORD position = 0;
    for (DWORD k = 0; k < stored; ++k) {
      const DWORD colon = list.find(":", position);
      if (colon == LString::npos) throw XStringStream("Invalid str in stream");
      const LString number = list.substr(position, colon - position);
      unsigned int ii = 0;
      const auto [stop, error] = std::from_chars(number.c_str(), number.c_str() + number.length(), ii);
      if (number.empty() || error != std::errc() || stop != number.c_str() + number.length() || ii > 65535)
        throw XStringStream("Invalid byte '" + number + "' in stream");
      bytes += static_cast<char>(ii & 0xFF);
      position = colon + 1;
    }
  }
  const DWORD stored = bytes.length();
  if (buffer) {
    if (length < stored)
      throw XStringStream("Block of " + DWord2Str(stored) + " bytes does not fit its field of " +
                          DWord2Str(length) + " bytes");
    std::memset(buffer, 0, length);
    std::memcpy(buffer, bytes.c_str(), stored);
  } else {
    std::unique_ptr<char[]> block(new char[stored]);
    std::memcpy(block.get(), bytes.c_str(), stored);
    buffer = block.release();
    length = stored;
  }
  keep.Release();
  return *this;
}

bool StringOutStream::operator>>(VersionId& version) const {
  if (curr >= str.length() || str[curr] != '<') return false;
  try {
    const DWORD close = str.find(">", curr);
    if (close == LString::npos) ThrowXmsg("Unterminated enclosed VersionId");
    const LString digits = str.substr(curr + 1, close - curr - 1);
    DWORD number = 0;
    const auto [stop, error] = std::from_chars(digits.c_str(), digits.c_str() + digits.length(), number);
    if (digits.empty() || error != std::errc() || stop != digits.c_str() + digits.length() ||
        digits.find_first_not_of("0123456789") != LString::npos)
      ThrowXmsg("non-numeric value found in " + digits);
    const DWORD after = close + 1;
    if (after >= str.length() || kFieldSeparator.find(LString(str[after])) == LString::npos)
      ThrowXmsg("No separator after the version at position " + DWord2Str(curr));
    version = VersionId(number);
    curr = after + 1;
    return true;
  } catch (const Xmsg& failure) {
    DebugString(" StringOutStream: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString(" StringOutStream: Error - unknown", kSourcePath, __LINE__);
  }
  return false;
}

// ---- structured sink ----------------------------------------------------------------------

StructuredStringInStream::StructuredStringInStream() { DoStreamIndents(true); }

void StructuredStringInStream::NoteName() {
  if (!names_.empty()) names_ += kFieldSeparator;
  names_ += LastField();
}

void StructuredStringInStream::FlushNames() {
  if (names_.empty()) return;
  const DWORD lastBreak = str.rfind("\n");
  const DWORD lineStart = lastBreak == LString::npos ? 0 : lastBreak + 1;
  const DWORD column = str.length() - lineStart + 1;  // the next column, counted from 1
  const DWORD blanks = column <= kCommentColumn - 1 ? kCommentColumn - column : 2;
  str += LString(' ', blanks) + "// " + names_ + "\n";
  names_ = LString();
}

void StructuredStringInStream::AppendIndent(DWORD level) {
  if (level) str += LString(' ', level * kIndentBlanks);
}

InStream& StructuredStringInStream::operator<<(const int& value) {
  NoteName();
  return StringInStream::operator<<(value);
}
InStream& StructuredStringInStream::operator<<(const unsigned int& value) {
  NoteName();
  return StringInStream::operator<<(value);
}
InStream& StructuredStringInStream::operator<<(const short& value) {
  NoteName();
  return StringInStream::operator<<(value);
}
InStream& StructuredStringInStream::operator<<(const unsigned short& value) {
  NoteName();
  return StringInStream::operator<<(value);
}
InStream& StructuredStringInStream::operator<<(const bool& value) {
  NoteName();
  return StringInStream::operator<<(value);
}
InStream& StructuredStringInStream::operator<<(const double& value) {
  NoteName();
  return StringInStream::operator<<(value);
}
InStream& StructuredStringInStream::operator<<(const float& value) {
  NoteName();
  return StringInStream::operator<<(value);
}
InStream& StructuredStringInStream::operator<<(const long double& value) {
  NoteName();
  return StringInStream::operator<<(value);
}
InStream& StructuredStringInStream::PutData(const void* data, const unsigned int& length) {
  NoteName();
  return StringInStream::PutData(data, length);
}

// Text sinks are written through const indent calls (the field path is shared with sources).
void StructuredStringInStream::IncIndent() const {
  auto& self = const_cast<StructuredStringInStream&>(*this);
  self.FlushNames();
  self.names_ = LastField();  // the group label
  self.AppendIndent(Indent());
  self.str += "{";
  if (!self.names_.empty())
    self.FlushNames();
  else
    self.str += "\n";
  self.names_ = LString();
  StringInStream::IncIndent();
  self.AppendIndent(Indent());
}

void StructuredStringInStream::DecIndent() const {
  auto& self = const_cast<StructuredStringInStream&>(*this);
  self.FlushNames();
  StringInStream::DecIndent();
  const DWORD length = self.str.length();
  if (length && self.str[length - 1] != '\n') self.str += "\n";
  self.AppendIndent(Indent());
  self.str += "}\n";
}

// ---- structured source --------------------------------------------------------------------

StructuredStringOutStream::StructuredStringOutStream() { DoStreamIndents(true); }

StructuredStringOutStream& StructuredStringOutStream::operator=(const LString& text) {
  StringOutStream::operator=(FlattenString(text));
  return *this;
}

void StructuredStringOutStream::ExpectBrace(char brace) const {
  while (curr < str.length() && IsBlank(str[curr])) ++curr;
  if (curr >= str.length())
    throw XStringStream(LString("Expected '") + brace + "' at the end of the text");
  if (str[curr] != brace)
    throw XStringStream(LString("Expected '") + brace + "' at position " + DWord2Str(curr));
  ++curr;
}

void StructuredStringOutStream::IncIndent() const {
  ExpectBrace('{');
  StringOutStream::IncIndent();
}

void StructuredStringOutStream::DecIndent() const {
  ExpectBrace('}');
  StringOutStream::DecIndent();
}
