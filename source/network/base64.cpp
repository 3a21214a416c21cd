#include "network/base64.h"

#include <array>

#include "standard/check.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\mime"

// A check on the text being decoded: the text comes from outside, so a failure is logged
// and reported to the caller, never fatal. Gives whether the condition held.
#define B64_CHECK(cond, text, kind) \
  ((cond) ? true : (::CheckCondition(true, kSourcePath, __LINE__, text, kind, false), false))

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';

// Index of each byte value in the alphabet; 64 for characters outside it.
constexpr std::array<unsigned char, 256> MakeLookup() {
  std::array<unsigned char, 256> table{};
  for (auto& entry : table) entry = 64;
  for (unsigned int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
  return table;
}
constexpr std::array<unsigned char, 256> kLookup = MakeLookup();

}  // namespace

char Base64Alphabet::operator[](const unsigned int i) const {
  KS_REQUIRE(i < 64);
  return kAlphabet[i];
}

unsigned int Base64Alphabet::LookupChar(const char c) const {
  unsigned int index = kLookup[static_cast<unsigned char>(c)];
  B64_CHECK(index < 64, "false", kPostCondition);
  return index;
}

Base64String::Base64String(const LString& text) { SetBase64Str(text, true); }

void Base64String::SetBase64Str(const LString& text, bool stripCRLF) {
  text_ = stripCRLF && !text.empty() ? StripCRLF(text) : text;
}

// Each group of three bytes b0 b1 b2 is the 24-bit value b0·65536 + b1·256 + b2, written as
// its four 6-bit fields from the highest. A last group of one byte gives two characters and
// "==", of two bytes three characters and "=". n bytes give 4·⌈n/3⌉ characters.
void Base64String::Encode(const unsigned char* bytes, const unsigned int length) {
  text_ = LString();
  if (length == 0) return;
  KS_REQUIRE(bytes != nullptr);
  const std::size_t size = static_cast<std::size_t>((length + 2) / 3) * 4;
  auto out = std::make_unique_for_overwrite<char[]>(size);
  char* o = out.get();
  unsigned int i = 0;
  for (; i + 3 <= length; i += 3) {
    DWORD group = static_cast<DWORD>(bytes[i]) << 16 | static_cast<DWORD>(bytes[i + 1]) << 8 | bytes[i + 2];
    *o++ = kAlphabet[(group >> 18) & 0x3F];
    *o++ = kAlphabet[(group >> 12) & 0x3F];
    *o++ = kAlphabet[(group >> 6) & 0x3F];
    *o++ = kAlphabet[group & 0x3F];
  }
  if (i < length) {  // one or two bytes left: padded
    DWORD group = static_cast<DWORD>(bytes[i]) << 16;
    if (i + 1 < length) group |= static_cast<DWORD>(bytes[i + 1]) << 8;
    *o++ = kAlphabet[(group >> 18) & 0x3F];
    *o++ = kAlphabet[(group >> 12) & 0x3F];
    *o++ = i + 1 < length ? kAlphabet[(group >> 6) & 0x3F] : kPad;
    *o++ = kPad;
  }
  text_ = LString(out.get(), 0, static_cast<unsigned int>(size));
}

void Base64String::EncodeString(const LString& text) {
  Encode(reinterpret_cast<const unsigned char*>(text.c_str()), text.length());
}

// Groups of four characters from the start. A "=" ends a group's data (third: one byte,
// fourth: two bytes) and must not be first or second. Decoding ends after a group that gave
// fewer than three bytes, or when at most one character is left (a single trailing character
// is ignored). Any failed check stops decoding with the bytes of the groups before it.
std::unique_ptr<BYTE[]> Base64String::Decode(unsigned int& length, bool& failed) const {
  length = 0;
  failed = false;
  const unsigned int total = text_.length();
  if (total == 0) return std::make_unique<BYTE[]>(0);
  const char* text = text_.c_str();
  auto bytes = std::make_unique<BYTE[]>(static_cast<std::size_t>(total / 4) * 3 + 3);
  Base64Alphabet alphabet;
  unsigned int current = 0;
  for (;;) {
    // At least two characters remain before each group.
    if (!B64_CHECK(total - current >= 2, "endEncoded > currentEncoded", kAssertion)) { failed = true; break; }
    const unsigned int inputLen = total - current;
    if (!B64_CHECK(inputLen >= 4, "inputLen >= 4", kPreCondition)) { failed = true; break; }
    DWORD group = 0;
    unsigned int produced = 3;
    bool bad = false;
    for (unsigned int i = 0; i < 4; ++i) {
      char c = text[current + i];
      if (c == kPad) {
        if (!B64_CHECK(i > 1, "i > 1", kPreCondition)) { bad = true; break; }
        produced = i - 1;
        break;
      }
      unsigned int sixBits = alphabet.LookupChar(c);
      if (!B64_CHECK(sixBits < 64, "sixBits != size_t(-1) && sixBits < 64", kPreCondition)) { bad = true; break; }
      group |= static_cast<DWORD>(sixBits) << (18 - 6 * i);
    }
    if (bad) { failed = true; break; }
    for (unsigned int b = 0; b < produced; ++b) bytes[length++] = static_cast<BYTE>(group >> (16 - 8 * b));
    current += 4;
    if (produced < 3 || total - current <= 1) break;
  }
  if (!failed && !B64_CHECK(length > 0, "current_binary > _binary", kAssertion)) failed = true;
  return bytes;
}

void Base64String::Encode(const MemBufferOut& buffer) {
  Encode(reinterpret_cast<const unsigned char*>(buffer.DataPtr()), buffer.Len());
}

LString Base64String::BinaryStr() const {
  unsigned int length = 0;
  bool failed = false;
  std::unique_ptr<BYTE[]> bytes = Decode(length, failed);
  unsigned int end = 0;
  while (end < length && bytes[end] != 0) ++end;
  return LString(reinterpret_cast<const char*>(bytes.get()), 0, end);
}

LString Base64String::AddCRLF(const LString& text) {
  LString result;
  const unsigned int total = text.length();
  for (unsigned int start = 0; start < total; start += kLineLength) {
    result += text.substr(start, kLineLength);
    result += "\r\n";
  }
  return result;
}

LString Base64String::StripCRLF(const LString& text) { return RemoveSubString(text, "\r\n"); }

LString Base64EncodeStr(const LString& text) {
  Base64String b64;
  b64.EncodeString(text);
  return b64.Base64Str();
}

LString Base64DecodeStr(const LString& text) {
  Base64String b64;
  b64.SetBase64Str(text, false);
  return b64.BinaryStr();
}
