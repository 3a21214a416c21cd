// The bracket tags of one line of a report definition ("[WORD argument]", brackets nesting), found
// in one pass over the line so that reading every tag of a line stays linear in its length.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The length of the longest of a table of words.
template <size_t N>
constexpr size_t LongestTagWord(const char* const (&words)[N]) {
  size_t longest = 0;
  for (const char* word : words) {
    size_t length = 0;
    while (word[length] != '\0') ++length;
    if (length > longest) longest = length;
  }
  return longest;
}

class ReportTagScan {
 public:
  explicit ReportTagScan(const std::string& line);

  // The tag whose "[" stands at `at`: where its word ends (at a blank, a tab or "]") and where its
  // matching "]" stands. False when that "[" opens no whole tag.
  bool TagAt(size_t at, size_t& wordEnd, size_t& close) const;

 private:
  static constexpr unsigned int kNone = 0xFFFFFFFFu;
  std::vector<unsigned int> closing_;  // per position: the "]" matching a "[" there, else kNone
  std::vector<unsigned int> wordStop_; // per position: the first blank, tab or "]" from there on
};
