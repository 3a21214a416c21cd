#include "standard/resources.h"

#include <algorithm>

#include "collect/containers/string_list.h"
#include "standard/debug_log.h"
#include "standard/resource_table.h"
#include "system/module_list.h"
#include "system/module_loader.h"

#define kSourcePath "source\\standard\\resource"

// The registry keeps no copy of the module list: each search reads the current list, so a
// module loaded or unloaded after the registry was made is seen at once. What the registry
// holds per thread is the program's module list as read when the thread first searched, and
// the modules of that list it had to load, which stay loaded while the thread's registry lives.
//
// No lock of the registry's own guards that first search: what it shares with other threads
// (the module list, the loader) is locked by its owner, and a lock held around loading would
// invert the order with the loader's lock when a module that is starting asks for resources.

struct ResHandle::Loaded {
  HINSTANCE module;
  const CompiledResource* entry;
};

namespace {

bool SameText(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = LString::LowerChar(static_cast<unsigned char>(*a));
    unsigned char y = LString::LowerChar(static_cast<unsigned char>(*b));
    if (x != y) return false;
    if (x == 0) return true;
  }
}

bool IdMatches(const ResId& id, unsigned int number, const char* name) {
  if (id.IsName()) return name != nullptr && SameText(id.Name().c_str(), name);
  return name == nullptr && number == static_cast<unsigned int>(id.Number());
}

ResId EntryId(unsigned int number, const char* name) {
  return name ? ResId(LString(name)) : ResId(static_cast<int>(number));
}

// The entry of one table for a type, name and language (see the header for the language rule).
const CompiledResource* FindEntry(const CompiledResourceTable* table, const ResId& name, const ResId& type,
                                  unsigned short language) {
  if (!table) return nullptr;
  const CompiledResource* neutral = nullptr;
  const CompiledResource* any = nullptr;
  for (unsigned int i = 0; i < table->count; ++i) {
    const CompiledResource& e = table->entries[i];
    if (!IdMatches(type, e.typeNumber, e.typeName) || !IdMatches(name, e.nameNumber, e.name)) continue;
    if (e.language == language) return &e;
    if (e.language == 0 && !neutral) neutral = &e;
    if (!any) any = &e;
  }
  if (neutral) return neutral;
  return language == 0 ? any : nullptr;
}

const CompiledResource* FindInModule(const ModuleRecord& module, const ResId& name, const ResId& type,
                                     unsigned short language) {
  if (type == ResId(kResTypeDialog))
    if (const CompiledResource* e = FindEntry(module.resources, name, ResId(kResTypeNewDialog), language)) return e;
  return FindEntry(module.resources, name, type, language);
}

// A module name as a module list gives it, compared without case and without ".dll" or ".so".
LString ModuleKey(const LString& name) {
  LString key = to_lower(name);
  for (const char* extension : {".dll", ".so"}) {
    unsigned int n = LString(extension).length();
    if (key.length() > n && key.substr(key.length() - n) == extension) key.truncate(key.length() - n);
  }
  return key;
}

bool IsRegistered(const std::vector<ModuleRecord>& modules, const LString& key) {
  for (const ModuleRecord& m : modules)
    if (ModuleKey(m.name) == key) return true;
  return false;
}

// The zero-terminated names of a module-list resource; a last name without its zero counts too.
std::vector<LString> SplitNames(const CompiledResource& entry) {
  std::vector<LString> names;
  const char* p = reinterpret_cast<const char*>(entry.bytes);
  unsigned int at = 0;
  while (at < entry.size) {
    unsigned int end = at;
    while (end < entry.size && p[end] != '\0') ++end;
    if (end > at) names.push_back(LString(p, at, end - at));
    at = end + 1;
  }
  return names;
}

}  // namespace

const void* ResHandle::Handle() const { return loaded_ ? loaded_->entry->bytes : nullptr; }
HINSTANCE ResHandle::Module() const { return loaded_ ? loaded_->module : nullptr; }
ResId ResHandle::Type() const { return loaded_ ? EntryId(loaded_->entry->typeNumber, loaded_->entry->typeName) : ResId(); }
ResId ResHandle::Name() const { return loaded_ ? EntryId(loaded_->entry->nameNumber, loaded_->entry->name) : ResId(); }
unsigned short ResHandle::Language() const { return loaded_ ? loaded_->entry->language : 0; }
DWORD ResHandle::Size() const { return loaded_ ? loaded_->entry->size : 0; }

struct Resources::Data {
  // The names of the program's module list, as module keys, in list order.
  std::vector<LString> listed;
  // The listed modules this registry loaded.
  std::vector<ModuleWrapper> attached;
  bool started = false;

  // Reads the program's module list and makes sure its modules are there.
  void Instances();
  // The registered modules in search order (reading the module list on first use).
  std::vector<ModuleRecord> SearchOrder();
};

void Resources::Data::Instances() {
  ModuleList& list = ModuleList::Instance();
  ModuleRecord program;
  if (!list.Lookup(list.Program(), program)) return;
  const CompiledResource* entry = FindEntry(program.resources, ResId(1), ResId(kResTypeModuleList), 0);
  if (!entry) return;
  std::vector<ModuleRecord> modules = list.Modules();
  for (const LString& name : SplitNames(*entry)) {
    LString key = ModuleKey(name);
    listed.push_back(key);
    if (IsRegistered(modules, key)) continue;
    try {
      attached.push_back(AttachToExecutable(name));
    } catch (const Xmsg&) {
      DebugString("Resources::Data::Instances: Warning: " + name + " failed to load - ignoring", kSourcePath,
                  __LINE__);
    }
  }
}

std::vector<ModuleRecord> Resources::Data::SearchOrder() {
  // Done on first use rather than in the constructor: a module that loading brings in may ask
  // this thread's registry for resources while it starts, and then finds it ready.
  if (!started) {
    started = true;
    Instances();
  }
  std::vector<ModuleRecord> modules = ModuleList::Instance().Modules();
  std::vector<ModuleRecord> order;
  std::vector<bool> taken(modules.size(), false);
  auto take = [&](std::size_t i) {
    if (taken[i]) return;
    taken[i] = true;
    order.push_back(modules[i]);
  };
  for (std::size_t i = 0; i < modules.size(); ++i)
    if (modules[i].isProgram) take(i);
  for (const LString& key : listed)
    for (std::size_t i = 0; i < modules.size(); ++i)
      if (ModuleKey(modules[i].name) == key) take(i);
  for (std::size_t i = 0; i < modules.size(); ++i) take(i);
  return order;
}

Resources::Resources() : data_(std::make_unique<Data>()) {}

Resources::~Resources() = default;

Resources& Resources::Instance() {
  thread_local Resources registry;
  return registry;
}

ResHandle Resources::Handle(const ResId& name, const ResId& type, HINSTANCE start, unsigned short language,
                            DWORD /*flags*/) const {
  ResHandle handle;
  std::vector<ModuleRecord> order = data_->SearchOrder();
  auto first = order.begin();
  if (start) first = std::find_if(order.begin(), order.end(), [&](const ModuleRecord& m) { return m.handle == start; });
  for (auto m = first; m != order.end(); ++m) {
    if (const CompiledResource* e = FindInModule(*m, name, type, language)) {
      handle.loaded_ = std::make_shared<const ResHandle::Loaded>(ResHandle::Loaded{m->handle, e});
      return handle;
    }
  }
  return handle;
}

void Resources::Enumerate(const ResId& type, EnumerateCallback callback, void* user) const {
  for (const ModuleRecord& m : data_->SearchOrder()) {
    if (!m.resources) continue;
    std::vector<LString> names;
    std::vector<int> numbers;
    for (unsigned int i = 0; i < m.resources->count; ++i) {
      const CompiledResource& e = m.resources->entries[i];
      if (!IdMatches(type, e.typeNumber, e.typeName)) continue;
      if (e.name)
        names.push_back(e.name);
      else
        numbers.push_back(static_cast<int>(e.nameNumber));
    }
    auto lessIgnoringCase = [](const LString& a, const LString& b) { return a.icompare(b) < 0; };
    auto sameIgnoringCase = [](const LString& a, const LString& b) { return a.icompare(b) == 0; };
    std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
    names.erase(std::unique(names.begin(), names.end(), sameIgnoringCase), names.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (const LString& name : names)
      if (!callback(m.handle, type, ResId(name), user)) return;
    for (int number : numbers)
      if (!callback(m.handle, type, ResId(number), user)) return;
  }
}

std::vector<HINSTANCE> Resources::Modules() const {
  std::vector<HINSTANCE> handles;
  for (const ModuleRecord& m : data_->SearchOrder()) handles.push_back(m.handle);
  return handles;
}

StringList GetResourceNames(const ResId& type, HINSTANCE module, unsigned short language) {
  std::vector<LString> names;
  std::vector<HINSTANCE> modules;
  if (module)
    modules.push_back(module);
  else
    modules = Resources::Instance().Modules();
  for (HINSTANCE handle : modules) {
    ModuleRecord m;
    if (!ModuleList::Instance().Lookup(handle, m) || !m.resources) continue;
    for (unsigned int i = 0; i < m.resources->count; ++i) {
      const CompiledResource& e = m.resources->entries[i];
      if (!e.name || !IdMatches(type, e.typeNumber, e.typeName)) continue;
      if (language != 0 && e.language != language && e.language != 0) continue;
      names.push_back(to_lower(LString(e.name)));
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  StringList list;
  for (const LString& name : names) list.Append(name);
  return list;
}
