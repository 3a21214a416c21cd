#include "standard/base_resource.h"

#include "standard/check.h"

#define kSourcePath "source\\standard\\resource"

baseResource::baseResource(const ResHandle& handle) { Take(handle); }

baseResource::baseResource(const ResId& type, const ResId& name, HINSTANCE module, unsigned short language)
    : type_(type), name_(name), module_(module), language_(language) {
  Take(Resources::Instance().Handle(name, type, module, language));
}

void baseResource::Take(const ResHandle& handle) {
  handle_ = handle;
  if (!handle.Ok()) return;
  type_ = handle.Type();
  name_ = handle.Name();
  module_ = handle.Module();
  language_ = handle.Language();
}

const void* baseResource::Ptr() const {
  KS_REQUIRE(IsOK());
  return handle_.Handle();
}

bool baseResource::Exists(const ResId& type, const ResId& name, HINSTANCE module, unsigned short language) {
  return Resources::Instance().Handle(name, type, module, language).Ok();
}
