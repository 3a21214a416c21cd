#include "pubdata/reports/image_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "collect/dbbase/context.h"
#include "network/transport_address.h"
#include "pubdata/reports/image_data.h"

namespace {

// A cache whose fetches answer from a table of addresses, and count.
class TableCache : public BaseImageCache {
 public:
  bool FetchImage(ImageData& image, const Context&, const LString& url, const TransportAddress&) override {
    ++fetches;
    const auto found = pictures.find(url.c_str());
    if (found == pictures.end()) return false;
    image.Data(MemoryBuffer(found->second.data(), static_cast<unsigned int>(found->second.size())), bitmapPNG);
    return true;
  }
  bool CacheCharts() override { return charts; }

  std::map<std::string, std::string> pictures;
  int fetches = 0;
  bool charts = false;
};

std::string ImageBytes(const ImageData& image) { return std::string(image.Data().DataPtr(), image.Data().Len()); }

std::string Md5Of(const std::string& bytes) {
  ImageData image;
  image.Data(MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())), bitmapPNG);
  return image.GetHash().c_str();
}

class ImageCacheTest : public ::testing::Test {
 protected:
  bool Get(const std::string& url) { return cache.GetImage(image, context, url.c_str(), server); }

  TableCache cache;
  ImageData image;
  Context context;
  TransportAddress server;
};

TEST_F(ImageCacheTest, AddressesSplitIntoNameTypeAndHash) {
  struct Case {
    const char* url;
    const char* name;
    const char* type;
    const char* hash;
  };
  const Case cases[] = {
      {"?action=img&type=res&name=Logo&hash2=ab12", "Logo", "res", "ab12"},
      {"page?ACTION=img&NAME=a%20b+c", "a b c", "", ""},
      {"?action=IMG&type=res&name=Logo", "", "", ""},  // the action compares with case
      {"Logo", "", "", ""},
      {"?name=Logo&type=res", "", "", ""},
  };
  for (const Case& c : cases) {
    LString name, type, hash;
    cache.GetNameAndHash(c.url, name, type, hash);
    EXPECT_EQ(name, c.name) << c.url;
    EXPECT_EQ(type, c.type) << c.url;
    EXPECT_EQ(hash, c.hash) << c.url;
  }
}

TEST_F(ImageCacheTest, ABareNameIsAResourceThatIsNeverCached) {
  ASSERT_TRUE(Get("REDDOT"));
  EXPECT_EQ(image.Type(), bitmapPNG);
  const std::string red = ImageBytes(image);
  ASSERT_TRUE(Get("?action=img&type=res&name=reddot&hash2=" + Md5Of(red)));
  EXPECT_EQ(ImageBytes(image), red);
  EXPECT_EQ(cache.fetches, 0);
  // An action written in capitals is no "img": the whole address is taken as the resource name.
  EXPECT_FALSE(Get("?action=IMG&type=res&name=REDDOT"));
  EXPECT_EQ(image.Data().Len(), 0u);
  EXPECT_EQ(cache.fetches, 1);
}

TEST_F(ImageCacheTest, AStaleHashDropsTheEntryAndRefusesOtherPictures) {
  cache.pictures["N"] = "fetched bytes";
  ASSERT_TRUE(Get("N"));  // a bare name no resource has: fetched and kept under "n"
  EXPECT_EQ(cache.fetches, 1);
  ASSERT_TRUE(Get("n"));
  EXPECT_EQ(cache.fetches, 1);

  cache.pictures["?action=img&type=res&name=N&hash2=0000"] = "other bytes";
  EXPECT_FALSE(Get("?action=img&type=res&name=N&hash2=0000"));
  EXPECT_EQ(image.Data().Len(), 0u);
  EXPECT_EQ(cache.fetches, 2);
  // The entry is gone: the bare name is fetched again.
  ASSERT_TRUE(Get("N"));
  EXPECT_EQ(cache.fetches, 3);
  // A matching hash takes the cached entry.
  ASSERT_TRUE(Get("?action=img&type=res&name=N&hash2=" + Md5Of("fetched bytes")));
  EXPECT_EQ(cache.fetches, 3);
}

TEST_F(ImageCacheTest, ChartsAndNoCacheContextsAreNotKept) {
  const std::string chart = "?action=chart&id=7";
  cache.pictures[chart] = "chart";
  ASSERT_TRUE(Get(chart));
  ASSERT_TRUE(Get(chart));
  EXPECT_EQ(cache.fetches, 2);
  cache.charts = true;
  ASSERT_TRUE(Get(chart));
  ASSERT_TRUE(Get(chart));
  EXPECT_EQ(cache.fetches, 3);
  EXPECT_EQ(ImageBytes(image), "chart");

  cache.pictures["server/pic"] = "pic";
  context.NoCache(true);
  ASSERT_TRUE(Get("server/pic"));
  ASSERT_TRUE(Get("server/pic"));
  EXPECT_EQ(cache.fetches, 5);
}

TEST_F(ImageCacheTest, EntriesMatchIgnoringCaseUntilFlushed) {
  cache.pictures["server/Pic1"] = "one";
  ASSERT_TRUE(Get("server/Pic1"));
  ASSERT_TRUE(Get("SERVER/PIC1"));
  EXPECT_EQ(ImageBytes(image), "one");
  EXPECT_EQ(cache.fetches, 1);
  cache.Flush();
  ASSERT_TRUE(Get("server/Pic1"));
  EXPECT_EQ(cache.fetches, 2);
  EXPECT_FALSE(Get("server/missing"));
  EXPECT_EQ(image.Data().Len(), 0u);
}

}  // namespace
