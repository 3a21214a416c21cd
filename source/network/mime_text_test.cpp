#include "network/mime_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const LString& folded) {
  std::vector<std::string> lines;
  std::string s = folded.c_str();
  std::size_t start = 0;
  for (std::size_t end; (end = s.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(s.substr(start, end - start));
  EXPECT_EQ(start, s.size()) << "the folded text ends in CR LF";
  return lines;
}

}  // namespace

TEST(FoldHeaderFields, ShortLinesStayWhole) {
  EXPECT_EQ(FoldHeaderFields("From: a@b.c\r\nTo: d@e.f\r\n"), "From: a@b.c\r\nTo: d@e.f\r\n");
  std::string line989 = "Subject: " + std::string(980, 'x');
  ASSERT_EQ(line989.size(), 989u);
  EXPECT_EQ(Lines(FoldHeaderFields((line989 + "\r\n").c_str())), std::vector<std::string>{line989});
  EXPECT_EQ(FoldHeaderFields(""), "");
}

TEST(FoldHeaderFields, LongAddressListBreaksAfterAComma) {
  // A 1,200-character To value of addresses joined by ", ".
  std::string value;
  for (int i = 0; value.size() < 1200; ++i) value += (i ? ", " : "") + std::string("user") + std::to_string(1000 + i) + "@example.org";
  std::string header = "To: " + value + "\r\n";
  std::vector<std::string> lines = Lines(FoldHeaderFields(header.c_str()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_LE(lines[0].size(), 990u);
  EXPECT_EQ(lines[0].back(), ',');
  EXPECT_EQ(lines[1][0], ' ');
  EXPECT_NE(lines[1][1], ' ');
  // Unfolding (dropping the CR LF) gives the value back.
  EXPECT_EQ(lines[0] + lines[1], header.substr(0, header.size() - 2));
}

TEST(FoldHeaderFields, LineWithoutBreakPointsIsCutAt990) {
  std::string line(2000, 'q');
  std::vector<std::string> lines = Lines(FoldHeaderFields((line + "\r\n").c_str()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(990, 'q'));
  EXPECT_EQ(lines[1], " " + std::string(990, 'q'));
  EXPECT_EQ(lines[2], " " + std::string(20, 'q'));
}

TEST(FoldHeaderFields, BreaksAtTheLastBlankAndDropsIt) {
  std::string words;
  while (words.size() < 1500) words += "word ";
  std::string header = "Subject: " + words.substr(0, words.size() - 1) + "\r\nTo: x@y.z\r\n";
  std::vector<std::string> lines = Lines(FoldHeaderFields(header.c_str()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_LE(lines[0].size(), 989u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 4), "word");
  EXPECT_EQ(lines[1].substr(0, 5), " word");
  EXPECT_EQ(lines[2], "To: x@y.z");
  EXPECT_EQ(lines[0] + lines[1], header.substr(0, header.find("\r\n")));
}

TEST(ConvertToCRLF, OnlyBareLineFeedsChange) {
  EXPECT_EQ(ConvertToCRLF("a\nb\r\nc\n\nd\re\n"), "a\r\nb\r\nc\r\n\r\nd\re\r\n");
  EXPECT_EQ(ConvertToCRLF("\n"), "\r\n");
  EXPECT_EQ(ConvertToCRLF(""), "");
}

TEST(MimeText, WhiteSpaceAndHeaderTexts) {
  EXPECT_TRUE(IsLinearWhiteSpace(' '));
  EXPECT_TRUE(IsLinearWhiteSpace('\t'));
  EXPECT_FALSE(IsLinearWhiteSpace('\r'));
  EXPECT_TRUE(IsLinearWhiteSpace(" \t "));
  EXPECT_FALSE(IsLinearWhiteSpace(""));
  EXPECT_FALSE(IsLinearWhiteSpace(" x"));

  EXPECT_TRUE(ValidHeaderValue("plain value, with: anything"));
  EXPECT_FALSE(ValidHeaderValue("a\r\nBcc: evil@example.org"));
  EXPECT_FALSE(ValidHeaderValue("a\nb"));
  EXPECT_FALSE(ValidHeaderValue("a\rb"));
  EXPECT_TRUE(ValidHeaderName("X-KSErrorMsg"));
  EXPECT_FALSE(ValidHeaderName(""));
  EXPECT_FALSE(ValidHeaderName("Bcc: evil@example.org, X-A"));
  EXPECT_FALSE(ValidHeaderName("X A"));
  EXPECT_FALSE(ValidHeaderName("X-A\r\n"));
}
