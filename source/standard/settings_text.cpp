#include "standard/settings_text.h"

#include <algorithm>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/ini_resource.h"
#include "standard/memory_stream.h"
#include "standard/path_tools.h"
#include "standard/profile.h"
#include "standard/settings_files.h"
#include "standard/settings_reader.h"
#include "standard/stream.h"
#include "standard/string_stream.h"
#include "standard/string_tools.h"
#include "standard/text_stream.h"
#include "network/base64.h"
#include "system/yield.h"

#define kSourcePath "source\\standard\\winini"

namespace {

LString StripBlanks(const LString& text) { return text.strip(LString::Both, ' '); }

std::string SectionKey(const LString& name) {
  LString lower = to_lower(name);
  return std::string(lower.c_str(), lower.length());
}

// The settings files whose "##includeiniresource " items are being read on this thread, so
// that a file reaching itself again is an error instead of endless recursion.
thread_local std::vector<LString> resourcesBeingRead;

// The stream form of an `IniResource` made from a settings file, as structured text.
LString IniResourceText(const LString& path, const LString& name) {
  const LString key = to_lower(FullPathName(path));
  if (std::find(resourcesBeingRead.begin(), resourcesBeingRead.end(), key) != resourcesBeingRead.end())
    ThrowXmsg("_Item::Parse: Error - Recursive ##includeiniresource of " + name);
  resourcesBeingRead.push_back(key);
  try {
    Profile profile(path, LString(), false);
    IniResource resource(profile);
    StructuredStringInStream sink;
    sink << resource;
    resourcesBeingRead.pop_back();
    return sink.Text();
  } catch (...) {
    resourcesBeingRead.pop_back();
    throw;
  }
}

// A file's whole text as one XDR string, Base64-encoded.
LString Base64FileText(const LString& name) {
  if (!Exists(name)) {
    const LString error = "_Item::Parse: Error: could not find includefileb64 filename=" + name;
    DebugString(error, kSourcePath, __LINE__);
    ThrowXmsg(error);
  }
  ReadTextStream file(name, false, kSourcePath, __LINE__);
  XDRInOutStream stream;
  stream << file.ReadAll();
  Base64String text;
  text.Encode(stream);
  return text.Base64Str();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Items

_Item::_Item(_Section* owner) : owner(owner) {}

_Item::_Item(_Section* owner, const LString& name, const LString& value)
    : name(name), value(value), owner(owner) {}

void _Item::Parse(const std::vector<LString>& lines, unsigned int& index, const LString& sourceName) {
  static const LString header("["), quoteStart("=`"), quoteEnd("`"), comment("//"), equalsSign("="), mark("##");
  name = LString();
  value = LString();
  while (index < lines.size()) {
    LString line = StripString(lines[index]);
    ++index;
    if (IsPrefix(line, header)) {
      --index;  // the header stays for the next section
      return;
    }
    const unsigned quote = line.find(quoteStart);
    const unsigned closing = quote == LString::npos ? LString::npos : line.find(quoteEnd, quote + 2);
    if (closing != LString::npos) {
      // A value between backticks keeps a "//" and loses what follows the closing backtick.
      line = line.substr(0, quote) + "=" + line.substr(quote + 2, closing - quote - 2);
    } else {
      const unsigned cut = line.find(comment);
      if (cut != LString::npos) line = StripString(line.substr(0, cut));
    }
    const unsigned equals = line.find(equalsSign);
    if (equals == LString::npos) {
      if (index < lines.size()) continue;  // skipped while lines remain
      if (line.length() == 0) return;
      ThrowXmsg("_Item::Parse: Error - bad syntax ='" + line + "'");
    }
    name = StripBlanks(line.substr(0, equals));
    value = StripBlanks(line.substr(equals + 1));
    if (value.length() >= 2 && IsPrefix(value, mark)) RunCommand(lines, index, sourceName);
    return;
  }
}

void _Item::RunCommand(const std::vector<LString>& lines, unsigned int& index, const LString& sourceName) {
  const LString lower = to_lower(value);
  _Sections& store = *owner->owner;
  if (IsPrefix(lower, "##include ")) {
    const LString rest = value.substr(10);
    const unsigned comma = rest.find(",");
    const LString library = comma == LString::npos ? rest : rest.substr(0, comma);
    FieldLibrary& fields = store.Library(library, sourceName);
    LString text;
    if (comma != LString::npos) {
      const LString field = rest.substr(comma + 1);
      if (!fields.Get(field, text)) ThrowXmsg("Unable to locate field " + field + " in library " + library);
    } else if (!fields.GetDefault(text)) {
      ThrowXmsg("Unable to load from library " + library);
    }
    value = "##" + text;
  } else if (IsPrefix(lower, "##embedded")) {
    value = "##" + ReadEmbedded(lines, index);
  } else if (IsPrefix(lower, "##includeiniresource ")) {
    const LString file = StripString(value.substr(21));
    const LString path = store.FindIncludeFile(file, sourceName);
    if (path.length() == 0) ThrowXmsg("Unable to locate include file " + file);
    value = IniResourceText(path, file);
  } else if (IsPrefix(lower, "##includefileb64 ")) {
    value = Base64FileText(StripString(value.substr(17)));
  }
}

LString _Item::ReadEmbedded(const std::vector<LString>& lines, unsigned int& index) {
  if (index >= lines.size() || lines[index] != "[--")
    ThrowXmsg("bad format for structured streamed buffer at start");
  ++index;
  LString text;
  while (index < lines.size()) {
    bool end = false;
    text += FieldLibrary::BlockLine(lines[index++], end, nullptr);
    if (end) return text;
  }
  ThrowXmsg("bad format for structured streamed buffer at end");
}

void _Item::Write(LString& text) const {
  KS_REQUIRE(Valid());
  YieldCPU();  // a long write keeps the thread's messages flowing
  if (value.length() == 0) return;
  text += name + "=";
  if (value.find("\n") != LString::npos) {
    LString block = IsPrefix(value, "##") ? value.substr(2) : value;
    text += "##embedded\n[--\n" + FlattenString(block) + "\n--]\n";
  } else if (value.find("//") != LString::npos) {
    text += "`" + value + "`\n";
  } else {
    text += value + "\n";
  }
}

// ---------------------------------------------------------------------------------------------
// Sections

_Section::_Section(_Sections* owner) : owner(owner) {}

_Section::_Section(_Sections* owner, const LString& name) : name(name), owner(owner) {}

void _Section::Clear() {
  items_.clear();
  byName_.clear();
}

void _Section::Parse(const LString& sourceName, const std::vector<LString>& lines, unsigned int& index) {
  name = LString();
  Clear();
  const LString line = lines[index];
  ++index;
  const unsigned close = line.find("]");
  if (!IsPrefix(line, "[") || close == LString::npos) return;  // not a header: dropped
  name = StripString(line.substr(1, close - 1));
  try {
    while (true) {
      _Item item(this);
      item.Parse(lines, index, sourceName);
      if (!item.Valid()) break;
      Insert(item);
    }
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& error) {
    LString text = "[" + name + "] " + error.why();
    DebugString("_Section::Parse: Error - " + text, kSourcePath, __LINE__);
    ThrowXmsg(text);
  } catch (...) {
    LString text = "[" + name + "] Unknown";
    DebugString("_Section::Parse: Error - " + text, kSourcePath, __LINE__);
    ThrowXmsg(text);
  }
}

void _Section::Insert(const _Item& item) {
  const DWORD itemOrder = static_cast<DWORD>(nextOrder++);  // taken before the duplicate test
  std::string key = SectionKey(item.name);
  if (byName_.count(key) != 0) {
    DebugString("_Section::Insert: Warning: Duplicate Item.  Discarding new item.  SectionName=" + name +
                    ", item->Name=" + item.name,
                kSourcePath, __LINE__);
    return;
  }
  auto stored = std::make_unique<_Item>(item);
  stored->order = itemOrder;
  stored->owner = this;
  byName_.emplace(std::move(key), stored.get());
  items_.push_back(std::move(stored));
}

_Item* _Section::Find(const LString& itemName) const {
  auto found = byName_.find(SectionKey(itemName));
  return found == byName_.end() ? nullptr : found->second;
}

bool _Section::Remove(const LString& itemName) {
  auto found = byName_.find(SectionKey(itemName));
  if (found == byName_.end()) return false;
  _Item* item = found->second;
  byName_.erase(found);
  items_.erase(std::find_if(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; }));
  return true;
}

std::vector<const _Item*> _Section::OrderedItems() const {
  std::vector<const _Item*> ordered;
  ordered.reserve(items_.size());
  for (const auto& item : items_) {  // held in ascending order
    YieldCPU();
    ordered.push_back(item.get());
  }
  return ordered;
}

StringList _Section::ItemNames() const {
  StringList names;
  for (const _Item* item : OrderedItems()) names.Append(item->name);
  return names;
}

void _Section::Write(LString& text) const {
  text += "[" + name + "]\n";
  for (const auto& item : items_) item->Write(text);
  text += "\n";
}

// ---------------------------------------------------------------------------------------------
// The store

_Sections::_Sections(const Context* context) : context(context) {}

_Sections::_Sections(const Context* context, const LString& includePath)
    : includePath(includePath), context(context) {}

_Sections::~_Sections() = default;

void _Sections::Clear() {
  sections_.clear();
}

_Section* _Sections::Find(const LString& sectionName) const {
  auto found = sections_.find(SectionKey(sectionName));
  return found == sections_.end() ? nullptr : found->second.get();
}

_Section* _Sections::Insert(const LString& sectionName) {
  std::string key = SectionKey(sectionName);
  _Section* newsect = sections_.count(key) == 0 ? new _Section(this, sectionName) : nullptr;
  KS_ASSERT(newsect != NULL);
  newsect->order = nextOrder++;
  sections_.emplace(std::move(key), std::unique_ptr<_Section>(newsect));
  return newsect;
}

bool _Sections::Remove(const LString& sectionName) { return sections_.erase(SectionKey(sectionName)) != 0; }

std::vector<_Section*> _Sections::Sections() const {
  std::vector<_Section*> all;
  all.reserve(sections_.size());
  for (const auto& entry : sections_) all.push_back(entry.second.get());
  return all;
}

void _Sections::Load(const LString& fileName) {
  Clear();
  if (!Exists(fileName)) return;
  ReadAll(fileName, ReadSettingsFile(fileName, false));
}

void _Sections::Load(PhysicalFile& fileLock) {
  Clear();
  if (!fileLock.IsOpen()) return;
  KS_REQUIRE(fileLock.IsOpen());
  ReadAll(fileLock.FileName(), ReadSettingsFile(fileLock));
}

void _Sections::Load(const char* buffer, unsigned int length) {
  KS_REQUIRE(buffer != NULL);
  Clear();
  LString text;
  text.append(buffer, 0, length);
  ReadAll(LString(), text);
}

void _Sections::ReadAll(const LString& sourceName, const LString& text) {
  std::vector<LString> lines;
  SettingsReader stream(sourceName, text);
  reading_.clear();
  ReadIncluded(sourceName.length() > 0 ? "file:" + to_lower(FullPathName(sourceName)) : LString(), sourceName,
               stream, lines, false);
  unsigned int index = 0;
  while (index < lines.size()) {
    const unsigned int check = index;
    _Section parsed(this);
    parsed.Parse(sourceName, lines, index);
    if (parsed.Valid()) Merge(parsed);
    const unsigned int i = index;
    KS_ASSERT(check < i);
  }
}

void _Sections::Merge(const _Section& parsed) {
  _Section* held = Find(parsed.name);
  if (held == nullptr) held = Insert(parsed.name);
  for (const _Item* item : parsed.OrderedItems()) {
    held->Remove(item->name);  // the later value wins and moves to the end
    held->Insert(*item);
  }
}

std::vector<const _Section*> _Sections::OrderedSections() const {
  std::vector<const _Section*> ordered(sections_.size());
  std::transform(sections_.begin(), sections_.end(), ordered.begin(), [](const auto& entry) { return entry.second.get(); });
  std::sort(ordered.begin(), ordered.end(), [](const _Section* a, const _Section* b) { return a->order < b->order; });
  return ordered;
}

LString _Sections::Text() const {
  LString text;
  for (const _Section* section : OrderedSections()) section->Write(text);
  return text;
}

void _Sections::WriteTo(InStream& sink) const {
  const std::vector<const _Section*> ordered = OrderedSections();
  sink << static_cast<int>(ordered.size());
  for (const _Section* section : ordered) {
    sink << section->name << static_cast<unsigned int>(section->Count());
    for (const _Item* item : section->OrderedItems()) sink << item->name << item->value;
  }
}

void _Sections::ReadFrom(const OutStream& source) {
  // Each section and item takes at least two counted fields of 4 bytes.
  auto checkCount = [&source](QWord count) {
    const QWord available = source.Available();
    if (available != OutStream::kUnknownAvailable && count > available / 8)
      ThrowXmsg("Settings stream: count beyond the data");
  };
  Clear();
  int count = 0;
  source >> count;
  if (count < 0) ThrowXmsg("Settings stream: negative section count");
  checkCount(static_cast<QWord>(count));
  for (int s = 0; s < count; ++s) {
    auto newsect = std::make_unique<_Section>(this);
    KS_ASSERT(newsect != NULL);
    unsigned int items = 0;
    source >> newsect->name >> items;
    checkCount(items);
    for (unsigned int i = 0; i < items; ++i) {
      _Item item(newsect.get());
      source >> item.name >> item.value;
      // Every item held has a name (writing the text relies on it).
      if (!item.Valid()) ThrowXmsg("Settings stream: an item without a name in section " + newsect->name);
      newsect->Insert(item);
    }
    std::string key = SectionKey(newsect->name);
    if (sections_.count(key) != 0) ThrowXmsg("Settings stream: repeated section " + newsect->name);
    newsect->order = nextOrder++;
    sections_.emplace(std::move(key), std::move(newsect));
  }
}

void _Sections::Write(const LString& fileName) const { WriteSettingsFile(fileName, Text()); }

void _Sections::Write(PhysicalFile& fileLock) const {
  KS_REQUIRE(fileLock.IsOpen());
  WriteSettingsFile(fileLock, Text());
}

LString _Sections::Variable(const LString& name) const {
  if (context != nullptr && context->Exists(name) != rc_unknown) return context->GetString(name);
  return LString();
}
