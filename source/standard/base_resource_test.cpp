#include "standard/base_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "system/module_list.h"

// Fixtures: testing/resources/ksbase_tests/resources.list (words.bin holds 01 02 03 04 05).

TEST(BaseResource, FoundResourceCarriesItsBytesAndIdentity) {
  baseResource r(1040, "WORDS");
  ASSERT_TRUE(r.IsOK());
  EXPECT_EQ(r.Size(), 5u);
  EXPECT_EQ(std::memcmp(r.Ptr(), "\x01\x02\x03\x04\x05", 5), 0);
  EXPECT_EQ(r.Type(), ResId(1040));
  EXPECT_EQ(r.Name().Readable(), "words");  // as stored
  EXPECT_EQ(r.Module(), ModuleList::Instance().Program());
  EXPECT_EQ(r.Language(), 0);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r.Ptr()) % 16, 0u);

  baseResource fromHandle(Resources::Instance().Handle("words", 1040));
  EXPECT_EQ(fromHandle.Ptr(), r.Ptr());
  EXPECT_TRUE(baseResource::Exists(1040, "words"));
}

TEST(BaseResource, MissingOrEmptyResourceIsNotOkAndPtrIsFatal) {
  baseResource missing(1040, "nothing");
  EXPECT_FALSE(missing.IsOK());
  EXPECT_EQ(missing.Size(), 0u);
  EXPECT_EQ(missing.Name(), ResId("nothing"));
  EXPECT_THROW(missing.Ptr(), Xfatal);
  EXPECT_FALSE(baseResource::Exists(1040, "nothing"));

  baseResource empty(1070, "empty");  // there, but without bytes
  EXPECT_TRUE(baseResource::Exists(1070, "empty"));
  EXPECT_FALSE(empty.IsOK());
  EXPECT_THROW(empty.Ptr(), Xfatal);
}

TEST(Resource, WordsAreLittleEndianAndAnOddByteIsNoWord) {
  Resource<unsigned short> words(1040, "words");
  EXPECT_EQ(words.Count(), 2u);
  ASSERT_NE(words.Current(), nullptr);
  EXPECT_EQ(*words.Current(), 0x0201);
  ASSERT_NE(words.Next(), nullptr);
  EXPECT_EQ(*words.Current(), 0x0403);
  EXPECT_EQ(words.Position(), 1u);
  EXPECT_EQ(words.Next(), nullptr);  // the fifth byte is not a word
  EXPECT_FALSE(words.IsOK());
  EXPECT_EQ(words.Next(5), nullptr);  // no move at the end
  EXPECT_EQ(words.Position(), 2u);
  words.Rewind();
  EXPECT_EQ(words.Next(100), nullptr);  // never past the end
  EXPECT_EQ(words.Position(), 2u);
}

TEST(Resource, CharactersReadAsZeroTerminatedStrings) {
  Resource<char> entry(1050, "SoloKelk");
  std::vector<std::string> texts;
  for (const char* s = entry.Current(); s; s = entry.Next(static_cast<unsigned int>(std::strlen(s)) + 1))
    texts.push_back(s);
  EXPECT_EQ(texts, (std::vector<std::string>{"ksdecn", "SoloKelkEntry", "SoloKelk"}));

  // A text resource without a final zero still ends: a zero byte follows every resource.
  Resource<char> text(1060, "shared");
  ASSERT_TRUE(text.IsOK());
  EXPECT_STREQ(text.Current(), "from the program");

  Resource<char> missing(1060, "nothing");
  EXPECT_FALSE(missing.IsOK());
  EXPECT_EQ(missing.Current(), nullptr);
  EXPECT_EQ(missing.Next(), nullptr);
}
