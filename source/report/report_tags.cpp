#include "report/report_tags.h"

ReportTagScan::ReportTagScan(const std::string& line)
    : closing_(line.size(), kNone), wordStop_(line.size() + 1, static_cast<unsigned int>(line.size())) {
  std::vector<unsigned int> open;  // positions of the "[" not yet closed, innermost last
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '[') {
      open.push_back(static_cast<unsigned int>(i));
    } else if (line[i] == ']' && !open.empty()) {
      closing_[open.back()] = static_cast<unsigned int>(i);
      open.pop_back();
    }
  }
  for (size_t i = line.size(); i-- > 0;) {
    const char c = line[i];
    wordStop_[i] = c == ' ' || c == '\t' || c == ']' ? static_cast<unsigned int>(i) : wordStop_[i + 1];
  }
}

bool ReportTagScan::TagAt(size_t at, size_t& wordEnd, size_t& close) const {
  close = std::string::npos;
  wordEnd = at + 1;
  if (at >= closing_.size() || closing_[at] == kNone) return false;
  close = closing_[at];
  wordEnd = wordStop_[at + 1];
  return wordEnd <= close;
}
