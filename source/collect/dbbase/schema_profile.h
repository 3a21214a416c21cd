// The schema-definition text: a whole schema (`ListOfTableBase`) as a settings profile.
//
//   [tables]                  table name = model module "," module "," class ","  ("." = none)
//   [<t> fields]              field name = field line (`Str2Fld`)
//   [<t> indexes]             "PrimaryIndex", then one item per secondary index (`Index2Fld`)
//   [<t> relationships]       relationship name = "Master" "," "One2One"|"One2Many" ","
//                             "Required"|"Optional" "," remote table "," n "," n field names
//                             of this table "," n field names of the remote table
//
// where <t> is the table name without any folder part. These are the parts of a database
// definition that describe structure; the database layer adds the record sections and reading
// from an open database. Reading makes the dependent side of every master relationship
// (`SpawnRelation`). Nothing locks; the profile and the schema belong to the caller.
#pragma once

class ListOfTableBase;
class Profile;

// Replaces the schema's tables and relationships by those of the text: "tables" in order, then
// each table's fields and indexes, numbered 1, 2, ... in the schema's (name) order; then the
// relationships.
// Errors of the tables and their fields and indexes raise `Xmsg` ("Failed to find information
// about tables to load" when there are none, "No primary index in table definition for <t>"
// for a table without one); a relationship error is logged and answers false.
bool ReadSchemaDefinition(Profile& profile, ListOfTableBase& schema);
// The relationship sections of every table of the schema. On the first error the message is
// logged (with the item and the table) and the answer is false; what was read stays.
bool ReadSchemaRelationships(Profile& profile, ListOfTableBase& schema);
// Adds "Control" "Version" = 1, every table's sections and the master relationships. False
// (logged) when a relationship names a table the schema lacks. The profile is not flushed.
bool WriteSchemaDefinition(const ListOfTableBase& schema, Profile& profile);
