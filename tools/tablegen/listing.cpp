#include "listing.h"

#include <initializer_list>

namespace {

std::string Line(std::initializer_list<std::string> columns) {
  std::string line;
  for (const std::string& column : columns) line += (line.empty() ? "" : "\t") + column;
  return line + "\n";
}

std::string Flag(bool value) { return value ? "1" : "0"; }

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

}  // namespace

std::string SchemaListing(const SchemaDefinition& schema) {
  std::string text;
  for (const TableDefinition& table : schema.tables) {
    text += Line({"table", std::to_string(table.number), table.name, table.modelModule, table.module, table.className});
    for (const FieldDefinition& f : table.fields)
      text += Line({"field", table.name, f.name, f.kind, std::to_string(f.length), std::to_string(f.decimals),
                    Flag(f.flag), f.className, f.includePath, f.moduleName, std::to_string(f.contentsVersion),
                    Flag(f.hasMinimum), f.minimum, Flag(f.hasMaximum), f.maximum, Flag(f.hasDefault), f.defaultValue,
                    f.remark, f.filter, f.filterParameter});
    for (const IndexDefinition& index : table.indexes)
      text += Line({"index", table.name, index.name, Flag(index.primary), Flag(index.unique),
                    Flag(index.caseSensitive), Joined(index.keys)});
    for (const RelationshipDefinition& r : table.relationships)
      text += Line({"relationship", table.name, r.name, Flag(r.oneToMany), Flag(r.required), r.remoteTable,
                    Joined(r.fields), Joined(r.remoteFields)});
  }
  return text;
}
