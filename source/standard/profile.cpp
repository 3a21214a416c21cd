#include "standard/profile.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/ini_resource.h"
#include "standard/number_tools.h"
#include "standard/registry.h"
#include "standard/registry_hive.h"
#include "standard/settings_files.h"
#include "standard/settings_text.h"
#include "standard/string_tools.h"
#include "system/class_init.h"
#include "system/module_owned.h"

#define kSourcePath "source\\standard\\profile"

namespace {

const char kMissing[] = "XXXXXX_BAD_XXXXX";
// References nested deeper than this are refused even when they form no cycle.
constexpr std::size_t kMaxReferenceDepth = 64;

// Registry key paths and sub-section names join their parts with "\".
LString AddKeySeparator(const LString& path) {
  if (path.length() > 0 && path[path.length() - 1] == '\\') return path;
  return path + "\\";
}

// The C runtime's atol on the original: an optional sign and decimal digits accumulated in 32
// bits without an overflow check.
LONG WrappingAtol(const LString& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  DWORD total = 0;
  for (; *p >= '0' && *p <= '9'; ++p) total = total * 10u + static_cast<DWORD>(*p - '0');
  return static_cast<LONG>(negative ? 0u - total : total);
}

// The leading number of a text as a long double; 0 when there is none.
long double LeadingReal(const LString& text) {
  const char* p = text.c_str();
  const char* end = p + text.length();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (p < end && (*p == '-' || *p == '+')) return 0;
  long double value = 0;
  if (std::from_chars(p, end, value).ec != std::errc()) return 0;
  return negative ? -value : value;
}

// The process-wide company and application names.
std::mutex namesLock;
constinit ModuleOwned<LString> company;
constinit ModuleOwned<LString> application;

void SetDefaultNames() {
  if (!company) company.Reset(std::make_unique<LString>("Orbweave"));
  if (!application) application.Reset(std::make_unique<LString>("Generic"));
}

baseClassInit profileNames(nullptr, &Profile::Shut, 0, kSourcePath, __LINE__);

}  // namespace

// ---------------------------------------------------------------------------------------------
// The stores of a profile

struct ProfileData {
  Context context;  // a copy of the caller's; its values are the names of "#if" conditions
  DWORD type = 0;
  DWORD area = 0;
  std::unique_ptr<_Registry> registry;
  PhysicalFile lockFile;  // open for the profile's life when a lock was asked for
  LString fileName;
  LString includePath;
  std::unique_ptr<_Sections> sections;
  std::unique_ptr<char[]> buffer;
  DWORD bufferLength = 0;
  // The references being resolved, innermost last (lower case "section.item").
  std::vector<LString> resolving;

  // Keeps a copy of a text given in memory (none for an empty one).
  void CopyText(const char* text, unsigned int length) {
    if (text == nullptr || length == 0) return;
    buffer = std::make_unique<char[]>(static_cast<std::size_t>(length) + 1);
    std::copy(text, text + length, buffer.get());
    buffer[length] = 0;
    bufferLength = length;
  }

  bool HasFile() const { return (type & Profile::file) != 0; }
  bool HasRegistry() const { return (type & Profile::registry) != 0; }

  // The text store, made and loaded on first use. A load that fails keeps what it read and is
  // not repeated.
  _Sections& Sections() {
    KS_REQUIRE((type & Profile::file) != 0);
    if (sections) return *sections;
    if (fileName.length() > 0) {
      sections = std::make_unique<_Sections>(&context, includePath);
      KS_ASSERT(sections != NULL);
      if (lockFile.IsOpen())
        sections->Load(lockFile);
      else
        sections->Load(fileName);
    } else if (buffer) {
      sections = std::make_unique<_Sections>(&context);
      sections->Load(buffer.get(), bufferLength);
    } else {
      sections = std::make_unique<_Sections>(&context, includePath);
    }
    return *sections;
  }

  _Registry& Registry() {
    KS_REQUIRE((type & Profile::registry) != 0);
    if (!registry) registry = std::make_unique<_Registry>(area, LString());
    _Registry* reg = registry.get();
    KS_ASSERT(reg != NULL);
    return *registry;
  }
};

namespace {

// A short-lived view of one section, made for each operation.
class SectionData {
 public:
  SectionData(ProfileData& owner, const LString& name, bool create) : name(name), owner(owner) {
    if (owner.HasFile()) section = owner.Sections().Find(name);
    if (owner.HasRegistry()) {
      if (create) SectionKey().CreateKey();
    } else if (!owner.HasFile()) {
      KS_ASSERT(false);
    }
  }

  _Registry& SectionKey() {
    if (!sectionKey) sectionKey = std::make_unique<_Registry>(owner.area, name);
    return *sectionKey;
  }

  bool Exists() {
    if (owner.HasFile() && section != nullptr) return true;
    return owner.HasRegistry() && SectionKey().KeyExists();
  }

  bool Exists(const LString& item) {
    if (owner.HasFile() && section != nullptr && section->Find(item) != nullptr) return true;
    return owner.HasRegistry() && SectionKey().ValueExists(item);
  }

  LString GetString(const LString& item, const LString& defaultValue) {
    LString value;
    bool taken = false;
    if (owner.HasFile() && section != nullptr) {
      if (_Item* held = section->Find(item)) {
        value = held->value;
        taken = true;
      }
    }
    if (!taken && owner.HasRegistry()) taken = SectionKey().GetString(item, value);
    return taken ? StripString(value) : defaultValue;
  }

  void SetString(const LString& item, const LString& value) {
    if (owner.HasFile()) {
      if (section == nullptr) section = owner.Sections().Insert(name);
      KS_ASSERT(section != NULL);
      if (_Item* held = section->Find(item))
        held->value = value;
      else
        section->Insert(_Item(section, item, value));
    } else if (owner.HasRegistry()) {
      SectionKey().SetString(item, value);
    } else {
      KS_ASSERT(false);
    }
  }

  void SetNumber(const LString& item, DWORD value) {
    if (owner.HasFile())
      SetString(item, DWord2Str(value));
    else if (owner.HasRegistry())
      SectionKey().SetDWord(item, value);
    else
      KS_ASSERT(false);
  }

  // Removes the item when the section holds it. A missing item, or a section that only the
  // registry holds, leaves the text store as it is: item names may come from outside texts.
  void Remove(const LString& item) {
    if (owner.HasFile()) {
      if (section != nullptr) section->Remove(item);
    } else if (owner.HasRegistry()) {
      SectionKey().DeleteValue(item);
    } else {
      KS_ASSERT(false);
    }
  }

  StringList ItemNames() {
    if (owner.HasFile() && section != nullptr) return section->ItemNames();
    if (owner.HasRegistry()) return SectionKey().ValueNames();
    if (!owner.HasFile()) ThrowXmsg("unknown type");
    return {};
  }

  StringList SubSectionNames() {
    if (owner.HasFile() && section != nullptr) {
      const LString prefix = AddKeySeparator(name);
      StringList names;
      for (const _Section* candidate : owner.Sections().OrderedSections()) {
        if (!IsPrefixIgnoringCase(candidate->name, prefix)) continue;
        if (candidate->name.find("\\", prefix.length()) != LString::npos) continue;
        names.Append(candidate->name.substr(prefix.length()));
      }
      return names;
    }
    if (owner.HasRegistry()) return SectionKey().SubKeys();
    if (!owner.HasFile()) ThrowXmsg("unknown type");
    return {};
  }

  LString name;
  ProfileData& owner;
  _Section* section = nullptr;

 private:
  std::unique_ptr<_Registry> sectionKey;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

Profile::Profile(const Area& area, const Type& type, const Context& context) : data(std::make_unique<ProfileData>()) {
  data->context = context;
  data->type = type;
  data->area = area;
  if (type != 2 && type != 6 && (area & (winIni | systemIni)) != 0) {
    // The Windows initialisation files live beside the registry's files.
    data->fileName = RegistryHive::DefaultFolder() + "/" + ((area & winIni) != 0 ? "win.ini" : "system.ini");
  }
}

Profile::Profile(const Type& type, const Area& area, const Context& context) : Profile(area, type, context) {}

Profile::Profile(const LString& fileName, const LString& includePath, const bool& lock, const Context& context)
    : data(std::make_unique<ProfileData>()) {
  data->context = context;
  data->type = file;
  data->fileName = fileName;
  data->includePath = includePath;
  data->lockFile.OpenAttempts(10, 50);
  if (lock) {
    if (!data->lockFile.OpenReadWrite(fileName, fm_Text, false, fc_Create, __FILE__, __LINE__)) {
      const LString message = "Could not get an exclusive readwrite lock on the .ini file " + fileName;
      DebugString("ProfileData::ProfileData " + message, kSourcePath, __LINE__);
      ThrowXmsg(message);
    }
  } else if (!Exists(fileName)) {
    PhysicalFile empty;
    empty.OpenWriteOnly(fileName, fm_Text, false, fc_Create, __FILE__, __LINE__);
  }
}

Profile::Profile(const char* buffer, const unsigned int& length, const Context& context)
    : data(std::make_unique<ProfileData>()) {
  data->context = context;
  data->type = file;
  data->CopyText(buffer, length);
}

// An empty resource gives an empty text store: its bytes come from outside.
Profile::Profile(const IniResource& resource, const Context& context) : data(std::make_unique<ProfileData>()) {
  data->context = context;
  data->type = file;
  resource.DeCompress();
  unsigned int length = 0;
  const char* bytes = resource.Buffer(length);
  data->CopyText(bytes, length);
}

Profile::~Profile() = default;

// ---------------------------------------------------------------------------------------------
// Changes

#define KS_PROFILE_DATA() KS_REQUIRE(data != NULL)

Profile::Section Profile::Add(const LString& section) {
  KS_PROFILE_DATA();
  SectionData view(*data, section, true);
  return Section(*this, section);
}

void Profile::Add(const LString& section, const LString& item, const LString& value) {
  KS_PROFILE_DATA();
  SectionData(*data, section, true).SetString(item, value);
}
void Profile::Add(const LString& section, const LString& item, const char* value) {
  Add(section, item, LString(value));
}
void Profile::Add(const LString& section, const LString& item, const double& value) {
  Add(section, item, Real2Str(value));
}
void Profile::Add(const LString& section, const LString& item, const DWORD& value) {
  KS_PROFILE_DATA();
  SectionData(*data, section, true).SetNumber(item, value);
}
void Profile::Add(const LString& section, const LString& item, const LONG& value) {
  Add(section, item, static_cast<DWORD>(value));
}
void Profile::Add(const LString& section, const LString& item, const bool& value) {
  Add(section, item, LString(value ? "true" : "false"));
}

void Profile::Change(const LString& section, const LString& item, const LString& value) { Add(section, item, value); }
void Profile::Change(const LString& section, const LString& item, const char* value) { Add(section, item, value); }
void Profile::Change(const LString& section, const LString& item, const double& value) { Add(section, item, value); }
void Profile::Change(const LString& section, const LString& item, const DWORD& value) { Add(section, item, value); }
void Profile::Change(const LString& section, const LString& item, const LONG& value) { Add(section, item, value); }
void Profile::Change(const LString& section, const LString& item, const bool& value) { Add(section, item, value); }

void Profile::Remove(const LString& section) {
  KS_PROFILE_DATA();
  if (data->HasFile()) {
    data->Sections().Remove(section);
  } else if (data->HasRegistry()) {
    if (data->Registry().KeyExists(section)) data->Registry().DeleteKey(section);
  } else {
    KS_ASSERT(false);
  }
}

void Profile::Remove(const LString& section, const LString& item) {
  KS_PROFILE_DATA();
  SectionData view(*data, section, false);
  if (view.Exists()) view.Remove(item);
}

// ---------------------------------------------------------------------------------------------
// Reads

Profile::Section Profile::Get(const LString& section) const {
  KS_PROFILE_DATA();
  return Section(const_cast<Profile&>(*this), section);
}

bool Profile::Exists(const LString& section) const {
  return SectionData(*data, section, false).Exists();
}

bool Profile::Exists(const LString& section, const LString& item) const {
  KS_PROFILE_DATA();
  return SectionData(*data, section, false).Exists(item);
}

StringList Profile::GetList(const LString& section) const {
  KS_PROFILE_DATA();
  SectionData view(*data, section, false);
  if (!view.Exists()) return {};
  return view.ItemNames();
}

StringList Profile::SubSectionNames(const LString& section) const {
  KS_PROFILE_DATA();
  SectionData view(*data, section, false);
  if (!view.Exists()) return {};
  return view.SubSectionNames();
}

StringList Profile::GetMatchingSections(const LString& prefix) const {
  KS_PROFILE_DATA();
  if (!data->HasFile()) ThrowXmsg("Unable to get a matching list with this type of Profile");
  StringList names;
  for (const _Section* section : data->Sections().OrderedSections())
    if (IsPrefixIgnoringCase(section->name, prefix)) names.Append(section->name);
  return names;
}

LString Profile::GetString(const LString& section, const LString& item) const {
  return GetString(section, item, LString());
}

namespace {

// Value references: "{section.item}", nested and combined with text ("{a.{b.c}}x").
class ReferenceResolver {
 public:
  ReferenceResolver(const Profile& profile, ProfileData& data) : profile_(profile), data_(data) {}

  LString Substitute(const LString& value) {
    const LString inner = Trim(value.substr(1, value.length() - 2));
    try {
      if (inner.find_first_of("{}") == LString::npos) return Resolve(inner);
      if (inner[inner.find_first_of("{}")] == '}') ThrowXmsg("unexpected }");
      unsigned int cursor = 0;
      bool closed = false;
      LString result = Expand(inner, cursor, closed);
      if (closed) ThrowXmsg("extra } at " + inner.substr(cursor));
      return result;
    } catch (const Xfatal&) {
      throw;
    } catch (const Xmsg& error) {
      LString text = error.why() + " in " + inner;
      DebugString("Profile::GetString: " + text, kSourcePath, __LINE__);
      ThrowXmsg(text);
    } catch (...) {
      LString text = "unknown in " + inner;
      DebugString("Profile::GetString: " + text, kSourcePath, __LINE__);
      ThrowXmsg(text);
    }
  }

 private:
  // Builds text up to the "}" that closes this level (consumed; `closed` set) or to the end.
  LString Expand(const LString& text, unsigned int& cursor, bool& closed) {
    LString built;
    closed = false;
    while (cursor < text.length()) {
      const char c = text[cursor++];
      if (c == '{') {
        bool innerClosed;
        built += Resolve(Expand(text, cursor, innerClosed));
      } else if (c == '}') {
        closed = true;
        return Trim(built);
      } else {
        built += c;
      }
    }
    return Trim(built);
  }

  LString Resolve(const LString& written) {
    const LString reference = Trim(written);
    const unsigned dot = reference.find(".");
    if (dot == LString::npos) ThrowXmsg("Invalid syntax on substitution " + reference);
    const LString section = reference.substr(0, dot);
    const LString item = reference.substr(dot + 1);
    const LString key = to_lower(reference);
    if (std::find(data_.resolving.begin(), data_.resolving.end(), key) != data_.resolving.end())
      ThrowXmsg("Circular substitution " + section + "." + item);
    if (data_.resolving.size() >= kMaxReferenceDepth)
      ThrowXmsg("Substitutions nested too deeply at " + section + "." + item);
    data_.resolving.push_back(key);
    LString value;
    try {
      value = profile_.GetString(section, item, kMissing);
    } catch (...) {
      data_.resolving.pop_back();
      throw;
    }
    data_.resolving.pop_back();
    if (value != kMissing) return value;
    LString reason;
    if (!profile_.Exists(section)) {
      reason = "could not find section";
    } else if (!profile_.Exists(section, item)) {
      reason = "could not find tag in [";
      const StringList names = profile_.GetList(section);
      for (DWORD i = 0; i < names.Count(); ++i) reason += names[i] + ",";
      reason += "]";
    }
    ThrowXmsg("Unable to find substitution " + section + "." + item + " (" + reason + ")");
  }

  const Profile& profile_;
  ProfileData& data_;
};

}  // namespace

LString Profile::GetString(const LString& section, const LString& item, const LString& defaultValue) const {
  KS_PROFILE_DATA();
  SectionData view(*data, section, false);
  if (!view.Exists()) return defaultValue;
  const LString value = view.GetString(item, defaultValue);
  if (value.length() > 0 && value[0] == '{' && value[value.length() - 1] == '}' && value.length() >= 2)
    return ReferenceResolver(*this, *data).Substitute(value);
  if (value.length() >= 2 && IsPrefix(value, "##")) return value.substr(2);
  return value;
}

bool Profile::GetBoolean(const LString& section, const LString& item, const bool& defaultValue) const {
  bool value = false;
  Str2Bool(GetString(section, item, defaultValue ? "true" : "false"), value);
  return value;
}

DWORD Profile::GetWord(const LString& section, const LString& item, const DWORD& defaultValue) const {
  std::uint32_t value = 0;
  Str2Word(GetString(section, item, DWord2Str(defaultValue)), value);
  return value;
}

LONG Profile::GetInt(const LString& section, const LString& item, const LONG& defaultValue) const {
  const LString text = GetString(section, item, LargeInt2Str(defaultValue));
  std::int32_t signedValue = 0;
  std::uint32_t unsignedValue = 0;
  Str2Int(text, signedValue);
  Str2Word(text, unsignedValue);
  if (static_cast<std::uint32_t>(signedValue) == unsignedValue) return signedValue;
  return WrappingAtol(text);
}

double Profile::GetFloat(const LString& section, const LString& item, const double& defaultValue) const {
  return static_cast<double>(LeadingReal(GetString(section, item, Real2Str(defaultValue))));
}

unsigned int Profile::GetBinarySize(const LString& section, const LString& item) const {
  KS_PROFILE_DATA();
  SectionData view(*data, section, false);
  if (!view.Exists() || !data->HasRegistry()) return 0;
  return view.SectionKey().GetBinarySize(item);
}

bool Profile::GetBinary(const LString& section, const LString& item, void* buffer, const unsigned int& size) const {
  KS_PROFILE_DATA();
  const unsigned int stored = GetBinarySize(section, item);
  if (std::min(size, stored) == 0) return false;
  SectionData view(*data, section, false);
  if (!view.Exists()) return false;
  return view.SectionKey().GetBinary(item, buffer, size);
}

// ---------------------------------------------------------------------------------------------
// Text forms

void Profile::Flush() {
  KS_PROFILE_DATA();
  if (!data->HasFile() || data->fileName.length() == 0) return;
  _Sections& sections = data->Sections();
  if (data->lockFile.IsOpen())
    sections.Write(data->lockFile);
  else
    sections.Write(data->fileName);
}

void Profile::Flush(const LString& fileName) {
  KS_PROFILE_DATA();
  if (!data->HasFile() || fileName.length() == 0) KS_ASSERT(false);
  data->Sections().Write(fileName);
  data->fileName = fileName;
  if (data->lockFile.IsOpen()) {
    data->lockFile.Close();
    const bool fileLockedSuccessfully =
        data->lockFile.OpenReadWrite(fileName, fm_Binary, false, fc_Create, __FILE__, __LINE__);
    KS_ASSERT(fileLockedSuccessfully);
  }
  data->buffer.reset();
  data->bufferLength = 0;
}

LString Profile::IniFileString() const {
  KS_PROFILE_DATA();
  if ((data->type & (file | memory)) == 0) KS_ASSERT(false);
  return data->Sections().Text();
}

InStream& Profile::operator>>(InStream& sink) const {
  KS_PROFILE_DATA();
  if (!data->HasFile()) KS_ASSERT(false);
  data->Sections().WriteTo(sink);
  return sink;
}

const OutStream& Profile::operator<<(const OutStream& source) {
  auto fresh = std::make_unique<ProfileData>();
  if (data) fresh->context = data->context;
  fresh->type = file | memory;
  fresh->area = 0;
  data = std::move(fresh);
  data->Sections().ReadFrom(source);
  return source;
}

void Profile::RestoreFormatChars() {
  KS_PROFILE_DATA();
  GetString("UnknownSection", "UnknownItem");
  for (_Section* section : data->Sections().Sections()) {
    for (const _Item* item : section->OrderedItems()) {
      _Item* held = section->Find(item->name);
      SearchReplace(held->value, "[\\r]", "");
      SearchReplace(held->value, "[\\n]", "\n");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Company and application

LString Profile::ApplicationSection() {
  std::lock_guard<std::mutex> hold(namesLock);
  SetDefaultNames();
  return AddKeySeparator(AddKeySeparator("Software") + AddKeySeparator(*company) + *application);
}

LString Profile::CompanySection() {
  std::lock_guard<std::mutex> hold(namesLock);
  SetDefaultNames();
  return AddKeySeparator(AddKeySeparator("Software") + *company);
}

void Profile::SetCompany(const LString& name) {
  std::lock_guard<std::mutex> hold(namesLock);
  company.Reset(std::make_unique<LString>(name));
}

void Profile::SetApplication(const LString& name) {
  std::lock_guard<std::mutex> hold(namesLock);
  application.Reset(std::make_unique<LString>(name));
}

const char* Profile::GetCompany() {
  std::lock_guard<std::mutex> hold(namesLock);
  return company ? company->c_str() : nullptr;
}

const char* Profile::GetApplication() {
  std::lock_guard<std::mutex> hold(namesLock);
  return application ? application->c_str() : nullptr;
}

void Profile::Shut() {
  std::lock_guard<std::mutex> hold(namesLock);
  company.Reset();
  application.Reset();
}

LString Profile::Section::SubPath(const LString& subSection) const { return AddKeySeparator(name) + subSection; }
