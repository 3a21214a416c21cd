// The settings text of a schema definition, read the way the system's settings profiles read
// it, but strictly: what a profile would quietly merge or drop is an error here.
//
// Lines are stripped of blanks and tabs at both ends. Blank lines and lines beginning ";" or
// "//" are comments. "[name]" begins a section; "name=value" is an item of the current section,
// cut at a "//" comment, name and value stripped. Section and item names are found ignoring
// case. Errors (`DefinitionError`, "file:line: text"): a preprocessor ("#") line, a value that
// is an item command ("##..."), a line that is neither header nor item, an item before the
// first section, a section or an item given twice.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

struct DefinitionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct DefinitionItem {
  std::string name;
  std::string value;
  int line = 0;
};

struct DefinitionSection {
  std::string name;
  int line = 0;
  std::vector<DefinitionItem> items;

  // The item of that name (ignoring case), or null.
  const DefinitionItem* Find(const std::string& item) const;
};

class DefinitionText {
 public:
  // Reads the file; `DefinitionError` when it cannot be read or breaks the rules above.
  explicit DefinitionText(const std::string& path);

  const std::string& Path() const { return path_; }
  // The section of that name (ignoring case), or null.
  const DefinitionSection* Find(const std::string& section) const;
  const std::vector<DefinitionSection>& Sections() const { return sections_; }
  // "path:line: text", for messages about the text.
  std::string Where(int line) const;

 private:
  std::string path_;
  std::vector<DefinitionSection> sections_;
};

// Names compared the way profiles and schemas compare them: ignoring ASCII case.
bool SameName(const std::string& a, const std::string& b);
std::string ToLower(std::string text);
std::string ToUpper(std::string text);
// The text without blanks and tabs at both ends.
std::string Strip(const std::string& text);
// The pieces between commas, empty pieces kept ("" gives one empty piece).
std::vector<std::string> SplitAtCommas(const std::string& text);
