// ImageData: one picture as a streamable record, and the pictures of the modules' resources.
//
// A picture holds the encoded bytes of a PNG, JPEG or BMP file as stored, their format and a
// content hash (the lower-case hexadecimal MD5 of the bytes, computed on first use and kept
// until the bytes change). A registered data class ("ImageData", version 1; every constructor
// sets version 1 and assignment never copies it). Stream form, the wire form the client's image
// cache receives:
//
//   loadVersion   VersionId   (marker word 0xFF00, then 1)
//   type          unsigned 32-bit (BitmapStoreTypes)
//   buffer        counted block of the bytes (XDR: length, bytes, zero padding to 4)
//
// The hash is never streamed; reading a picture replaces its bytes and forgets the hash.
//
// `LoadImageFromResources` finds a picture resource by name in every module, as PNG (type 1024)
// before JPEG (type 1023). The remote function "GetImageFromResources" (standard package) serves
// such pictures: one text parameter, the name; the result lists "ok" and, when found, "type",
// "data" and "dataLen". A call with any other number of parameters is refused with `Xmsg`.
//
// A picture is used by one thread at a time (`GetHash` stores the hash although it is const).
#pragma once

#include "pubdata/reports/record_class.h"
#include "collect/dbbase/oid.h"
#include "standard/lstring.h"
#include "standard/mem_buffer.h"
#include "standard/res_id.h"
#include "standard/widths.h"

enum BitmapStoreTypes : DWORD { bitmapNone = 0, bitmapBMP = 3, bitmapJPEG = 4, bitmapPNG = 5 };

inline constexpr int kResTypeJpegImage = 1023;
inline constexpr int kResTypePngImage = 1024;

// "unknown", "bmp", "jpg" or "png"; any other value gives "unknown".
LString BitmapStoreTypesToStr(const BitmapStoreTypes& type);

class ImageData : public NamedDefinition, public VersionedObject {
 public:
  ImageData() = default;
  ImageData(const ImageData& other);
  // Copies the type and the bytes; the hash is computed again when asked for, the version stays.
  ImageData& operator=(const ImageData& other);
  ~ImageData() override;

  // Replaces the bytes and the format.
  void Data(const MemBuffer& bytes, const BitmapStoreTypes& format);
  const MemoryBuffer& Data() const { return buffer; }
  BitmapStoreTypes Type() const { return type; }
  void Clear();
  // The lower-case MD5 text of the bytes (32 characters).
  const LString& GetHash() const;

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& v) override { loadVersion = v; }

  KS_RECORD_CLASS(ImageData)

 private:
  VersionId loadVersion{1};
  BitmapStoreTypes type = bitmapNone;
  MemoryBuffer buffer;
  mutable LString hash;
};

// True when a picture resource of the name was found; the picture then holds its bytes and
// format (PNG for type 1024, JPEG for type 1023). On false the picture is unchanged.
bool LoadImageFromResources(ImageData& image, const ResId& name);
