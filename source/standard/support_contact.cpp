#include "standard/support_contact.h"

#include "standard/resources.h"
#include "system/module_list.h"

namespace {

constexpr unsigned int kMaxSupportText = 127;

// The program's own string `id` (not one of another module), else the fallback.
LString ProgramStringOr(int id, const char* fallback) {
  HINSTANCE program = ModuleList::Instance().Program();
  LString text;
  if (program) {
    ResHandle handle = Resources::Instance().Handle(ResId(id), ResId(kResTypeString), program, 0);
    if (handle.Ok() && handle.Module() == program)
      text = LString(static_cast<const char*>(handle.Handle()), 0, handle.Size());
  }
  if (text.empty()) text = fallback;
  if (text.length() > kMaxSupportText) text.truncate(kMaxSupportText);
  return text;
}

}  // namespace

LString GetHelpSupportEmail() {
  static const LString email = ProgramStringOr(7406, kDefaultHelpSupportEmail);
  return email;
}

LString GetHelpSupportDomain() {
  static const LString domain = ProgramStringOr(7407, kDefaultHelpSupportDomain);
  return domain;
}
