// Icon to PNG: renders an icon file at a square size over the system's drawing background
// (red 214, green 211, blue 206) and encodes it as a PNG in which exactly that colour is
// transparent, in memory or into files, one file or a folder tree at a time.
//
// A process-wide cache keeps, per icon file name (as written) and size, the loaded picture
// and the PNG made from it; a change of the file's size or last-write time makes the next
// request load and convert it afresh. A failed load is cached too until the file changes.
// The cache lives from the load of the foundation library to its unload; its lock guards each
// of its operations, so a conversion's load, drawing and store are separate steps and a
// picture reloaded meanwhile keeps the older drawing out of its item.
//
// The buffer forms throw `Xmsg` on failure; `ConvertIcoToPNG` and `ConvertIcosToPNGs` turn
// every failure into a debug line.
#pragma once

#include <memory>

#include "standard/lstring.h"
#include "standard/mem_buffer.h"
#include "standard/widths.h"

struct IconPicture;

// The drawing background, which the PNG marks transparent.
inline constexpr BYTE kIconBackgroundRed = 214, kIconBackgroundGreen = 211, kIconBackgroundBlue = 206;

// The PNG of the icon file at size × size.
MemoryBuffer ConvertIcoToPngBuffer(const LString& fileName, const unsigned int& size);
// The item form: a file item (`isFile`, its name) or icon data held in memory (`isData`, its
// bytes, converted through a temporary file); `itemKey` is not used.
MemoryBuffer ConvertIcoToPngBuffer(const LString& itemKey, const bool& isFile, const LString& fileName,
                                   const bool& isData, const MemoryBuffer& data, const unsigned int& size);
// Writes the PNG of one icon file; true when written. Never throws.
bool ConvertIcoToPNG(const LString& inputFile, const LString& outputFile, const unsigned int& size);
// Converts every "ico" file (extension exactly in lower case) of a folder into "<name>.png" in
// the output folder (created with its parents), and with `recurse` the subfolders into the
// same subfolders of the output. One file's failure does not stop the others.
void ConvertIcosToPNGs(const LString& inputFolder, const LString& outputFolder, const DWORD& size,
                       const bool& recurse);

// The cache operations of the conversion, each under the cache's lock.
namespace IconImageCache {
using Handle = std::shared_ptr<const IconPicture>;
// The picture of the file at size (loaded and cached anew when the file changed); null when
// none could be loaded, or when the file does not exist and nothing was cached before.
Handle LoadImage(const LString& fileName, const unsigned int& size);
// The cached PNG of an unchanged file; a changed file empties it and answers false.
bool HasPNGBuffer(MemoryBuffer& out, const LString& fileName, const unsigned int& size);
// Keeps the PNG with the item when the item still holds the picture it was drawn from.
bool StorePNGBuffer(const MemoryBuffer& png, const Handle& handle, const LString& fileName, const unsigned int& size);
}  // namespace IconImageCache
