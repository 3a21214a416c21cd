#include "standard/res_id.h"

#include <cstdint>

#include "standard/check.h"
#include "standard/formatters.h"

#define kSourcePath "source\\standard\\resid"

ResId::ResId(const char* text) : number_(0) {
  std::uintptr_t value = reinterpret_cast<std::uintptr_t>(text);
  if (value <= 0xFFFF)
    number_ = static_cast<unsigned int>(value);
  else
    name_ = text;
}

ResId::ResId(const LString& name) : number_(0), name_(name) {}

ResId::ResId(int number) : number_(0) {
  KS_REQUIRE(number >= 0 && number <= 0xFFFF);
  number_ = static_cast<unsigned int>(number);
}

LString ResId::Readable() const {
  if (IsName()) return name_;
  return DWord2Str(number_);
}

bool operator==(const ResId& a, const ResId& b) {
  if (a.IsName() != b.IsName()) return false;
  if (a.IsName()) return a.name_.icompare(b.name_) == 0;
  return a.number_ == b.number_;
}
