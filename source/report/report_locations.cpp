#include "report/report_locations.h"

#include <set>
#include <utility>

#include "exdata/triggers/triggers.h"
#include "pubdata/reports/report_data.h"
#include "report/report_cursor.h"
#include "report/report_engine.h"
#include "report/server_report_cache.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/find_files.h"
#include "standard/formatters.h"
#include "standard/random.h"
#include "standard/res_id.h"
#include "standard/resources.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\report\\report_locations"

namespace {

struct LocationKindInfo {
  int resourceType;
  const char* extension;
};

LocationKindInfo LocationKindOf(SrvLocationKind kind) {
  switch (kind) {
    case kLocationReport:
      return {1001, "rep"};
    case kLocationTrigger:
      return {1012, "tig"};
    default:
      return {1025, "inc"};
  }
}

// A generator for reading headers only: it has no cursors.
class DummyGenerator : public internalReportCursorGenerator {
 public:
  std::unique_ptr<internalReportCursor> GetCursor(const LString& name) const override {
    throw Xmsg("Call to DummyGenerator::GetCursor asking for " + name);
  }
};

// The resource names collected in the resource scan: lower-case name to its module.
using RepCallbackList = std::map<LString, HINSTANCE>;

bool CollectRepResource(HINSTANCE module, const ResId&, const ResId& name, void* user) {
  if (!name.IsName()) return true;
  auto& list = *static_cast<RepCallbackList*>(user);
  list.emplace(Locase(name.Readable()), module);  // the first module that has the name wins
  return true;
}

}  // namespace

SrvLocation::SrvLocation(const LString& logicalName, const LString& location, const DateTime& fileTime,
                         bool inResource, HINSTANCE module)
    : logicalName_(logicalName), location_(location), fileTime_(fileTime), inResource_(inResource), module_(module) {
  KS_REQUIRE(logicalName.length() > 0);
}

const LString& SrvLocation::ResourceName() const {
  const bool inResource = inResource_;
  KS_REQUIRE(inResource == true);
  return location_;
}

const LString& SrvLocation::FilePath() const {
  const bool inResource = inResource_;
  KS_REQUIRE(inResource == false);
  return location_;
}

SrvLocations::SrvLocations(SrvLocationKind kind, std::vector<LString> folders) : kind_(kind), folders_(std::move(folders)) {}

LString SrvLocations::ReadLogicalName(SrvLocationKind kind, const LString& location, bool inResource, HINSTANCE module) {
  try {
    if (kind == kLocationReport) {
      DummyGenerator generator;
      ReportEngine3 engine(generator);
      ReportData data;
      engine.LoadReportHeader(data, location, inResource, module);
      if (data.HasError() || data.Type() == ReportData::none) return LString();
      return data.LogicalName();
    }
    Triggers reader;
    LString logicalName;
    bool ableToCache = false;
    reader.GetData(logicalName, ableToCache, location, inResource, module);
    return logicalName;
  } catch (...) {
    return LString();
  }
}

void SrvLocations::ScanResources() {
  RepCallbackList names;
  Resources::Instance().Enumerate(ResId(LocationKindOf(kind_).resourceType), &CollectRepResource, &names);
  for (const auto& [resourceName, module] : names) {
    const LString logicalName = ReadLogicalName(kind_, resourceName, true, module);
    if (!logicalName.empty()) Insert(SrvLocation(logicalName, resourceName, DateTime(), true, module));
  }
}

void SrvLocations::ScanFolders(SrvLRUCache* store) {
  std::set<LString> seen;
  for (const LString& folder : folders_) {
    if (!seen.insert(Locase(folder)).second) continue;
    FFblk block;
    const LString pattern = folder + "*." + LocationKindOf(kind_).extension;
    for (int found = FindFirst(pattern, &block, 0xA7); found == 0; found = FindNext(&block)) {
      if ((block.ff_attr & 16) != 0) continue;
      DateTime time;
      time << block;
      ScanFile(folder + block.ff_filename, time, store);
    }
  }
}

void SrvLocations::ScanFile(const LString& path, const DateTime& time, SrvLRUCache* store) {
  auto known = files_.find(Locase(path));
  if (known != files_.end()) {
    const LString registered = known->second;
    const SrvLocation& entry = entries_.at(registered);
    if (!(entry.FileTime() < time)) return;
    // The file changed: its results go and its header is read again.
    if (store != nullptr) store->RemoveByName(kind_, entry.LogicalName());
    Erase(registered);
  }
  const LString logicalName = Locase(ReadLogicalName(kind_, path, false, nullptr));
  if (logicalName.empty()) return;
  const SrvLocation fresh(logicalName, path, time, false, nullptr);
  auto existing = entries_.find(logicalName);
  if (existing == entries_.end()) {
    Insert(fresh);
    return;
  }
  const SrvLocation old = existing->second;
  if (!old.InResource() && !(old.FileTime() < time)) return;
  if (store != nullptr) store->RemoveByName(kind_, logicalName);
  Erase(logicalName);
  if (!old.InResource()) {
    // The older file stays reachable under a name of its own.
    LString other;
    unsigned int count = 0;
    const SrvLocation* p = nullptr;
    do {
      other = logicalName + "___" + DWord2Str(static_cast<DWORD>(Random(10000)));
      p = Find(other);
      ++count;
    } while (p != nullptr && count < 10000);
    KS_ASSERT(p == NULL && count < 10000);
    Insert(SrvLocation(other, old.FilePath(), old.FileTime(), false, nullptr));
  }
  Insert(fresh);
}

const SrvLocation* SrvLocations::Find(const LString& logicalName) const {
  auto found = entries_.find(Locase(logicalName));
  return found == entries_.end() ? nullptr : &found->second;
}

bool SrvLocations::Insert(const SrvLocation& entry) {
  const LString key = Locase(entry.LogicalName());
  if (!entries_.emplace(key, entry).second) return false;
  if (!entry.InResource()) files_[Locase(entry.FilePath())] = key;
  return true;
}

void SrvLocations::Erase(const LString& logicalName) {
  auto found = entries_.find(Locase(logicalName));
  if (found == entries_.end()) return;
  if (!found->second.InResource()) {
    auto file = files_.find(Locase(found->second.FilePath()));
    if (file != files_.end() && file->second == found->first) files_.erase(file);
  }
  entries_.erase(found);
}
