#include "network/rpc_profiler.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>

#include "collect/dbbase/oid.h"
#include "network/rpc_table.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/date.h"
#include "standard/debug_log.h"
#include "standard/duration.h"
#include "standard/formatters.h"
#include "standard/path_tools.h"
#include "standard/profile.h"
#include "standard/program_facts.h"
#include "standard/string_tools.h"
#include "standard/time_of_day.h"
#include "system/class_init.h"
#include "system/profiler.h"
#include "system/module_owned.h"

#define kSourcePath "source\\network\\rpcprofiler"

namespace {

const unsigned int kSettingsCheckSeconds = 300;
const unsigned int kCallExpirySeconds = 60;
const char kRedacted[] = "[redacted]";

// A stopwatch on the monotonic counter (nanoseconds, the frequency of the time records).
class Profiler {
 public:
  Profiler() : start_(platform::MonotonicNanoseconds()) {}
  // The elapsed count; later readings return the first one.
  QWord Stop() {
    if (!stopped_) {
      QWord now = platform::MonotonicNanoseconds();
      const QWord largest = 0x7FFFFFFFFFFFFFFFull;
      elapsed_ = now >= start_ ? now - start_ : (largest - start_) + now + 1;
      stopped_ = true;
    }
    return elapsed_;
  }

 private:
  QWord start_;
  QWord elapsed_ = 0;
  bool stopped_ = false;
};

// One call in progress.
struct RPCProfiler : Profiler {
  DWORD handle;
  LString name;
  LString category;
  StringList params;
  DWORD startValue;
  DateTime expiry;
};

DateTime SystemNow() { return DateTime::Now(); }

// A switch of the machine's settings: the company section of the local-machine registry.
DWORD RegistrySwitch(const char* name) {
  Profile settings(Profile::localMachine, Profile::registry);
  return settings.GetWord(Profile::CompanySection(), name, 0);
}

std::atomic<RPCProfilerClock> g_clock{&SystemNow};

class RPCProfilerManager : public ProfileManager {
 public:
  RPCProfilerManager() : ProfileManager("RPC Profiling", RPCProfilerStatsFile()) {}

  // Drops the expired calls at the head, then starts a new one.
  DWORD StartCall(const LString& name, const char* category, const StringList& params, DWORD startValue) {
    DateTime now = g_clock.load()();
    while (!calls_.empty() && calls_.front()->expiry < now) calls_.pop_front();
    auto call = std::make_unique<RPCProfiler>();
    if (++lastHandle_ == 0) ++lastHandle_;
    call->handle = lastHandle_;
    call->name = name;
    call->category = category;
    call->params = params;
    call->startValue = startValue;
    call->expiry = now + Duration(kCallExpirySeconds);
    calls_.push_back(std::move(call));
    return lastHandle_;
  }

  // Finds the call (dropping expired calls on the way), adds its samples and logs it.
  void EndCall(DWORD handle, DWORD endValue, bool logCall) {
    DateTime now = g_clock.load()();
    for (auto it = calls_.begin(); it != calls_.end();) {
      RPCProfiler& call = **it;
      if (call.handle == handle) {
        Record(call, endValue, logCall);
        return;
      }
      if (call.expiry < now)
        it = calls_.erase(it);
      else
        ++it;
    }
  }

 private:
  void Record(RPCProfiler& call, DWORD endValue, bool logCall) {
    QWord elapsed = call.Stop();
    double seconds = 0;
    {
      _BeginCriticalSection hold(Critical(), this, kSourcePath, __LINE__);
      _Profile& profile = GetProfileData(call.name, call.category);
      profile.Times().Add(elapsed);
      profile.Block(0).Add(call.startValue);
      profile.Block(1).Add(endValue);
      seconds = profile.Times().Seconds(elapsed);
    }
    if (!logCall) return;
    LString line = call.category + "," + call.name + "," + Real2Str(seconds) + "," +
                   Real2Str(static_cast<double>(call.startValue)) + "," + Real2Str(static_cast<double>(endValue));
    bool secretCall = CarriesCredentials(call.name);
    for (DWORD i = 0; i < call.params.Count(); ++i)
      line += "," + (secretCall || LooksLikeDigest(call.params[i]) ? LString(kRedacted) : call.params[i]);
    DebugString(line, kSourcePath, __LINE__);
  }

  static bool CarriesCredentials(const LString& name) {
    LString lower = to_lower(name);
    for (const char* word : {"password", "passwd", "login", "logon", "key", "digest", "auth", "secret", "token",
                             "credential", "hash"})
      if (lower.find(word) != LString::npos) return true;
    return false;
  }

  // A run of 16 or more hexadecimal digits and nothing else: a digest or a key.
  static bool LooksLikeDigest(const LString& text) {
    if (text.length() < 16) return false;
    for (unsigned int i = 0; i < text.length(); ++i) {
      char c = text[i];
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
  }

  std::list<std::unique_ptr<RPCProfiler>> calls_;
  DWORD lastHandle_ = 0;
};

// The profiler's shared state: the manager (none until first needed), the two switches and
// the time of the next settings check, all under one lock.
struct State {
  std::mutex lock;
  std::unique_ptr<RPCProfilerManager> manager;
  bool profiling = false;
  bool logging = false;
  bool checked = false;
  DateTime nextCheck;
};

State& Shared() {
  static ProcessLifetime<State> state;
  return state.get();
}

void ShutdownLocked(State& s) {
  if (!s.manager) return;
  s.manager->DumpStats();
  s.manager.reset();
}

bool IsProfilingLocked(State& s) {
  DateTime now = g_clock.load()();
  if (!s.checked) {
    s.nextCheck = now - Duration(kSettingsCheckSeconds);
    s.checked = true;
  }
  if (now > s.nextCheck) {
    s.nextCheck = now + Duration(kSettingsCheckSeconds);
    bool wasOn = s.profiling;
    try {
      s.profiling = RegistrySwitch("RPC_Profile") != 0;
      if (s.profiling) s.logging = RegistrySwitch("RPC_Log") != 0;
    } catch (...) {
      s.profiling = false;  // unreadable settings: off
    }
    if (wasOn && !s.profiling) ShutdownLocked(s);
  }
  return s.profiling;
}

RPCProfilerManager& ManagerLocked(State& s) {
  if (!s.manager) {
    KS_REQUIRE(s.manager == NULL);
    s.manager = std::make_unique<RPCProfilerManager>();
    KS_ENSURE(s.manager != NULL);
  }
  return *s.manager;
}

DWORD Start(const LString& name, const char* category, const StringList& params, DWORD startValue) {
  try {
    State& s = Shared();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!IsProfilingLocked(s)) return 0;
    return ManagerLocked(s).StartCall(name, category, params, startValue);
  } catch (...) {
    return 0;  // never into the remote-call layers
  }
}

void End(DWORD handle, DWORD endValue) {
  if (handle == 0) return;
  try {
    State& s = Shared();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!IsProfilingLocked(s) || !s.manager) return;
    s.manager->EndCall(handle, endValue, s.logging);
  } catch (...) {
  }
}

baseClassInit g_profilerExit(nullptr, &ShutdownRPCProfiler, 70000, kSourcePath, __LINE__);

}  // namespace

DWORD StartServerRPCCall(const LString& name, const unsigned int& startValue, const unsigned int&,
                         const StringList& params) {
  return Start(name, "RPC_Server", params, startValue);
}
void EndServerRPCCall(const unsigned int& handle, const LString&, const unsigned int& endValue) {
  End(handle, endValue);
}
DWORD StartClientRPCCall(const LString& name, const unsigned int& startValue, const unsigned int&,
                         const StringList& params) {
  return Start(name, "RPC_Client", params, startValue);
}
void EndClientRPCCall(const unsigned int& handle, const LString&, const unsigned int& endValue) {
  End(handle, endValue);
}
DWORD StartLocalRPCCall(const LString& name, const unsigned int&, const StringList& params) {
  return Start(name, "RPC_Local", params, 0);
}
void EndLocalRPCCall(const unsigned int& handle, const LString&) { End(handle, 0); }

bool IsRPCProfiling() {
  State& s = Shared();
  std::lock_guard<std::mutex> hold(s.lock);
  return IsProfilingLocked(s);
}

void ShutdownRPCProfiler() {
  State& s = Shared();
  std::lock_guard<std::mutex> hold(s.lock);
  ShutdownLocked(s);
}

void TranslateRPCParam(StringList& params, const std::type_info& type, const void* value) {
  {
    State& s = Shared();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.profiling || !s.logging) return;
  }
  LString text;
  if (type == typeid(short))
    text = LargeInt2Str(*static_cast<const short*>(value));
  else if (type == typeid(bool))
    text = *static_cast<const bool*>(value) ? "true" : "false";
  else if (type == typeid(LString))
    text = *static_cast<const LString*>(value);
  else if (type == typeid(double))
    text = Real2Str(*static_cast<const double*>(value));
  else if (type == typeid(OId))
    text = OID2Str(*static_cast<const OId*>(value));
  else if (type == typeid(DateTime))
    text = static_cast<const DateTime*>(value)->CollapsedString();
  else if (type == typeid(Date))
    text = static_cast<const Date*>(value)->CollapsedString();
  else if (type == typeid(Time))
    text = static_cast<const Time*>(value)->CollapsedString();
  else if (type == typeid(int))
    text = LargeInt2Str(*static_cast<const int*>(value));
  else if (type == typeid(long))
    text = LString(std::to_string(*static_cast<const long*>(value)).c_str());
  else if (type == typeid(unsigned short))
    text = DWord2Str(*static_cast<const unsigned short*>(value));
  else if (type == typeid(unsigned int))
    text = DWord2Str(*static_cast<const unsigned int*>(value));
  else if (type == typeid(unsigned long))
    text = UHugeInt2Str(*static_cast<const unsigned long*>(value));
  else {
    DebugString("** TranslateRPCParam = " + ReadableTypeName(type), kSourcePath, __LINE__);
    text = "[Complex]";
  }
  params.Append(text);
}

void SetRPCProfilerClock(RPCProfilerClock clock) { g_clock = clock ? clock : &SystemNow; }

LString RPCProfilerStatsFile() { return ForceExtension(GetExecutableName(), "rpcprof"); }
