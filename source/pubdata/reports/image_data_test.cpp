#include "pubdata/reports/image_data.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "hex_bytes.h"
#include "network/rpc_table.h"
#include "standard/memory_stream.h"
#include "support/debug_log_capture.h"

namespace {

std::string PictureBytes(const ImageData& image) { return std::string(image.Data().DataPtr(), image.Data().Len()); }

ImageData Picture(const std::string& bytes, BitmapStoreTypes type) {
  ImageData image;
  image.Data(MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())), type);
  return image;
}

TEST(ImageData, HashIsTheLowerCaseMd5OfTheBytes) {
  const ImageData empty;
  EXPECT_EQ(empty.Type(), bitmapNone);
  EXPECT_EQ(empty.Data().Len(), 0u);
  EXPECT_EQ(empty.GetHash(), "d41d8cd98f00b204e9800998ecf8427e");  // RFC 1321: MD5 ("")

  ImageData image = Picture("abc", bitmapPNG);
  EXPECT_EQ(image.GetHash(), "900150983cd24fb0d6963f7d28e17f72");  // RFC 1321: MD5 ("abc")
  EXPECT_EQ(image.GetHash(), "900150983cd24fb0d6963f7d28e17f72");
  image.Data(MemoryBuffer("", 0), bitmapBMP);
  EXPECT_EQ(image.GetHash(), "d41d8cd98f00b204e9800998ecf8427e");
  image.Clear();
  EXPECT_EQ(image.Type(), bitmapNone);
}

TEST(ImageData, CopiesTakeBytesAndTypeButKeepTheirVersion) {
  ImageData image = Picture("abc", bitmapJPEG);
  image.ForceLoadVersion(3);
  const ImageData copy(image);
  EXPECT_EQ(copy.GetLoadVersion(), 1u);
  EXPECT_EQ(copy.Type(), bitmapJPEG);
  EXPECT_EQ(PictureBytes(copy), "abc");
  EXPECT_EQ(copy.GetHash(), image.GetHash());
  ImageData assigned;
  assigned.ForceLoadVersion(2);
  assigned = image;
  EXPECT_EQ(assigned.GetLoadVersion(), 2u);
  EXPECT_EQ(PictureBytes(assigned), "abc");
}

TEST(ImageData, StreamFormIsVersionTypeAndCountedBytes) {
  const ImageData image = Picture("abc", bitmapPNG);
  XDRInStream sink;
  sink << image;
  EXPECT_EQ(testing_bytes::Hex(sink), "00 00 FF 00 00 00 00 01 00 00 00 05 00 00 00 03 61 62 63 00");

  ImageData read = Picture("old bytes", bitmapBMP);
  EXPECT_EQ(read.GetHash().length(), 32u);
  XDROutStream source(sink);
  source >> read;
  EXPECT_EQ(read.Type(), bitmapPNG);
  EXPECT_EQ(PictureBytes(read), "abc");
  EXPECT_EQ(read.GetHash(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(ImageData, FormatNames) {
  const struct {
    DWORD type;
    const char* name;
  } cases[] = {{0, "unknown"}, {3, "bmp"}, {4, "jpg"}, {5, "png"}, {1, "unknown"}, {99, "unknown"}};
  for (const auto& c : cases) EXPECT_EQ(BitmapStoreTypesToStr(static_cast<BitmapStoreTypes>(c.type)), c.name);
}

TEST(ImageData, ResourcePicturesArePngBeforeJpeg) {
  ImageData image = Picture("kept", bitmapBMP);
  EXPECT_FALSE(LoadImageFromResources(image, "NoSuchPicture"));
  EXPECT_EQ(PictureBytes(image), "kept");
  ASSERT_TRUE(LoadImageFromResources(image, "bothkinds"));
  EXPECT_EQ(image.Type(), bitmapPNG);
  EXPECT_EQ(image.GetHash(), "6c0cf0948e03090bd23e53d44953fbfe");  // md5sum of blue.png
  ASSERT_TRUE(LoadImageFromResources(image, "JPEGONLY"));
  EXPECT_EQ(image.Type(), bitmapJPEG);
  EXPECT_EQ(image.Data().Len(), 17u);
}

TEST(ImageData, TheRemoteFunctionServesResourcePictures) {
  const RPCTableEntry* entry = LocateRPC("GetImageFromResources");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->RequiresAuthentication());

  VarArray params;
  params.Append(Variable("JPEGONLY"));
  Variable result;
  LString error;
  ASSERT_TRUE(entry->Call(result, params, error)) << error.c_str();
  const VarArray answer(static_cast<TwoTupleList>(result));
  ASSERT_EQ(answer.Count(), 4u);
  EXPECT_EQ(answer[0].Name(), "ok");
  EXPECT_TRUE(static_cast<bool>(answer[Variable("ok")]));
  EXPECT_EQ(answer[1].Name(), "type");
  EXPECT_EQ(static_cast<LString>(answer[Variable("type")]), "jpg");
  EXPECT_EQ(static_cast<MemoryBuffer>(answer[Variable("data")]).Len(), 17u);
  EXPECT_EQ(static_cast<DWORD>(answer[Variable("dataLen")]), 17u);

  DebugLogCapture log;
  VarArray missing;
  missing.Append(Variable("NoSuchPicture"));
  ASSERT_TRUE(entry->Call(result, missing, error));
  const VarArray none(static_cast<TwoTupleList>(result));
  EXPECT_EQ(none.Count(), 1u);
  EXPECT_FALSE(static_cast<bool>(none[Variable("ok")]));
  EXPECT_TRUE(log.Contains("GetImageFromResources: Error: could not find image name=NoSuchPicture"));

  // A remote caller's wrong parameter count is refused, not a failed program check.
  for (DWORD count : {0u, 2u}) {
    VarArray wrong;
    for (DWORD i = 0; i < count; ++i) wrong.Append(Variable("JPEGONLY"));
    EXPECT_FALSE(entry->Call(result, wrong, error));
    EXPECT_EQ(error, "GetImageFromResources: Error: params.Count() == 1 does not hold");
  }
}

}  // namespace
