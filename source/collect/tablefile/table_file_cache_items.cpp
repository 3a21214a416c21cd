// The one cache item a table file keeps: "Current" of type "MacroWorldData", in the file N.dbs
// beside the database, holding exactly the item's bytes (no header). The file exists exactly
// while the item is stored; no operation lets an exception out.
#include "collect/tablefile/table_file.h"

#include <memory>

#include "collect/dbbase/cache_items.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\collect\\tablefile\\table_file_cache_items"

namespace {

bool IsTheCacheItem(const LString& type, const LString& name) {
  return name.icompare("Current") == 0 && type.icompare("MacroWorldData") == 0;
}

}  // namespace

bool TableFile::CacheStore(const CacheList& list) {
  try {
    const LString path = ForceExtension(fileName, "dbs");
    KS_REQUIRE(list.Count() == 1);
    const CacheData& item = list[0];
    KS_REQUIRE(item.Name().icompare("Current") == 0);
    KS_REQUIRE(item.Type().icompare("MacroWorldData") == 0);
    KS_REQUIRE(item.Len() > 0);
    if (Exists(path)) FileDelete(path);
    PhysicalFile out;
    if (!out.OpenWriteOnly(path, fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__)) return false;
    const DWORD length = item.Len();
    auto bytes = std::make_unique<char[]>(length);
    item.Peek(bytes.get(), length);
    if (out.Write(bytes.get(), length) != length) ThrowXmsg("short write of " + path);
    out.Close();
    return true;
  } catch (...) {
    DebugString("TableFile::CacheStore: Unknown Error", kSourcePath, __LINE__);
    return false;
  }
}

bool TableFile::CacheDrop(const LString& type, const LString& key) {
  if (!IsTheCacheItem(type, key)) return false;
  const LString path = ForceExtension(fileName, "dbs");
  try {
    KS_REQUIRE(key.icompare("Current") == 0);
    KS_REQUIRE(type.icompare("MacroWorldData") == 0);
    if (Exists(path)) FileDelete(path);
    return true;
  } catch (...) {
    DebugString("TableFile::CacheDrop: Error: unable to delete file " + path, kSourcePath, __LINE__);
    return false;
  }
}

DWORD TableFile::CacheCount(const LString& type, const LString& name) const {
  return IsTheCacheItem(type, name) && Exists(ForceExtension(fileName, "dbs")) ? 1 : 0;
}

bool TableFile::CacheItems(CacheList& list, const LString& type, const LString& name) const {
  if (!IsTheCacheItem(type, name)) return false;
  try {
    const LString path = ForceExtension(fileName, "dbs");
    KS_REQUIRE(name.icompare("Current") == 0);
    KS_REQUIRE(type.icompare("MacroWorldData") == 0);
    list.Clear();
    if (!Exists(path)) return false;
    PhysicalFile in;
    if (!in.OpenReadOnly(path, fm_Binary, true, __FILE__, __LINE__)) return false;
    const DWORD length = in.Length();
    auto bytes = std::make_unique<char[]>(length == 0 ? 1 : length);
    if (in.Read(bytes.get(), length) != length) ThrowXmsg("short read of " + path);
    in.Close();
    CacheData item;
    item.Store(bytes.get(), length);
    list.Append(item);
    return true;
  } catch (...) {
    DebugString("TableFile::CacheItems: Unknown Error", kSourcePath, __LINE__);
    return false;
  }
}
