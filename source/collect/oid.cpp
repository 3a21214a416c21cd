#include "collect/oid.h"

#include "standard/formatters.h"
#include "standard/number_tools.h"

bool Valid(const OId& id) noexcept { return id.Number() != 0; }

int Compare(const OId& a, const OId& b) noexcept {
  return a.Number() > b.Number() ? 1 : (a.Number() < b.Number() ? -1 : 0);
}

int Compare(const VersionId& a, const VersionId& b) noexcept {
  return a.Number() > b.Number() ? 1 : (a.Number() < b.Number() ? -1 : 0);
}

LString OID2Str(const OId& id) { return DWord2Str(id.Number()); }

bool Str2OID(const LString& text, OId& id) {
  std::uint32_t number = 0;
  if (!Str2Word(text, number)) {
    id.Number() = 0;
    return false;
  }
  id.Number() = number;
  return true;
}
