#include "pubdata/reports/std_document_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/file_output.h"
#include "support/document_output.h"

namespace {

using testing_support::AtomHtml;
using testing_support::DocumentText;



TEST(StdDocumentForms, NumberEditsDescribeTheirRange) {
  StdNumEdit plain;
  plain.Name("n");
  EXPECT_EQ(AtomHtml(plain), "0 = Minimum<br>\n999999999 = Maximum<br>\n<input type=\"text\" name=\"n\" size=\"0\">\n");

  StdNumEdit full;
  full.Name("q");
  full.Width(8.9);
  full.MaxChars(4);
  full.Min(-1.5);
  full.Max(10);
  full.MidDesc("Middle");
  full.SetValidatorFunctionName("check");
  full.SetValue(2.5);
  EXPECT_EQ(AtomHtml(full), "-1 = Minimum<br>\n4 = Middle<br>\n10 = Maximum<br>\n"
                        "<input type=\"text\" name=\"q\" size=\"8\" maxlength=\"4\" onchange=\"check(q.name, -1, 10)\""
                        " value=\"2.5000\">\n");
  full.ShowDescriptors(false);
  EXPECT_EQ(AtomHtml(full).substr(0, 7), "<input ");

  // Clearing keeps the default range, so only the name is missing.
  full.Clear();
  EXPECT_FATAL(AtomHtml(full), "name.length() > 0");
  full.Name("n");
  EXPECT_EQ(AtomHtml(full), AtomHtml(plain));
  full.Max(-5);
  EXPECT_FATAL(AtomHtml(full), "max > min");
}

TEST(StdDocumentForms, SlidersCheckTheButtonWithinHalfAStep) {
  StdSlider slider;
  slider.Name("s");
  slider.Width(200);
  slider.Min(0);
  slider.Max(6);
  slider.MinDesc("low");
  slider.MaxDesc("high");
  slider.MidDesc("not shown");
  slider.SetDescriptorStyle("small");
  slider.SetValue(2.4);
  std::string expected = "<table width=\"200\" border=\"0\">\n<tr>\n<td width=\"42%\" colspan=3 align=\"left\">\n"
                         "<span class=\"small\">low\n</span></td>\n<td width=\"16%\">\n</td>\n"
                         "<td width=\"42%\" colspan=3 align=\"right\">\n<span class=\"small\">high\n</span></td>\n"
                         "</tr>\n<tr>\n";
  for (int i = 0; i < 7; ++i)
    expected += std::string("<td width=\"") + (i == 3 ? "16" : "14") + "%\">\n<input type=\"radio\" name=\"s\" value=\"" +
                std::to_string(i) + ".0000\"" + (i == 2 ? " checked" : "") + ">\n</td>\n";
  expected += "</tr>\n</table>\n";
  EXPECT_EQ(AtomHtml(slider), expected);

  const struct {
    double value;
    int checked;  // -1: none
  } cases[] = {{2.5, -1}, {0, 0}, {6, 6}, {5.6, 6}};
  for (const auto& c : cases) {
    slider.SetValue(c.value);
    const std::string html = AtomHtml(slider);
    const std::size_t at = html.find(" checked");
    if (c.checked < 0) {
      EXPECT_EQ(at, std::string::npos) << c.value;
    } else {
      ASSERT_NE(at, std::string::npos) << c.value;
      EXPECT_EQ(html.substr(at - 7, 7), std::to_string(c.checked) + ".0000\"") << c.value;
    }
  }
  slider.SetValue(7);
  EXPECT_FATAL(AtomHtml(slider), "value >= min && value <= max");
  slider.Clear();
  EXPECT_FATAL(AtomHtml(slider), "max > min");
}

TEST(StdDocumentForms, RadioGroupsWriteAButtonBeforeEachLabel) {
  StdRadioGroup group;
  group.Name("g");
  EXPECT_FATAL(AtomHtml(group), "options->Count() > 0");
  group.Add("a", "Alpha", true);
  StdDocumentBody label;
  label += "Beta";
  group.Add("b", label, true);
  EXPECT_EQ(group.Value(1), "b");
  EXPECT_FATAL(group.Value(2), "index != size_t(-1) && index < values.Count()");

  StdDocument document;
  document += StdFont();
  document += group;
  testing_support::FileOutput out;
  document.HTMLOutput(out.File(), nullptr);
  EXPECT_EQ(out.Take(), "\n<font>\n"
                        "\t<input type=\"radio\" name=\"g\" value=\"a\">Alpha<br>\n"
                        "\t<input type=\"radio\" name=\"g\" value=\"b\" checked>Beta");
  const StdRadioGroup copy(group);
  group.Clear();
  EXPECT_FATAL(AtomHtml(group), "name.length() > 0");
  EXPECT_EQ(copy.Value(0), "a");
}

TEST(StdDocumentForms, TextControlsAndImages) {
  StdTextArea area;
  area.Name("t");
  area.Rows(3);
  EXPECT_FATAL(AtomHtml(area), "cols != numNOTSET");
  area.Cols(40);
  area.Wrap(true);
  area.Text("a\r\nb\rc");
  EXPECT_EQ(AtomHtml(area), "<textarea name=\"t\" rows=\"3\" cols=\"40\" wrap>a\nbc</textarea>");

  StdTextEdit edit;
  edit.Name("p");
  edit.Width(12);
  edit.MaxChars(8);
  edit.IsPassword(true);
  EXPECT_EQ(AtomHtml(edit), "<input type=\"password\" name=\"p\" size=\"12\" maxlength=\"8\">\n");
  edit.IsPassword(false);
  edit.SetText("v");
  EXPECT_EQ(AtomHtml(edit), "<input type=\"text\" name=\"p\" size=\"12\" maxlength=\"8\" value=\"v\">\n");

  StdImage image;
  EXPECT_EQ(AtomHtml(image), "");
  image.SetFileName("f.png");
  EXPECT_EQ(AtomHtml(image), "<img src=\"f.png\">");
  image.SetImageName("Logo");
  image.SetSpecifySize(true, 32, 16);
  EXPECT_EQ(AtomHtml(image), "<img src=\"f.png\" alt=\"Logo\" width=\"32\" height=\"16\">");
}

TEST(StdDocumentForms, SelectorsListTheirOptions) {
  StdSelector selector;
  selector.Name("s");
  selector.AddOption("a", "A", true);
  selector.AddOption("", "B", true);
  selector.MultipleSelect(false);
  EXPECT_EQ(AtomHtml(selector), "<select name=\"s\" size=\"1\">\n<option value=\"a\" selected>A\n<option selected>B\n</select>\n");
  selector.OptionsToDisplay(4);
  EXPECT_EQ(AtomHtml(selector).substr(0, 29), "<select name=\"s\" size=\"4\">\n<o");
  EXPECT_FATAL(selector.MultipleSelect(true), "tf == false");
}

TEST(StdDocumentForms, ControlsWriteAnErrorLineAsText) {
  StdDocument document;
  document += "before";
  document += StdSlider();
  document += StdImage();
  document += "after";
  EXPECT_EQ(DocumentText(document), "before\nStdSlider::TextOutput ERROR - cannot represent a screen control in text output\n"
                            "\nStdImage::TextOutput ERROR - cannot represent an image in text output\nafter");
}

}  // namespace
