#include "standard/icon_png.h"

#include <map>
#include <string>

#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/directory.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/folders.h"
#include "standard/formatters.h"
#include "standard/icon_file.h"
#include "standard/path_tools.h"
#include "standard/png_codec.h"
#include "system/class_init.h"
#include "system/critical_section.h"
#include "system/module_owned.h"

#define kSourcePath "source\\standard\\icon2png"

namespace {

// One icon file at one size: the picture loaded from it (null when loading failed), the PNG
// drawn from that picture (empty until stored) and the file's stamp at load time.
struct IconImage {
  LString fileName;
  DWORD iconSize = 0;
  IconImageCache::Handle picture;
  MemoryBuffer pngBuffer;
  DateTime fileTime;
  DWORD fileSize = 0;
};

class Cache {
 public:
  _SysCriticalSection lock{kSourcePath, __LINE__};
  std::map<std::string, IconImage> items;  // by "<file name>_<size>", the name as written
};

constinit ModuleOwned<Cache> iconImageCache;

void CreateCache() {
  KS_REQUIRE(iconImageCache.get() == NULL);
  iconImageCache.Reset(std::make_unique<Cache>());
}
void DestroyCache() {
  KS_REQUIRE(iconImageCache.get() != NULL);
  iconImageCache.Reset();
}
baseClassInit g_cache(&CreateCache, &DestroyCache, 1000, kSourcePath, __LINE__);

Cache& TheCache() {
  KS_REQUIRE(iconImageCache.get() != NULL);
  return *iconImageCache;
}

std::string IconImageKey(const LString& fileName, unsigned int size) {
  return std::string(fileName.c_str()) + "_" + DWord2Str(size).c_str();
}

bool Changed(const IconImage& item, const LString& fileName) {
  return item.fileSize != GetFileSize(fileName) || !(item.fileTime == GetFileDateTime(fileName));
}

std::string ReadWhole(const LString& fileName) {
  PhysicalFile file;
  if (!file.OpenReadOnly(fileName, fm_Binary, false, kSourcePath, __LINE__)) return std::string();
  std::string bytes(file.Length(), '\0');
  const DWORD read = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<DWORD>(bytes.size()));
  bytes.resize(read);
  return bytes;
}

// The PNG of one file or fails with the message of the step; `temporary` names a file this
// call owns (deleted as soon as the picture is loaded, and on every way out).
MemoryBuffer Convert(const LString& fileName, unsigned int size, LString& temporary) {
  MemoryBuffer png;
  if (IconImageCache::HasPNGBuffer(png, fileName, size)) return png;
  const IconImageCache::Handle picture = IconImageCache::LoadImage(fileName, size);
  if (!temporary.empty()) {
    FileDelete(temporary);
    temporary = LString();
  }
  if (!picture) ThrowXmsg("Failed to load icon");
  const std::vector<unsigned char> bits =
      DrawIcon(*picture, kIconBackgroundRed, kIconBackgroundGreen, kIconBackgroundBlue);
  BitmapInfoHeader info;
  info.biWidth = static_cast<LONG>(size);
  info.biHeight = static_cast<LONG>(size);
  info.biBitCount = 24;
  const PNGColour transparent{kIconBackgroundRed, kIconBackgroundGreen, kIconBackgroundBlue};
  png = SaveBitmapAsPNGBuffer(&info, bits.data(), &transparent);
  if (png.Len() == 0) ThrowXmsg("ConvertIcoToPngBuffer: Error: Failed to SaveBitmapAsPNG");
  IconImageCache::StorePNGBuffer(png, picture, fileName, size);
  return png;
}

// One file into one PNG file; the lines are prefixed with the caller's name.
bool ConvertOne(const char* caller, const LString& input, const LString& output, unsigned int size) {
  try {
    const MemoryBuffer png = ConvertIcoToPngBuffer(input, size);
    if (png.Len() == 0) {
      DebugString(LString(caller) + ": Error: conversion to ICO failed: inputFileName = " + input +
                      ", size=" + DWord2Str(size),
                  kSourcePath, __LINE__);
      return false;
    }
    PhysicalFile file;
    if (!file.OpenWriteOnly(output, fm_Binary, false, fc_CreateOrTruncate, kSourcePath, __LINE__)) {
      DebugString(LString(caller) + ": Error: Could not open output file : outputFileName = " + output, kSourcePath,
                  __LINE__);
      return false;
    }
    file.Write(png.DataPtr(), png.Len());
    file.Close();
    return true;
  } catch (const Xmsg& error) {
    DebugString(LString(caller) + ": Exception: inputFileName=" + input + ", " + error.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString(LString(caller) + ": Unknown Exception: inputFileName=" + input, kSourcePath, __LINE__);
  }
  return false;
}

}  // namespace

namespace IconImageCache {

Handle LoadImage(const LString& fileName, const unsigned int& size) {
  Cache& cache = TheCache();
  _BeginCriticalSection hold(cache.lock, nullptr, kSourcePath, __LINE__);
  const std::string key = IconImageKey(fileName, size);
  auto found = cache.items.find(key);
  if (Exists(fileName) && (found == cache.items.end() || Changed(found->second, fileName))) {
    if (found != cache.items.end()) {
      DebugString("IconImageCache::LoadImage: destroying original handle " + fileName, kSourcePath, __LINE__);
      cache.items.erase(found);
    }
    IconImage item;
    item.fileName = fileName;
    item.iconSize = size;
    item.fileTime = GetFileDateTime(fileName);
    item.fileSize = GetFileSize(fileName);
    item.picture = LoadIconPicture(ReadWhole(fileName), size);
    if (!item.picture)
      DebugString("IconImageCache::LoadImage: Error: hico == NULL, Failed to load icon: Last Error: " + fileName +
                      " is not an icon file that can be drawn",
                  kSourcePath, __LINE__);
    found = cache.items.emplace(key, std::move(item)).first;
  }
  return found == cache.items.end() ? nullptr : found->second.picture;
}

bool HasPNGBuffer(MemoryBuffer& out, const LString& fileName, const unsigned int& size) {
  Cache& cache = TheCache();
  _BeginCriticalSection hold(cache.lock, nullptr, kSourcePath, __LINE__);
  auto found = cache.items.find(IconImageKey(fileName, size));
  if (found == cache.items.end() || found->second.pngBuffer.Len() == 0 || !Exists(fileName)) return false;
  if (Changed(found->second, fileName)) {
    found->second.pngBuffer.Reset();
    return false;
  }
  DebugString("IconImageCache::HasPNGBuffer: fileName=" + fileName + ", iconSize=" + DWord2Str(size), kSourcePath,
              __LINE__);
  out = found->second.pngBuffer;
  return true;
}

bool StorePNGBuffer(const MemoryBuffer& png, const Handle& handle, const LString& fileName, const unsigned int& size) {
  Cache& cache = TheCache();
  _BeginCriticalSection hold(cache.lock, nullptr, kSourcePath, __LINE__);
  auto found = cache.items.find(IconImageKey(fileName, size));
  if (found != cache.items.end() && found->second.picture == handle) {
    found->second.pngBuffer = png;
    return true;
  }
  DebugString("IconImageCache::StorePNGBuffer: Warning: PNGBuffer not stored. fileName=" + fileName +
                  ", iconSize=" + DWord2Str(size),
              kSourcePath, __LINE__);
  return false;
}

// Drops the item of a file (a temporary file that is gone).
void Forget(const LString& fileName, unsigned int size) {
  Cache& cache = TheCache();
  _BeginCriticalSection hold(cache.lock, nullptr, kSourcePath, __LINE__);
  cache.items.erase(IconImageKey(fileName, size));
}

}  // namespace IconImageCache

MemoryBuffer ConvertIcoToPngBuffer(const LString& fileName, const unsigned int& size) {
  return ConvertIcoToPngBuffer(LString(), true, fileName, false, MemoryBuffer(), size);
}

MemoryBuffer ConvertIcoToPngBuffer(const LString&, const bool& isFile, const LString& fileName, const bool& isData,
                                   const MemoryBuffer& data, const unsigned int& size) {
  LString temporary;
  LString source;
  try {
    if (isFile) {
      source = fileName;
    } else if (isData) {
      DebugString("ConvertIcoToPngBuffer: Warning: Pulling Icon out of Resources - will use up GDI handles",
                  kSourcePath, __LINE__);
      PhysicalFile file;
      if (!file.CreateTempFile(fm_Binary, "ipng", LString(), kSourcePath, __LINE__))
        ThrowXmsg("ConvertIcoToPngBuffer: Failed to create a temp file");
      temporary = source = file.FileName();
      file.Write(data.DataPtr(), data.Len());
      file.Close();
    } else {
      ThrowXmsg("ConvertIcoToPngBuffer: Unhandled item type");
    }
    MemoryBuffer png = Convert(source, size, temporary);
    // A temporary file never comes back: its item would only take room.
    if (isData) IconImageCache::Forget(source, size);
    return png;
  } catch (const Xmsg& error) {
    DebugString("ConvertIcoToPngBuffer: Exception: " + error.why(), kSourcePath, __LINE__);
    if (!temporary.empty()) FileDelete(temporary);
    if (isData && !source.empty()) IconImageCache::Forget(source, size);
    throw;
  } catch (...) {
    DebugString("ConvertIcoToPngBuffer: Unknown Exception", kSourcePath, __LINE__);
    if (!temporary.empty()) FileDelete(temporary);
    throw;
  }
}

bool ConvertIcoToPNG(const LString& inputFile, const LString& outputFile, const unsigned int& size) {
  return ConvertOne("ConvertIcoToPNG", inputFile, outputFile, size);
}

void ConvertIcosToPNGs(const LString& inputFolder, const LString& outputFolder, const DWORD& size,
                       const bool& recurse) {
  const LString in = AddBackSlash(inputFolder), out = AddBackSlash(outputFolder);
  Directory files;
  GetFilesInDirectory(in, files);
  KS_ASSERT(CreatePath(out));
  for (Directory::Cursor c(files); c.Valid(); c++) {
    const LString name = c().Name();
    if (JustExtension(name) != "ico") continue;
    ConvertOne("ConvertIcosToPNGs", in + name, out + JustName(name) + ".png", size);
  }
  if (!recurse) return;
  Directory folders;
  GetSubdirsInDirectory(in, folders);
  for (Directory::Cursor c(folders); c.Valid(); c++)
    ConvertIcosToPNGs(in + c().Name(), out + c().Name(), size, recurse);
}
