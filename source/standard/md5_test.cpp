#include "standard/md5.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "standard/check.h"
#include "standard/file_base.h"
#include "standard/memory_stream.h"
#include "hex_bytes.h"
#include "support/scratch_folder.h"

namespace {

// Bytes (i * 7 + 3) mod 256 for i = 0 .. n-1, which include zero bytes.
LString PatternBytes(unsigned int n) {
  LString text;
  for (unsigned int i = 0; i < n; ++i) text += static_cast<char>((i * 7 + 3) % 256);
  return text;
}

// Hands out the given pieces, in order.
class PieceRequestor : public MD5Hash::Requestor {
 public:
  explicit PieceRequestor(std::vector<LString> pieces) : pieces_(std::move(pieces)) {}
  bool MoreToCome() override { return next_ < pieces_.size(); }
  MemBuffer Next() override {
    if (onNext) onNext(next_);
    const LString& piece = pieces_[next_++];
    MemoryBuffer buffer(piece.c_str(), piece.length());
    return buffer;
  }
  std::function<void(std::size_t)> onNext;

 private:
  std::vector<LString> pieces_;
  std::size_t next_ = 0;
};

}  // namespace

TEST(MD5Hash, Rfc1321TestSuite) {
  // RFC 1321, appendix A.5.
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const Case& c : cases) EXPECT_EQ(MD5Hash(c.text).Readable(), c.digest) << c.text;
}

TEST(MD5Hash, LengthsAroundBlockBoundaries) {
  // Reference digests from Python: hashlib.md5(bytes((i*7+3)%256 for i in range(n))).hexdigest()
  struct Case {
    unsigned int length;
    const char* digest;
  };
  const Case cases[] = {
      {55, "52C0E574E1198DE5FE3F8F11440DCB1B"},   {56, "46C9907FC908EE68B1E7B8E71286A518"},
      {57, "1C805DD236C35CAB25FCB1BC73802C51"},   {63, "A62F6D59E837867693F042F5B8F5A236"},
      {64, "7160B8FB5E9E4023D549C3971FBAEEAD"},   {65, "70BD662E7AEFBDA85A0F7244167B7897"},
      {127, "ACCE2474D6CC8302120D09C818D17EF7"},  {128, "10B2DA1A82F16D99A81A7203FE9F02CB"},
      {4095, "53DE317667CA40D9642E2D859BFBFD16"}, {4096, "D105289F5617C241F52A191C6B2FC809"},
      {4097, "C7CFB8A6D3D4929F9035E0918250B62D"},
  };
  for (const Case& c : cases) {
    const LString bytes = PatternBytes(c.length);
    EXPECT_EQ(MD5Hash(bytes).Readable(), c.digest) << c.length;
    // Fed one byte at a time, the same digest.
    MD5Hash::Context context;
    for (unsigned int i = 0; i < bytes.length(); ++i) context.Update(bytes.c_str() + i, 1);
    EXPECT_EQ(context.Finish().Readable(), c.digest) << c.length;
  }
}

TEST(MD5Hash, MillionAsThroughTheRequestor) {
  // One million times "a" (digest from Python's hashlib). Pieces of odd sizes cross the slices.
  std::vector<LString> pieces;
  unsigned int total = 0;
  for (unsigned int size = 1; total < 1000000; size = size * 3 % 10007 + 1) {
    const unsigned int take = size < 1000000 - total ? size : 1000000 - total;
    pieces.emplace_back('a', take);
    total += take;
  }
  PieceRequestor requestor(std::move(pieces));
  MD5Hash digest;
  requestor.Run(digest);
  EXPECT_EQ(digest.Readable(), "7707D6AE4E027C70EEA2A935C2296F21");
}

TEST(MD5Hash, ProgressiveDigestDuringARun) {
  PieceRequestor requestor({"ab", "c", "def"});
  std::vector<LString> seen;
  requestor.onNext = [&](std::size_t) { seen.push_back(requestor.Progressive().Readable()); };
  MD5Hash digest;
  requestor.Run(digest);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], MD5Hash("").Readable());
  EXPECT_EQ(seen[1], MD5Hash("ab").Readable());
  EXPECT_EQ(seen[2], MD5Hash("abc").Readable());
  EXPECT_EQ(digest, MD5Hash("abcdef"));
  // Outside a run there is no running digest.
  EXPECT_THROW(requestor.Progressive(), Xfatal);
}

TEST(MD5Hash, RunEndsWhenTheProducerThrows) {
  PieceRequestor requestor({"ab", "c"});
  requestor.onNext = [](std::size_t index) {
    if (index == 1) ThrowXmsg("producer failed");
  };
  MD5Hash digest;
  EXPECT_THROW(requestor.Run(digest), Xmsg);
  EXPECT_EQ(digest, MD5Hash());  // not set
  EXPECT_THROW(requestor.Progressive(), Xfatal);
}

TEST(MD5Hash, ReadableTextBothWays) {
  const MD5Hash empty;
  EXPECT_EQ(empty.Readable(), LString('0', 32));
  EXPECT_EQ(MD5Hash::Count(), 16u);

  MD5Hash hash;
  hash.Readable("900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(hash, MD5Hash("abc"));
  EXPECT_EQ(hash.Readable(), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(hash[0], 0x90);
  EXPECT_EQ(hash.Bytes()[15], 0x72);
  EXPECT_NE(hash, empty);

  MD5Hash copy(hash);
  EXPECT_EQ(copy, hash);
  copy.Hash("abd");
  EXPECT_NE(copy, hash);

  EXPECT_THROW(hash.Readable("900150983CD24FB0"), Xfatal);
  EXPECT_THROW(hash.Readable("900150983CD24FB0D6963F7D28E17FZZ"), Xmsg);
  EXPECT_EQ(hash, MD5Hash("abc"));  // unchanged by a failed read
  EXPECT_THROW(hash[16], Xfatal);
}

TEST(MD5Hash, DigestsBufferAndFileWithoutConsumingOrMoving) {
  // 100000 bytes of the fixture pattern cross the file reader's chunks.
  const LString bytes = PatternBytes(100000);
  const MD5Hash expected(bytes);

  MemoryBuffer buffer(bytes.c_str(), bytes.length());
  MD5Hash fromBuffer;
  fromBuffer.Hash(buffer);
  EXPECT_EQ(fromBuffer, expected);
  EXPECT_EQ(buffer.Len(), bytes.length());  // nothing consumed

  testing_support::ScratchFolder folder;
  folder.Put("data.bin", std::string(bytes.c_str(), bytes.length()));
  PhysicalFile file;
  ASSERT_TRUE(file.OpenReadOnly(folder / "data.bin", fm_Binary, false, __FILE__, __LINE__));
  file.Position(1234);
  MD5Hash fromFile;
  fromFile.Hash(file);
  EXPECT_EQ(fromFile, expected);
  EXPECT_EQ(file.Position(), 1234u);
}

TEST(MD5Hash, StreamsAsOneCountedBlockOfSixteenBytes) {
  const MD5Hash digest("abc");  // RFC 1321: 900150983CD24FB0D6963F7D28E17F72
  XDRInOutStream stream;
  stream << digest;
  EXPECT_EQ(testing_bytes::Hex(static_cast<const MemBuffer&>(stream)),
            "00 00 00 10 90 01 50 98 3C D2 4F B0 D6 96 3F 7D 28 E1 7F 72");
  MD5Hash back;
  stream >> back;
  EXPECT_EQ(back, digest);

  // A stored block of another length is refused and leaves the digest as it was.
  XDRInOutStream shortBlock;
  shortBlock.PutData("\x01\x02\x03", 3);
  EXPECT_THROW(shortBlock >> back, Xmsg);
  EXPECT_EQ(back, digest);
}
