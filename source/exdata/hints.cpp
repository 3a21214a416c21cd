#include "exdata/hints.h"

#include "standard/base_resource.h"
#include "standard/check.h"
#include "standard/random.h"
#include "standard/resources.h"

#define kSourcePath "source\\exdata\\hints"

Hint::Hint() : names(GetResourceNames(ResId(kResourceType))) {}

Hint::~Hint() = default;

DWORD Hint::GetItems() const { return names.Count(); }

// The header is the text before the first line feed (a carriage return before it stays); the
// body runs from after it to the end of the resource or a zero byte.
void Hint::Load(LONG n) {
  header = LString();
  body = LString();
  index = n;
  if (n < 0 || static_cast<DWORD>(n) >= GetItems()) {
    index = -1;
    return;
  }
  const baseResource resource{ResId(kResourceType), ResId(names[static_cast<unsigned int>(n)])};
  if (!resource.IsOK()) return;
  const char* text = static_cast<const char*>(resource.Ptr());
  const DWORD len = resource.Size();
  DWORD at = 0;
  while (at < len && text[at] != '\n' && text[at] != 0) ++at;
  header = LString(text, 0, at);
  const char* c = at < len ? text + at : "";
  KS_ASSERT(*c == 0 || *c == '\n');
  KS_ENSURE(len >= header.length());
  if (*c != '\n') return;
  DWORD end = ++at;
  while (end < len && text[end] != 0) ++end;
  body = LString(text, at, end - at);
}

void Hint::RandomLoad() {
  if (GetItems() == 0) {
    Load(-1);
    return;
  }
  Load(static_cast<LONG>(Random(static_cast<long>(GetItems()))));
}
