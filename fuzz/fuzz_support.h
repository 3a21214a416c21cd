// What every fuzz target shares: the process set-up, the rule for what counts as a finding, a
// scratch folder for readers of files, and a cursor that cuts an input into parts.
//
// A reader of outside input may refuse its input with `Xmsg` (or a class derived from it: the
// stream, file and string-stream errors); that is a fine answer. A fatal check (`Xfatal`, even
// one that a caller catches as `Xmsg`), any other exception, a crash, a hang or a large
// allocation is a finding: the fatal-check reporter aborts the process on the spot, so the
// fuzzer (or the replay program) stops on the input with the check's text on standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "standard/exceptions.h"
#include "standard/lstring.h"

namespace fuzz {

// Once per process: a private working and registry folder (KS_WORK_DIR, KS_REGISTRY_DIR), the
// debug log switched off, and the fatal-check reporter that aborts. Every target calls it
// first in LLVMFuzzerTestOneInput (it does nothing after the first call).
void Initialize();

// Aborts with the text of a fatal check that reached a reader (`Xfatal` let out or caught).
[[noreturn]] void Finding(const LString& text);

// Notes a refusal on standard error when KS_FUZZ_VERBOSE is set (to see why an input stops).
void Refused(const LString& text);

// Runs one reading step: `Xmsg` and its derived classes are fine answers, `Xfatal` a finding.
// Answers whether the step completed.
template <class Step>
bool Read(Step&& step) {
  try {
    step();
    return true;
  } catch (const Xfatal& fatal) {
    Finding(fatal.why());
  } catch (const Xmsg& refused) {
    Refused(refused.why());
    return false;
  }
}

// A folder of this process, emptied by each call (readers of files write their input here).
// Answers the path with a trailing "/".
LString FreshScratchFolder();
// Writes the bytes to a file below the scratch folder; answers its full path.
LString WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size);

// Takes an input apart from its front: single bytes for choices, the rest as the reader's bytes.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // The next byte, or 0 when none is left.
  std::uint8_t Byte();
  // The next `count` bytes (fewer when the input ends) as a text.
  std::string Bytes(std::size_t count);
  // A part that ends at the next zero byte (which is consumed) or at the end of the input.
  std::string UntilZero();
  // What is left.
  std::string Rest();
  const std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

inline LString Text(const std::string& bytes) {
  return LString(bytes.data(), 0, static_cast<unsigned int>(bytes.size()));
}

}  // namespace fuzz
