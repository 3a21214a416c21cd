#include "system/module_list.h"
#include "system/module_owned.h"

#include <algorithm>
#include <mutex>

namespace {

struct ListState {
  std::mutex mutex;
  std::vector<ModuleRecord> modules;
};

// Never destroyed: modules unregister from static destructors in any order.
ListState& ListStateOf() {
  static ProcessLifetime<ListState> state;
  return state.get();
}

}  // namespace

ModuleList& ModuleList::Instance() {
  static ModuleList list;
  return list;
}

void ModuleList::Register(const ModuleRecord& record) {
  ListState& s = ListStateOf();
  std::lock_guard<std::mutex> hold(s.mutex);
  auto& m = s.modules;
  m.erase(std::remove_if(m.begin(), m.end(), [&](const ModuleRecord& r) { return r.handle == record.handle; }),
          m.end());
  // The program goes first whatever the load order: resource searches start there.
  if (record.isProgram)
    m.insert(m.begin(), record);
  else
    m.push_back(record);
}

void ModuleList::Unregister(HINSTANCE handle) {
  ListState& s = ListStateOf();
  std::lock_guard<std::mutex> hold(s.mutex);
  auto& m = s.modules;
  m.erase(std::remove_if(m.begin(), m.end(), [&](const ModuleRecord& r) { return r.handle == handle; }), m.end());
}

std::vector<ModuleRecord> ModuleList::Modules() const {
  ListState& s = ListStateOf();
  std::lock_guard<std::mutex> hold(s.mutex);
  return s.modules;
}

HINSTANCE ModuleList::Find(const LString& name) const {
  ListState& s = ListStateOf();
  std::lock_guard<std::mutex> hold(s.mutex);
  for (const ModuleRecord& r : s.modules)
    if (r.name.icompare(name) == 0) return r.handle;
  return nullptr;
}

bool ModuleList::Lookup(HINSTANCE handle, ModuleRecord& record) const {
  ListState& s = ListStateOf();
  std::lock_guard<std::mutex> hold(s.mutex);
  for (const ModuleRecord& r : s.modules)
    if (r.handle == handle) {
      record = r;
      return true;
    }
  return false;
}

HINSTANCE ModuleList::Program() const {
  ListState& s = ListStateOf();
  std::lock_guard<std::mutex> hold(s.mutex);
  for (const ModuleRecord& r : s.modules)
    if (r.isProgram) return r.handle;
  return nullptr;
}
