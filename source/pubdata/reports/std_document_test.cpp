#include "pubdata/reports/std_document.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "standard/file_base.h"
#include "support/file_output.h"
#include "support/document_output.h"

namespace {

using testing_support::AtomHtml;
using testing_support::DocumentText;

std::string AtomHtml(const StdDocument& document) {
  testing_support::FileOutput out;
  document.HTMLOutput(out.File(), nullptr);
  return out.Take();
}


StdDocument Of(const DocumentAtom& atom) {
  StdDocument document;
  document += atom;
  return document;
}

TEST(StdDocument, AnEmptyDocumentWritesNothingButNeedsAnOpenFile) {
  EXPECT_EQ(AtomHtml(StdDocument()), "");
  EXPECT_EQ(DocumentText(StdDocument()), "");
  PhysicalFile closed;
  EXPECT_FATAL(StdDocument().HTMLOutput(closed, nullptr), "file.IsOpen()");
  EXPECT_FATAL(StdDocument().TextOutput(closed, nullptr), "file.IsOpen()");
}

TEST(StdDocument, TextBlocksTurnLineEndsIntoBreaksOnlyInHtml) {
  const StdDocument document = Of(TextBlock("a\r\nb\nc <&> d\re"));
  EXPECT_EQ(AtomHtml(document), "a<BR>b<BR>c <&> d\re");
  EXPECT_EQ(DocumentText(document), "a\r\nb\nc <&> d\re");
  TextBlock block("x");
  block += "y";
  block += TextBlock("z");
  EXPECT_EQ(block.Text(), "xyz");
  block = "new";
  EXPECT_EQ(block.Text(), "new");
}

TEST(StdDocument, CommandsWriteTheirTagsOrTextForms) {
  struct Case {
    const char* command;
    const char* html;
    const char* text;
  };
  const Case cases[] = {
      {"br", "<br>\n", "\n"},
      {"/br", "</br>\n", "\n"},
      {"hr", "<hr>\n", "\n******************************************************************\n"},
      {"tab", "<tab>\n", "\t"},
      {"bold", "<b>\n", ""},
      {"/bold", "</b>\n", ""},
      {"underline", "<u>\n", ""},
      {"italic", "<i>\n", ""},
      {"style=\"note\"", "<span class=\"note\">\n", ""},
      {"style", "<span>\n", ""},
      {"/style", "</span>\n", ""},
      {"/style=\"x\"", "</span class=\"x\">\n", ""},
      {"/font", "</font>\n", ""},
      {"/align", "</div>\n", ""},
      {"/valign", "</div>\n", ""},
      {"BR", "<noHTMLEquivalent_BR>\n", ""},
      {"blink", "<noHTMLEquivalent_blink>\n", ""},
  };
  for (const Case& c : cases) {
    const StdDocument document = Of(SimpleCommand(c.command));
    EXPECT_EQ(AtomHtml(document), c.html) << c.command;
    EXPECT_EQ(DocumentText(document), c.text) << c.command;
  }
}

TEST(StdDocument, MalformedCommandsFailTheirChecks) {
  EXPECT_FATAL(AtomHtml(Of(SimpleCommand("font"))), "close");
  EXPECT_FATAL(AtomHtml(Of(SimpleCommand("align"))), "close");
  EXPECT_FATAL(AtomHtml(Of(SimpleCommand("style=\""))), "_command.length() > 7");
  EXPECT_FATAL(AtomHtml(Of(SimpleCommand("style=\"x"))), "_command[_command.length() - 1] == '\\\"'");
  EXPECT_FATAL(AtomHtml(Of(SimpleCommand())), "_command.length() > 0");
  EXPECT_FATAL(DocumentText(Of(SimpleCommand())), "_command.length() > 0");
}

TEST(StdDocument, OpeningTagsIndentByTheBlocksOpenBefore) {
  StdFont plain;
  StdFont full;
  full.FontFace("Arial");
  full.FontSize(3);
  full.FontColor("#FF0000");
  EXPECT_TRUE(full.FontFaceIsSet() && full.FontSizeIsSet() && full.FontColorIsSet());
  StdDocument document;
  document += plain;
  document += full;
  document += SimpleCommand("/font");
  document += StdAlign(alignCENTER);
  document += StdAlign(alignNOTSET);
  document += StdVAlign(valignBOTTOM);
  document += StdAlign(static_cast<ENUM_Align>(9));
  const std::string expected = "\n<font>\n"
                               "\t\n<font face=\"Arial\" size=\"3\" color=\"#FF0000\">\n"
                               "</font>\n"
                               "\t\t\n<div align=\"center\">\n"
                               "\t\t\t\n<div valign=\"bottom\">\n"
                               "\t\t\t\t\n<div >\n";
  EXPECT_EQ(AtomHtml(document), expected);
  // Each output starts at level 0 again.
  EXPECT_EQ(AtomHtml(document), expected);
  EXPECT_EQ(DocumentText(document), "");
  EXPECT_EQ(AtomHtml(Of(StdAlign(alignDEFAULT))), "\n<div align=\"left\">\n");
  EXPECT_EQ(AtomHtml(Of(StdVAlign(valignDEFAULT))), "\n<div valign=\"middle\">\n");
  full.Clear();
  EXPECT_FALSE(full.FontFaceIsSet() || full.FontSizeIsSet() || full.FontColorIsSet());
}

TEST(StdDocument, ElementsAreCopiedWhenAdded) {
  TextBlock block("one");
  StdDocument document;
  document += block;
  document += block;
  block = "changed";
  document += "two";
  EXPECT_EQ(AtomHtml(document), "oneonetwo");

  document += document;  // one copy of the body as it was before the call
  EXPECT_EQ(AtomHtml(document), "oneonetwooneonetwo");

  StdDocument inner;
  inner += "in";
  StdDocument outer;
  outer += "<";
  outer += inner;
  outer += ">";
  inner += "later";
  EXPECT_EQ(AtomHtml(outer), "<in>");
  StdDocument copy(outer);
  outer.Clear();
  EXPECT_EQ(AtomHtml(outer), "");
  EXPECT_EQ(AtomHtml(copy), "<in>");
}

}  // namespace
