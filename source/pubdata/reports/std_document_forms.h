// The form controls of the standard document format (std_document.h): a text area, a group of
// radio buttons, a slider drawn as a row of seven radio buttons, a text edit, a number edit with
// range descriptions and a validator call, an image, and a drop-down selector with its options.
//
// Each is an element whose HTML output is the control's HTML and whose text output is an error
// line ("<Class>::TextOutput ERROR - cannot represent a screen control in text output"), since a
// screen control has no plain-text form. Values are written as they stand, without escaping.
// Widths, minimum, maximum and middle values are written truncated to whole numbers; slider
// button values and the number edit's value with four decimals.
//
// Missing names, ranges with max not above min and the other checks of the HTML output are
// fatal (`Xfatal`), as for every element of the format.
#pragma once

#include <memory>

#include "pubdata/reports/std_document.h"

class StringList;
class StdDocumentBodies;
class StdOptions;

// The number of radio buttons of a slider.
inline constexpr unsigned int NUM_HTML_OPTIONS = 7;

class StdTextArea : public DocumentElement<StdTextArea> {
 public:
  void Name(const LString& value) { name = value; }
  void Rows(const unsigned int& value) { rows = value; }
  void Cols(const unsigned int& value) { cols = value; }
  void Wrap(const bool& value) { wrap = value; }
  void Text(const LString& value) { text = value; }

  void Clear() override { *this = StdTextArea(); }
  // Fatal pre-conditions "name.length() > 0", "rows != numNOTSET", "cols != numNOTSET".
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  LString name;
  DWORD rows = numNOTSET;
  DWORD cols = numNOTSET;
  bool wrap = false;
  LString text;
};

class StdRadioGroup : public DocumentElement<StdRadioGroup> {
 public:
  StdRadioGroup();
  StdRadioGroup(const StdRadioGroup& x);
  StdRadioGroup& operator=(const StdRadioGroup& x);
  ~StdRadioGroup() override;

  void Name(const LString& value) { name = value; }
  // An option whose label is the text followed by a line break.
  void Add(const LString& value, const LString& label, const bool& selected);
  // An option whose label is a copy of the body.
  void Add(const LString& value, const StdDocumentBody& label, const bool& selected);
  // Fatal pre-condition "index != size_t(-1) && index < values.Count()".
  const LString& Value(const unsigned int index) const;

  void Clear() override;
  // Each button after the indentation, followed by its label.
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  LString name;
  std::unique_ptr<StringList> values;
  std::unique_ptr<StdDocumentBodies> options;
  DWORD selected = numNOTSET;
};

class StdSlider : public DocumentElement<StdSlider> {
 public:
  void Name(const LString& value) { name = value; }
  void Width(const double& value) { width = value; }
  void Min(const double& value) { min = value; }
  void Max(const double& value) { max = value; }
  void MinDesc(const LString& value) { minDesc = value; }
  void MaxDesc(const LString& value) { maxDesc = value; }
  // Kept but not written: the middle header cell stays empty.
  void MidDesc(const LString& value) { midDesc = value; }
  void SetValue(const double& v) {
    value = v;
    valueSet = true;
  }
  void SetDescriptorStyle(const LString& style) { descriptorStyle = style; }

  void Clear() override { *this = StdSlider(); }
  // Fatal pre-conditions "max > min", "name.length() > 0" and, with a value set,
  // "value >= min && value <= max".
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  LString name;
  double width = 0;
  double min = 0;
  double max = 0;
  LString minDesc;
  LString maxDesc;
  LString midDesc;
  double value = 0;
  bool valueSet = false;
  LString descriptorStyle;
};

class StdTextEdit : public DocumentElement<StdTextEdit> {
 public:
  void Name(const LString& value) { name = value; }
  void Width(const double& value) { width = value; }
  void MaxChars(const unsigned int& value) { maxChars = value; }
  void SetText(const LString& value) { text = value; }
  void IsPassword(const bool& value) { password = value; }

  void Clear() override { *this = StdTextEdit(); }
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  LString name;
  double width = 0;
  DWORD maxChars = numNOTSET;
  LString text;
  bool password = false;
};

class StdNumEdit : public DocumentElement<StdNumEdit> {
 public:
  void Name(const LString& value) { name = value; }
  void Width(const double& value) { width = value; }
  void MaxChars(const unsigned int& value) { maxChars = value; }
  void Min(const double& value) { min = value; }
  void Max(const double& value) { max = value; }
  void MinDesc(const LString& value) { minDesc = value; }
  void MaxDesc(const LString& value) { maxDesc = value; }
  void MidDesc(const LString& value) { midDesc = value; }
  void ShowDescriptors(const bool& value) { showDescriptors = value; }
  void SetValue(const double& v) {
    value = v;
    valueSet = true;
  }
  void SetValidatorFunctionName(const LString& function) { validator = function; }

  void Clear() override { *this = StdNumEdit(); }
  // Fatal pre-conditions "max > min", "name.length() > 0".
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  LString name;
  double width = 0;
  DWORD maxChars = numNOTSET;
  double min = 0;
  double max = 999999999;
  LString minDesc = "Minimum";
  LString maxDesc = "Maximum";
  LString midDesc;
  double value = 0;
  bool valueSet = false;
  bool showDescriptors = true;
  LString validator;
};

class StdImage : public DocumentElement<StdImage> {
 public:
  void SetFileName(const LString& value) { fileName = value; }
  void SetImageName(const LString& value) { imageName = value; }
  void SetSpecifySize(bool specify, unsigned int w, unsigned int h) {
    specifySize = specify;
    width = w;
    height = h;
  }

  void Clear() override { *this = StdImage(); }
  // Nothing without a file name.
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  LString fileName;
  LString imageName;
  bool specifySize = false;
  DWORD width = 0;
  DWORD height = 0;
};

class StdOption : public DocumentElement<StdOption> {
 public:
  StdOption() = default;
  StdOption(const LString& value, const LString& text, bool selected) : value(value), text(text), selected(selected) {}

  void Clear() override { *this = StdOption(); }
  // "<option[ value=".."][ selected]>text", without a closing tag or a line feed.
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase&, void*) const override {}

 private:
  LString value;
  LString text;
  bool selected = false;
};

class StdSelector : public DocumentElement<StdSelector> {
 public:
  StdSelector();
  StdSelector(const StdSelector& x);
  StdSelector& operator=(const StdSelector& x);
  ~StdSelector() override;

  void Name(const LString& value) { name = value; }
  void OptionsToDisplay(const unsigned int& count) { optionsToDisplay = count; }
  // Several options may be selected.
  void AddOption(const LString& value, const LString& text, const bool& selected);
  // A selector never offers multiple selection: true fails the fatal assertion "tf == false".
  void MultipleSelect(const bool& tf);

  void Clear() override;
  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  LString name;
  DWORD optionsToDisplay = 1;
  std::unique_ptr<StdOptions> options;
};
