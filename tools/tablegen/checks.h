// The generation-time checks of a schema definition. Each failure is one message that names
// the file, the line and the table; all of them are gathered so that one run shows every
// problem.
//
// - totals against [Check totals]: tables, fields, primary and secondary indexes,
//   relationships (both sides, as the reader holds them);
// - every table's record size (8 bytes of head plus the stored widths) and field count against
//   [Check record sizes ...], each table named there exactly once;
// - the layout: the fields must stand in the reader's order (the first field, then the fields
//   of the secondary indexes, then the rest), so that their offsets chain in the written order,
//   and no offset may pass 65535;
// - the named cursors ("ObjectCursor" for the primary index, then each index's name and
//   "Cursor") against [Check cursors];
// - identifiers: the first field is the table's dbAUTOINC identifier, of the class "OID_" and
//   the table's class (or none); a dbOID field names "OId", no class, or the identifier class of
//   a table of the schema;
// - keys of 1 to 4 fields;
// - relationships whose two sides the reader can join (an index of the remote table begins
//   with the remote fields, one of this table with its own fields).
#pragma once

#include <string>
#include <vector>

#include "schema_definition.h"

std::vector<std::string> CheckSchema(const DefinitionText& text, const SchemaDefinition& schema);
