#include "report/server_report_cache.h"

#include <utility>

#include "collect/database/database.h"
#include "collect/containers/two_tuple.h"
#include "exdata/triggers/trigger_web.h"
#include "exdata/triggers/triggers.h"
#include "network/client_context_stack.h"
#include "pubdata/reports/report_data.h"
#include "pubdata/reports/report_render.h"
#include "pubdata/reports/trigger_blocks.h"
#include "report/report_engine.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/program_facts.h"
#include "standard/string_tools.h"
#include "standard/version_info.h"

#define kSourcePath "source\\report\\server_report_cache"

// ---- RepKey, RepInfo ------------------------------------------------------------------------

RepKey::RepKey(const Context& requestContext, const LString& logicalName, RepType kind)
    : context(requestContext), name(Locase(logicalName)), type(kind) {}

RepKey::~RepKey() = default;

bool RepKey::operator==(const RepKey& other) const {
  return type == other.type && name == other.name && context == other.context;
}

bool RepKey::operator<(const RepKey& other) const {
  if (type != other.type) return type < other.type;
  const int byName = name.compare(other.name);
  if (byName != 0) return byName < 0;
  return other.context > context;
}

LString RepKey::AsString() const { return "Name=" + name + ", context=" + context.AsString(); }

RepInfo::RepInfo(const RepKey& key, const ReportData& data) : RepKey(key) { SetReport(data); }

RepInfo::RepInfo(const RepKey& key, const TriggerBlockList& list) : RepKey(key) { SetBlocks(list); }

RepInfo::RepInfo(const RepInfo& other) : RepKey(other) { *this = other; }

RepInfo& RepInfo::operator=(const RepInfo& other) {
  if (this == &other) return *this;
  RepKey::operator=(other);
  r_data.reset(other.type == rept_report && other.r_data ? new ReportData(*other.r_data) : nullptr);
  blocks.reset(other.type == rept_trigger && other.blocks ? new TriggerBlockList(*other.blocks) : nullptr);
  return *this;
}

RepInfo::~RepInfo() = default;

void RepInfo::SetReport(const ReportData& data) {
  blocks.reset();
  r_data = std::make_unique<ReportData>(data);
  type = rept_report;
}

void RepInfo::SetBlocks(const TriggerBlockList& list) {
  r_data.reset();
  blocks = std::make_unique<TriggerBlockList>(list);
  type = rept_trigger;
}

const ReportData& RepInfo::Report() const {
  KS_REQUIRE(type == rept_report);
  KS_REQUIRE(r_data != NULL);
  return *r_data;
}

const TriggerBlockList& RepInfo::Blocks() {
  KS_REQUIRE(type == rept_trigger);
  if (!blocks) blocks = std::make_unique<TriggerBlockList>();
  return *blocks;
}

// ---- SrvLRUCache ----------------------------------------------------------------------------

SrvLRUCache::~SrvLRUCache() { Flush(); }

void SrvLRUCache::RemoveByName(unsigned int type, const LString& name) {
  const LString lower = Locase(name);
  for (;;) {
    const RepInfo* victim = nullptr;
    ForEachRecentFirst([&](const RepInfo& item) {
      if (item.Type() != type || item.Name() != lower) return true;
      victim = &item;
      return false;
    });
    if (victim == nullptr) return;
    const RepInfo copy(*victim);
    Remove(copy);
  }
}

// ---- ServerReportCache ----------------------------------------------------------------------

namespace {

// Loads a location list's resources and scans its folders.
std::unique_ptr<SrvLocations> BuildLocations(SrvLocationKind kind, const std::vector<LString>& folders) {
  auto list = std::make_unique<SrvLocations>(kind, folders);
  list->ScanResources();
  list->ScanFolders(nullptr);
  return list;
}

VersionInfo RequestClientVersion(const Context& context) {
  if (context.Exists("ClientVersion") == rc_unknown) return VersionInfo();
  return VersionInfo(context.GetString("ClientVersion"));
}

// A generator deleted when the request is done, also when it fails.
using RequestGenerator = std::unique_ptr<internalReportCursorGenerator>;

}  // namespace

ServerReportCache::ServerReportCache(GeneratorFactory factory, DWORD timeOutSecs, DWORD thresholdSecs,
                                     std::vector<LString> folders)
    : _generator(std::move(factory)),
      cache(std::make_unique<SrvLRUCache>(thresholdSecs)),
      timer(this, Timer::repeat),
      threshold(thresholdSecs) {
  for (unsigned int kind = kLocationReport; kind <= kLocationInclude; ++kind)
    locations[kind - 1] = BuildLocations(static_cast<SrvLocationKind>(kind), folders);
  if (timeOutSecs != 0) {
    timer.SetTimer(timeOutSecs * 1000);
    timer.StartTimer();
  }
}

ServerReportCache::~ServerReportCache() {
  KS_REQUIRE(cache != NULL);
  timer.StopTimer();
}

std::vector<LString> ServerReportCache::DefaultFolders() {
  const LString folder = GetExecutableDirectory();
  if (folder.empty()) return {};
  return {folder};
}

std::unique_ptr<internalReportCursorGenerator> ServerReportCache::Generator(const Context& context) const {
  KS_REQUIRE(_generator != NULL);
  return _generator(context);
}

void ServerReportCache::Report(const Context& context, const LString& name, ReportData& data) {
  const VersionInfo clientVersion = RequestClientVersion(context);
  data.ClearError();
  try {
    locations[0]->ScanFolders(cache.get());
    locations[2]->ScanFolders(cache.get());
    const RepKey key(context, name, rept_report);
    const RepInfo* stored = context.NoCache() ? nullptr : cache->Find(key);
    if (stored != nullptr) {
      data = stored->Report();
    } else {
      const SrvLocation* where = locations[0]->Find(name);
      if (where == nullptr) throw Xmsg(name + " report logical name does not exist");
      ReportData loaded;
      {
        RequestGenerator generator = Generator(context);
        ReportEngine3 engine(*generator);
        engine.LoadReport(loaded, clientVersion, where->Location(), where->InResource(), where->Module());
      }
      if (loaded.HasError())
        DebugString("ServerReportCache::Report: Error: failed to load report " + name + ", errormsg=" + loaded.ErrorMsg(),
                    kSourcePath, __LINE__);
      if (context.NoCache() || !loaded.AbleToCache() || loaded.HasError()) {
        data = loaded;
      } else {
        cache->Add(RepInfo(key, loaded));
        stored = cache->Find(key);
        if (stored == nullptr) throw Xmsg("Unable to load report " + name);
        data = stored->Report();
      }
    }
    if (data.QHTM_HTML().empty() || data.HTML2().empty()) {
      LString qhtm;
      LString html2;
      GenerateHTML2(qhtm, html2, data);
      data.QHTM_HTML(qhtm);
      data.HTML2(html2);
    }
    if (data.Text().empty()) data.Text(GenerateText(data));
  } catch (const Xmsg& e) {
    data.ErrorMsg(e.why());
  } catch (...) {
    data.ErrorMsg("Unknown Error");
  }
  if (!data.HasError()) return;
  DebugString("ServerReportCache::Report: Error: report=" + name + ", errorMsg=" + data.ErrorMsg(), kSourcePath,
              __LINE__);
  ClientContext client;
  GetTipRPCClientContext(client);
  if (IsClient(client.GetProdType()) || client.ClientVersion().Compare(VersionInfo(6, 41, 0, 0)) < 0)
    DebugString("ServerReportCache::Report: ClientContext: " + client.AsString(), kSourcePath, __LINE__);
}

void ServerReportCache::ExportReport(const Context& context, const LString& name, LString& csv) {
  ReportData data;
  Report(context, name, data);
  ReportEngine3::ExportCSVStr(csv, data);
}

void ServerReportCache::Trigger(const Context& context, const LString& name, TriggerBlockList& blocks) {
  locations[1]->ScanFolders(cache.get());
  locations[2]->ScanFolders(cache.get());
  const RepKey key(context, name, rept_trigger);
  if (!context.NoCache()) {
    if (RepInfo* stored = cache->Find(key)) {
      blocks = stored->Blocks();
      return;
    }
  }
  TriggerBlockList result;
  {
    RequestGenerator generator = Generator(context);
    Triggers run;
    Database* database = generator->GetDatabase();
    if (database != nullptr && database->CacheCount("Trigger", name) != 0) {
      run.Load(name, generator.get(), result, false, true);
    } else {
      const SrvLocation* where = locations[1]->Find(name);
      if (where == nullptr) throw Xmsg(name + " trigger logical name does not exist");
      run.Load(where->Location(), generator.get(), result, where->InResource(), false, where->Module());
    }
  }
  if (context.NoCache()) {
    blocks = result;
    return;
  }
  cache->Add(RepInfo(key, result));
  RepInfo* stored = cache->Find(key);
  if (stored == nullptr) throw Xmsg("Unable to load trigger " + name);
  blocks = stored->Blocks();
}

void ServerReportCache::WebTrigger(const Context& context, const LString& name, MemBuffer& page,
                                   LString& contentType, TwoTupleList& pairs) {
  Context request(context);
  for (DWORD i = 0; i < pairs.Count(); ++i) request.Add(pairs[i].Name(), static_cast<LString>(pairs[i]), true);
  locations[1]->ScanFolders(cache.get());
  locations[2]->ScanFolders(cache.get());
  RequestGenerator generator = Generator(request);
  const SrvLocation* where = locations[1]->Find(name);
  if (where == nullptr) throw Xmsg("Could not find trigger with logicalName=" + name);
  TriggerWeb web;
  web.Load(page, contentType, pairs, where->Location(), generator.get(), where->InResource(), false, where->Module());
}

void ServerReportCache::GetTriggerIncludeLocation(bool& isResource, LString& location, const LString& name) {
  const SrvLocation* where = locations[2]->Find(name);
  if (where == nullptr) where = locations[1]->Find(name);
  if (where == nullptr) throw Xmsg(name + " triggerinclude logical name does not exist");
  isResource = where->InResource();
  location = where->Location();
}

void ServerReportCache::ReplaceStore(const char* where, const LString& what) {
  DebugString(LString("ServerReportCache::") + where + what, kSourcePath, __LINE__);
  // The failed store is freed without its hooks rather than leaked.
  DebugString(LString("ServerReportCache::") + where + ": Warning: dropping the old cache", kSourcePath, __LINE__);
  cache->Abandon();
  cache = std::make_unique<SrvLRUCache>(threshold);
}

void ServerReportCache::Flush() {
  KS_REQUIRE(cache != NULL);
  try {
    cache->Flush();
  } catch (const Xmsg& e) {
    ReplaceStore("Flush", ": Exception: " + e.why());
  } catch (...) {
    ReplaceStore("Flush", ": Unknown Exception");
  }
}

void ServerReportCache::TimeOut(Timer&) {
  KS_REQUIRE(cache != NULL);
  try {
    cache->Adjust(false);
  } catch (const Xmsg& e) {
    ReplaceStore("TimeOut", ": Exception: " + e.why());
  } catch (...) {
    ReplaceStore("TimeOut", ": Unknown Exception");
  }
}
