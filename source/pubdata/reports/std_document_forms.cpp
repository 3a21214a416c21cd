#include "pubdata/reports/std_document_forms.h"

#include <cmath>
#include <cstdint>

#include "collect/array.h"
#include "collect/containers/string_list.h"
#include "standard/check.h"
#include "standard/formatters.h"

#define kSourcePath "source\\collect\\stddocformat"

class StdDocumentBodies : public DynamicValueArray<StdDocumentBody> {};
class StdOptions : public DynamicValueArray<StdOption> {};

namespace {

LString FourDecimals(double value) { return Real2Str(value, 4); }

void WriteControlError(FileBase& file, const char* message) { WriteDocumentText(file, LString("\n") + message + "\n"); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text area

void StdTextArea::HTMLOutput(FileBase& file, void*) const {
  KS_REQUIRE(name.length() > 0);
  KS_REQUIRE(rows != numNOTSET);
  KS_REQUIRE(cols != numNOTSET);
  LString content;
  for (unsigned int i = 0; i < text.length(); ++i)
    if (text[i] != '\r') content += text[i];
  WriteDocumentText(file, DocumentIndentation() + "<textarea name=\"" + name + "\" rows=\"" + DocumentSignedNumber(rows) +
                              "\" cols=\"" + DocumentSignedNumber(cols) + "\"" + (wrap ? " wrap" : "") + ">" + content +
                              "</textarea>");
}

void StdTextArea::TextOutput(FileBase& file, void*) const {
  WriteControlError(file, "StdTextArea::TextOutput ERROR - cannot represent a screen control in text output");
}

// ---------------------------------------------------------------------------------------------
// Radio group

StdRadioGroup::StdRadioGroup()
    : values(std::make_unique<StringList>()), options(std::make_unique<StdDocumentBodies>()) {}

StdRadioGroup::StdRadioGroup(const StdRadioGroup& x) : StdRadioGroup() { *this = x; }

StdRadioGroup& StdRadioGroup::operator=(const StdRadioGroup& x) {
  KS_REQUIRE(options != NULL && x.options != NULL);
  if (this == &x) return *this;
  name = x.name;
  *values = *x.values;
  *options = *x.options;
  selected = x.selected;
  return *this;
}

StdRadioGroup::~StdRadioGroup() = default;

void StdRadioGroup::Add(const LString& value, const LString& label, const bool& isSelected) {
  StdDocumentBody body;
  body += label;
  body += SimpleCommand("br");
  Add(value, body, isSelected);
}

void StdRadioGroup::Add(const LString& value, const StdDocumentBody& label, const bool& isSelected) {
  KS_REQUIRE(options != NULL);
  options->Append(label);
  if (isSelected) selected = options->Count() - 1;
  values->Append(value);
}

const LString& StdRadioGroup::Value(const unsigned int index) const {
  // An unsigned 32-bit index: "not -1" is part of "below the count".
  CheckCondition(index >= values->Count(), kSourcePath, __LINE__,
                 "index != size_t(-1) && index < values.Count()", kPreCondition, true);
  return (*values)[index];
}

void StdRadioGroup::Clear() {
  KS_REQUIRE(options != NULL);
  for (DWORD i = 0; i < options->Count(); ++i) (*options)[i].Clear();
  options->Empty();
  values->Clear();
  selected = numNOTSET;
  name = LString();
}

void StdRadioGroup::HTMLOutput(FileBase& file, void*) const {
  KS_REQUIRE(name.length() > 0);
  KS_REQUIRE(options != NULL);
  KS_REQUIRE(options->Count() > 0);
  for (DWORD i = 0; i < options->Count(); ++i) {
    WriteDocumentText(file, DocumentIndentation() + "<input type=\"radio\" name=\"" + name + "\" value=\"" +
                                Value(i) + "\"" + (selected == i ? " checked" : "") + ">");
    (*options)[i].HTMLOutput(file, nullptr);
  }
}

void StdRadioGroup::TextOutput(FileBase& file, void*) const {
  WriteControlError(file, "StdRadioGroup::TextOutput ERROR - cannot represent a screen control in text output");
}

// ---------------------------------------------------------------------------------------------
// Slider

void StdSlider::HTMLOutput(FileBase& file, void*) const {
  KS_REQUIRE(max > min);
  KS_REQUIRE(name.length() > 0);
  KS_REQUIRE(NUM_HTML_OPTIONS > 1);
  const double step = (max - min) * (1.0 / (NUM_HTML_OPTIONS - 1));
  const bool styled = !descriptorStyle.empty();
  const LString spanOpen = styled ? "<span class=\"" + descriptorStyle + "\">" : LString();
  const LString spanClose = styled ? LString("</span>") : LString();

  LString html = "<table width=\"" + DocumentWholeNumber(width) + "\" border=\"0\">\n";
  html += "<tr>\n";
  html += "<td width=\"42%\" colspan=3 align=\"left\">\n";
  html += spanOpen + minDesc + "\n" + spanClose + "</td>\n";
  html += "<td width=\"16%\">\n";
  html += "</td>\n";
  html += "<td width=\"42%\" colspan=3 align=\"right\">\n";
  html += spanOpen + maxDesc + "\n" + spanClose + "</td>\n";
  html += "</tr>\n";
  html += "<tr>\n";
  for (unsigned int i = 0; i < NUM_HTML_OPTIONS; ++i) {
    const double v = min + i * step;
    bool checked = false;
    if (valueSet) {
      KS_REQUIRE(value >= min && value <= max);
      checked = v - step / 2 < value && value < v + step / 2;
    }
    html += LString("<td width=\"") + (i == 3 ? "16" : "14") + "%\">\n";
    html += "<input type=\"radio\" name=\"" + name + "\" value=\"" + FourDecimals(v) + "\"" +
            (checked ? " checked" : "") + ">\n";
    html += "</td>\n";
  }
  html += "</tr>\n";
  html += "</table>\n";
  WriteDocumentText(file, html);
}

void StdSlider::TextOutput(FileBase& file, void*) const {
  WriteControlError(file, "StdSlider::TextOutput ERROR - cannot represent a screen control in text output");
}

// ---------------------------------------------------------------------------------------------
// Text and number edits

void StdTextEdit::HTMLOutput(FileBase& file, void*) const {
  KS_REQUIRE(name.length() > 0);
  LString html = LString("<input type=\"") + (password ? "password" : "text") + "\" name=\"" + name + "\" size=\"" +
                 DocumentWholeNumber(width) + "\"";
  if (maxChars != numNOTSET) html += " maxlength=\"" + DocumentSignedNumber(maxChars) + "\"";
  if (!text.empty()) html += " value=\"" + text + "\"";
  html += ">\n";
  WriteDocumentText(file, html);
}

void StdTextEdit::TextOutput(FileBase& file, void*) const {
  WriteControlError(file, "StdTextEdit::TextOutput ERROR - cannot represent a screen control in text output");
}

void StdNumEdit::HTMLOutput(FileBase& file, void*) const {
  KS_REQUIRE(max > min);
  KS_REQUIRE(name.length() > 0);
  LString html;
  if (showDescriptors) {
    const struct {
      double number;
      const LString& description;
    } kLines[] = {{min, minDesc}, {(min + max) / 2, midDesc}, {max, maxDesc}};
    for (const auto& line : kLines)
      if (!line.description.empty()) html += DocumentWholeNumber(line.number) + " = " + line.description + "<br>\n";
  }
  html += "<input type=\"text\" name=\"" + name + "\" size=\"" + DocumentWholeNumber(width) + "\"";
  if (maxChars != numNOTSET) html += " maxlength=\"" + DocumentSignedNumber(maxChars) + "\"";
  if (!validator.empty())
    html += " onchange=\"" + validator + "(" + name + ".name, " + DocumentWholeNumber(min) + ", " + DocumentWholeNumber(max) + ")\"";
  if (valueSet) html += " value=\"" + FourDecimals(value) + "\"";
  html += ">\n";
  WriteDocumentText(file, html);
}

void StdNumEdit::TextOutput(FileBase& file, void*) const {
  WriteControlError(file, "StdNumEdit::TextOutput ERROR - cannot represent a screen control in text output");
}

// ---------------------------------------------------------------------------------------------
// Image

void StdImage::HTMLOutput(FileBase& file, void*) const {
  if (fileName.empty()) return;
  LString html = "<img src=\"" + fileName + "\"";
  if (!imageName.empty()) html += " alt=\"" + imageName + "\"";
  if (specifySize) html += " width=\"" + DocumentSignedNumber(width) + "\" height=\"" + DocumentSignedNumber(height) + "\"";
  html += ">";
  WriteDocumentText(file, html);
}

void StdImage::TextOutput(FileBase& file, void*) const {
  WriteControlError(file, "StdImage::TextOutput ERROR - cannot represent an image in text output");
}

// ---------------------------------------------------------------------------------------------
// Selector

void StdOption::HTMLOutput(FileBase& file, void*) const {
  LString html = "<option";
  if (!value.empty()) html += " value=\"" + value + "\"";
  if (selected) html += " selected";
  html += ">" + text;
  WriteDocumentText(file, html);
}

StdSelector::StdSelector() : options(std::make_unique<StdOptions>()) {}

StdSelector::StdSelector(const StdSelector& x) : StdSelector() { *this = x; }

StdSelector& StdSelector::operator=(const StdSelector& x) {
  KS_REQUIRE(options != NULL && x.options != NULL);
  if (this == &x) return *this;
  name = x.name;
  optionsToDisplay = x.optionsToDisplay;
  *options = *x.options;
  return *this;
}

StdSelector::~StdSelector() = default;

void StdSelector::AddOption(const LString& value, const LString& text, const bool& selected) {
  options->Append(StdOption(value, text, selected));
}

void StdSelector::MultipleSelect(const bool& tf) { KS_ASSERT(tf == false); }

void StdSelector::Clear() {
  name = LString();
  optionsToDisplay = 1;
  options->Empty();
}

void StdSelector::HTMLOutput(FileBase& file, void*) const {
  KS_REQUIRE(name.length() > 0);
  WriteDocumentText(file, "<select name=\"" + name + "\" size=\"" + DWord2Str(optionsToDisplay) + "\">\n");
  for (DWORD i = 0; i < options->Count(); ++i) {
    (*options)[i].HTMLOutput(file, nullptr);
    WriteDocumentText(file, "\n");
  }
  WriteDocumentText(file, "</select>\n");
}

void StdSelector::TextOutput(FileBase& file, void*) const {
  WriteControlError(file, "StdSelector::TextOutput ERROR - cannot represent a screen control in text output");
}
