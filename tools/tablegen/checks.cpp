#include "checks.h"

#include <map>

namespace {

constexpr unsigned kMaximumKeyFields = 4;
constexpr unsigned kLargestOffset = 65535;

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

class Checker {
 public:
  Checker(const DefinitionText& text, const SchemaDefinition& schema) : text_(text), schema_(schema) {}

  std::vector<std::string> Run() {
    for (const TableDefinition& table : schema_.tables) {
      CheckLayout(table);
      CheckIdentifiers(table);
      CheckKeys(table);
      CheckRelationships(table);
    }
    CheckTotals();
    CheckRecordFigures();
    CheckCursorFigures();
    return std::move(failures_);
  }

 private:
  void Fail(int line, const std::string& text) { failures_.push_back(text_.Where(line) + ": " + text); }
  void Fail(const TableDefinition& table, int line, const std::string& text) {
    Fail(line, "table " + table.Label() + ": " + text);
  }

  // The reader's field order: the first field, the key fields of the secondary indexes in
  // order, then the remaining fields as written.
  static std::vector<std::string> ReaderOrder(const TableDefinition& table) {
    std::vector<std::string> order{table.fields[0].name};
    auto add = [&order](const std::string& name) {
      for (const std::string& present : order)
        if (SameName(present, name)) return;
      order.push_back(name);
    };
    for (const IndexDefinition& index : table.indexes)
      if (!index.primary)
        for (const std::string& key : index.keys) add(key);
    for (const FieldDefinition& field : table.fields) add(field.name);
    return order;
  }

  void CheckLayout(const TableDefinition& table) {
    const std::vector<std::string> order = ReaderOrder(table);
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i] == table.fields[i].name) continue;
      Fail(table, table.fields[i].line,
           "field " + table.fields[i].name + " is written at position " + std::to_string(i) +
               " where the schema reader puts " + order[i] +
               " (first field, then the fields of the secondary indexes, then the rest); the offsets would not "
               "chain in record order");
      break;
    }
    for (const FieldDefinition& field : table.fields)
      if (field.offset + field.width > kLargestOffset + 1)
        Fail(table, field.line, "field " + field.name + " ends past offset 65535");
  }

  bool IsTableIdentifier(const std::string& className) const {
    return className.compare(0, 4, "OID_") == 0 && schema_.TableOfClass(className.substr(4)) != nullptr;
  }

  void CheckIdentifiers(const TableDefinition& table) {
    const FieldDefinition& first = table.fields[0];
    if (first.kind != "dbAUTOINC")
      Fail(table, first.line, "the first field " + first.name + " is " + first.kind + ", not the dbAUTOINC identifier");
    else if (!first.className.empty() && first.className != "OID_" + table.className)
      Fail(table, first.line,
           "identifier " + first.name + " names the class " + first.className + " instead of OID_" + table.className);
    for (std::size_t i = 1; i < table.fields.size(); ++i) {
      const FieldDefinition& field = table.fields[i];
      if (field.kind == "dbAUTOINC")
        Fail(table, field.line, "field " + field.name + " is a second dbAUTOINC identifier");
      if (field.kind != "dbOID" || field.className.empty() || field.className == "OId") continue;
      if (!IsTableIdentifier(field.className))
        Fail(table, field.line,
             "field " + field.name + " names the identifier class " + field.className +
                 ", which is no table's identifier in this schema");
    }
  }

  void CheckKeys(const TableDefinition& table) {
    for (const IndexDefinition& index : table.indexes) {
      if (index.keys.size() >= 1 && index.keys.size() <= kMaximumKeyFields) continue;
      Fail(table, index.line,
           "index " + (index.primary ? std::string("PrimaryIndex") : index.name) + " has " +
               std::to_string(index.keys.size()) + " key fields; a key holds 1 to 4");
    }
  }

  static bool IndexBeginsWith(const TableDefinition& table, const std::vector<std::string>& fields) {
    for (const IndexDefinition& index : table.indexes) {
      if (index.keys.size() < fields.size()) continue;
      bool match = true;
      for (std::size_t i = 0; i < fields.size(); ++i) match = match && SameName(index.keys[i], fields[i]);
      if (match) return true;
    }
    return false;
  }

  void CheckRelationships(const TableDefinition& table) {
    for (const RelationshipDefinition& relationship : table.relationships) {
      const TableDefinition& remote = *schema_.Table(relationship.remoteTable);
      if (!IndexBeginsWith(remote, relationship.remoteFields))
        Fail(table, relationship.line,
             "relationship " + relationship.name + ": There is no matching index on the dependent table " +
                 remote.name + " for master table " + table.name + " for relationship " + relationship.name);
      if (!IndexBeginsWith(table, relationship.fields))
        Fail(table, relationship.line,
             "relationship " + relationship.name + ": There is no matching index on the master table " + table.name +
                 " for dependent table " + remote.name + " for relationship " + relationship.name);
    }
  }

  void CheckTotal(const char* name, std::size_t actual) {
    const auto expected = schema_.totals.find(ToLower(name));
    if (expected == schema_.totals.end()) {
      Fail(schema_.totalsLine, std::string("[Check totals] lacks ") + name);
    } else if (expected->second != actual) {
      Fail(schema_.totalsLine, "the schema has " + std::to_string(actual) + " " + ToLower(name) +
                                   "; [Check totals] gives " + std::to_string(expected->second));
    }
  }

  void CheckTotals() {
    std::size_t fields = 0, primary = 0, secondary = 0, relationships = 0;
    for (const TableDefinition& table : schema_.tables) {
      fields += table.fields.size();
      for (const IndexDefinition& index : table.indexes) ++(index.primary ? primary : secondary);
      relationships += 2 * table.relationships.size();  // each master and the dependent made from it
    }
    CheckTotal("Tables", schema_.tables.size());
    CheckTotal("Fields", fields);
    CheckTotal("PrimaryIndexes", primary);
    CheckTotal("SecondaryIndexes", secondary);
    CheckTotal("Relationships", relationships);
  }

  void CheckRecordFigures() {
    std::map<const TableDefinition*, const RecordFigure*> seen;
    for (const RecordFigure& figure : schema_.recordFigures) {
      const TableDefinition* table = schema_.TableOfClass(figure.className);
      if (table == nullptr) {
        Fail(figure.line, "[" + figure.section + "] names " + figure.className + ", which no table has as its class");
        continue;
      }
      if (seen.count(table) != 0) {
        Fail(figure.line, "table " + table->Label() + " has a second record size (first on line " +
                              std::to_string(seen[table]->line) + ")");
        continue;
      }
      seen[table] = &figure;
      if (table->recordSize != figure.size)
        Fail(*table, table->line,
             "record size " + std::to_string(table->recordSize) + " (8 and the stored widths) differs from " +
                 std::to_string(figure.size) + " in [" + figure.section + "]");
      if (figure.fields != 0 && table->fields.size() != figure.fields)
        Fail(*table, table->line,
             std::to_string(table->fields.size()) + " fields where [" + figure.section + "] gives " +
                 std::to_string(figure.fields));
    }
    for (const TableDefinition& table : schema_.tables)
      if (seen.count(&table) == 0) Fail(table, table.line, "no record size in the [Check record sizes ...] sections");
  }

  void CheckCursorFigures() {
    std::map<const TableDefinition*, int> seen;
    for (const CursorFigure& figure : schema_.cursorFigures) {
      const TableDefinition* table = schema_.TableOfClass(figure.className);
      if (table == nullptr) {
        Fail(figure.line, "[Check cursors] names " + figure.className + ", which no table has as its class");
        continue;
      }
      seen[table] = figure.line;
      std::vector<std::string> cursors;
      for (const IndexDefinition& index : table->indexes)
        cursors.push_back(index.primary ? std::string("ObjectCursor") : index.name + "Cursor");
      if (cursors != figure.cursors)
        Fail(*table, table->line,
             "named cursors " + Joined(cursors) + " differ from [Check cursors] " + Joined(figure.cursors) +
                 " (line " + std::to_string(figure.line) + ")");
    }
    for (const TableDefinition& table : schema_.tables)
      if (seen.count(&table) == 0) Fail(table, table.line, "no entry in [Check cursors]");
  }

  const DefinitionText& text_;
  const SchemaDefinition& schema_;
  std::vector<std::string> failures_;
};

}  // namespace

std::vector<std::string> CheckSchema(const DefinitionText& text, const SchemaDefinition& schema) {
  return Checker(text, schema).Run();
}
