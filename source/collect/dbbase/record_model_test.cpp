#include "collect/dbbase/record_model.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "collect/dbbase/named_values.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"

namespace {

std::string ModelBlobBytes(const Blob& blob) { return std::string(reinterpret_cast<const char*>(blob.Data()), blob.Size()); }

TEST(Blob, ResizeKeepsLeadingBytesAndZeroFills) {
  Blob blob;
  blob.Set("0123456789", 10);
  Blob::Resize(blob, 4);
  EXPECT_EQ(ModelBlobBytes(blob), "0123");
  Blob::Resize(blob, 10);
  EXPECT_EQ(ModelBlobBytes(blob), std::string("0123") + std::string(6, '\0'));
  Blob::Resize(blob, 0);
  EXPECT_EQ(blob.Size(), 0u);
  EXPECT_EQ(blob.Data(), nullptr);
}

TEST(Blob, CopiesAndReplacements) {
  Blob empty;
  Blob fromNull(nullptr), fromEmpty(&empty);
  EXPECT_EQ(fromNull.Data(), nullptr);
  EXPECT_EQ(fromEmpty.Size(), 0u);

  Blob full;
  full.Set("abc", 3);
  Blob copy(&full);
  EXPECT_EQ(ModelBlobBytes(copy), "abc");
  Blob::Replace(copy, empty);
  EXPECT_EQ(copy.Size(), 0u);
  EXPECT_EQ(copy.Data(), nullptr);

  MemBuffer buffer;
  buffer.Store("xyz", 3);
  copy.Set(buffer);
  EXPECT_EQ(ModelBlobBytes(copy), "xyz");
  EXPECT_EQ(buffer.Len(), 3u);  // not consumed
}

TEST(BlobData, LoadingChangingAndEmptying) {
  BlobData column;
  EXPECT_FALSE(column.Loaded());
  EXPECT_FATAL(column.BlobPointer(), "Loaded()");
  column.Empty();
  EXPECT_FALSE(column.Changed());  // nothing stored: nothing to change
  column.Init(3, 1234);
  EXPECT_FALSE(column.Loaded());
  column.Empty();
  EXPECT_TRUE(column.Changed());

  Blob bytes;
  bytes.Set("data", 4);
  column.Replace(bytes);
  EXPECT_TRUE(column.Changed());
  EXPECT_EQ(ModelBlobBytes(column.BlobPointer()), "data");
  column.Init(3, 1234);  // rebinding drops the bytes and the flag
  EXPECT_FALSE(column.Loaded());
  EXPECT_FALSE(column.Changed());

  const BlobData& stored = column;
  EXPECT_FATAL(stored.Empty(), "Address() == NULL");
  column.NullOut();
  EXPECT_EQ(column.FieldNumber(), 0);
  EXPECT_EQ(column.Address(), 0u);
}

TEST(BlobData, CopyBindsLikeTheOtherAndCopiesLoadedBytes) {
  BlobData source;
  source.Init(5, 900);
  Blob bytes;
  bytes.Set("xy", 2);
  source.Replace(bytes);
  BlobData copy(source);
  EXPECT_EQ(copy.FieldNumber(), 5);
  EXPECT_EQ(copy.Address(), 900u);
  EXPECT_EQ(ModelBlobBytes(copy.BlobPointer()), "xy");
  EXPECT_NE(&copy.BlobPointer(), &source.BlobPointer());
}

TEST(baseModel, StreamsItsNumberAsOneSignedWord) {
  baseModel model;
  model.objID = -1;
  XDRInOutStream stream;
  stream << model;
  EXPECT_EQ(testing_bytes::Hex(stream), "FF FF FF FF");
  baseModel back;
  stream >> back;
  EXPECT_EQ(back.objID, -1);
}

TEST(baseModel, TravelsAsNamedValues) {
  baseModel model;
  model.objID = 7;
  Variable value;
  model >> value;
  ASSERT_EQ(value.Type(), 10u);
  const TwoTupleList list = static_cast<TwoTupleList>(value);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list[0].Name(), LString("objID"));
  EXPECT_EQ(list[0].Value().Type(), 4u);  // LargeInt
  EXPECT_EQ(static_cast<LONG>(list[0].Value()), 7);

  baseModel back;
  back << value;
  EXPECT_EQ(back.objID, 7);
  EXPECT_THROW(back << Variable(LONG{3}), Xmsg);
}

TEST(baseModel, ClonesOnlyFromAnotherRecord) {
  baseModel source, target;
  source.objID = 42;
  target.Clone(source);
  EXPECT_EQ(target.objID, 42);
  struct Other : Cloner {
    void Clone(const Cloner&) override {}
  } other;
  EXPECT_THROW(target.Clone(other), std::bad_cast);
  EXPECT_NE(DataDefinition::FindDefinition("baseModel"), nullptr);
  EXPECT_EQ(DataDefinition::FindDefinition("BaseModel"), nullptr);
}

}  // namespace
