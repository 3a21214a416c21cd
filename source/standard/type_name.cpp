#include "standard/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

LString ReadableTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
  return LString(status == 0 && readable ? readable.get() : type.name());
}
