// Names that scripts hand to the script host: the check that keeps names inside the web folders,
// the source types by extension and prefix, and the quoting of names pasted into script text.
//
// Input: the name's bytes (a zero byte ends it, as the interpreter passes C texts).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "php/script_module.h"
#include "php/script_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const LString name = fuzz::Text(input.Rest());

  (void)UnsafeScriptName(name);
  (void)FindConversionType(name);
  const unsigned dot = name.find(".");
  if (dot != LString::npos) (void)FindTypeByExtension(name.substr(dot));

  // Quoting must round-trip: reading the quoted text as a PHP single-quoted string gives the name.
  const std::string quoted = PhpQuoted(name).c_str();
  std::string back;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '\'') std::abort();  // an unescaped quote would end the string
    if (quoted[i] == '\\' && i + 1 < quoted.size() && (quoted[i + 1] == '\\' || quoted[i + 1] == '\'')) ++i;
    back += quoted[i];
  }
  if (back != name.c_str()) std::abort();
  return 0;
}
