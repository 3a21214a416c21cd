#include "pubdata/reports/image_data.h"

#include "collect/containers/var_array.h"
#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "network/rpc_table.h"
#include "standard/base_resource.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/md5.h"
#include "system/class_init.h"

#define kSourcePath "source\\pubdata\\imagedata"

namespace {

void RegisterImageDataClasses() { DataClass<ImageData>::Register("ImageData"); }
void UnregisterImageDataClasses() { DataClass<ImageData>::Unregister(); }
baseClassInit g_imageDataClasses(&RegisterImageDataClasses, &UnregisterImageDataClasses, 9050, kSourcePath, __LINE__);

bool LoadResource(ImageData& image, int resourceType, const ResId& name, BitmapStoreTypes format) {
  const baseResource found(ResId(resourceType), name);
  if (!found.IsOK()) return false;
  image.Data(MemoryBuffer(found.Ptr(), found.Size()), format);
  return true;
}

// "GetImageFromResources": the picture resource named by the one parameter.
void GetImageFromResources(Variable& result, const VarArray& params) {
  // The parameters come from a remote caller: a wrong count is refused, not a program failure.
  if (params.Count() != 1) ThrowXmsg("GetImageFromResources: Error: params.Count() == 1 does not hold");
  const LString name = static_cast<LString>(params[0].Value());
  ImageData image;
  const bool found = LoadImageFromResources(image, ResId(name));
  VarArray answer;
  answer.Append(Variable("ok"), Variable(found));
  if (found) {
    answer.Append(Variable("type"), Variable(BitmapStoreTypesToStr(image.Type())));
    answer.Append(Variable("data"), Variable(image.Data()));
    answer.Append(Variable("dataLen"), Variable(static_cast<DWORD>(image.Data().Len())));
  } else {
    DebugString("GetImageFromResources: Error: could not find image name=" + name, kSourcePath, __LINE__);
  }
  result = static_cast<const TwoTupleList&>(answer);
}

_CreateRPC g_getImageFromResources("GetImageFromResources", &GetImageFromResources, &typeid(TwoTupleList),
                                   RPCParamTypes<LString>::list, __stdPackage());

}  // namespace

LString BitmapStoreTypesToStr(const BitmapStoreTypes& type) {
  switch (type) {
    case bitmapBMP: return "bmp";
    case bitmapJPEG: return "jpg";
    case bitmapPNG: return "png";
    default: return "unknown";
  }
}

ImageData::ImageData(const ImageData& other) : NamedDefinition(), VersionedObject() { *this = other; }

ImageData& ImageData::operator=(const ImageData& other) {
  if (this == &other) return *this;
  Clear();
  type = other.type;
  buffer.Store(other.buffer);
  return *this;
}

ImageData::~ImageData() { Clear(); }

void ImageData::Data(const MemBuffer& bytes, const BitmapStoreTypes& format) {
  Clear();
  buffer.Store(bytes);
  type = format;
}

void ImageData::Clear() {
  type = bitmapNone;
  buffer.Reset();
  hash = LString();
}

const LString& ImageData::GetHash() const {
  if (hash.empty()) {
    MD5Hash digest;
    digest.Hash(buffer);
    hash = to_lower(digest.Readable());
  }
  return hash;
}

KS_RECORD_CLASS_DEFINITIONS(ImageData)

void ImageData::Describe(DataDefinition& definition) {
  MemberTable<ImageData>(definition)
      .Member<&ImageData::loadVersion>("loadVersion")
      .Member<&ImageData::type>("type")
      .Member<&ImageData::buffer>("buffer");
}

void ImageData::_Streamer(InStream* inStream, OutStream* outStream, ImageData& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "ImageData");
  if (outStream != nullptr) a.Clear();  // reading replaces the bytes (a buffer read appends)
  StreamMember(inStream, outStream, "loadVersion", a.loadVersion);
  unsigned int format = a.type;
  StreamMember(inStream, outStream, "type", format);
  a.type = static_cast<BitmapStoreTypes>(format);
  StreamMember(inStream, outStream, "buffer", a.buffer);
  group.End();
}

bool LoadImageFromResources(ImageData& image, const ResId& name) {
  return LoadResource(image, kResTypePngImage, name, bitmapPNG) ||
         LoadResource(image, kResTypeJpegImage, name, bitmapJPEG);
}
