#include "standard/version_info.h"

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/streamable.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/local_version.h"
#include "standard/program_version.h"
#include "standard/string_tools.h"
#include "system/class_init.h"

#define kSourcePath "source\\standard\\verinfo"

class VersionInfoList::Data : public StreamableArray<VersionInfo> {};

namespace {

// The data classes of the version files, in one list: a definition is built when it is
// registered, so the classes that hold a VersionInfo come after it.
void RegisterVersionInfoClasses() {
  DataClass<VersionInfo>::Register("VersionInfo");
  DataClass<VersionInfoList>::Register("VersionInfoList");
  DataClass<ProgramVersion>::Register("ProgramVersion");
  DataClass<LocalVersion>::Register("LocalVersion");
  DataClass<LocalVersionList>::Register("LocalVersionList");
}
void UnregisterVersionInfoClasses() {
  DataClass<LocalVersionList>::Unregister();
  DataClass<LocalVersion>::Unregister();
  DataClass<ProgramVersion>::Unregister();
  DataClass<VersionInfoList>::Unregister();
  DataClass<VersionInfo>::Unregister();
}
baseClassInit g_versionInfoClasses(&RegisterVersionInfoClasses, &UnregisterVersionInfoClasses, 1050, kSourcePath, __LINE__);

[[noreturn]] void BadVersionText(const LString& text, const char* rule) {
  ThrowXmsg("VersionInfo: \"" + text + "\" is not a version text (" + rule + ")");
}

// The decimal value of an all-digit field; digits past 32 bits wrap.
unsigned int FieldValue(const LString& field) {
  unsigned int value = 0;
  for (unsigned int i = 0; i < field.length(); ++i) value = value * 10u + static_cast<unsigned int>(field[i] - '0');
  return value;
}

int CompareParts(unsigned int a, unsigned int b) { return a == b ? 0 : (a > b ? 1 : -1); }

// The part in decimal with a leading "0" when it has one digit.
LString TwoDigits(unsigned int part) {
  LString text = DWord2Str(part);
  return text.length() == 1 ? "0" + text : text;
}

}  // namespace

VersionInfo::VersionInfo(const unsigned int& major, const unsigned int& minor, const unsigned int& sub1,
                         const unsigned int& sub2)
    : majorVersion(major), minorVersion(minor), subVersion1(sub1), subVersion2(sub2) {}

VersionInfo::VersionInfo(const LString& text) { *this = text; }

VersionInfo::VersionInfo(const VersionInfo& other)
    : NamedDefinition(),
      majorVersion(other.majorVersion),
      minorVersion(other.minorVersion),
      subVersion1(other.subVersion1),
      subVersion2(other.subVersion2) {}

VersionInfo& VersionInfo::operator=(const VersionInfo& other) {
  majorVersion = other.majorVersion;
  minorVersion = other.minorVersion;
  subVersion1 = other.subVersion1;
  subVersion2 = other.subVersion2;
  loadVersion = other.loadVersion;
  return *this;
}

VersionInfo& VersionInfo::operator=(const LString& text) {
  majorVersion = minorVersion = subVersion1 = subVersion2 = 0;
  unsigned int* const parts[] = {&majorVersion, &minorVersion, &subVersion1, &subVersion2};
  const char separator = text.find(".") != LString::npos ? '.' : '_';
  LString rest = text;
  unsigned int count = 0;
  while (count < 4 && !rest.empty()) {
    const unsigned int at = rest.find(LString(separator));
    LString field = at == LString::npos ? rest : rest.substr(0, at);
    rest = at == LString::npos ? LString() : rest.substr(at + 1);
    if (field.length() == 0) BadVersionText(text, "field.length() > 0");
    if (!IsNumeric(field)) BadVersionText(text, "::IsNumeric(field)");
    *parts[count++] = FieldValue(field);
  }
  if (count <= 1) BadVersionText(text, "count > 1");
  return *this;
}

VersionInfo::~VersionInfo() = default;

bool VersionInfo::operator==(const VersionInfo& other) const {
  return majorVersion == other.majorVersion && minorVersion == other.minorVersion;
}

bool VersionInfo::operator<(const VersionInfo& other) const {
  if (majorVersion != other.majorVersion) return majorVersion < other.majorVersion;
  return minorVersion < other.minorVersion;
}

bool VersionInfo::operator>(const VersionInfo& other) const {
  if (majorVersion != other.majorVersion) return majorVersion > other.majorVersion;
  return minorVersion > other.minorVersion;
}

int VersionInfo::Compare(const VersionInfo& other) const {
  if (!(*this == other)) return *this < other ? -1 : 1;
  if (int result = CompareParts(subVersion1, other.subVersion1); result != 0) return result;
  return CompareParts(subVersion2, other.subVersion2);
}

LString VersionInfo::Formatted() const {
  LString minor = DWord2Str(minorVersion);
  if (minor.length() == 1) minor = "0" + minor;
  else if (minor.length() >= 3) minor = "99";
  return DWord2Str(majorVersion) + "." + minor + "." + DWord2Str(subVersion1) + "." + DWord2Str(subVersion2);
}

LString VersionInfo::FolderName() const {
  return TwoDigits(majorVersion) + "_" + TwoDigits(minorVersion) + "_" + TwoDigits(subVersion1) + "_" +
         TwoDigits(subVersion2);
}

bool VersionInfo::Valid() const {
  return majorVersion != 0 || minorVersion != 0 || subVersion1 != 0 || subVersion2 != 0;
}

void VersionInfo::_Streamer(InStream* inStream, OutStream* outStream, VersionInfo& value) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "VersionInfo");
  StreamMember(inStream, outStream, "loadVersion", value.loadVersion);
  if (value.loadVersion == 0 || value.loadVersion > kCurrentLoadVersion)
    DebugString("VersionInfo Stream : Warning - strange loadVersion " + DWord2Str(value.loadVersion), kSourcePath,
                __LINE__);
  StreamMember(inStream, outStream, "majorVersion", value.majorVersion);
  StreamMember(inStream, outStream, "minorVersion", value.minorVersion);
  if (value.loadVersion == 1) {
    value.subVersion1 = value.subVersion2 = 0;
  } else {
    StreamMember(inStream, outStream, "subVersion1", value.subVersion1);
    StreamMember(inStream, outStream, "subVersion2", value.subVersion2);
  }
  group.End();
}

VersionInfo& VersionInfo::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

const VersionInfo& VersionInfo::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> VersionInfo::Creator() { return DataClass<VersionInfo>::Creator(); }
const DataDefinition& VersionInfo::MyDataDefinition() { return DataClass<VersionInfo>::Definition(); }

void VersionInfo::Describe(DataDefinition& definition) {
  MemberTable<VersionInfo>(definition)
      .Member<&VersionInfo::loadVersion>("loadVersion")
      .Member<&VersionInfo::majorVersion>("majorVersion")
      .Member<&VersionInfo::minorVersion>("minorVersion")
      .Member<&VersionInfo::subVersion1>("subVersion1")
      .Member<&VersionInfo::subVersion2>("subVersion2");
}

// ---------------------------------------------------------------------------------------

VersionInfoList::VersionInfoList() : data(std::make_unique<Data>()) {}

VersionInfoList::VersionInfoList(const VersionInfoList& other) : NamedDefinition(), data(std::make_unique<Data>()) {
  *this = other;
}

VersionInfoList& VersionInfoList::operator=(const VersionInfoList& other) {
  KS_REQUIRE(data != NULL && other.data != NULL);
  if (this == &other) return *this;
  data->Empty();
  for (unsigned int i = 0; i < other.data->Count(); ++i) data->Append((*other.data)[i]);
  return *this;
}

VersionInfoList::~VersionInfoList() = default;

unsigned int VersionInfoList::Count() const {
  KS_REQUIRE(data != NULL);
  return data->Count();
}

const VersionInfo& VersionInfoList::operator[](const unsigned int& index) const {
  KS_REQUIRE(data != NULL);
  return (*data)[index];
}

unsigned int VersionInfoList::Append(const VersionInfo& version) {
  KS_REQUIRE(data != NULL);
  data->Append(version);
  return data->Count() - 1;
}

void VersionInfoList::Clear() {
  KS_REQUIRE(data != NULL);
  data->Empty();
}

void VersionInfoList::_Streamer(InStream* inStream, OutStream* outStream, VersionInfoList& list) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "VersionInfoList");
  KS_REQUIRE(list.data != NULL);
  {
    StreamFieldName field(stream, "data");
    if (inStream) *inStream << static_cast<const ArrayStream&>(*list.data);
    else *outStream >> static_cast<ArrayStream&>(*list.data);
  }
  group.End();
}

VersionInfoList& VersionInfoList::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

const VersionInfoList& VersionInfoList::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> VersionInfoList::Creator() { return DataClass<VersionInfoList>::Creator(); }
const DataDefinition& VersionInfoList::MyDataDefinition() { return DataClass<VersionInfoList>::Definition(); }

void VersionInfoList::Describe(DataDefinition& definition) {
  MemberTable<VersionInfoList>(definition).Collection<&VersionInfoList::data>("data");
}
