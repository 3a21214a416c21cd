#include "definition_text.h"

#include <algorithm>
#include <fstream>

bool SameName(const std::string& a, const std::string& b) { return ToLower(a) == ToLower(b); }

std::string ToLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); });
  return text;
}

std::string ToUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : static_cast<char>(c); });
  return text;
}

std::string Strip(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) break;
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

const DefinitionItem* DefinitionSection::Find(const std::string& item) const {
  for (const DefinitionItem& candidate : items)
    if (SameName(candidate.name, item)) return &candidate;
  return nullptr;
}

DefinitionText::DefinitionText(const std::string& path) : path_(path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DefinitionError(path + ": cannot be read");
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string text = Strip(raw);
    if (text.empty() || text[0] == ';' || text.compare(0, 2, "//") == 0) continue;
    if (text[0] == '#') throw DefinitionError(Where(line) + ": preprocessor lines are not read in a schema definition");
    if (text[0] == '[') {
      if (text.back() != ']') throw DefinitionError(Where(line) + ": a section header needs its closing ]");
      const std::string name = Strip(text.substr(1, text.size() - 2));
      for (const DefinitionSection& earlier : sections_)
        if (SameName(earlier.name, name))
          throw DefinitionError(Where(line) + ": section [" + name + "] appears twice (first on line " +
                                std::to_string(earlier.line) + ")");
      sections_.push_back(DefinitionSection{name, line, {}});
      continue;
    }
    const std::size_t comment = text.find("//");
    if (comment != std::string::npos) text = Strip(text.substr(0, comment));
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) throw DefinitionError(Where(line) + ": neither a section header nor name=value");
    if (sections_.empty()) throw DefinitionError(Where(line) + ": an item before the first section");
    DefinitionItem item{Strip(text.substr(0, equals)), Strip(text.substr(equals + 1)), line};
    if (item.value.compare(0, 2, "##") == 0)
      throw DefinitionError(Where(line) + ": item commands are not read in a schema definition");
    DefinitionSection& section = sections_.back();
    if (const DefinitionItem* earlier = section.Find(item.name))
      throw DefinitionError(Where(line) + ": [" + section.name + "] holds " + item.name + " twice (first on line " +
                            std::to_string(earlier->line) + ")");
    section.items.push_back(std::move(item));
  }
}

const DefinitionSection* DefinitionText::Find(const std::string& section) const {
  for (const DefinitionSection& candidate : sections_)
    if (SameName(candidate.name, section)) return &candidate;
  return nullptr;
}

std::string DefinitionText::Where(int line) const { return path_ + ":" + std::to_string(line); }
