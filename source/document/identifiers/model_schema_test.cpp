// The model schema definition (gen/model/model.schema) read back through the system's own
// schema-definition reader gives what the table generator read from it (the listing the build
// writes beside the generated identifiers).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "collect/dbbase/schema.h"
#include "collect/dbbase/schema_profile.h"
#include "standard/profile.h"
#include "standard/string_tools.h"
#include "support/lstring_text.h"

namespace {

using testing_support::Str;
std::string Flag(bool value) { return value ? "1" : "0"; }

std::string Line(const std::vector<std::string>& columns) {
  std::string line;
  for (const std::string& column : columns) line += (line.empty() ? "" : "\t") + column;
  return line;
}

std::string Names(const FieldList& fields) {
  std::string text;
  for (DWORD i = 0; i < fields.Count(); ++i) text += (i == 0 ? "" : ",") + Str(fields[i].Name());
  return text;
}

std::string IndexLine(const LString& table, const _BaseIndex& index) {
  return Line({"index", Str(table), Str(index.Name()), Flag(index.PrimaryIndex()), Flag(index.Unique()),
               Flag(index.Case()), Names(index.Fields())});
}

// The reader's schema in the listing's form, tables in the given order.
std::vector<std::string> ReaderListing(const ListOfTableBase& schema, const std::vector<std::string>& tableOrder) {
  std::vector<std::string> lines;
  for (const std::string& name : tableOrder) {
    const TableBase* table = schema.Find(LString(name.c_str()));
    if (table == nullptr) {
      lines.push_back("missing table " + name);
      continue;
    }
    const LString& t = table->TableName();
    lines.push_back(Line({"table", std::to_string(table->Id()), Str(t), Str(table->ModelModuleName()),
                          Str(table->ModuleName()), Str(table->ClassName())}));
    for (DWORD i = 0; i < table->Fields().Count(); ++i) {
      const Field& f = table->Fields()[i];
      lines.push_back(Line({"field", Str(t), Str(f.Name()), Str(f.LogicalTypeName()), std::to_string(f.Length()),
                            std::to_string(f.Decimals()), Flag(f.Option()), Str(f.ClassName()), Str(f.IncludePath()),
                            Str(f.ModuleName()), std::to_string(f.ContentsVersion().Number()), Flag(f.HasMinValue()),
                            Str(f.MinValue()), Flag(f.HasMaxValue()), Str(f.MaxValue()), Flag(f.HasDefault()),
                            Str(f.DefaultValue()), Str(f.Remark()), Str(f.Filter()), Str(f.FilterParam())}));
    }
    lines.push_back(IndexLine(t, table->PrimaryIndex()));
    for (DWORD i = 0; i < table->SecondaryIndexes().Count(); ++i)
      lines.push_back(IndexLine(t, table->SecondaryIndexes()[i]));
    const RelationshipList& relationships = schema.Relationships();
    for (DWORD i = 0; i < relationships.Count(); ++i) {
      const Relationship& r = relationships[i];
      if (r.Type() != Relationship::Master || to_lower(r.LocalTable()) != to_lower(t)) continue;
      lines.push_back(Line({"relationship", Str(t), Str(r.Name()), Flag(r.RelType() == Relationship::One2Many),
                            Flag(r.Required()), Str(r.RemoteTable()), Names(r.Fields()), Names(r.RemoteFields())}));
    }
  }
  return lines;
}

TEST(ModelSchema, ReadsBackThroughTheSchemaReaderAsTheGeneratorReadIt) {
  std::ifstream listing(KS_MODEL_SCHEMA_LISTING);
  ASSERT_TRUE(listing) << KS_MODEL_SCHEMA_LISTING;
  std::vector<std::string> generator, tableOrder;
  for (std::string line; std::getline(listing, line);) {
    generator.push_back(line);
    if (line.rfind("table\t", 0) == 0) {
      std::istringstream columns(line);
      std::string kind, number, name;
      std::getline(columns, kind, '\t');
      std::getline(columns, number, '\t');
      std::getline(columns, name, '\t');
      tableOrder.push_back(name);
    }
  }

  Profile profile(KS_MODEL_SCHEMA, "", false);
  ListOfTableBase schema;
  ASSERT_TRUE(ReadSchemaDefinition(profile, schema));
  EXPECT_EQ(schema.Count(), 71u);
  EXPECT_EQ(tableOrder.size(), 71u);
  const std::vector<std::string> reader = ReaderListing(schema, tableOrder);
  ASSERT_EQ(reader.size(), generator.size());
  for (std::size_t i = 0; i < reader.size(); ++i) EXPECT_EQ(reader[i], generator[i]) << "line " << i + 1;

  // Every master relationship has the dependent side the reader made for it.
  DWORD masters = 0, dependents = 0;
  for (DWORD i = 0; i < schema.Relationships().Count(); ++i)
    ++(schema.Relationships()[i].Type() == Relationship::Master ? masters : dependents);
  EXPECT_EQ(masters, 74u);
  EXPECT_EQ(dependents, masters);
}

}  // namespace
