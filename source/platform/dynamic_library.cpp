#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>

#include "platform/os.h"

namespace platform {

void* OpenLibrary(const std::string& path, std::string& error) {
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    error = why ? why : "unknown error";
  }
  return library;
}

void CloseLibrary(void* library) {
  if (library) ::dlclose(library);
}

void* LibrarySymbol(void* library, const char* name) { return ::dlsym(library, name); }

const void* LibraryBase(void* library) {
  struct link_map* map = nullptr;
  if (!library || ::dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  // The library's dynamic section lies inside it, so its module base is the library's base.
  return ModuleBaseOf(map->l_ld);
}

const void* ModuleBaseOf(const void* address) {
  Dl_info info;
  if (::dladdr(address, &info) == 0) return nullptr;
  return info.dli_fbase;
}

std::string ModulePathOf(const void* address) {
  Dl_info info;
  if (::dladdr(address, &info) == 0 || !info.dli_fname) return std::string();
  // For the program itself the loader reports the name it was started by (possibly relative).
  Dl_info program;
  const void* headers = reinterpret_cast<const void*>(::getauxval(AT_PHDR));
  if (headers && ::dladdr(headers, &program) != 0 && program.dli_fbase == info.dli_fbase) return ExecutablePath();
  return info.dli_fname;
}

}  // namespace platform
