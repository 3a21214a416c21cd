#include "standard/random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "standard/check.h"

TEST(Random, StaysWithinItsBound) {
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(1), 0);
  // Every value of a small bound turns up.
  int seen[7] = {};
  for (int i = 0; i < 7000; ++i) {
    const long r = Random(7);
    ASSERT_TRUE(r >= 0 && r < 7);
    ++seen[r];
  }
  for (int count : seen) EXPECT_GT(count, 700);
  // A bound near 2^31 gives values of the full 31 bits.
  const long bound = 0x7FFFFFFD;
  bool high = false;
  for (int i = 0; i < 64; ++i) {
    const long r = Random(bound);
    ASSERT_TRUE(r >= 0 && r < bound);
    high = high || r >= 0x40000000;
  }
  EXPECT_TRUE(high);
}

TEST(Random, DrawsFromManyThreadsAtOnce) {
  Randomize();
  std::atomic<int> outOfRange{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&outOfRange, t] {
      if (t % 2 == 0) Randomize();
      const long bound = 10 + t;
      for (int i = 0; i < 20000; ++i) {
        const long r = Random(bound);
        if (r < 0 || r >= bound) ++outOfRange;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(outOfRange.load(), 0);
}

TEST(Random, RandomFloatIsOneOfEquallySpacedSteps) {
  for (int i = 0; i < 1000; ++i) {
    const double d = RandomFloat(2.0, 3.0, 4);
    EXPECT_TRUE(d == 2.0 || d == 2.25 || d == 2.5 || d == 2.75) << d;
  }
  for (int i = 0; i < 1000; ++i) {
    const double d = RandomFloat(-1.0, 1.0, -1);  // 100000 steps
    ASSERT_TRUE(d >= -1.0 && d < 1.0);
    const double step = (d + 1.0) / 2.0 * 100000;
    EXPECT_NEAR(step, std::round(step), 0.01);
  }
  EXPECT_EQ(RandomFloat(5.0, 6.0, 0), 5.0);
  EXPECT_EQ(RandomFloat(5.0, 6.0, 1), 5.0);
  EXPECT_THROW(RandomFloat(1.0, 1.0, 10), Xfatal);
}

TEST(Random, AlphaNumericTextsComeFromTheAlphabet) {
  const char* alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const LString text = RandomAlphaNumeric(6200);
  ASSERT_EQ(text.length(), 6200u);
  int seen[256] = {};
  for (unsigned int i = 0; i < text.length(); ++i) ++seen[static_cast<unsigned char>(text[i])];
  for (int c = 0; c < 256; ++c) {
    if (std::strchr(alphabet, c) && c != 0)
      EXPECT_GT(seen[c], 40) << char(c);  // about 100 each
    else
      EXPECT_EQ(seen[c], 0) << c;
  }
  EXPECT_EQ(RandomAlphaNumeric(1).length(), 1u);
  EXPECT_NE(RandomAlphaNumeric(30), RandomAlphaNumeric(30));
  EXPECT_THROW(RandomAlphaNumeric(0), Xfatal);
  EXPECT_THROW(RandomAlphaNumeric(0xFFFFFFFFu), Xfatal);
}
