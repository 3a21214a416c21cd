// Writes one source unit of typed identifiers: a header and a source named after the unit, with
// one class "OID_<kind>" per kind (derived from OId, no data of its own) and a list macro
// KS_<UNIT>_KINDS(X) that names every kind once, for code that handles all kinds alike.
//
// The kinds come from a schema (each table's record class) or from a plain list, so that a
// schema whose definition is not written yet can still have its identifiers; later schemas add
// units of their own.
#pragma once

#include <string>
#include <vector>

struct IdentifierUnit {
  std::string name;    // "modeloid": the file names and the list macro's name
  std::string folder;  // "gen/model": where the unit belongs in the source layout
  std::string origin;  // what the kinds were read from, for the files' first comment
  std::vector<std::string> kinds;
};

// Refuses a kind that is no C++ name or that comes twice (`std::runtime_error`).
void CheckKinds(const std::vector<std::string>& kinds);
// The texts of <unit>.h and <unit>.cpp.
std::string IdentifierHeader(const IdentifierUnit& unit);
std::string IdentifierSource(const IdentifierUnit& unit);
