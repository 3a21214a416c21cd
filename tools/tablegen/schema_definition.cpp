// Reading a schema definition by the rules of the system's definition reader.
#include "schema_definition.h"

#include <algorithm>
#include <cctype>

namespace {

const char* const kKinds[] = {"dbSTRING",  "dbUINT16",  "dbINT16",      "dbUINT32",    "dbINT32", "dbAUTOINC",
                              "dbOID",     "dbFLOAT",   "dbMONEY",      "dbBOOL",      "dbBLOB",  "dbTEXTBLOB",
                              "dbRTFBLOB", "dbBITMAPBLOB", "dbTIMESTAMP", "dbTIME",     "dbDATE"};

// A failure of one line, in the form every message of the generator takes.
struct LineFailure {
  std::string text;
};

bool IsBlob(const std::string& kind) {
  return kind == "dbBLOB" || kind == "dbTEXTBLOB" || kind == "dbRTFBLOB" || kind == "dbBITMAPBLOB";
}

// An unsigned decimal number; false for anything else (an empty text is not a number).
bool Decimal(const std::string& text, unsigned& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return true;
}

bool Quoted(const std::string& text) { return text.size() >= 2 && text.front() == '"' && text.back() == '"'; }

// The nine columns of a field line, cut at commas outside double quotes.
std::vector<std::string> FieldColumns(const std::string& line, unsigned& commas) {
  std::vector<std::string> columns(1);
  bool quoted = false;
  commas = 0;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      ++commas;
      if (columns.size() == 9) break;
      columns.emplace_back();
      continue;
    }
    columns.back() += c;
  }
  columns.resize(9);
  return columns;
}

// A minimum, maximum or default column: empty (not set), a quoted text or a decimal number.
void LimitColumn(const std::string& column, const std::string& line, const char* failure, std::string& value,
                 bool& set) {
  if (column.empty()) return;
  unsigned number = 0;
  if (Quoted(column))
    value = column.substr(1, column.size() - 2);
  else if (Decimal(column, number))
    value = std::to_string(number);
  else
    throw LineFailure{failure + line};
  set = true;
}

// The field line (kind[(class*include*module*contents version)], length, decimals, flag,
// minimum, maximum, default, remark, filter[(parameter)]).
FieldDefinition ReadField(const std::string& name, const std::string& line) {
  FieldDefinition field;
  field.name = name;
  unsigned commas = 0;
  const std::vector<std::string> v = FieldColumns(line, commas);
  if (commas < 7) throw LineFailure{"Short of parameters in line"};

  std::string kind = v[0];
  const std::size_t open = kind.find('(');
  if (open != std::string::npos) {
    if (kind.back() != ')') throw LineFailure{"Unterminated bracket in " + kind};
    const std::string inside = kind.substr(open + 1, kind.size() - open - 2);
    std::string parts[4];
    unsigned part = 0;
    for (char c : inside) {
      if (c == '*' && part < 3)
        ++part;
      else
        parts[part] += c;
    }
    if (!parts[3].empty() && !Decimal(parts[3], field.contentsVersion))
      throw LineFailure{"Invalid contentVersion in " + line};
    field.className = parts[0];
    field.includePath = parts[1];
    field.moduleName = parts[2];
    kind = kind.substr(0, open);
  }
  for (const char* known : kKinds)
    if (SameName(kind, known)) field.kind = known;
  if (field.kind.empty()) throw LineFailure{"Unknown field type " + kind};
  if (!field.className.empty() && field.kind != "dbAUTOINC" && field.kind != "dbOID" && field.kind != "dbBLOB")
    throw LineFailure{"logicalType=" + field.kind + ", This type is NOT allowed type parameters.  ClassName=" +
                      field.className};
  if (!field.includePath.empty() && field.kind != "dbBLOB")
    throw LineFailure{"logicalType=" + field.kind + ", This type NOT allowed an include path"};

  if (!v[1].empty() && !Decimal(v[1], field.length)) throw LineFailure{"Invalid length in " + line};
  if (!v[2].empty() && !Decimal(v[2], field.decimals)) throw LineFailure{"Invalid decimals in " + line};
  field.flag = ToLower(v[3]) == "true";
  LimitColumn(v[4], line, "Invalid minValue in ", field.minimum, field.hasMinimum);
  LimitColumn(v[5], line, "Invalid maxValue in ", field.maximum, field.hasMaximum);
  LimitColumn(v[6], line, "Invalid default in ", field.defaultValue, field.hasDefault);
  if (!v[7].empty()) {
    if (!Quoted(v[7])) throw LineFailure{"the remark must stand in double quotes"};
    field.remark = v[7].substr(1, v[7].size() - 2);
  }
  if (!v[8].empty()) {
    const std::size_t bracket = v[8].find('(');
    if (bracket == std::string::npos) {
      field.filter = v[8];
    } else {
      const std::size_t close = v[8].find(')', bracket);
      if (close == std::string::npos || bracket == 0) throw LineFailure{"a filter parameter needs its brackets"};
      field.filter = v[8].substr(0, bracket);
      field.filterParameter = v[8].substr(bracket + 1, close - bracket - 1);
    }
  }
  field.width = FieldWidth(field.kind, field.length);
  return field;
}

// The index line ("UNIQUE"|"NONUNIQUE", "CASE"|"NOCASE", key fields...).
IndexDefinition ReadIndex(const TableDefinition& table, const std::string& line) {
  IndexDefinition index;
  const std::size_t first = line.find(',');
  const std::size_t second = first == std::string::npos ? first : line.find(',', first + 1);
  if (second == std::string::npos) throw LineFailure{"Short of index parameters in line"};
  const std::string unique = ToUpper(line.substr(0, first));
  if (unique != "UNIQUE" && unique != "NONUNIQUE") throw LineFailure{"Invalid unique name " + line.substr(0, first)};
  index.unique = unique == "UNIQUE";
  const std::string caseWord = line.substr(first + 1, second - first - 1);
  if (ToUpper(caseWord) != "CASE" && ToUpper(caseWord) != "NOCASE") throw LineFailure{"Invalid case name " + caseWord};
  index.caseSensitive = ToUpper(caseWord) == "CASE";
  for (std::size_t start = second + 1; start < line.size();) {
    std::size_t end = line.find(',', start);
    if (end == std::string::npos) end = line.size();
    const std::string key = line.substr(start, end - start);
    const FieldDefinition* field = table.Field(key);
    if (field == nullptr) throw LineFailure{"Unable to match index field " + key};
    index.keys.push_back(field->name);
    start = end + 1;
  }
  return index;
}

// A master relationship line; false for a dependent one, which the reader skips.
bool ReadRelationship(const SchemaDefinition& schema, const TableDefinition& table, const std::string& line,
                      RelationshipDefinition& relationship) {
  const std::vector<std::string> pieces = SplitAtCommas(line);
  const std::string type = ToUpper(pieces[0]);
  if (type == "DEPENDENT") return false;
  if (type != "MASTER") throw LineFailure{"Invalid relationship type name " + pieces[0]};
  if (pieces.size() < 6) throw LineFailure{"Short of relationship parameters"};
  const std::string relType = ToUpper(pieces[1]);
  if (relType != "ONE2ONE" && relType != "ONE2MANY") throw LineFailure{"Invalid relationship type name " + pieces[1]};
  relationship.oneToMany = relType == "ONE2MANY";
  relationship.required = ToLower(pieces[2]) == "required";
  const TableDefinition* remote = schema.Table(pieces[3]);
  if (remote == nullptr) throw LineFailure{"Unable to locate " + pieces[3]};
  relationship.remoteTable = remote->name;
  unsigned count = 0;
  if (!Decimal(pieces[4], count)) count = 0;
  const std::size_t names = pieces.size() - 5;
  if (names > 2 * count) throw LineFailure{"Too many fields in relationship"};
  if (names < 2 * count) throw LineFailure{"Too few fields in relationship"};
  for (unsigned i = 0; i < 2 * count; ++i) {
    const std::string& name = pieces[5 + i];
    const FieldDefinition* field = (i < count ? table : *remote).Field(name);
    if (field == nullptr) throw LineFailure{"Field " + name + " not found"};
    (i < count ? relationship.fields : relationship.remoteFields).push_back(field->name);
  }
  return true;
}

// The table name without a folder part: the stem of its section names.
std::string ShortName(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string NameOf(const std::string& piece) { return piece == "." ? std::string() : piece; }

void ReadTable(const DefinitionText& text, TableDefinition& table) {
  const std::string stem = ShortName(table.name);
  const DefinitionSection* fields = text.Find(stem + " fields");
  if (fields == nullptr || fields->items.empty())
    throw DefinitionError(text.Where(table.line) + ": Failed to find field information about " + stem);
  unsigned offset = kRecordHead;
  for (const DefinitionItem& item : fields->items) {
    try {
      table.fields.push_back(ReadField(item.name, item.value));
    } catch (const LineFailure& failure) {
      throw DefinitionError(text.Where(item.line) + ": table " + table.Label() + ": field " + item.name + ": " +
                            failure.text);
    }
    table.fields.back().line = item.line;
    table.fields.back().offset = offset;
    offset += table.fields.back().width;
  }
  table.recordSize = offset;

  const DefinitionSection* indexes = text.Find(stem + " indexes");
  bool primary = false;
  for (const DefinitionItem& item : indexes ? indexes->items : std::vector<DefinitionItem>()) {
    IndexDefinition index;
    try {
      index = ReadIndex(table, item.value);
    } catch (const LineFailure& failure) {
      throw DefinitionError(text.Where(item.line) + ": table " + table.Label() + ": index " + item.name + ": " +
                            failure.text);
    }
    index.line = item.line;
    if (SameName(item.name, "PrimaryIndex")) {
      index.primary = true;
      primary = true;
      table.indexes.insert(table.indexes.begin(), index);
    } else {
      index.name = item.name;
      table.indexes.push_back(index);
    }
  }
  if (!primary) throw DefinitionError(text.Where(table.line) + ": table " + table.Label() + ": no PrimaryIndex");
}

void ReadFigures(const DefinitionText& text, SchemaDefinition& schema) {
  for (const DefinitionSection& section : text.Sections()) {
    const std::string name = ToLower(section.name);
    if (name == "check totals") {
      schema.totalsLine = section.line;
      for (const DefinitionItem& item : section.items) {
        unsigned value = 0;
        if (!Decimal(item.value, value)) throw DefinitionError(text.Where(item.line) + ": a total must be a number");
        schema.totals[ToLower(item.name)] = value;
      }
    } else if (name.compare(0, 19, "check record sizes ") == 0) {
      for (const DefinitionItem& item : section.items) {
        const std::vector<std::string> pieces = SplitAtCommas(item.value);
        RecordFigure figure{item.name, 0, 0, section.name, item.line};
        if (pieces.size() > 2 || !Decimal(pieces[0], figure.size) ||
            (pieces.size() == 2 && !Decimal(pieces[1], figure.fields)))
          throw DefinitionError(text.Where(item.line) + ": a record size is \"size\" or \"size,fields\"");
        schema.recordFigures.push_back(figure);
      }
    } else if (name == "check cursors") {
      for (const DefinitionItem& item : section.items) {
        CursorFigure figure{item.name, {}, item.line};
        for (std::string cursor : SplitAtCommas(item.value)) {
          if (!cursor.empty() && cursor[0] == '+') cursor.erase(0, 1);
          figure.cursors.push_back(cursor);
        }
        schema.cursorFigures.push_back(figure);
      }
    }
  }
}

}  // namespace

const FieldDefinition* TableDefinition::Field(const std::string& fieldName) const {
  for (const FieldDefinition& field : fields)
    if (SameName(field.name, fieldName)) return &field;
  return nullptr;
}

const TableDefinition* SchemaDefinition::Table(const std::string& name) const {
  for (const TableDefinition& table : tables)
    if (SameName(table.name, name)) return &table;
  return nullptr;
}

const TableDefinition* SchemaDefinition::TableOfClass(const std::string& className) const {
  for (const TableDefinition& table : tables)
    if (!table.className.empty() && table.className == className) return &table;
  return nullptr;
}

unsigned FieldWidth(const std::string& kind, unsigned length) {
  if (kind == "dbSTRING") return length + 1;
  if (kind == "dbUINT16" || kind == "dbINT16") return 2;
  if (kind == "dbFLOAT" || kind == "dbMONEY" || kind == "dbTIMESTAMP") return 8;
  if (kind == "dbBOOL") return 1;
  if (IsBlob(kind)) return 11;
  return 4;  // the 32-bit numbers, identifiers, times and dates
}

SchemaDefinition ReadSchema(const DefinitionText& text) {
  SchemaDefinition schema;
  const DefinitionSection* tables = text.Find("tables");
  if (tables == nullptr || tables->items.empty())
    throw DefinitionError(text.Path() + ": Failed to find information about tables to load");
  for (const DefinitionItem& item : tables->items) {
    TableDefinition table;
    table.name = item.name;
    table.line = item.line;
    const std::vector<std::string> pieces = SplitAtCommas(item.value.empty() ? "." : item.value);
    if (pieces.size() > 0) table.modelModule = NameOf(pieces[0]);
    if (pieces.size() > 1) table.module = NameOf(pieces[1]);
    if (pieces.size() > 2) table.className = NameOf(pieces[2]);
    schema.tables.push_back(table);
  }
  // The reader numbers the tables in name order.
  std::vector<TableDefinition*> byName;
  for (TableDefinition& table : schema.tables) byName.push_back(&table);
  std::sort(byName.begin(), byName.end(),
            [](const TableDefinition* a, const TableDefinition* b) { return ToLower(a->name) < ToLower(b->name); });
  for (std::size_t i = 0; i < byName.size(); ++i) byName[i]->number = static_cast<unsigned>(i + 1);

  for (TableDefinition& table : schema.tables) ReadTable(text, table);
  for (TableDefinition& table : schema.tables) {
    const DefinitionSection* section = text.Find(ShortName(table.name) + " relationships");
    if (section == nullptr) continue;
    for (const DefinitionItem& item : section->items) {
      RelationshipDefinition relationship;
      try {
        if (!ReadRelationship(schema, table, item.value, relationship)) continue;
      } catch (const LineFailure& failure) {
        throw DefinitionError(text.Where(item.line) + ": table " + table.Label() + ": relationship " + item.name +
                              ": " + failure.text);
      }
      relationship.name = item.name;
      relationship.line = item.line;
      table.relationships.push_back(relationship);
    }
  }
  ReadFigures(text, schema);
  return schema;
}
