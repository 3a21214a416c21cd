// `IniResource`: one settings text carried as a block of bytes, with where the bytes come from
// (a resource of type 1000 in a module, a file, a block of memory, a `Profile` rendered as
// text), stored plain or compressed.
//
// The compressed form (all numbers big-endian):
//
//   offset   size     content
//   0        4        signature 58 50 5A 19
//   4        4        length L of the data block
//   8        L        the plain text as one "ZL" compressed block, level 2 (compressor.h)
//   8 + L    0 to 3   zero bytes up to a multiple of 4
//   after    4        signature again
//
// Bytes that do not begin with the signature are plain text. `Buffer` loads missing bytes from
// the source on first use and applies the pending conversion: freshly loaded bytes are
// decompressed; `Compress()` / `DeCompress()` ask for a conversion at the next `Buffer`.
//
// Even the const operations load and convert the bytes, so one object must not be used from
// two threads at once; copies are independent. Errors are `Xmsg`: "Failed to extract INIFILE
// resource", "Failed to open IniResource file " + name, "Failed to read IniResource file " + name, a damaged compressed form, and the
// texts of `SendToFile` / `SendToTempFile`. Files written with "delete later" are deleted when
// the object is destroyed.
#pragma once

#include <memory>

#include "collect/dbbase/oid.h"
#include "collect/containers/string_list.h"
#include "standard/example_registry.h"
#include "standard/lstring.h"
#include "standard/res_id.h"
#include "standard/stream.h"
#include "standard/widths.h"

class MemBuffer;
class Profile;

class IniResource : public BaseExample, public VersionedObject {
 public:
  // The signature that opens and closes the compressed form.
  static const unsigned char signature[4];
  static constexpr unsigned int signatureLength = 4;

  // The resource type of settings texts.
  static constexpr int kResourceType = 1000;

  IniResource();
  // Source: the type-1000 resource `id` of the module (null: the modules in search order);
  // nothing is loaded yet.
  IniResource(const HINSTANCE& module, const ResId& id);
  // Source: the file of that name; nothing is loaded yet.
  explicit IniResource(const LString& fileName);
  // A copy of the bytes (with a zero after them, not counted).
  IniResource(const char* bytes, const unsigned int& length);
  // A copy of the buffer's unread bytes (the buffer keeps them).
  explicit IniResource(const MemBuffer& buffer);
  // The profile's text store as settings text.
  explicit IniResource(const Profile& profile);
  IniResource(const IniResource& other);
  // Takes the other's bytes as its `Buffer` gives them (loading and converting them there).
  IniResource& operator=(const IniResource& other);
  ~IniResource() override;

  void Compress() const { conversion = kCompress; }
  void DeCompress() const { conversion = kDecompress; }
  // The bytes and their number, loaded and converted as pending.
  const char* Buffer(unsigned int& length) const;
  const char* Buffer() const;
  const unsigned int& Len() const;

  // Whether the module holds a type-1000 resource `id` (language neutral).
  static bool Exists(const HINSTANCE& module, const ResId& id);

  // Writes the bytes to the file (compressing the object's own bytes first unless `plain`);
  // with `deleteLater` the file is deleted with the object. Nothing is written when there are
  // no bytes.
  void SendToFile(const LString& fileName, const bool& plain, const bool& deleteLater) const;
  // The same into a new temporary file, whose name is returned (empty when there are no bytes).
  LString SendToTempFile(const bool& plain, const bool& deleteLater) const;

  static std::unique_ptr<BaseExample> CreateAnInstance();
  static BaseExample::Registration registor;
  // The example: the four bytes "Test".
  void LoadExample() override;
  void StreamExample(InStream* inStream, OutStream* outStream) override;
  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& version) override { loadVersion = version; }

  // The stream form: in named mode a group "<field> (IniResource)"; the field "version"; the
  // field "buffer", the bytes as held (nothing is loaded or converted) as one counted block.
  static void _Streamer(InStream* inStream, OutStream* outStream, IniResource& resource);
  KS_STREAM_MEMBERS(IniResource)

 private:
  enum Conversion : DWORD { kNone = 0, kCompress = 1, kDecompress = 2 };

  void SetBytes(const char* bytes, unsigned int length) const;
  void ExtractResource() const;
  void ExtractFile() const;
  void ExtractInternal() const;
  void CompressInternal() const;

  mutable DWORD conversion = kNone;
  VersionId loadVersion = 2;
  ResId resId;
  HINSTANCE module = nullptr;
  mutable StringList tempFiles;
  mutable std::unique_ptr<char[]> buffer;
  mutable unsigned int bufferLength = 0;
  LString fileName;
};
