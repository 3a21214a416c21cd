#include "platform/window/rtf.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/exceptions.h"

namespace {

RichCharFormat RtfFormat(const char* face, int halfPoints, bool bold = false, bool italic = false, COLORREF colour = 0) {
  RichCharFormat f;
  f.face = face;
  f.halfPoints = halfPoints;
  f.bold = bold;
  f.italic = italic;
  f.colour = colour;
  return f;
}

}  // namespace

// Written by hand after the published RTF format's own examples: a font table with a default
// font, a colour table with the automatic first entry, an ignored information group, an
// optional destination, escaped and Unicode characters, bullets and alignment.
TEST(Rtf, AHandWrittenDocumentIsReadAsTheSpecificationDescribes) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff1{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
      "{\\f1\\fswiss{\\*\\panose 020b0604020202020204}Arial;}}\r\n"
      "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
      "{\\info{\\title Sample}{\\author Someone}}{\\*\\generator Hand 1.0;}\r\n"
      "\\pard\\qc\\b\\fs28 Annual Report\\b0\\par\r\n"
      "\\pard\\ql\\f0\\fs20 Sales rose by {\\i 12%} in the {\\cf2 north}\\tab region.\\par\r\n"
      "\\pard\\li720{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'B7}}"
      "Caf\\'e9 and na\\uc1\\u239?ve \\{x\\}\\par\r\n"
      "}";
  const RichDocument document = ReadRtf(rtf);
  ASSERT_EQ(document.paragraphs.size(), 4u);

  const RichParagraph& title = document.paragraphs[0];
  EXPECT_EQ(title.format.alignment, 3);
  ASSERT_EQ(title.runs.size(), 1u);
  EXPECT_EQ(title.runs[0], (RichRun{"Annual Report", RtfFormat("Arial", 28, true)}));

  const RichParagraph& body = document.paragraphs[1];
  EXPECT_EQ(body.format.alignment, 1);
  EXPECT_EQ(body.Text(), "Sales rose by 12% in the north\tregion.");
  ASSERT_EQ(body.runs.size(), 5u);
  EXPECT_EQ(body.runs[1], (RichRun{"12%", RtfFormat("Times New Roman", 20, false, true)}));
  EXPECT_EQ(body.runs[3], (RichRun{"north", RtfFormat("Times New Roman", 20, false, false, RGB(255, 0, 0))}));

  const RichParagraph& item = document.paragraphs[2];
  EXPECT_EQ(item.format.numbering, 1);
  EXPECT_EQ(item.format.startIndent, 720);
  EXPECT_EQ(item.Text(), "Caf\xE9 and na\xEFve {x}");
  EXPECT_TRUE(document.paragraphs[3].runs.empty());
}

TEST(Rtf, WrittenTextIsReadBackEqualAndStaysSevenBit) {
  RichDocument document;
  document.paragraphs[0].format.alignment = 2;
  document.paragraphs[0].Add("Profit \xE9t\xE9 {net} \\ 100%", RtfFormat("Arial", 20, true));
  document.paragraphs[0].Add(" and\tmore", RtfFormat("Courier New", 24, false, true, RGB(0, 0, 255)));
  RichParagraph bullet;
  bullet.format.numbering = 1;
  bullet.format.startIndent = 360;
  bullet.format.firstIndent = -360;
  bullet.format.rightIndent = 120;
  bullet.Add("first", RtfFormat("Times New Roman", 16));
  RichCharFormat underlined = RtfFormat("Arial", 20);
  underlined.underline = underlined.strikeout = true;
  bullet.Add(" second", underlined);
  document.paragraphs.push_back(bullet);
  document.paragraphs.emplace_back();  // an empty last paragraph
  RichParagraph centred;
  centred.format.alignment = 3;
  centred.Add("end", RtfFormat("Arial", 20));
  document.paragraphs.push_back(centred);

  const std::string rtf = WriteRtf(document);
  for (unsigned char c : rtf) EXPECT_LT(c, 0x80u);
  EXPECT_EQ(ReadRtf(rtf), document);
  EXPECT_EQ(PlainText(document), "Profit \xE9t\xE9 {net} \\ 100% and\tmore\r\nfirst second\r\n\r\nend");
  EXPECT_EQ(PlainText(FromPlainText("a\r\nb\nc\rd")), "a\r\nb\r\nc\r\nd");
}

TEST(Rtf, DamagedInputGivesAClearErrorOrIsSkipped) {
  for (const char* bad : {"", "plain text", "{\\rt"}) EXPECT_THROW(ReadRtf(bad), Xmsg) << bad;
  EXPECT_THROW(ReadRtf("{\\rtf1" + std::string(600, '{') + "x"), Xmsg);
  // Unclosed groups, stray escapes and unknown words end the text without harm.
  EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 ab{\\unknownword12 c}\\'zz\\'4")), "abc");
  EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 a}tail after the end")), "a");
  EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 \\u-3913?x\\u65 A}")), "?xA");
}

void PrintTo(const RichDocument& document, std::ostream* out) {
  for (const auto& p : document.paragraphs) {
    *out << "\n[" << p.format.alignment << " " << p.format.numbering << " " << p.format.startIndent << " "
         << p.format.rightIndent << " " << p.format.firstIndent << "]";
    for (const auto& r : p.runs)
      *out << " {" << r.text << "|" << r.format.face << " " << r.format.halfPoints << " " << r.format.bold
           << r.format.italic << r.format.underline << r.format.strikeout << " " << r.format.colour << "}";
  }
}
