// Test helpers for the standard document: what an atom or a document writes as HTML or text.
#pragma once

#include <string>

#include "pubdata/reports/std_document.h"
#include "support/file_output.h"

namespace testing_support {

// The HTML of a document holding only the atom.
inline std::string AtomHtml(const DocumentAtom& atom) {
  StdDocument document;
  document += atom;
  FileOutput out;
  document.HTMLOutput(out.File(), nullptr);
  return out.Take();
}

inline std::string DocumentText(const StdDocument& document) {
  FileOutput out;
  document.TextOutput(out.File(), nullptr);
  return out.Take();
}

}  // namespace testing_support
