// The table generator: reads a schema definition (the system's schema-definition text), checks
// it, and writes the schema's generated sources into the build tree. A host tool of the build,
// with no dependency on the system's libraries.
//
//   ks_tablegen --unit <name> --out <folder> --schema <definition> [--listing <file>]
//   ks_tablegen --unit <name> --out <folder> [--schema <definition>] --kinds <kind>[,<kind>...]
//   ks_tablegen --unit <name> --out <folder> --schema <definition> --tables yes
//     [--identifiers <unit of the typed identifiers>]   (default modeloid)
//     [--database <function> --database-header <header declaring it>]
//         (default TheDatabase, model/tables/model_database.h)
//     [--folder <source folder of the unit>]   (default gen/model)
//
// It writes <folder>/<unit>.h and <unit>.cpp, the typed identifiers of the schema's tables (or
// of the listed kinds; identifier_writer.h), and with --listing the schema as read
// (listing.h). With --tables it writes instead the table layer of the tables that the
// definition's "[Check record sizes <unit>]" section lists (table_writer.h). A file whose text is unchanged is not touched. A definition that the system's
// reader would refuse, or that fails a check (checks.h), writes nothing: every problem goes to
// the standard error as "file:line: table <class>: ...", and the exit status is 1. Bad
// arguments give status 2.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "checks.h"
#include "definition_text.h"
#include "identifier_writer.h"
#include "listing.h"
#include "schema_definition.h"
#include "table_writer.h"

namespace {

struct Arguments {
  std::map<std::string, std::string> values;
  std::string Get(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  }
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Arguments Parse(int argc, char** argv) {
  static const char* const kOptions[] = {"--unit",    "--out",     "--schema",   "--kinds",          "--folder",
                                        "--listing", "--tables",  "--identifiers", "--database", "--database-header"};
  Arguments arguments;
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    bool known = false;
    for (const char* candidate : kOptions) known = known || option == candidate;
    if (!known) throw UsageError("unknown argument " + option);
    if (i + 1 >= argc) throw UsageError(option + " needs a value");
    arguments.values[option] = argv[i + 1];
  }
  if (arguments.Get("--unit").empty() || arguments.Get("--out").empty())
    throw UsageError("--unit and --out are required");
  if (arguments.Get("--schema").empty() && arguments.Get("--kinds").empty())
    throw UsageError("give --schema, --kinds or both");
  if (!arguments.Get("--tables").empty() && !arguments.Get("--kinds").empty())
    throw UsageError("--tables takes no --kinds");
  return arguments;
}

// Writes the text unless the file already holds exactly it.
void WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream held;
    held << in.rdbuf();
    if (in && held.str() == text) return;
  }
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error(path.string() + ": cannot be written");
}

int Run(const Arguments& arguments) {
  if (!arguments.Get("--tables").empty()) {
    if (arguments.Get("--schema").empty()) throw UsageError("--tables needs --schema");
    const DefinitionText text(arguments.Get("--schema"));
    const SchemaDefinition schema = ReadSchema(text);
    const std::vector<std::string> failures = CheckSchema(text, schema);
    for (const std::string& failure : failures) std::cerr << failure << "\n";
    if (!failures.empty()) return 1;
    TableUnit unit{arguments.Get("--unit"), arguments.Get("--folder").empty() ? "gen/model" : arguments.Get("--folder"),
                   std::filesystem::path(text.Path()).filename().string()};
    if (!arguments.Get("--identifiers").empty()) unit.identifiers = arguments.Get("--identifiers");
    if (!arguments.Get("--database").empty()) unit.database = arguments.Get("--database");
    if (!arguments.Get("--database-header").empty()) unit.databaseHeader = arguments.Get("--database-header");
    const std::string header = TableHeader(schema, unit), source = TableSource(schema, unit);
    const std::filesystem::path out = arguments.Get("--out");
    WriteIfChanged(out / (unit.name + ".h"), header);
    WriteIfChanged(out / (unit.name + ".cpp"), source);
    return 0;
  }
  IdentifierUnit unit;
  unit.name = arguments.Get("--unit");
  unit.folder = arguments.Get("--folder").empty() ? "gen/model" : arguments.Get("--folder");
  std::string listing;
  if (!arguments.Get("--schema").empty()) {
    const DefinitionText text(arguments.Get("--schema"));
    const SchemaDefinition schema = ReadSchema(text);
    const std::vector<std::string> failures = CheckSchema(text, schema);
    for (const std::string& failure : failures) std::cerr << failure << "\n";
    if (!failures.empty()) return 1;
    unit.origin = std::filesystem::path(text.Path()).filename().string();
    for (const TableDefinition& table : schema.tables) {
      if (table.className.empty())
        throw DefinitionError(text.Where(table.line) + ": table " + table.name + " names no record class");
      unit.kinds.push_back(table.className);
    }
    listing = SchemaListing(schema);
  } else {
    unit.origin = "the kinds of the build";
  }
  // Listed kinds: a schema's kinds that have no table of it yet, or every kind of a schema that
  // has no definition yet.
  if (!arguments.Get("--kinds").empty())
    for (const std::string& kind : SplitAtCommas(arguments.Get("--kinds"))) unit.kinds.push_back(Strip(kind));
  CheckKinds(unit.kinds);

  const std::filesystem::path out = arguments.Get("--out");
  WriteIfChanged(out / (unit.name + ".h"), IdentifierHeader(unit));
  WriteIfChanged(out / (unit.name + ".cpp"), IdentifierSource(unit));
  if (!arguments.Get("--listing").empty()) WriteIfChanged(arguments.Get("--listing"), listing);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(Parse(argc, argv));
  } catch (const UsageError& failure) {
    std::cerr << "ks_tablegen: " << failure.what() << "\n"
              << "usage: ks_tablegen --unit <name> --out <folder> (--schema <definition> [--listing <file>] | "
                 "[--schema <definition>] --kinds <kind>[,<kind>...]) [--folder <source folder>]\n";
    return 2;
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << "\n";
    return 1;
  }
}
