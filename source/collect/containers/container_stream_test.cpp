#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/streamable.h"
#include "collect/containers/string_hash.h"
#include "collect_testing/expect_fatal.h"
#include "standard/memory_stream.h"

namespace {

// The bytes a sink wrote.
std::vector<unsigned char> SinkBytes(XDRInStream& sink) {
  std::vector<unsigned char> bytes(sink.Len());
  sink.Peek(bytes.data(), sink.Len());
  return bytes;
}

TEST(ContainerStreams, ListWritesCountThenItemsAndReadingReplaces) {
  StreamableList<int> list;
  list.Append(7);
  list.Append(-1);
  XDRInStream sink;
  sink << static_cast<const ListStream&>(list);
  EXPECT_EQ(SinkBytes(sink), (std::vector<unsigned char>{0, 0, 0, 2, 0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0xFF}));
  StreamableList<int> back;
  back.Append(99);
  XDROutStream source(sink);
  source >> static_cast<ListStream&>(back);
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(*back.At(back.First()), 7);
  EXPECT_EQ(*back.At(back.Last()), -1);
}

TEST(ContainerStreams, ArrayFillsEmptySlotsWhenWritten) {
  StreamableArray<LString> array;
  array[2] = "c";  // slots 0 and 1 stay empty until written
  XDRInStream sink;
  sink << static_cast<const ArrayStream&>(array);
  EXPECT_EQ(SinkBytes(sink), (std::vector<unsigned char>{0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'c', 0, 0, 0}));
  StreamableArray<LString> back;
  XDROutStream source(sink);
  source >> static_cast<ArrayStream&>(back);
  EXPECT_EQ(back.Count(), 3u);
  EXPECT_EQ(back[2], "c");
}

class IntTree : public StreamableiAVLTree<int> {
 public:
  signed char Compare(const int& a, const int& b) const override { return a < b ? -1 : (a > b ? 1 : 0); }
};

class UniqueIntTree : public StreamableTree<iAVLTreeUniq<int>> {
 public:
  signed char Compare(const int& a, const int& b) const override { return a < b ? -1 : (a > b ? 1 : 0); }
};

TEST(ContainerStreams, TreeWritesLevelByLevel) {
  IntTree tree;
  for (int i : {1, 2, 3, 4, 5}) tree.Insert(i);  // root 2; children 1 and 4; grandchildren 3 and 5
  XDRInStream sink;
  sink << static_cast<const __AVLStream&>(tree);
  std::vector<unsigned char> expected;
  for (int v : {5, 2, 1, 4, 3, 5}) expected.insert(expected.end(), {0, 0, 0, static_cast<unsigned char>(v)});
  EXPECT_EQ(SinkBytes(sink), expected);
  IntTree back;
  XDROutStream source(sink);
  source >> static_cast<__AVLStream&>(back);
  EXPECT_TRUE(back.IsEqual(tree));
}

TEST(ContainerStreams, DuplicateKeysFromOutsideRaiseXmsg) {
  XDRInStream sink;
  for (int v : {2, 7, 7}) sink << v;
  UniqueIntTree tree;
  XDROutStream source(sink);
  EXPECT_XMSG(source >> static_cast<__AVLStream&>(tree), "Duplicate key in tree stream");
  EXPECT_EQ(tree.Count(), 1u);  // what was read before stays
}

struct NamedElement {
  LString name;
  int value = 0;
  static void _Streamer(InStream* in, OutStream* out, NamedElement& n) {
    if (in) *in << n.name << n.value;
    else *out >> n.name >> n.value;
  }
};

class NamedDict : public StreamableDictionaryRef<NamedElement, LString> {
 public:
  NamedDict() : StreamableDictionaryRef(10) {}
  DWORD ItemHash(const NamedElement& item) const override { return StringHash(item.name); }
  DWORD KeyHash(const LString& key) const override { return StringHash(key); }
  bool ItemEquals(const NamedElement& a, const NamedElement& b) const override { return a.name == b.name; }
  bool KeyEquals(const NamedElement& item, const LString& key) const override { return item.name == key; }
};

TEST(ContainerStreams, DictionaryReadingOwnsItsItemsAndRefusesDuplicates) {
  XDRInStream sink;
  sink << 2u << LString("a") << 1 << LString("b") << 2;
  NamedDict dict;
  XDROutStream source(sink);
  source >> dict;
  EXPECT_TRUE(dict.IsOwner());
  EXPECT_EQ(dict.Find("b")->value, 2);
  XDRInStream twice;
  twice << 2u << LString("a") << 1 << LString("a") << 2;
  XDROutStream again(twice);
  EXPECT_XMSG(again >> dict, "Duplicate key in dictionary stream");
}

}  // namespace
