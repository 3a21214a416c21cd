#include "table_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// How the record object holds a field of each kind, and what the accessors and keys take.
struct KindShape {
  const char* kind;
  const char* modelKind;   // ModelFieldKind
  const char* memberType;  // in the field struct ("char" for texts: an array of the width)
  const char* valueType;   // accessor and key value type ("" for identifiers and blobs: per field)
  bool byReference;        // getter returns a const reference to the member
};

const KindShape kShapes[] = {
    {"dbSTRING", "Text", "char", "::LString", false},
    {"dbAUTOINC", "Identifier", "LONG", "", false},
    {"dbOID", "Identifier", "LONG", "", false},
    {"dbINT32", "LargeInt", "LONG", "LONG", true},
    {"dbUINT32", "DWord", "DWORD", "DWORD", true},
    {"dbINT16", "SmallInt", "short", "short", true},
    {"dbUINT16", "Word", "WORD", "WORD", true},
    {"dbFLOAT", "Float", "double", "double", true},
    {"dbMONEY", "Float", "double", "double", true},
    {"dbBOOL", "Boolean", "bool", "bool", true},
    {"dbTIMESTAMP", "TimeStamp", "QWord", "::DateTime", false},
    {"dbTIME", "Time", "DWORD", "::Time", false},
    {"dbDATE", "Date", "DWORD", "::Date", false},
    {"dbBLOB", "Blob", "", "", false},
    {"dbTEXTBLOB", "Blob", "", "", false},
    {"dbRTFBLOB", "Blob", "", "", false},
    {"dbBITMAPBLOB", "Blob", "", "", false},
};

// The content classes a blob field may name, and the header that declares each.
const std::map<std::string, std::string> kContentHeaders = {
    {"TaggedValueList", "document/values/tagged_value_list.h"},
    {"AgedValueList", "document/values/aged_value_list.h"},
    {"StringList", "collect/containers/string_list.h"},
    {"Context", "collect/dbbase/context.h"},
    {"DecisionTemplateList", "document/decisions/decision_template.h"},
    {"AgencyList", "document/decisions/agency.h"},
    {"TabList", "document/decisions/option_lists.h"},
    {"AdvertMessageList", "document/decisions/option_lists.h"},
    {"IniResource", "standard/ini_resource.h"},
    {"LString", "standard/lstring.h"},
    {"DateTimeLocale", "standard/time_zone.h"},
    {"TwoTupleList", "collect/containers/two_tuple.h"},
    {"ProductVersionList", "document/admin/version_records.h"},
    {"UpgradeProductVersionList", "document/admin/version_records.h"},
};

const std::set<std::string> kReservedNames = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
    "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export", "extern", "false",
    "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "not",
    "operator", "or", "private", "protected", "public", "register", "return", "short", "signed", "sizeof",
    "static", "struct", "switch", "template", "this", "throw", "true", "try", "typedef", "union", "unsigned",
    "using", "virtual", "void", "volatile", "while", "blobSlots", "objID", "Clone", "Spec", "Parts",
    "PartsOf", "AssignRecord", "DeclareTable", "DeclareCursors", "TableDB", "FieldString", "VirtualBaseCursor",
    "CreateTypeAccess", "CreateTypeBuffer", "Describe", "Creator", "MyDataDefinition"};

// What the hand-written entity layer of the model already gives a table's entity class while
// the stand-in stands for it: the stand-in declares these members and the entity layer
// (source/model) defines them. Nested cursor classes are declared here and defined there.
const std::map<std::string, std::vector<std::string>> kModelEntityMembers = {
};

// The model and administration tables whose entity (record) class is written by hand, with the header that declares it
// (one line per table). The generated header declares the class ahead and includes these
// headers at its end, where every record, key and cursor class of the file is complete; an
// entity header includes both generated headers itself, so either order of inclusion works.
const std::map<std::string, std::string> kHandWrittenEntities = {
    {"Firm", "model/firm.h"},
    {"FirmPeriod", "model/firm.h"},
    {"Decision", "model/decision.h"},
    {"OwnershipDecision", "model/decision.h"},
    {"World", "model/world.h"},
    {"WorldPeriod", "model/world.h"},
    {"SegmentPoint", "model/world.h"},
    {"SCurve", "model/scurve.h"},
    {"Industry", "model/industry.h"},
    {"IndustryPeriod", "model/industry.h"},
    {"InvestmentDecision", "model/investment_decision.h"},
    {"ProductDecision", "model/product_decision.h"},
    {"Product", "model/product.h"},
    {"ProductPeriod", "model/product.h"},
    {"Segment", "model/segment.h"},
    {"SegmentPeriod", "model/segment.h"},
    {"SegmentDistribution", "model/segment.h"},
    {"SegmentProject", "model/segment.h"},
    {"Project", "model/project.h"},
    {"ProjectDecision", "model/project.h"},
    {"ProductAttribute", "model/project.h"},
    {"ProjectAttribute", "model/project.h"},
    {"Shopping", "model/world.h"},
    {"ProdChannelDecision", "model/product_decision.h"},
    {"InterestPeriod", "model/interest.h"},
    {"Robot", "model/robot.h"},
    {"RobotControl", "model/robot.h"},
    {"FirmChannel", "model/firm_channel.h"},
    {"Media", "model/media_habit.h"},
    {"MediaHabit", "model/media_habit.h"},
    {"ProductMedia", "model/product.h"},
    {"ProductChannel", "model/product.h"},
    {"ProductSegment", "model/product_segment.h"},
    {"ProdSegmentCapacity", "model/product_segment.h"},
    {"FirmOwnershipPeriod", "model/ownership.h"},
    {"FirmSegmentChannel", "model/ownership.h"},
    {"MarketResearchDecision", "model/decision_children.h"},
    {"MediaDecision", "model/decision_children.h"},
    {"DistributionDecision", "model/decision_children.h"},
    {"StaffDecision", "model/decision_children.h"},
    {"ServiceDecision", "model/decision_children.h"},
    {"PackageDecision", "model/decision_children.h"},
    {"CapacityDecision", "model/decision_children.h"},
    {"IndustryDecision", "model/decision_children.h"},
    {"SegmentDecision", "model/decision_children.h"},
    {"DecisionModifiers", "model/decision_children.h"},
    {"Bond", "model/bond.h"},
    {"BondPeriod", "model/bond.h"},
    {"BondDecision", "model/bond.h"},
    {"Attribute", "model/channels.h"},
    {"AttributePeriod", "model/channels.h"},
    {"Channel", "model/channels.h"},
    {"ChannelPeriod", "model/channels.h"},
    {"CapacityType", "model/capacity.h"},
    {"Capacity", "model/capacity.h"},
    {"CapacityPeriod", "model/capacity.h"},
    {"FirmCapacity", "model/capacity.h"},
    {"StaffType", "model/staff.h"},
    {"Staff", "model/staff.h"},
    {"StaffPeriod", "model/staff.h"},
    {"FirmStaff", "model/staff.h"},
    {"ServiceType", "model/service.h"},
    {"Service", "model/service.h"},
    {"ServiceAttrib", "model/service.h"},
    {"SegmentService", "model/service.h"},
    {"FirmService", "model/service.h"},
    {"Package", "model/service.h"},
    {"Events", "model/events.h"},
    {"UsageProfile", "model/events.h"},
    {"Icon", "model/events.h"},
    {"StrategyPeriod", "model/events.h"},
    // The administration record classes.
    {"Game", "model/admin/admin_records.h"},
    {"GameFirm", "model/admin/admin_records.h"},
    {"UserFirm", "model/admin/admin_records.h"},
    {"User", "model/admin/admin_records.h"},
    {"CourseUser", "model/admin/admin_records.h"},
    {"Course", "model/admin/admin_records.h"},
    {"AdminEmail", "model/admin/admin_mail_records.h"},
    {"MailSent", "model/admin/admin_mail_records.h"},
    {"GamePeriod", "model/admin/admin_period_records.h"},
    {"GameFirmPeriod", "model/admin/admin_period_records.h"},
    {"Schedule", "model/admin/admin_schedule_records.h"},
    {"KnownVersion", "model/admin/admin_schedule_records.h"},
    {"Upgrade", "model/admin/admin_schedule_records.h"},
    {"ExternalToolGroup", "model/admin/admin_schedule_records.h"},
    {"Institution", "model/admin/admin_schedule_records.h"},
};

const KindShape& ShapeOf(const TableDefinition& table, const FieldDefinition& field) {
  for (const KindShape& shape : kShapes)
    if (field.kind == shape.kind) return shape;
  throw std::runtime_error("table " + table.Label() + ": field " + field.name + " has the kind " + field.kind +
                           ", which the table layer does not hold");
}

bool IsBlob(const FieldDefinition& field) { return field.kind.find("BLOB") != std::string::npos; }
bool IsTextBlob(const FieldDefinition& field) { return field.kind == "dbRTFBLOB" || field.kind == "dbTEXTBLOB"; }
// An unused position of the stored record: a member of the record, without accessors.
bool IsReserved(const FieldDefinition& field) { return field.remark == "reserved"; }

std::string Name(const TableDefinition& table, std::string text, bool upper) {
  std::string name;
  for (char c : text)
    if (c != ' ') name += c;
  bool valid = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  for (char c : name) valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!valid) throw std::runtime_error("table " + table.Label() + ": \"" + text + "\" makes no C++ name");
  name[0] = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(name[0]))
                                    : std::tolower(static_cast<unsigned char>(name[0])));
  if (kReservedNames.count(name))
    throw std::runtime_error("table " + table.Label() + ": field " + text + " gives the reserved name " + name);
  return name;
}
std::string Accessor(const TableDefinition& t, const FieldDefinition& f) { return Name(t, f.name, true); }
std::string Member(const TableDefinition& t, const FieldDefinition& f) { return Name(t, f.name, false); }

// The identifier class of an identifier field ("::OId" where it names none).
std::string IdentifierClass(const FieldDefinition& field) {
  return field.className.empty() || field.className == "OId" ? "::OId" : "::" + field.className;
}
// The table's own identifier class, that of its record kind, whatever its identifier field
// names (a key over that field keeps the field's class).
std::string TableIdentifier(const TableDefinition& table) { return "::OID_" + table.className; }

std::string ValueType(const TableDefinition& table, const FieldDefinition& field) {
  const KindShape& shape = ShapeOf(table, field);
  if (std::string(shape.modelKind) == "Identifier") return IdentifierClass(field);
  return shape.valueType;
}

std::string IndexClass(const TableDefinition& table, const IndexDefinition& index, const char* suffix) {
  return table.className + (index.primary ? std::string("Object") : index.name) + suffix;
}
std::string CursorName(const IndexDefinition& index) {
  return (index.primary ? std::string("Object") : index.name) + "Cursor";
}
unsigned FieldNumber(const TableDefinition& table, const std::string& name) {
  for (unsigned i = 0; i < table.fields.size(); ++i)
    if (table.fields[i].name == name) return i;
  throw std::runtime_error("table " + table.Label() + ": key field " + name + " is no field");
}

std::string Spec(const TableDefinition& table) { return table.className + "TableSpec"; }

std::vector<const TableDefinition*> TablesOf(const SchemaDefinition& schema, const TableUnit& unit) {
  std::vector<const TableDefinition*> tables;
  for (const RecordFigure& figure : schema.recordFigures) {
    if (ToLower(figure.section) != ToLower("Check record sizes " + unit.name)) continue;
    const TableDefinition* table = schema.TableOfClass(figure.className);
    if (table == nullptr) throw std::runtime_error(figure.className + " is no table's record class");
    tables.push_back(table);
  }
  if (tables.empty()) throw std::runtime_error("the definition lists no tables for " + unit.name);
  return tables;
}

std::string WindowsPath(const TableUnit& unit) {
  std::string path;
  for (char c : unit.folder + "/" + unit.name) path += c == '/' ? std::string("\\\\") : std::string(1, c);
  return path;
}

std::string FirstComment(const TableUnit& unit) {
  return "// Generated by ks_tablegen from " + unit.origin + "; do not edit.\n";
}

// ---------------------------------------------------------------------------------------------
// The header

std::string FieldStruct(const TableDefinition& table) {
  std::string text = "struct " + table.className + "Fields {\n";
  bool any = false;
  for (size_t i = 1; i < table.fields.size(); ++i) {
    const FieldDefinition& field = table.fields[i];
    if (IsBlob(field)) continue;
    const KindShape& shape = ShapeOf(table, field);
    text += "  " + std::string(shape.memberType) + " " + Member(table, field);
    if (field.kind == "dbSTRING") text += "[" + std::to_string(field.width) + "]";
    text += ";\n";
    any = true;
  }
  if (!any) text += "  char unusedField;\n";
  return text + "};\n\n";
}

std::string AccessorDeclarations(const TableDefinition& table) {
  std::string text;
  unsigned slot = 0;
  for (size_t i = 1; i < table.fields.size(); ++i) {
    const FieldDefinition& field = table.fields[i];
    if (IsReserved(field)) continue;
    const std::string a = Accessor(table, field), m = Member(table, field);
    if (IsBlob(field)) {
      text += "  bool Has" + a + "() const { return HasModelBlob(blobSlots[" + std::to_string(slot) + "]); }\n";
      std::string type = "::Blob";
      if (IsTextBlob(field)) {
        type = "::LString";
      } else if (!field.className.empty()) {
        if (!kContentHeaders.count(field.className))
          throw std::runtime_error("table " + table.Label() + ": blob field " + field.name + " names the class " +
                                   field.className + ", which the table layer does not read");
        type = "::" + field.className;
      }
      text += "  " + std::string(type == "::Blob" ? "const ::Blob& " : "const " + type + " ") + a + "() const;\n";
      text += "  void " + a + "(const " + type + "& i);\n";
      ++slot;
      continue;
    }
    const KindShape& shape = ShapeOf(table, field);
    const std::string model = shape.modelKind;
    const std::string type = ValueType(table, field);
    if (model == "Text") {
      text += "  const ::LString " + a + "() const { return ModelRecordText(" + m + ", sizeof " + m + "); }\n";
      text += "  void " + a + "(const ::LString& i) { SetModelRecordText(" + m + ", sizeof " + m + ", i); }\n";
    } else if (model == "Identifier") {
      text += "  const " + type + " " + a + "() const { return " + type + "(" + m + "); }\n";
      text += "  void " + a + "(const " + type + "& i) { " + m + " = static_cast<::LONG>(i.Number()); }\n";
    } else if (shape.byReference) {
      text += "  const " + type + "& " + a + "() const { return " + m + "; }\n";
      text += "  void " + a + "(const " + type + "& i) { " + m + " = i; }\n";
    } else if (model == "TimeStamp") {
      text += "  const ::DateTime " + a + "() const { return ::DateTime(" + m + "); }\n";
      text += "  void " + a + "(const ::DateTime& i) { " + m + " = static_cast<::QWord>(i); }\n";
    } else if (model == "Time") {
      text += "  const ::Time " + a + "() const { return ::Time(" + m + "); }\n";
      text += "  void " + a + "(const ::Time& i) { " + m + " = i.Sec(); }\n";
    } else if (model == "Date") {
      text += "  const ::Date " + a + "() const { return ::Date(" + m + "); }\n";
      text += "  void " + a + "(const ::Date& i) { " + m + " = i.Julian(); }\n";
    }
  }
  return text;
}

unsigned BlobCount(const TableDefinition& table) {
  unsigned count = 0;
  for (const FieldDefinition& field : table.fields) count += IsBlob(field) ? 1 : 0;
  return count;
}

// The stand-in entity class: the record class and the members the entity layer already has.
std::string StandInEntity(const TableDefinition& table, const TableUnit& unit) {
  const std::string t = table.className;
  if (unit.folder == "gen/model" && kHandWrittenEntities.count(t)) return "class " + t + ";\n\n";
  const auto members = kModelEntityMembers.find(t);
  if (unit.folder != "gen/model" || members == kModelEntityMembers.end())
    return "class " + t + " : public " + t + "Data {};\n\n";
  std::string text = "class " + t + " : public " + t + "Data {\n public:\n";
  for (const std::string& member : members->second) text += "  " + member + "\n";
  return text + "};\n\n";
}

std::string RecordClass(const TableDefinition& table, const TableUnit& unit) {
  const std::string t = table.className, d = t + "Data", id = TableIdentifier(table);
  std::string text = FieldStruct(table);
  text += "class " + d + " : public ModelRecord<" + t + "Fields, " + std::to_string(BlobCount(table)) + "> {\n" +
          " public:\n"
          "  using Identifier = " + id + ";\n" +
          "  " + d + "(::WORD = 0) : ModelRecord(" + Spec(table) + ") {}\n" +
          "  " + d + "(const " + d + "& i) : ModelRecord(i) { AssignRecord(i); }\n" +
          "  const " + d + "& operator=(const " + d + "& i) {\n" +
          "    AssignRecord(i);\n"
          "    return *this;\n"
          "  }\n"
          "  ~" + d + "() override = default;\n" +
          "  void Clone(const ::Cloner& i) override { AssignRecord(dynamic_cast<const " + d + "&>(i)); }\n" +
          "  operator const " + id + "() const { return " + id + "(objID); }\n" +
          "  const " + id + " ObjectId() const { return " + id + "(objID); }\n" +
          "  void ObjectId(const " + id + "& i) { objID = static_cast<::LONG>(i.Number()); }\n" +
          AccessorDeclarations(table) +
          "\n"
          "  static const ::ModelTableSpec& Spec() { return " + Spec(table) + "; }\n" +
          "  static void DeclareTable() { DeclareModelTable(" + Spec(table) + "); }\n" +
          "  static void DeclareCursors() { DefineModelCursors(" + Spec(table) + "); }\n" +
          "  static ::baseDB* TableDB() { return ModelTableDB(" + Spec(table) + "); }\n" +
          "  static ::LString FieldString(::baseModel& record, const ::LString& name, const ::VariantList& args) {\n"
          "    return ModelFieldString(" + Spec(table) + ", record, name, &args);\n" +
          "  }\n"
          "  static ::LString FieldString(::baseModel& record, const ::LString& name) {\n"
          "    return ModelFieldString(" + Spec(table) + ", record, name, nullptr);\n" +
          "  }\n"
          "  static ::baseCursor* VirtualBaseCursor(::baseModel& record, const ::LString& name) {\n"
          "    return ModelVirtualBaseCursor(" + Spec(table) + ", record, name);\n" +
          "  }\n"
          "  static std::unique_ptr<::baseTypeBuffer> CreateTypeAccess() { return " + Spec(table) +
          ".newTypeAccess(); }\n" +
          "  static ::baseModel* CreateTypeBuffer(unsigned int& size);\n"
          "};\n\n";
  // The entity class until it is written by hand: it adds operations, never data.
  text += StandInEntity(table, unit);
  text += "class " + t + "_TB : public ::ModelTypeBuffer {\n public:\n  " + t + "_TB() : ModelTypeBuffer(" + Spec(table) +
          ") {}\n};\n\n";
  return text;
}

std::string KeyClass(const TableDefinition& table, const IndexDefinition& index, unsigned number) {
  const std::string k = IndexClass(table, index, "Key");
  std::vector<std::string> types;
  for (const std::string& key : index.keys) {
    const FieldDefinition& field = table.fields[FieldNumber(table, key)];
    if (IsBlob(field)) throw std::runtime_error("table " + table.Label() + ": blob field " + key + " in a key");
    types.push_back(ValueType(table, field));
  }
  std::string text = "class " + k + " : public ::baseKey {\n public:\n  " + k + "() { Layout(); }\n";
  for (size_t used = 1; used <= types.size(); ++used) {
    text += "  " + k + "(";
    for (size_t i = 0; i < used; ++i) text += (i ? ", const " : "const ") + types[i] + "& data" + std::to_string(i + 1);
    text += ") {\n    Layout();\n";
    // Through the base's Value, which refuses what an index cannot order (a NaN).
    for (size_t i = 0; i < used; ++i)
      text += "    Value(" + std::to_string(i) + ", &data" + std::to_string(i + 1) + ");\n";
    text += "    FieldsUsed(" + std::to_string(used) + ");\n  }\n";
  }
  text += "  " + k + "(const " + k + "& k) : ::baseKey() {\n    Layout();\n    ::baseKey::operator=(k);\n  }\n" +
          "  ~" + k + "() override = default;\n" +
          "  std::unique_ptr<::baseKey> Clone() const override { return std::unique_ptr<::baseKey>(new " + k +
          "(*this)); }\n\n";
  for (size_t i = 0; i < types.size(); ++i) text += "  " + types[i] + " f" + std::to_string(i + 1) + ";\n";
  text += "\n private:\n  void Layout() {\n    void* const values[] = {";
  for (size_t i = 0; i < types.size(); ++i) text += (i ? ", &f" : "&f") + std::to_string(i + 1);
  text += "};\n    LayoutModelKey(*this, " + Spec(table) + ", " + std::to_string(number) + ", values);\n  }\n};\n\n";
  return text;
}

std::string CursorClass(const TableDefinition& table, const IndexDefinition& index, unsigned number) {
  const std::string c = IndexClass(table, index, "Cursor");
  const std::string base = "ModelCursor<::" + table.className + ", " + TableIdentifier(table) + ", " +
                           IndexClass(table, index, "Key") + ", " + c + ", " + Spec(table) + ", " +
                           std::to_string(number) + ">";
  return "class " + c + " : public " + base + " {\n public:\n  using ModelCursor::ModelCursor;\n  " + c + "(const " +
         c + "& c) : ModelCursor(c) {}\n  void operator=(const " + c + "& c) const { ModelCursor::operator=(c); }\n" +
         "  friend class ::" + table.className + ";\n};\n\n";
}

}  // namespace

std::string TableHeader(const SchemaDefinition& schema, const TableUnit& unit) {
  const std::vector<const TableDefinition*> tables = TablesOf(schema, unit);
  std::string text = FirstComment(unit) +
                     "//\n"
                     "// The tables of " + unit.name + ": per table its field struct, record class, stand-in entity\n" +
                     "// class, type buffer, keys and cursors (collect/gentables/generated_record.h holds their\n"
                     "// behaviour), and the three spellings of its per-table functions.\n"
                     "#pragma once\n\n"
                     "#include \"collect/gentables/generated_record.h\"\n"
                     "#include \"gen/model/" + unit.identifiers + ".h\"\n" +
                     "#include \"" + unit.databaseHeader + "\"\n" +
                     "#include \"standard/date_time.h\"\n\n";
  std::set<std::string> contents;
  for (const TableDefinition* table : tables)
    for (const FieldDefinition& field : table->fields)
      if (IsBlob(field) && !field.className.empty() && !IsTextBlob(field)) contents.insert(field.className);
  for (const std::string& content : contents) text += "class " + content + ";\n";
  text += "class VariantList;\nclass baseDB;\n\n";
  for (const TableDefinition* table : tables) text += "extern const ModelTableSpec " + Spec(*table) + ";\n";
  text += "// The tables of this file in registration order.\nconst ModelTableSpec* const* ModelTables_" + unit.name +
          "(size_t& count);\n\n";
  for (const TableDefinition* table : tables) {
    text += "// " + table->className + " (stored as \"" + table->name + "\")\n\n";
    text += RecordClass(*table, unit);
    for (unsigned i = 0; i < table->indexes.size(); ++i) text += KeyClass(*table, table->indexes[i], i);
    for (unsigned i = 0; i < table->indexes.size(); ++i) text += CursorClass(*table, table->indexes[i], i);
    text += "KS_MODEL_TABLE_FUNCTIONS(" + table->className + ")\n\n";
  }
  text += "// Every table of this file: KS_" + ToUpper(unit.name) + "_TABLES(X) expands to X(table) for each.\n";
  text += "#define KS_" + ToUpper(unit.name) + "_TABLES(X)";
  for (const TableDefinition* table : tables) text += " \\\n  X(" + table->className + ")";
  text += "\n";
  std::vector<std::string> entityHeaders;
  for (const TableDefinition* table : tables) {
    const auto entity = kHandWrittenEntities.find(table->className);
    if (unit.folder != "gen/model" || entity == kHandWrittenEntities.end()) continue;
    if (std::find(entityHeaders.begin(), entityHeaders.end(), entity->second) == entityHeaders.end())
      entityHeaders.push_back(entity->second);
  }
  if (!entityHeaders.empty()) text += "// The entity classes of this file's tables that are written by hand.\n";
  for (const std::string& header : entityHeaders) text += "#include \"" + header + "\"\n";
  return text;
}

std::string TableSource(const SchemaDefinition& schema, const TableUnit& unit) {
  const std::vector<const TableDefinition*> tables = TablesOf(schema, unit);
  std::set<std::string> includes;
  for (const TableDefinition* table : tables)
    for (const FieldDefinition& field : table->fields)
      if (IsBlob(field) && !field.className.empty() && !IsTextBlob(field))
        includes.insert(kContentHeaders.at(field.className));
  std::string text = FirstComment(unit) + "#include \"" + unit.folder + "/" + unit.name + ".h\"\n\n" +
                     "#include <cstddef>\n\n";
  for (const std::string& include : includes) text += "#include \"" + include + "\"\n";
  text += "#include \"collect/gentables/generated_blob_content.h\"\n#include \"system/class_init.h\"\n\n";
  text += "#define kSourcePath \"" + WindowsPath(unit) + "\"\n\n";
  for (const TableDefinition* table : tables) {
    const std::string t = table->className, d = t + "Data";
    text += "// " + t + "\n\n";
    // Blob accessors.
    unsigned slot = 0;
    for (size_t i = 1; i < table->fields.size(); ++i) {
      const FieldDefinition& field = table->fields[i];
      if (!IsBlob(field)) continue;
      const std::string a = Accessor(*table, field), m = Member(*table, field), s = std::to_string(slot++);
      if (IsTextBlob(field)) {
        text += "const ::LString " + d + "::" + a + "() const {\n  return ModelBlobText(" + Spec(*table) +
                ", *this, blobSlots[" + s + "], \"" + m + "\");\n}\n";
        text += "void " + d + "::" + a + "(const ::LString& i) { SetModelBlobText(blobSlots[" + s + "], i); }\n\n";
      } else if (field.className.empty()) {
        text += "const ::Blob& " + d + "::" + a + "() const {\n  return ModelBlobBytes(" + Spec(*table) +
                ", *this, blobSlots[" + s + "]);\n}\n";
        text += "void " + d + "::" + a + "(const ::Blob& i) { SetModelBlobBytes(blobSlots[" + s + "], i); }\n\n";
      } else {
        const std::string c = "::" + field.className;
        text += "const " + c + " " + d + "::" + a + "() const {\n  return ReadModelBlob<" + c + ">(" + Spec(*table) +
                ", *this, blobSlots[" + s + "]);\n}\n";
        text += "void " + d + "::" + a + "(const " + c + "& i) { WriteModelBlob(blobSlots[" + s + "], i); }\n\n";
      }
    }
    text += "::baseModel* " + d + "::CreateTypeBuffer(unsigned int& size) {\n  size = sizeof(::" + t +
            ");\n  return new ::" + t + "();\n}\n\n";
    text += "namespace {\n\n";
    text += "constinit std::atomic<int> " + t + "TableIndex{-1};\n";
    text += "const ModelFieldSpec " + t + "FieldSpecs[] = {\n";
    slot = 0;
    for (size_t i = 0; i < table->fields.size(); ++i) {
      const FieldDefinition& field = table->fields[i];
      const KindShape& shape = ShapeOf(*table, field);
      std::string place = "0";
      if (IsBlob(field))
        place = std::to_string(slot++);
      else if (i > 0)
        place = "offsetof(" + t + "Fields, " + Member(*table, field) + ")";
      std::string number = "0", textDefault = "nullptr";
      if (field.hasDefault) {
        if (field.kind == "dbSTRING") {
          textDefault = "\"" + field.defaultValue + "\"";
        } else if (field.kind == "dbBOOL") {
          const std::string value = ToLower(field.defaultValue);
          if (value != "true" && value != "false")
            throw std::runtime_error("table " + table->Label() + ": default of " + field.name + " is no truth value");
          number = value == "true" ? "1" : "0";
        } else {
          char* end = nullptr;
          std::strtod(field.defaultValue.c_str(), &end);
          if (field.defaultValue.empty() || *end != '\0' || IsBlob(field))
            throw std::runtime_error("table " + table->Label() + ": default of " + field.name + " is no number");
          number = field.defaultValue;
        }
      }
      const char* content = IsTextBlob(field) ? "Text" : IsBlob(field) && !field.className.empty() ? "Object" : "Bytes";
      text += "    {\"" + field.name + "\", ModelFieldKind::" + shape.modelKind + ", " + std::to_string(field.width) +
              ", " + place + ", " + (field.hasDefault ? "true" : "false") + ", " + number + ", " + textDefault +
              ", ModelBlobContent::" + content + "},\n";
    }
    text += "};\n";
    text += "const ModelIndexSpec " + t + "IndexSpecs[] = {\n";
    for (unsigned i = 0; i < table->indexes.size(); ++i) {
      const IndexDefinition& index = table->indexes[i];
      const std::string c = IndexClass(*table, index, "Cursor");
      text += "    {\"" + CursorName(index) + "\", " + std::to_string(index.keys.size()) + ", {";
      for (size_t k = 0; k < index.keys.size(); ++k)
        text += (k ? ", " : "") + std::to_string(FieldNumber(*table, index.keys[k]));
      text += "}, &" + c + "::Create, &" + c + "::CreateKey, &" + c + "::GetNx},\n";
    }
    text += "};\n";
    text += "const WORD " + t + "BlobFields[] = {";
    bool first = true;
    for (size_t i = 0; i < table->fields.size(); ++i)
      if (IsBlob(table->fields[i])) {
        text += (first ? "" : ", ") + std::to_string(i);
        first = false;
      }
    if (first) text += "0";
    text += "};\n";
    text += "::baseModel* New" + d + "() { return new " + d + "(); }\n";
    text += "::baseModel* New" + t + "Entity(const unsigned int&) { return new ::" + t + "(); }\n";
    text += "std::unique_ptr<::baseTypeBuffer> New" + t + "TypeAccess() { return std::unique_ptr<::baseTypeBuffer>(new " +
            t + "_TB()); }\n\n";
    text += "}  // namespace\n\n";
    text += "constinit const ModelTableSpec " + Spec(*table) + " = {\"" + table->name + "\", \"" + t + "\", \"" +
            WindowsPath(unit) + "\", " + std::to_string(table->recordSize) + ", " +
            std::to_string(table->fields.size()) + ", " + t + "FieldSpecs, " + std::to_string(table->indexes.size()) +
            ", " + t + "IndexSpecs, " + t + "BlobFields, &" + t + "TableIndex, &" + d + "::DeclareTable, &" + d +
            "::DeclareCursors, &New" + d + ", &New" + t + "Entity, &New" + t + "TypeAccess, &" + d +
            "::PartsOf, sizeof(::" + t + "), &::" + unit.database + "};\n\n";
  }
  const std::string list = "TablesOf_" + unit.name;
  text += "namespace {\n\n// The tables of this file in registration order.\nconst ModelTableSpec* const " + list +
          "[] = {\n";
  for (const TableDefinition* table : tables) text += "    &" + Spec(*table) + ",\n";
  text += "};\n\n";
  text += "}  // namespace\n\nconst ModelTableSpec* const* ModelTables_" + unit.name +
          "(size_t& count) {\n  count = std::size(" + list + ");\n  return " + list + ";\n}\n\nnamespace {\n\n";
  text += "void Register_" + unit.name + "() { RegisterModelTables(" + list + ", std::size(" + list + ")); }\n";
  text += "void Unregister_" + unit.name + "() { UnregisterModelTables(" + list + ", std::size(" + list + ")); }\n";
  text += "baseClassInit ClassInit_" + unit.name + "(Register_" + unit.name + ", Unregister_" + unit.name +
          ", kModelTablesPriority, kSourcePath, __LINE__);\n\n}  // namespace\n";
  return text;
}
