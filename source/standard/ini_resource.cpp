#include "standard/ini_resource.h"

#include <cstring>

#include "standard/base_resource.h"
#include "standard/check.h"
#include "standard/compressor.h"
#include "standard/debug_log.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/folders.h"
#include "standard/mem_buffer.h"
#include "standard/memory_stream.h"
#include "standard/path_tools.h"
#include "standard/profile.h"

#define kSourcePath "source\\standard\\iniresource"

const unsigned char IniResource::signature[4] = {0x58, 0x50, 0x5A, 0x19};

BaseExample::Registration IniResource::registor("IniResource", &IniResource::CreateAnInstance);

IniResource::IniResource() = default;

IniResource::IniResource(const HINSTANCE& module, const ResId& id) : resId(id), module(module) {}

IniResource::IniResource(const LString& fileName) : fileName(fileName) {}

IniResource::IniResource(const char* bytes, const unsigned int& length) { SetBytes(bytes, length); }

IniResource::IniResource(const MemBuffer& from) { SetBytes(from.DataPtr(), from.Len()); }

IniResource::IniResource(const Profile& profile) {
  const LString text = profile.IniFileString();
  SetBytes(text.c_str(), text.length());
}

IniResource::IniResource(const IniResource& other) : BaseExample(), VersionedObject() { *this = other; }

IniResource& IniResource::operator=(const IniResource& other) {
  if (this == &other) return *this;
  resId = other.resId;
  module = other.module;
  buffer.reset();
  bufferLength = 0;
  unsigned int length = 0;
  const char* bytes = other.Buffer(length);
  SetBytes(bytes, length);
  conversion = other.conversion;
  return *this;
}

IniResource::~IniResource() {
  for (DWORD i = 0; i < tempFiles.Count(); ++i) {
    try {
      FileDelete(tempFiles[i]);
    } catch (...) {
      // A file that cannot be deleted is left; the next one is tried.
    }
  }
}

// The bytes are always followed by a zero, so that a text can be read as a C string; the
// zero is not counted.
void IniResource::SetBytes(const char* bytes, unsigned int length) const {
  if (bytes == nullptr || length == 0) {
    buffer.reset();
    bufferLength = 0;
    return;
  }
  auto copy = std::make_unique<char[]>(static_cast<std::size_t>(length) + 1);
  std::memcpy(copy.get(), bytes, length);
  copy[length] = 0;
  buffer = std::move(copy);
  bufferLength = length;
}

const char* IniResource::Buffer(unsigned int& length) const {
  // An object without a source has no bytes.
  if (!buffer && (fileName.length() > 0 || !resId.IsNULL())) {
    if (fileName.length() > 0)
      ExtractFile();
    else
      ExtractResource();
    conversion = kDecompress;  // freshly loaded bytes may be in the compressed form
  }
  if (conversion == kCompress) {
    conversion = kNone;
    CompressInternal();
  } else if (conversion == kDecompress) {
    conversion = kNone;
    ExtractInternal();
  }
  length = bufferLength;
  return buffer.get();
}

const char* IniResource::Buffer() const {
  unsigned int length;
  return Buffer(length);
}

const unsigned int& IniResource::Len() const {
  unsigned int length;
  Buffer(length);
  return bufferLength;
}

bool IniResource::Exists(const HINSTANCE& module, const ResId& id) {
  return baseResource::Exists(kResourceType, id, module, 0);
}

void IniResource::ExtractResource() const {
  KS_REQUIRE(!resId.IsNULL());
  Resource<char> IniBlob(kResourceType, resId, module, 0);
  if (!IniBlob.baseResource::IsOK()) ThrowXmsg("Failed to extract INIFILE resource");
  SetBytes(static_cast<const char*>(IniBlob.Ptr()), IniBlob.Size());
}

void IniResource::ExtractFile() const {
  KS_REQUIRE(fileName.length() > 0);
  // A file that has gone is a failed open, not a broken program.
  PhysicalFile file;
  if (!::Exists(fileName) || !file.OpenReadOnly(fileName, fm_Binary, false, __FILE__, __LINE__))
    ThrowXmsg("Failed to open IniResource file " + fileName);
  buffer.reset();
  bufferLength = 0;
  const DWORD length = file.Length();
  auto bytes = std::make_unique<char[]>(static_cast<std::size_t>(length) + 1);
  if (length > 0 && file.Read(bytes.get(), length) != length) ThrowXmsg("Failed to read IniResource file " + fileName);
  SetBytes(bytes.get(), length);
}

void IniResource::ExtractInternal() const {
  if (bufferLength < signatureLength || std::memcmp(buffer.get(), signature, signatureLength) != 0) return;
  XDRInOutStream stored;
  stored.Store(buffer.get() + signatureLength, bufferLength - signatureLength);
  StreamBlock block = ReadBlock(stored);
  XDRInOutStream packed;
  packed.Store(block.bytes.get(), block.length);
  XDRInOutStream plain;
  Compressor::Decompress(packed, plain);
  // The bytes come from files and resources: a missing closing signature is a damaged text.
  if (stored.Len() < signatureLength || std::memcmp(stored.DataPtr(), signature, signatureLength) != 0)
    ThrowXmsg("IniResource: compressed settings without their closing signature");
  SetBytes(plain.DataPtr(), plain.Len());
}

void IniResource::CompressInternal() const {
  if (bufferLength <= 3 || std::memcmp(buffer.get(), signature, signatureLength) == 0) return;
  XDRInOutStream plain;
  plain.Store(buffer.get(), bufferLength);
  XDRInOutStream packed;
  Compressor::Compress(plain, packed, "ZL", Compressor::Level2);
  XDRInOutStream compressed;
  compressed.Put(signature, signatureLength);
  compressed.PutData(packed.DataPtr(), packed.Len());
  compressed.Put(signature, signatureLength);
  SetBytes(compressed.DataPtr(), compressed.Len());
}

void IniResource::SendToFile(const LString& name, const bool& plain, const bool& deleteLater) const {
  if (!buffer) Buffer();
  if (!buffer) return;
  if (!plain) CompressInternal();
  const LString path = FullPathName(name);
  if (::Exists(path)) FileDelete(path);
  if (!CreatePath(path)) ThrowXmsg("Failed to create path for " + path);
  PhysicalFile file;
  if (!file.OpenWriteOnly(path, fm_Binary, false, fc_Create, __FILE__, __LINE__))
    ThrowXmsg("Unable to create file " + path + " for ini file operation");
  if (deleteLater) tempFiles.Append(path);
  if (file.Write(buffer.get(), bufferLength) != bufferLength) ThrowXmsg("Failed write to " + path);
  file.Close();
}

LString IniResource::SendToTempFile(const bool& plain, const bool& deleteLater) const {
  if (!buffer) Buffer();
  if (!buffer) return LString();
  PhysicalFile temporary;
  if (!temporary.CreateTempFile(fm_Binary, "_", LString(), __FILE__, __LINE__))
    ThrowXmsg("Unable to create temp file for ini file operation");
  const LString name = temporary.FileName();
  temporary.Close();
  SendToFile(name, plain, deleteLater);
  return name;
}

std::unique_ptr<BaseExample> IniResource::CreateAnInstance() { return std::make_unique<IniResource>(); }

void IniResource::LoadExample() {
  resId = ResId();
  module = nullptr;
  tempFiles.Clear();
  fileName = LString();
  SetBytes("Test", 4);
}

void IniResource::StreamExample(InStream* inStream, OutStream* outStream) { _Streamer(inStream, outStream, *this); }

void IniResource::_Streamer(InStream* inStream, OutStream* outStream, IniResource& resource) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "IniResource");
  StreamMember(inStream, outStream, "version", resource.loadVersion);
  {
    StreamFieldName field(StreamOf(inStream, outStream), "buffer");
    if (inStream) {
      inStream->PutData(resource.buffer.get(), resource.bufferLength);
    } else {
      StreamBlock block = ReadBlock(*outStream);
      resource.SetBytes(block.bytes.get(), block.length);
    }
  }
  group.End();
}
