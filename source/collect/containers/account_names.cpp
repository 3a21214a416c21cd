#include "collect/containers/account_names.h"

#include <stdexcept>

#include "platform/os.h"
#include "standard/exceptions.h"
#include "standard/string_tools.h"

#define KS_LETTERS_AND_DIGITS "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"

const char* ValidNameChars() { return " ,.-_()" KS_LETTERS_AND_DIGITS; }
const char* ValidDetailChars() { return " ,.{}()[]<>!?-+/*=~@#$%&_" KS_LETTERS_AND_DIGITS "'"; }
const char* ValidEmailChars() { return "<>/-!.@_" KS_LETTERS_AND_DIGITS; }
const char* ValidPasswordChars() { return KS_LETTERS_AND_DIGITS; }
const char* ValidLoginChars() { return "_" KS_LETTERS_AND_DIGITS; }
const char* ValidDateTimeChars() { return " -.:/_" KS_LETTERS_AND_DIGITS; }
const char* ValidFileNameCharsForWin() { return " ,-+=_{}[]()" KS_LETTERS_AND_DIGITS "'"; }

#undef KS_LETTERS_AND_DIGITS

namespace {

// A uniform draw below `bound` from the system's cryptographic source (rejection sampling, so
// no residue class is favoured).
unsigned int SecureDraw(unsigned int bound) {
  const unsigned int limit = 256u - 256u % bound;
  for (;;) {
    unsigned char byte = 0;
    try {
      platform::CryptoRandom(&byte, 1);
    } catch (const std::exception& failure) {
      ThrowXmsg(LString("No random bytes for a password: ") + failure.what());
    }
    if (byte < limit) return byte % bound;
  }
}

}  // namespace

LString CreatePassword() {
  static const char kLetters[] = "abcdefghijkmnpqrstuvwxyz";
  static const char kDigits[] = "23456789";
  static const char kPattern[] = "LLDLLLD";
  LString password;
  for (const char* kind = kPattern; *kind != '\0'; ++kind) {
    if (*kind == 'L') password += kLetters[SecureDraw(sizeof kLetters - 1)];
    else password += kDigits[SecureDraw(sizeof kDigits - 1)];
  }
  return password;
}

LString CreateLoginName(const LString& name) {
  const LString allowed = LString(ValidLoginChars()) + " ";
  LString kept = name;
  for (unsigned int bad = kept.find_first_not_of(allowed); bad != LString::npos; bad = kept.find_first_not_of(allowed))
    kept.remove(bad, 1);
  unsigned int cut = kept.find(" ");
  if (cut == LString::npos || cut > 5) cut = 5;
  if (cut > kept.length()) cut = kept.length();
  LString stem = StripString(kept.substr(0, cut));
  if (stem.length() < 2) stem = "user";
  return to_lower(stem);
}
