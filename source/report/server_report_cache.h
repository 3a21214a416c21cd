// ServerReportCache: runs reports and trigger scripts of a data system by logical name for a
// request, and keeps finished results for a while.
//
// A result is stored under its kind (report or trigger), its logical name in lower case and the
// whole request context, so only an equal request within the age limit is answered from memory;
// a request with the context's no-cache flag neither reads nor fills the store, and a report
// whose definition says "[ABLETOCACHE no]" or that failed is never stored. Every request first
// rescans the definition folders of its kind (a changed file drops its cached results). Reports
// answered from the store get their HTML and text renderings made anew on the caller's copy.
// Definitions are found through three location lists (reports, scripts, includes) filled from
// the resources and from the installation's folders (by default the program's folder).
//
// `Report` never throws: its failures become the report's error text. `Trigger` throws. Old
// results leave by age (checked on every store use and, with a time-out, on a repeating timer),
// by a changed definition file and by `Flush`. A store whose emptying fails is dropped and freed,
// and an empty one takes its place.
//
// The cache belongs to its data system and so to one thread: no lock.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "collect/dbbase/context.h"
#include "report/lru_store.h"
#include "report/report_cursor.h"
#include "report/report_locations.h"
#include "system/timer.h"

class MemBuffer;
class ReportData;
class TriggerBlockList;
class TwoTupleList;

enum RepType : unsigned int { rept_report = 1, rept_trigger = 2 };

// The key of a stored result: kind, lower-case logical name and the request context.
class RepKey {
 public:
  RepKey(const Context& context, const LString& name, RepType type);
  virtual ~RepKey();
  RepKey(const RepKey&) = default;
  RepKey& operator=(const RepKey&) = default;

  bool operator==(const RepKey& other) const;
  bool operator<(const RepKey& other) const;
  // "Name=<name>, context=<context text>" for log lines.
  LString AsString() const;

  const Context& GetContext() const { return context; }
  const LString& Name() const { return name; }
  RepType Type() const { return type; }

 protected:
  Context context;
  LString name;
  RepType type;
};

// A stored result: a report's data or a trigger's blocks (deep-copied with the item).
class RepInfo : public RepKey {
 public:
  RepInfo(const RepKey& key, const ReportData& data);
  RepInfo(const RepKey& key, const TriggerBlockList& blocks);
  RepInfo(const RepInfo& other);
  RepInfo& operator=(const RepInfo& other);
  ~RepInfo() override;

  void SetReport(const ReportData& data);
  void SetBlocks(const TriggerBlockList& blocks);
  // Fatal pre-conditions "type == rept_report" and "r_data != NULL".
  const ReportData& Report() const;
  // Fatal pre-condition "type == rept_trigger"; an empty list when there is none.
  const TriggerBlockList& Blocks();

 private:
  std::unique_ptr<ReportData> r_data;
  std::unique_ptr<TriggerBlockList> blocks;
};

// The result store of a report cache.
class SrvLRUCache : public InternalCache2<RepInfo, RepKey> {
 public:
  explicit SrvLRUCache(DWORD maxAgeSecs) : InternalCache2("SrvLRUCache", maxAgeSecs) {}
  ~SrvLRUCache() override;
  // Removes every result of that kind and logical name.
  void RemoveByName(unsigned int type, const LString& name);

 protected:
  RepKey KeyOf(const RepInfo& item) const override { return item; }
  LString Describe(const RepInfo& item) const override { return "RepInfo: " + item.AsString(); }
};

class ServerReportCache : public ReportCacheAccess, public TimerNotifier {
 public:
  // Makes a new generator for a request context; the cache deletes it after the request.
  using GeneratorFactory = std::function<std::unique_ptr<internalReportCursorGenerator>(const Context&)>;

  // timeOutSecs: the interval of the ageing timer (0: no timer); thresholdSecs: the age limit
  // (0: none; at most 4294965). folders: where definition files are looked for, each ending in
  // "/" (by default the program's folder).
  ServerReportCache(GeneratorFactory factory, DWORD timeOutSecs, DWORD thresholdSecs,
                    std::vector<LString> folders = DefaultFolders());
  ~ServerReportCache() override;
  ServerReportCache(const ServerReportCache&) = delete;
  ServerReportCache& operator=(const ServerReportCache&) = delete;

  static std::vector<LString> DefaultFolders();

  // The report for the request; a failure is the report's error text.
  void Report(const Context& context, const LString& name, ReportData& data) override;
  // The report for the request as CSV text.
  void ExportReport(const Context& context, const LString& name, LString& csv);
  // The blocks of the trigger script for the request; `Xmsg` on failure.
  void Trigger(const Context& context, const LString& name, TriggerBlockList& blocks);
  void GetTriggerIncludeLocation(bool& isResource, LString& location, const LString& name) override;
  // Runs the web script of that logical name for the request, whose name/value pairs join the
  // context as key texts; the page goes to `page` with its content type. Nothing is stored.
  // `Xmsg` on failure.
  void WebTrigger(const Context& context, const LString& name, MemBuffer& page, LString& contentType,
                  TwoTupleList& pairs);

  // A new generator for the context (fatal pre-condition "_generator != NULL").
  std::unique_ptr<internalReportCursorGenerator> Generator(const Context& context) const;

  // Drops every stored result.
  void Flush();
  // Drops the results older than the age limit (the timer's tick).
  void TimeOut(Timer& timer) override;

  size_t StoredCount() const { return cache->Count(); }
  bool AgeingTimerRunning() const { return timer.TimerStarted(); }
  const SrvLocations& Locations(SrvLocationKind kind) const { return *locations[kind - 1]; }

 private:
  void ReplaceStore(const char* where, const LString& what);

  GeneratorFactory _generator;
  std::unique_ptr<SrvLRUCache> cache;
  std::unique_ptr<SrvLocations> locations[3];
  Timer timer;
  DWORD threshold;
};
