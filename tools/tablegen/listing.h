// The listing of a schema as the generator read it, one record a line, fields separated by
// tabs, for tests that compare it with what the system's own definition reader makes of the
// same text:
//
//   table         number name model-module module class
//   field         table name kind length decimals flag class include module contents-version
//                 has-minimum minimum has-maximum maximum has-default default remark filter
//                 filter-parameter
//   index         table name(empty: primary) primary unique case keys(comma-separated)
//   relationship  table name one-to-many required remote-table fields remote-fields
//
// Flags are 0 or 1; tables come in the "tables" section's order, everything else in written
// order.
#pragma once

#include <string>

#include "schema_definition.h"

std::string SchemaListing(const SchemaDefinition& schema);
