// Turning the names that scripts include or read into cached sources: the source types by
// extension and prefix, the web folders on disk (with a per-application sub-folder that wins),
// resources linked into the loaded modules, and conversions (PNG from icons, pages of compiled
// help files). Also the web source directories that servers configure, by tag.
//
// Every name is refused when it holds a ".." segment or is an absolute path, with either
// separator, so no name reaches outside the web folders.
#pragma once

#include <cstdint>

#include "standard/lstring.h"
#include "standard/mem_buffer.h"

class PHPCacheItem;

struct ScriptSourceType {
  using Conversion = MemoryBuffer (*)(const PHPCacheItem& item);
  const char* extension;  // with its dot, or null
  const char* prefix;     // type name before a colon, or null
  const char* mimeType;   // also the resource type name of such resources
  const char* webFolder;  // sub-folder of a web folder ("js\"), or ""
  int resourceType;       // numeric resource type, 0 for none
  bool loadContent;
  bool required;
  Conversion conversionFunc;
  const char* parent;  // extension of the source type of a conversion
  bool itemNamed;
};

const ScriptSourceType* FindTypeByExtension(const LString& extension);
const ScriptSourceType* FindTypeByPrefix(const LString& prefix);
const ScriptSourceType* FindConversionType(const LString& name);

// "directory" or "directory, tag" (blanks around both removed); no tag means "default".
void SetWebSourceDirectory(const LString& value);
void SetWebSourceDirectory(const char* value);
LString GetWebSourceDirectory(const LString& tag);

// The page of a compiled help file that a help conversion item names.
MemoryBuffer GetHelpBuffer(const PHPCacheItem& item);

// The Cache callback of every run kind: h is the script object (PHP_Base).
extern "C" const void* PHP_Base_Cache(void* h, const char* name, std::uint32_t* len, std::uint32_t max);
