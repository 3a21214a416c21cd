// A schema definition as the table generator reads it: the tables of the "tables" section with
// their fields, indexes and master relationships, read by the rules of the system's own
// definition reader (the field line, the index line and the relationship line), plus the
// figures of the "Check ..." sections that the generator holds the definition to.
//
// Reading stops at the first line that the system's reader would refuse, with a
// `DefinitionError` naming the file, the line and the table. The layout (field widths, stored
// offsets, record sizes) is computed from the fields in their written order; whether that order
// is also the reader's is one of the checks (checks.h).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "definition_text.h"

struct FieldDefinition {
  std::string name;
  std::string kind;  // the kind's name as the system spells it: "dbSTRING", "dbOID", ...
  std::string className;
  std::string includePath;
  std::string moduleName;
  unsigned contentsVersion = 0;
  unsigned length = 0;
  unsigned decimals = 0;
  bool flag = false;
  bool hasMinimum = false, hasMaximum = false, hasDefault = false;
  std::string minimum, maximum, defaultValue;
  std::string remark;
  std::string filter, filterParameter;
  int line = 0;
  // The layout: bytes taken in the record and the offset in the record buffer (after the
  // 8-byte head).
  unsigned width = 0;
  unsigned offset = 0;
};

struct IndexDefinition {
  std::string name;  // empty for the primary index
  bool primary = false;
  bool unique = false;
  bool caseSensitive = false;
  std::vector<std::string> keys;  // the key fields' names as the table spells them
  int line = 0;
};

struct RelationshipDefinition {
  std::string name;
  bool oneToMany = false;
  bool required = false;
  std::string remoteTable;  // the remote table's name as the "tables" section spells it
  std::vector<std::string> fields, remoteFields;
  int line = 0;
};

struct TableDefinition {
  std::string name;
  std::string modelModule, module, className;
  std::vector<FieldDefinition> fields;
  std::vector<IndexDefinition> indexes;  // the primary index first
  std::vector<RelationshipDefinition> relationships;
  unsigned number = 0;  // the reader's number: the position in name order, from 1
  unsigned recordSize = 0;
  int line = 0;

  // The table's name in messages: its record class, else its name.
  const std::string& Label() const { return className.empty() ? name : className; }
  const FieldDefinition* Field(const std::string& fieldName) const;
};

// The expected size (and field count, 0 when not given) of one record class.
struct RecordFigure {
  std::string className;
  unsigned size = 0;
  unsigned fields = 0;
  std::string section;
  int line = 0;
};

struct CursorFigure {
  std::string className;
  std::vector<std::string> cursors;  // in order, without the "+" marks
  int line = 0;
};

struct SchemaDefinition {
  std::vector<TableDefinition> tables;  // in the order of the "tables" section
  std::map<std::string, unsigned> totals;  // [Check totals], names lower-cased
  int totalsLine = 0;
  std::vector<RecordFigure> recordFigures;
  std::vector<CursorFigure> cursorFigures;

  const TableDefinition* Table(const std::string& name) const;
  const TableDefinition* TableOfClass(const std::string& className) const;
};

// Reads the definition; `DefinitionError` at the first line the system's reader would refuse.
SchemaDefinition ReadSchema(const DefinitionText& text);

// The bytes a field of that kind takes in the record (a text its length plus 1).
unsigned FieldWidth(const std::string& kind, unsigned length);
// The record head before the first field.
constexpr unsigned kRecordHead = 8;
