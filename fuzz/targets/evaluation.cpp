// The expression evaluator of settings conditions, trigger scripts and report bodies, with the
// standard operand rule and with names that have values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "standard/evaluation.h"

namespace {

// Every name has a value: its length, or its own text when it starts with "s".
class NamedEvaluation : public StandardEvaluation {
 public:
  LString Variable(const LString& name) const override {
    if (name.length() > 0 && name[0] == 's') return name;
    return LString(std::to_string(name.length()).c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  const LString text = fuzz::Text(std::string(reinterpret_cast<const char*>(data), size));
  fuzz::Read([&] { (void)StandardEvaluation().EvalExpression(text); });
  fuzz::Read([&] { (void)NamedEvaluation().EvalExpression(text); });
  return 0;
}
