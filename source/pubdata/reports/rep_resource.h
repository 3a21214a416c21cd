// RepResource: one report definition resource (type 1001) of a module, and its copies on disk.
//
// Found by name through the resource registry from a given module on (language neutral); a
// name that no module has leaves the object not OK. The bytes belong to the module and are not
// zero-terminated. `ExtractToFile` writes them to a named file (created, or cut to length 0 when
// present) or to a new temporary file named "_rep...". While the owns-files flag is set, every
// file written is recorded and deleted when the object goes (a failed deletion is ignored);
// clearing the flag later does not release files already recorded.
//
// Not copyable. One thread at a time. Reading the bytes of a resource that was not found is
// the fatal check "data.IsOK()"; a file that cannot be created or fully written raises `Xmsg`.
#pragma once

#include "collect/containers/string_list.h"
#include "standard/base_resource.h"
#include "standard/lstring.h"
#include "standard/res_id.h"
#include "standard/widths.h"

inline constexpr int kResTypeReport = 1001;

class RepResource {
 public:
  RepResource(const ResId& name, HINSTANCE module);
  RepResource(const RepResource&) = delete;
  RepResource& operator=(const RepResource&) = delete;
  virtual ~RepResource();

  bool IsOK() const { return data.IsOK(); }
  // The first byte and the number of bytes (fatal pre-condition "data.IsOK()").
  operator const char*() const;
  DWORD Size() const;

  void ExtractToFile(const LString& fileName);
  // Writes to a new temporary file and returns its full name.
  LString ExtractToFile();

  bool OwnsFiles() const { return (flags & kOwnsFiles) != 0; }
  void OwnsFiles(bool on) { flags = on ? flags | kOwnsFiles : flags & ~kOwnsFiles; }

 private:
  static constexpr DWORD kOwnsFiles = 1;

  StringList files;
  DWORD flags = kOwnsFiles;
  Resource<char> data;
};
