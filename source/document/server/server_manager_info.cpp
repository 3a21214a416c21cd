#include "document/server/server_manager_info.h"

#include <memory>

#include "document/dataclass/record_lists_impl.h"
#include "document/scenario/logic_types.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\srvmanagerinfo"

KS_DEFINE_TYPED_ITEM(ServerManagerInfo)
KS_DEFINE_DATA_LIST(ServerManagerInfoList)

namespace {

// Above this share of used memory the planner is warned.
constexpr double kHighMemoryPercent = 85;

// The checks of the application list, under the texts its reports use.
void RequireAppList(bool holds, const char* conditionText, int line) {
  ::CheckCondition(!holds, kSourcePath, line, conditionText, kPreCondition, true);
}

}  // namespace

DWORD ServerManagerInfo::NumApps() const { return appList.get() != nullptr ? appList.get()->Count() : numApps; }

double ServerManagerInfo::MemUsedPhysical() const {
  KS_REQUIRE(memTotalPhysical > memAvailPhysical);
  return memTotalPhysical - memAvailPhysical;
}

double ServerManagerInfo::MemPercentPhysicalUsed() const {
  KS_REQUIRE(MemTotalPhysical() > 0);
  const double percentUsed = MemUsedPhysical() / memTotalPhysical * 100;
  if (percentUsed > kHighMemoryPercent)
    DebugString("ServerManagerInfo::MemPercentPhysicalUsed: Warning: percentUsed=" + MathReal2Str(percentUsed) +
                    ", we don't want it to get much higher",
                kSourcePath, __LINE__);
  return percentUsed;
}

DWORD ServerManagerInfo::AvgMemUsedPerApp() {
  if (avgMemUsedPerApp == 0) CalcAvgMemUsedPerApp();
  KS_ENSURE(avgMemUsedPerApp != 0);
  return avgMemUsedPerApp;
}

void ServerManagerInfo::SetAppList(const ServerInfoList& list) {
  RequireAppList(appList.get() == nullptr, "appList == NULL", __LINE__);
  appList.reset(std::make_unique<ServerInfoList>(list));
}

const ServerInfoList& ServerManagerInfo::GetAppList() const {
  RequireAppList(appList.get() != nullptr, "appList != NULL", __LINE__);
  return *appList.get();
}

void ServerManagerInfo::AddApp(const bool& active) {
  if (!active) {
    ++appsToAddInactive;
    return;
  }
  ++appsToAddActive;
  const double average = AvgMemUsedPerApp();
  if (memTotalPhysical > MemUsedPhysical() + average) {
    KS_ASSERT(MemUsedPhysical() + AvgMemUsedPerApp() < MemTotalPhysical());
    memAvailPhysical -= average;
  } else {
    memAvailPhysical = 1.0;
  }
}

ServerInfo ServerManagerInfo::RemoveApp() {
  RequireAppList(appList.get() != nullptr, "appList != NULL", __LINE__);
  ServerInfoList& list = *appList.get();
  ServerInfoList::Cursor cursor(list);
  KS_REQUIRE(cursor.Valid());
  const ServerInfo removed = cursor();
  cursor.Remove();
  if (removed.IsActive()) {
    const double average = AvgMemUsedPerApp();
    if (memTotalPhysical > average + memAvailPhysical) {
      KS_ASSERT(MemUsedPhysical() > AvgMemUsedPerApp());
      memAvailPhysical += average;
    } else {
      memAvailPhysical = memTotalPhysical - 1.0;
    }
  }
  return removed;
}

DWORD ServerManagerInfo::CalcNumActiveApps() const {
  if (appList.get() == nullptr) return numRunningApps + appsToAddActive;
  DWORD count = 0;
  for (DWORD i = 0; i < appList.get()->Count(); ++i)
    if ((*appList.get())[i].ActiveState() != ServerInfo::notActive) ++count;
  return count + appsToAddActive;
}

DWORD ServerManagerInfo::CalcNumInactiveApps() const {
  if (appList.get() != nullptr) {
    DWORD count = 0;
    for (DWORD i = 0; i < appList.get()->Count(); ++i)
      if ((*appList.get())[i].ActiveState() == ServerInfo::notActive) ++count;
    return count + appsToAddInactive;
  }
  const long long ret = static_cast<long long>(numApps) + appsToAddInactive - numRunningApps;
  KS_ENSURE(ret >= 0);
  return static_cast<DWORD>(ret);
}

void ServerManagerInfo::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

void ServerManagerInfoList::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  Shape::ForceLoadVersion(version);
}
