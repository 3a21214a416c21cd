#include "collect/dbbase/field.h"

#include <vector>

#include "collect/list.h"
#include "collect/dbbase/schema_stream.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\field"

using namespace schema_tags;

const char* const TypeNames[18] = {"dbUndefined", "dbSTRING",  "dbUINT16",  "dbINT16",     "dbUINT32",
                                   "dbINT32",     "dbAUTOINC", "dbOID",     "dbFLOAT",     "dbMONEY",
                                   "dbBOOL",      "dbBLOB",    "dbTEXTBLOB", "dbRTFBLOB",  "dbBITMAPBLOB",
                                   "dbTIMESTAMP", "dbTIME",    "dbDATE"};

// ---------------------------------------------------------------------------------------------
// Field

Field::Field() = default;

Field::Field(const Field& other)
    : VersionedObject(),
      logicalType(other.logicalType),
      name(other.name),
      className(other.className),
      includePath(other.includePath),
      moduleName(other.moduleName),
      filter(other.filter),
      filterParam(other.filterParam),
      length(other.length),
      decimals(other.decimals),
      defaultValue(other.defaultValue),
      remark(other.remark),
      minValue(other.minValue),
      maxValue(other.maxValue),
      option(other.option),
      hasMinValue(other.hasMinValue),
      hasMaxValue(other.hasMaxValue),
      hasDefault(other.hasDefault),
      number(other.number),
      ourFld(other.ourFld),
      storedOffset(other.storedOffset),
      fldlen(other.fldlen),
      classOffset(other.classOffset),
      nullValue(other.nullValue),
      contentsVersion(other.contentsVersion) {}

Field::~Field() = default;

void Field::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  if (version.Number() <= 1001) contentsVersion = 0;
}

dbFieldType Field::LogicalType() const {
  KS_REQUIRE(logicalType != dbUndefined);
  return logicalType;
}

std::unique_ptr<Field> Field::Clone() const { return std::make_unique<Field>(*this); }

LString Field::LogicalTypeName() const {
  const LONG type = LogicalType();
  CheckCondition(!(type > dbUndefined && type < LONG(sizeof(TypeNames) / sizeof(char*))), kSourcePath, __LINE__,
                 "LogicalType() > dbUndefined && LogicalType() < sizeof(TypeNames)/sizeof(char*)", kPreCondition, true);
  return TypeNames[type];
}

dbFieldType Field::LogicalType(const LString& text) {
  const LString wanted = to_upper(text);
  for (LONG type = dbSTRING; type <= dbDATE; ++type)
    if (wanted == to_upper(TypeNames[type])) return static_cast<dbFieldType>(type);
  ThrowXmsg("Unknown field type " + text);
}

// The body after the tagged header, by the version v it was written in:
//   v >= 1     unsigned short type; string name; int length; int decimals; string default,
//              remark, minimum, maximum; bool option, has minimum, has maximum, has default;
//              unsigned short number; unsigned short stored offset
//   v >= 2     string class name; string include path
//   v >= 3     string module name
//   v >= 1002  unsigned int contents version
//   v >= 2002  string filter; string filter parameter
InStream& Field::operator>>(InStream& sink) const {
  WriteTaggedHeader(sink, TagField, loadVersion);
  const DWORD v = loadVersion.Number();
  if (v >= 1) {
    sink << static_cast<WORD>(logicalType) << name << length << decimals << defaultValue << remark << minValue
         << maxValue << option << hasMinValue << hasMaxValue << hasDefault << number << storedOffset;
  }
  if (v >= 2) sink << className << includePath;
  if (v >= 3) sink << moduleName;
  if (v >= 1002) sink << contentsVersion;
  if (v >= 2002) sink << filter << filterParam;
  return sink;
}

const OutStream& Field::operator<<(const OutStream& source) {
  loadVersion = ReadTaggedHeader(source, TagField, "word == TagField");
  const DWORD v = loadVersion.Number();
  if (v >= 1) {
    WORD type = 0;
    source >> type >> name >> length >> decimals >> defaultValue >> remark >> minValue >> maxValue >> option >>
        hasMinValue >> hasMaxValue >> hasDefault >> number >> storedOffset;
    RequireSchema(type <= dbDATE, "logicalType <= dbDATE");
    logicalType = static_cast<dbFieldType>(type);
  }
  if (v >= 2) source >> className >> includePath;
  if (v >= 3) source >> moduleName;
  if (v >= 1002) source >> contentsVersion;
  if (v >= 2002) source >> filter >> filterParam;
  return source;
}

TableDefinition_Field::~TableDefinition_Field() = default;

// ---------------------------------------------------------------------------------------------
// FieldList

struct FieldList::FieldListData {
  VersionId loadVersion{kSchemaVersion};
  RefList<Field> array;
  // The same fields by position, so that reading a field by its position is constant time
  // (a record read asks for every field, and tables hold up to a few hundred of them).
  std::vector<Field*> positions;
};

FieldList::FieldList(const bool& own) : data(std::make_unique<FieldListData>()) { data->array.Owner(own); }

FieldList::~FieldList() = default;

bool FieldList::Ownership() const { return data->array.IsOwner(); }

void FieldList::Ownership(bool own) { data->array.Owner(own); }

const Field& FieldList::operator[](unsigned int pos) const {
  KS_REQUIRE(data != NULL);
  // Reported under the name the position check has always had.
  ::CheckCondition(pos >= data->positions.size(), kSourcePath, __LINE__, "pos < array.Count()", ::kPreCondition, true);
  return *data->positions[pos];
}

Field& FieldList::operator[](unsigned int pos) {
  return const_cast<Field&>(static_cast<const FieldList&>(*this)[pos]);
}

void FieldList::Append(const Field* fld) {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(fld != NULL);
  data->positions.push_back(const_cast<Field*>(fld));
  try {
    data->array.Append(const_cast<Field*>(fld));
  } catch (...) {
    data->positions.pop_back();
    throw;
  }
}

DWORD FieldList::Count() const { return data != nullptr ? data->array.Count() : 0; }

// Names compare without case, in place (a lowered copy per field made every lookup allocate).
Field* FieldList::Find(const LString& fieldName) const {
  for (ListBase::Node* node = data->array.First(); node != nullptr; node = data->array.Next(node)) {
    Field* field = data->array.At(node);
    if (field->Name().icompare(fieldName) == 0) return field;
  }
  return nullptr;
}

Field* FieldList::Find(const unsigned short& fieldNumber) const {
  for (ListBase::Node* node = data->array.First(); node != nullptr; node = data->array.Next(node)) {
    Field* field = data->array.At(node);
    if (field->Number() == fieldNumber) return field;
  }
  return nullptr;
}

LONG FieldList::FindName(const LString& fieldName) const {
  LONG position = 0;
  for (ListBase::Node* node = data->array.First(); node != nullptr; node = data->array.Next(node), ++position)
    if (data->array.At(node)->Name().icompare(fieldName) == 0) return position;
  return -1;
}

void FieldList::Clear() {
  data->positions.clear();
  data->array.Clear();
}

VersionId FieldList::GetLoadVersion() const { return data->loadVersion; }

void FieldList::ForceLoadVersion(const VersionId& version) {
  data->loadVersion = version;
  for (ListBase::Node* node = data->array.First(); node != nullptr; node = data->array.Next(node))
    data->array.At(node)->ForceLoadVersion(version);
}

// The tagged header, the count as one unsigned int, then each field. Writing gives a field
// that still has number 0 at a position other than 0 its position as its number.
InStream& FieldList::operator>>(InStream& sink) const {
  WriteTaggedHeader(sink, TagFieldList, data->loadVersion);
  sink << Count();
  DWORD position = 0;
  for (ListBase::Node* node = data->array.First(); node != nullptr; node = data->array.Next(node), ++position) {
    Field* field = data->array.At(node);
    if (field->Number() == 0 && position != 0) field->Number(static_cast<WORD>(position));
    *field >> sink;
  }
  return sink;
}

const OutStream& FieldList::operator<<(const OutStream& source) {
  KS_REQUIRE(Ownership());
  Clear();
  data->loadVersion = ReadTaggedHeader(source, TagFieldList, "word == TagFieldList");
  if (data->loadVersion.Number() < 1) return source;
  DWORD count = 0;
  source >> count;
  for (DWORD i = 0; i < count; ++i) {
    auto field = std::make_unique<Field>();
    *field << source;
    Append(field.release());
  }
  return source;
}

// ---------------------------------------------------------------------------------------------
// Field lines

namespace {

LString Quoted(const LString& text) { return "\"" + text + "\""; }

bool IsQuoted(const LString& text) {
  return text.length() >= 2 && text[0] == '"' && text[text.length() - 1] == '"';
}

LString Unquoted(const LString& text) { return text.substr(1, text.length() - 2); }

// The columns of a line, cut at commas outside double quotes; `commas` counts the cuts.
std::vector<LString> Columns(const LString& line, unsigned int& commas) {
  std::vector<LString> columns(1);
  bool quoted = false;
  commas = 0;
  for (unsigned int i = 0; i < line.length(); ++i) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      ++commas;
      if (columns.size() == 9) break;  // a ninth comma: the rest is ignored
      columns.emplace_back();
      continue;
    }
    columns.back() += c;
  }
  columns.resize(9);
  return columns;
}

// An unsigned number column, kept as its decimal text.
bool NumberText(const LString& column, LString& text) {
  DWORD value = 0;
  if (!Str2Word(column, value)) return false;
  text = DWord2Str(value);
  return true;
}

void LimitColumn(const LString& column, const LString& line, const char* failure, LString& value, bool& flag) {
  if (column.length() == 0) return;
  if (IsQuoted(column)) {
    value = Unquoted(column);
  } else if (!NumberText(column, value)) {
    ThrowXmsg(failure + line);
  }
  flag = true;
}

}  // namespace

LString Fld2Str(const Field& field) {
  LString line = field.LogicalTypeName();
  if (field.ClassName().length() > 0) {
    line += "(" + field.ClassName();
    if (field.IncludePath().length() > 0) {
      line += "*" + field.IncludePath();
      if (field.ModuleName().length() > 0) {
        line += "*" + field.ModuleName();
        if (field.ContentsVersion().Number() != 0) line += "*" + DWord2Str(field.ContentsVersion().Number());
      }
    }
    line += ")";
  }
  line += "," + LargeInt2Str(field.Length()) + "," + LargeInt2Str(field.Decimals()) + "," +
          (field.Option() ? "TRUE" : "FALSE") + ",";
  if (field.HasMinValue()) line += Quoted(field.MinValue());
  line += ",";
  if (field.HasMaxValue()) line += Quoted(field.MaxValue());
  line += ",";
  if (field.HasDefault()) line += Quoted(field.DefaultValue());
  line += ",";
  if (field.Remark().length() > 0) line += Quoted(field.Remark());
  line += ",";
  if (field.Filter().length() > 0) {
    line += field.Filter();
    if (field.FilterParam().length() > 0) line += "(" + field.FilterParam() + ")";
  }
  return line;
}

void Str2Fld(Field& field, const LString& line) {
  unsigned int commas = 0;
  std::vector<LString> v = Columns(line, commas);
  if (commas < 7) ThrowXmsg("Short of parameters in line");

  // Column 0: the type name, with the class parameters in brackets.
  LString typeColumn = v[0];
  const unsigned int open = typeColumn.find("(", 0);
  if (open != LString::npos) {
    if (typeColumn[typeColumn.length() - 1] != ')') ThrowXmsg("Unterminated bracket in " + typeColumn);
    const LString inside = typeColumn.substr(open + 1, typeColumn.length() - open - 2);
    LString parts[4];
    unsigned int part = 0;
    for (unsigned int i = 0; i < inside.length(); ++i) {
      if (inside[i] == '*' && part < 3)
        ++part;
      else
        parts[part] += inside[i];
    }
    DWORD contents = 0;
    if (parts[3].length() > 0 && !Str2Word(parts[3], contents)) ThrowXmsg("Invalid contentVersion in " + line);
    field.ClassName(parts[0]);
    field.IncludePath(parts[1]);
    field.ModuleName(parts[2]);
    field.ContentsVersion(VersionId(contents));
    typeColumn = typeColumn.substr(0, open);
  }
  field.LogicalType(Field::LogicalType(typeColumn));
  const dbFieldType type = field.LogicalType();
  if (field.ClassName().length() > 0 && type != dbAUTOINC && type != dbOID && type != dbBLOB)
    ThrowXmsg("logicalType=" + field.LogicalTypeName() + ", This type is NOT allowed type parameters.  ClassName=" +
              field.ClassName());
  if (field.IncludePath().length() > 0 && type != dbBLOB)
    ThrowXmsg("logicalType=" + field.LogicalTypeName() + ", This type NOT allowed an include path");

  // Columns 1 and 2: length and decimals, unsigned numbers (which wrap: -1 stays -1).
  DWORD number = 0;
  if (v[1].length() > 0 && !Str2Word(v[1], number)) ThrowXmsg("Invalid length in " + line);
  field.Length(static_cast<LONG>(number));
  number = 0;
  if (v[2].length() > 0 && !Str2Word(v[2], number)) ThrowXmsg("Invalid decimals in " + line);
  field.Decimals(static_cast<LONG>(number));

  if (v[3].length() > 0) field.Option(to_lower(v[3]) == "true");

  LString text;
  bool flag = false;
  text = field.MinValue(), flag = field.HasMinValue();
  LimitColumn(v[4], line, "Invalid minValue in ", text, flag);
  field.MinValue(text), field.HasMinValue(flag);
  text = field.MaxValue(), flag = field.HasMaxValue();
  LimitColumn(v[5], line, "Invalid maxValue in ", text, flag);
  field.MaxValue(text), field.HasMaxValue(flag);
  text = field.DefaultValue(), flag = field.HasDefault();
  LimitColumn(v[6], line, "Invalid default in ", text, flag);
  field.DefaultValue(text), field.HasDefault(flag);

  if (v[7].length() > 0) {
    RequireSchema(IsQuoted(v[7]), "v[0] == '\"' && v[v.length()-1] == '\"'");
    field.Remark(Unquoted(v[7]));
  }

  if (v[8].length() > 0) {
    const unsigned int pos2 = v[8].find("(", 0);
    if (pos2 == LString::npos) {
      field.Filter(v[8]);
      field.FilterParam(LString());
    } else {
      const unsigned int pos3 = v[8].find(")", pos2);
      RequireSchema(pos3 != LString::npos && pos3 > pos2, "pos3 != NPOS && pos3 > pos2");
      RequireSchema(pos2 > 0, "pos2 > 0");
      field.Filter(v[8].substr(0, pos2));
      field.FilterParam(v[8].substr(pos2 + 1, pos3 - pos2 - 1));
    }
  }
}
