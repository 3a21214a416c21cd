// Resolution of script source names.
#include "php/script_sources.h"

#include <memory>
#include <string>
#include <vector>

#include "collect/containers/two_tuple.h"
#include "collect/containers/variable.h"
#include "php/script_cache.h"
#include "php/script_module.h"
#include "standard/check.h"
#include "standard/chm_file.h"
#include "standard/debug_log.h"
#include "standard/directory.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/file_operations.h"
#include "standard/icon_png.h"
#include "standard/path_tools.h"
#include "standard/program_facts.h"
#include "standard/resources.h"
#include "standard/string_tools.h"
#include "system/class_init.h"

#define kSourcePath "source\\php\\qf_php_embed"

namespace {

template <unsigned Size>
MemoryBuffer IconToPng(const PHPCacheItem& item) {
  return ConvertIcoToPngBuffer(item.Key(), item.IsFile(), item.FileName(), item.IsResource(), *item.Content(), Size);
}

const ScriptSourceType kSourceTypes[] = {
    {".php", "php", "text/php", "", 0, true, true, nullptr, nullptr, false},
    {".ini", "ini", "text/plain", "", 0, true, true, nullptr, nullptr, false},
    {".pdf", "pdf", "application/pdf", "docs\\pdf\\", 0, true, true, nullptr, nullptr, false},
    {".js", "js", "text/javascript", "js\\", 0, true, false, nullptr, nullptr, false},
    {".css", "css", "text/css", "css\\", 0, true, false, nullptr, nullptr, false},
    {".htm", "html", "text/html", "html\\", 0, true, true, nullptr, nullptr, false},
    {".html", "html", "text/html", "html\\", 0, true, true, nullptr, nullptr, false},
    {".xml", "xml", "text/xml", "html\\", 0, true, true, nullptr, nullptr, false},
    {".txt", "text", "text/plain", "html\\", 0, true, true, nullptr, nullptr, false},
    {".vtt", "vtt", "text/vtt", "html\\", 0, true, true, nullptr, nullptr, false},
    {".body", "body", "text/html", "html\\", 0, true, true, nullptr, nullptr, false},
    {".jpg", "jpeg", "image/jpeg", "images\\jpg\\", 1023, true, true, nullptr, nullptr, false},
    {".png", "png", "image/png", "images\\png\\", 1024, true, true, nullptr, nullptr, false},
    {".ico", "ico", "image/x-icon", "images\\ico\\", 0, true, true, nullptr, nullptr, false},
    {".gif", "gif", "image/gif", "images\\gif\\", 0, true, true, nullptr, nullptr, false},
    {nullptr, "ico16_png", "image/png", "images\\ico\\", 0, true, false, &IconToPng<16>, ".ico", false},
    {nullptr, "ico24_png", "image/png", "images\\ico\\", 0, true, false, &IconToPng<24>, ".ico", false},
    {nullptr, "ico32_png", "image/png", "images\\ico\\", 0, true, false, &IconToPng<32>, ".ico", false},
    {nullptr, "ico48_png", "image/png", "images\\ico\\", 0, true, false, &IconToPng<48>, ".ico", false},
    {nullptr, "ico64_png", "image/png", "images\\ico\\", 0, true, false, &IconToPng<64>, ".ico", false},
    {".chm", nullptr, "application/medhlp", "help\\", 0, false, true, nullptr, nullptr, false},
    {nullptr, "help_context", "text/html", "", 0, true, true, &GetHelpBuffer, ".chm", true},
    {nullptr, "help_html", "text/html", "", 0, true, true, &GetHelpBuffer, ".chm", true},
    {nullptr, "help_css", "text/css", "", 0, true, true, &GetHelpBuffer, ".chm", true},
    {nullptr, "help_gif", "image/gif", "", 0, true, true, &GetHelpBuffer, ".chm", true},
    {nullptr, "help_png", "image/png", "", 0, true, true, &GetHelpBuffer, ".chm", true},
    {nullptr, "help_jpg", "image/jpeg", "", 0, true, true, &GetHelpBuffer, ".chm", true},
};

constexpr unsigned MAX_PATH = 260;
TwoTupleList* webSources = nullptr;

void LogSources(const LString& text) { DebugString(text, kSourcePath, __LINE__); }

void CreateWebSources() {
  KS_REQUIRE(webSources == NULL);
  webSources = new TwoTupleList();
}

void DeleteWebSources() {
  KS_REQUIRE(webSources != NULL);
  delete webSources;
  webSources = nullptr;
}

baseClassInit webSourcesInit(&CreateWebSources, &DeleteWebSources, 1001, kSourcePath, __LINE__);

bool EndsWithSeparator(const LString& text) {
  return text.length() > 0 && (text[text.length() - 1] == '\\' || text[text.length() - 1] == '/');
}

LString WithSeparator(const LString& folder) { return EndsWithSeparator(folder) ? folder : folder + "\\"; }

LString DropLeadingSeparator(const LString& text) {
  if (text.length() > 0 && (text[0] == '/' || text[0] == '\\')) return text.substr(1);
  return text;
}

// One lookup: the run's application name, its web folders, and whether a miss is a failure.
struct SourceLookup {
  LString app;
  LString webSourceFolder, rootFolder, programFolder;
  bool required = true;
};

LString JoinKey(std::initializer_list<LString> parts) {
  LString key;
  bool first = true;
  for (const LString& part : parts) {
    if (!first) key += ":";
    key += part;
    first = false;
  }
  return CacheKeyForm(key);
}

const PHPCacheItem* FindFileItem(const ScriptSourceType* type, const LString& path) {
  PHPCacheData* cache = PHPCacheData::Instance();
  const LString key = JoinKey({"file", path});
  if (const PHPCacheItem* hit = cache->Find(key)) return hit;
  DirectoryEntry entry;
  if (!GetDirectoryEntry(path, entry) || entry.Type() != DirectoryEntry::file) return nullptr;
  return cache->Insert(PHPCacheItem(type, key, path, entry), PHPCacheData::kUnsetSecs);
}

const PHPCacheItem* FindFileCandidates(SourceLookup& lookup, const LString& name, const ScriptSourceType* type) {
  if (type == nullptr || type->extension == nullptr) return nullptr;
  std::vector<LString> folders;
  const bool rootIsProgram = lookup.rootFolder == lookup.programFolder;
  const bool programIsWeb = lookup.programFolder == lookup.webSourceFolder;
  const bool rootIsWeb = lookup.rootFolder == lookup.webSourceFolder;
  if (lookup.webSourceFolder.length() > 0) folders.push_back(lookup.webSourceFolder);
  if (lookup.rootFolder.length() > 0 && !rootIsProgram && !rootIsWeb) folders.push_back(lookup.rootFolder);
  if (lookup.programFolder.length() > 0 && !programIsWeb) folders.push_back(lookup.programFolder);

  LString relative = ReplaceCharacter(DropLeadingSeparator(name), '/', '\\');
  const unsigned cut = relative.rfind("\\");
  const LString directory = cut == LString::npos ? LString() : relative.substr(0, cut + 1);
  const LString file = cut == LString::npos ? relative : relative.substr(cut + 1);
  for (const LString& folder : folders) {
    const LString base = folder + type->webFolder + directory;
    if (lookup.app.length() > 0)
      if (const PHPCacheItem* hit = FindFileItem(type, base + lookup.app + "\\" + file + type->extension))
        return hit;
    if (const PHPCacheItem* hit = FindFileItem(type, base + file + type->extension)) return hit;
  }
  return nullptr;
}

const PHPCacheItem* LoadResourceItem(const ScriptSourceType* type, const LString& key, const LString& name,
                                     const ResId& resType) {
  ResHandle handle = Resources::Instance().Handle(ResId(name), resType);
  if (!handle.Ok() || handle.Handle() == nullptr || handle.Size() == 0) return nullptr;
  PHPCacheItem item(type, key, ResId(name), resType, handle.Module(), handle.Language(), handle.Handle(), handle.Size());
  return PHPCacheData::Instance()->Insert(item, PHPCacheData::kUnsetSecs);
}

const PHPCacheItem* LookForResource(SourceLookup& lookup, const ScriptSourceType* type, const LString& key,
                                    const LString& path, const ResId& resType) {
  const unsigned cut = path.rfind("/");
  const LString directory = cut == LString::npos ? LString() : path.substr(0, cut + 1);
  const LString base = cut == LString::npos ? path : path.substr(cut + 1);
  if (lookup.app.length() > 0)
    if (const PHPCacheItem* hit = LoadResourceItem(type, key, directory + lookup.app + "/" + base, resType)) return hit;
  return LoadResourceItem(type, key, path, resType);
}

const PHPCacheItem* FindResourceItem(SourceLookup& lookup, const LString& name) {
  lookup.required = true;
  const unsigned pos = name.find(":");
  KS_REQUIRE(pos != LString::npos);
  const LString typeName = name.substr(0, pos);
  const LString path = DropLeadingSeparator(name.substr(pos + 1));
  const LString key = JoinKey({"res", typeName, lookup.app, path});
  if (const PHPCacheItem* hit = PHPCacheData::Instance()->Find(key)) return hit;
  const ScriptSourceType* type = FindTypeByPrefix(typeName);
  if (type == nullptr || type->conversionFunc != nullptr) return nullptr;
  lookup.required = type->required;
  if (const PHPCacheItem* hit = LookForResource(lookup, type, key, path, ResId(type->mimeType))) return hit;
  if (type->resourceType != 0) return LookForResource(lookup, type, key, path, ResId(type->resourceType));
  return nullptr;
}

const PHPCacheItem* ConvertAndCache(const PHPCacheItem* source, const ScriptSourceType* type, const LString& key,
                                    const LString& path) {
  ScriptSourceType::Conversion convFunc = type->conversionFunc;
  KS_REQUIRE(convFunc != NULL);
  MemoryBuffer bytes;
  if (type->itemNamed) {
    PHPCacheItem named(type, key, source, nullptr, path);
    bytes = convFunc(named);
  } else {
    bytes = convFunc(*source);
  }
  if (bytes.Len() == 0) return nullptr;
  return PHPCacheData::Instance()->Insert(PHPCacheItem(type, key, source, &bytes), PHPCacheData::kUnsetSecs);
}

const PHPCacheItem* FindConversionItem(SourceLookup& lookup, const ScriptSourceType* type, const LString& rest) {
  KS_REQUIRE(type != NULL);
  KS_REQUIRE(type->parent != NULL);
  KS_REQUIRE(type->conversionFunc != NULL);
  KS_REQUIRE(type->prefix != NULL && ::strlen(type->prefix) > 0);
  LString remainder = DropLeadingSeparator(rest);
  LString filePart, path = remainder;
  const unsigned colon = remainder.find(":");
  if (type->itemNamed && colon != LString::npos) {
    filePart = remainder.substr(0, colon);
    path = remainder.substr(colon + 1);
  }
  const LString key = filePart.length() > 0 ? JoinKey({"cvt", type->prefix, lookup.app, filePart, path})
                                            : JoinKey({"cvt", type->prefix, lookup.app, path});
  if (const PHPCacheItem* hit = PHPCacheData::Instance()->Find(key)) return hit;
  const ScriptSourceType* parent = FindTypeByExtension(type->parent);
  if (parent == nullptr) return nullptr;
  const PHPCacheItem* source = FindFileCandidates(lookup, filePart.length() > 0 ? filePart : path, parent);
  if (source != nullptr)
    if (const PHPCacheItem* converted = ConvertAndCache(source, type, key, path)) return converted;
  if (parent->prefix != nullptr) {
    const bool required = lookup.required;
    source = FindResourceItem(lookup, LString(parent->prefix) + ":" + path);
    lookup.required = required;
    if (source != nullptr) return ConvertAndCache(source, type, key, path);
  }
  return nullptr;
}

const PHPCacheItem* FindScriptFile(SourceLookup& lookup, const LString& name) {
  const unsigned pos = name.find(".");
  KS_REQUIRE(pos != LString::npos);
  const LString stem = name.substr(0, pos);
  std::string extension;
  for (const char* p = name.c_str() + pos; *p; ++p) {
    const char c = *p;
    if (c == '.' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      extension += c;
    else
      break;
  }
  const ScriptSourceType* type = FindTypeByExtension(extension.c_str());
  if (type == nullptr) return nullptr;
  lookup.required = type->required;
  if (const PHPCacheItem* hit = FindFileCandidates(lookup, stem, type)) return hit;
  if (type->prefix != nullptr) return FindResourceItem(lookup, LString(type->prefix) + ":" + stem);
  return nullptr;
}

const PHPCacheItem* ResolveScriptName(SourceLookup& lookup, const LString& name) {
  const unsigned colon = name.find(":");
  const unsigned dot = name.find(".");
  if (colon == LString::npos && dot == LString::npos) return nullptr;
  if (colon == LString::npos || (dot != LString::npos && dot < colon)) return FindScriptFile(lookup, name);
  if (const ScriptSourceType* conversion = FindConversionType(name))
    return FindConversionItem(lookup, conversion, name.substr(colon + 1));
  return FindResourceItem(lookup, name);
}

// Whether any colon-separated part of the name leaves the web folders.
bool RefusedSourceName(const LString& name) {
  const std::string text = name.c_str();
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(':', start);
    if (UnsafeScriptName(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str()))
      return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

LString WebappFolder(const LString& folder) {
  if (folder.length() == 0) return LString();
  const LString web = WithSeparator(folder) + "webapp";
  return isDir(web) ? web + "\\" : LString();
}

}  // namespace

const ScriptSourceType* FindTypeByExtension(const LString& extension) {
  for (const ScriptSourceType& type : kSourceTypes)
    if (type.extension != nullptr && extension.icompare(type.extension) == 0) return &type;
  return nullptr;
}

const ScriptSourceType* FindTypeByPrefix(const LString& prefix) {
  for (const ScriptSourceType& type : kSourceTypes)
    if (type.prefix != nullptr && prefix.icompare(type.prefix) == 0) return &type;
  return nullptr;
}

const ScriptSourceType* FindConversionType(const LString& name) {
  const unsigned colon = name.find(":");
  const ScriptSourceType* type = FindTypeByPrefix(colon == LString::npos ? name : name.substr(0, colon));
  return type != nullptr && type->conversionFunc != nullptr ? type : nullptr;
}

void SetWebSourceDirectory(const LString& value) {
  LString directory = StripString(value);
  LString tag = "default";
  const unsigned comma = directory.find(",");
  if (comma != LString::npos) {
    tag = StripString(directory.substr(comma + 1));
    directory = StripString(directory.substr(0, comma));
  }
  KS_REQUIRE(tag.length() > 0);
  _BeginCriticalSection guard(PHPCacheLock());
  KS_REQUIRE(webSources != NULL);
  *webSources -= tag;
  *webSources += TwoTuple(Variable(tag), Variable(directory));
}

void SetWebSourceDirectory(const char* value) {
  const char* name = value == nullptr ? "" : value;
  KS_REQUIRE(::strlen(name) <= MAX_PATH);
  SetWebSourceDirectory(LString(name));
}

LString GetWebSourceDirectory(const LString& tag) {
  _BeginCriticalSection guard(PHPCacheLock());
  if (webSources == nullptr) return LString();
  const TwoTuple* found = webSources->Find(tag.length() > 0 ? tag : LString("default"));
  return found != nullptr ? static_cast<LString>(found->Value()) : LString();
}

MemoryBuffer GetHelpBuffer(const PHPCacheItem& item) {
  KS_REQUIRE(item.IsConversion());
  KS_REQUIRE(item.ConversionParent() != NULL);
  KS_REQUIRE(item.ConversionParent()->IsFile());
  KS_REQUIRE(::Exists(item.ConversionParent()->FileName()));
  ChmFile help;
  if (!help.Open(item.ConversionParent()->FileName()))
    throw Xmsg("GetHelpBuffer: Error - failed to open " + item.ConversionParent()->FileName());
  const LString name = item.ResourceName().IsName() ? item.ResourceName().Name()
                                                    : LString(DWord2Str(static_cast<DWORD>(item.ResourceName().Number())));
  bool digits = name.length() > 0;
  for (const char* p = name.c_str(); *p; ++p) digits = digits && *p >= '0' && *p <= '9';
  if (digits) return help.GetItem(static_cast<unsigned>(std::stoul(name.c_str())));
  return help.GetItem(name);
}

extern "C" const void* PHP_Base_Cache(void* h, const char* resname, std::uint32_t* len, std::uint32_t max) {
  try {
    KS_REQUIRE(h != NULL);
    KS_REQUIRE(resname != NULL);
    KS_REQUIRE(len != NULL);
    PHP_Base* object = static_cast<PHP_Base*>(h);
    PHP_Module* module = object->Module();
    KS_REQUIRE(module != NULL);
    SourceLookup lookup;
    lookup.app = module->ApplicationName();
    LString name = resname;
    if (name.length() > 0 && name[0] == '/') name = name.substr(1);
    if (RefusedSourceName(name)) {
      LogSources("PHP_Base_Cache: Error - refused source name " + name);
      return nullptr;
    }
    lookup.webSourceFolder = WebappFolder(GetWebSourceDirectory(object->WebSourceTag()));
    lookup.rootFolder = WebappFolder(GetRootDirectory());
    lookup.programFolder = WebappFolder(GetExecutableDirectory());

    _BeginCriticalSection guard(PHPCacheLock());
    const PHPCacheItem* found = ResolveScriptName(lookup, name);
    if (found != nullptr) {
      const std::shared_ptr<const MemoryBuffer>& bytes = found->Content();
      if (bytes->Len() > max) {
        LogSources("PHP_Base_Cache: Error " + DWord2Str(bytes->Len()) + " bytes is greater than buffer max of " +
                   DWord2Str(max));
        return nullptr;
      }
      object->Pin(bytes);
      *len = bytes->Len();
      const char* data = bytes->DataPtr();
      return data != nullptr ? data : "";
    }
    if (lookup.required) return nullptr;
    *len = 0;
    return "";
  } catch (const Xmsg& x) {
    LogSources("PHP_Base_Cache: Error - " + x.why());
  } catch (...) {
    LogSources("PHP_Base_Cache: Error - unknown");
  }
  return nullptr;
}
