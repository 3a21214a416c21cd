// Loading shared libraries at run time and finding where code lives.
#pragma once

#include <string>

namespace platform {

// Opens a shared library by path; null on failure, with the reason in `error`.
void* OpenLibrary(const std::string& path, std::string& error);
void CloseLibrary(void* library);
// The address of an exported symbol, or null.
void* LibrarySymbol(void* library, const char* name);
// The load address of an opened library (what `ModuleBaseOf` gives for an address inside it).
const void* LibraryBase(void* library);
// The load address of the module that holds `address`, or null.
const void* ModuleBaseOf(const void* address);
// The file path of the module that holds `address`, or empty.
std::string ModulePathOf(const void* address);

}  // namespace platform
