// The resource registry: finds resources in the resource tables of the loaded modules.
//
// Every module carries a table of (type, name, language, bytes) entries compiled from its
// resources/resources.list and registered with the module list when it loads. The registry
// searches the modules in one order: the running program first, then the modules that the
// program's module-list resource (type 999, name 1: zero-terminated module names) names, in
// that order, then every other registered module in load order. A listed module that is not
// loaded is loaded by name on the thread's first search (one that fails to load is logged and
// left out). Types and names compare ignoring case.
//
// Languages: a request for language 0 takes the neutral (0) entry when there is one, else an
// entry of any language; a request for a language takes that language, else the neutral entry.
//
// `Resources::Instance()` is the calling thread's registry (it reads the program's module list
// on its first search); use it on that thread only. The bytes found belong to their module and
// stay valid while it is loaded. Nothing here throws except failed fatal checks.
#pragma once

#include <memory>
#include <vector>

#include "standard/lstring.h"
#include "standard/res_id.h"
#include "standard/widths.h"

class StringList;

// Resource types that the system's own code names.
inline constexpr int kResTypeCursor = 1;
inline constexpr int kResTypeBitmap = 2;
inline constexpr int kResTypeIcon = 3;
inline constexpr int kResTypeMenu = 4;
inline constexpr int kResTypeDialog = 5;
inline constexpr int kResTypeString = 6;
inline constexpr int kResTypeAccelerators = 9;
inline constexpr int kResTypeNewDialog = 8197;  // searched before type 5
inline constexpr int kResTypeModuleList = 999;

// A found resource (or nothing). Copies share what was found. For a string resource the
// loaded data is its zero-terminated text; for every other type its bytes.
class ResHandle {
 public:
  ResHandle() = default;

  // True when a resource was found.
  bool Ok() const { return loaded_ != nullptr; }
  // The loaded data; null when nothing was found.
  const void* Handle() const;
  // The loaded data for a caller that keeps it past this handle and its copies. Resources held
  // in a module's table need no release, so this is the same data as `Handle()`.
  const void* AquireHandle() const { return Handle(); }

  // What was found: the module, the entry's type, name and language, and the byte count.
  HINSTANCE Module() const;
  ResId Type() const;
  ResId Name() const;
  unsigned short Language() const;
  DWORD Size() const;

 private:
  friend class Resources;
  struct Loaded;
  std::shared_ptr<const Loaded> loaded_;
};

class Resources {
 public:
  // Called for each resource name; returning false ends the enumeration.
  using EnumerateCallback = bool (*)(HINSTANCE module, const ResId& type, const ResId& name, void* user);

  // The calling thread's registry, created on first use.
  static Resources& Instance();

  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The resource `name` of `type`. With a null start module the modules are searched in order;
  // with a start module the search runs from that module through the later ones. A dialog (5)
  // is looked for as type 8197 first in each module. Pictures, menus and the other display
  // types are found as their bytes; `flags` is for the picture loader and is not used here.
  ResHandle Handle(const ResId& name, const ResId& type, HINSTANCE start = nullptr,
                   unsigned short language = 0, DWORD flags = 0) const;

  // Calls back once for every name of a resource of `type` in every module, in search order;
  // within a module the names first (ascending, ignoring case), then the numbers ascending.
  void Enumerate(const ResId& type, EnumerateCallback callback, void* user) const;

  // The modules in search order.
  std::vector<HINSTANCE> Modules() const;

 private:
  Resources();
  struct Data;
  std::unique_ptr<Data> data_;
};

// The names (not the numbers) of all resources of `type`, lower-cased, each once, ascending:
// over every module in search order when `module` is null, else in that module only; with a
// language, only the resources of that language or neutral ones.
StringList GetResourceNames(const ResId& type, HINSTANCE module = nullptr, unsigned short language = 0);
