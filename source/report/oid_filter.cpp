#include "report/oid_filter.h"

#include <cstdlib>

#include "standard/exceptions.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\report\\oid_filter"

OIDFilter::OIDFilter(const LString& text) { SetData(text); }

OIDFilter::~OIDFilter() = default;

void OIDFilter::SetData(const LString& text) {
  ids_.clear();
  LString rest = text;
  while (!rest.empty()) {
    const LString field = GetField(rest, ',');
    if (field.empty()) continue;
    // Read as atol does: leading blanks, an optional sign, the digits up to the first other character.
    const long value = std::strtol(field.c_str(), nullptr, 10);
    if (value == 0) {
      ids_.clear();
      throw Xmsg("OIDFilter: invalid object identifier " + field);
    }
    ids_.insert(static_cast<DWORD>(value));
  }
  Name("primaryOIDFilter");
}
