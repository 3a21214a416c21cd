// The history of the stored model schema: how the table list of each older schema version
// differs from the next later one, as edits of the schema-definition text.
//
// `ModelSchemaHistory` starts from the current definition text and walks back, one named
// version at a time, from the newest to the oldest; each entry holds the definition text of
// that version and the stream version its table list is written in. Fields that an older
// version lacks are removed, fields that only it has are put back after the field they
// followed, and changed sizes, defaults, indexes and tables are set to the older form.
// An edit that names a table, field or index the text does not hold throws
// `std::runtime_error`: the history and the current definition no longer fit together.
#pragma once

#include <string>
#include <vector>

struct SchemaVersionText {
  std::string name;  // "dd_mproc_<major>_<two-digit minor>"
  unsigned streamVersion = 0;
  std::string definition;
};

// Every version, the current one first, then back to the oldest.
std::vector<SchemaVersionText> ModelSchemaHistory(const std::string& currentDefinition);
