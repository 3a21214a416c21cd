#include "standard/res_string.h"

#include "standard/resources.h"

LString LoadResString(const int& id, HINSTANCE module, unsigned short language) {
  // String ids can be computed from stored values, so an impossible id is just a missing string.
  if (id <= 0 || id > 0xFFFF) return LString();
  ResHandle handle = Resources::Instance().Handle(ResId(id), ResId(kResTypeString), module, language);
  if (!handle.Ok()) return LString();
  return LString(static_cast<const char*>(handle.Handle()), 0, handle.Size());
}

LString::LString(const HINSTANCE__* module, const unsigned int& id)
    : LString(id > 0xFFFF ? LString() : LoadResString(static_cast<int>(id), module, 0)) {}
