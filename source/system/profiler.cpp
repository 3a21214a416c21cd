#include "system/profiler.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/os.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "standard/random.h"

#define kSourcePath "source\\system\\profiler"

namespace {

constexpr int kOpenTries = 6;
constexpr unsigned int kShortestPause = 10;  // milliseconds
constexpr unsigned int kLongestPause = 60;

void SleepPause(unsigned int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

LString Number(QWord value) { return UHugeInt2Str(value); }

LString Seconds(double seconds) { return Real2Str(seconds, 6) + " s"; }

// One record line: the label and either "count 0" or every figure.
LString RecordLine(const LString& label, const ProfileRecord& record, bool asTime) {
  LString line = "  " + label + ": count " + Number(record.Count());
  if (record.Count() == 0) return line;
  auto shown = [&](QWord counts) { return asTime ? Seconds(record.Seconds(counts)) : Number(counts); };
  line += ", total " + shown(record.Total());
  if (asTime)
    line += ", average " + Seconds(record.Seconds(record.Total()) / static_cast<double>(record.Count()));
  else
    line += ", average " + Real2Str(static_cast<double>(record.Total()) / static_cast<double>(record.Count()), 3);
  line += ", smallest " + shown(record.Smallest()) + ", largest " + shown(record.Largest());
  return line;
}

LString ProfileKey(const LString& name, const LString& type) { return "[" + to_lower(type) + "] " + to_lower(name); }

}  // namespace

void ProfileRecord::Add(QWord sample) {
  if (count_ == 0 || sample < smallest_) smallest_ = sample;
  if (count_ == 0 || sample > largest_) largest_ = sample;
  ++count_;
  total_ += sample;
}

void ProfileRecord::Reset() { count_ = total_ = smallest_ = largest_ = 0; }

double ProfileRecord::Seconds(QWord counts) const {
  QWord freq = frequency_;
  KS_REQUIRE(freq != 0);
  return static_cast<double>(counts) / static_cast<double>(freq);
}

_Profile::_Profile(const LString& name, const LString& type) : name_(name), type_(type) {}

ProfileRecord& _Profile::Block(const unsigned int& n) {
  if (n >= blocks_.size()) blocks_.resize(static_cast<std::size_t>(n) + 1);
  return blocks_[n];
}

const ProfileRecord& _Profile::Block(const unsigned int& n) const {
  KS_REQUIRE(n < blocks_.size());
  return blocks_[n];
}

ProfileManager::ProfileManager(const LString& title, const LString& dumpFile)
    : title_(title), dumpFile_(dumpFile), lock_(kSourcePath, __LINE__), pause_(SleepPause) {}

ProfileManager::~ProfileManager() = default;

_Profile& ProfileManager::GetProfileData(const LString& name, const LString& type) {
  _BeginCriticalSection hold(lock_, "GetProfileData", kSourcePath, __LINE__);
  std::unique_ptr<_Profile>& slot = profiles_[ProfileKey(name, type)];
  if (!slot) slot = std::make_unique<_Profile>(name, type);
  return *slot;
}

void ProfileManager::Reset() {
  _BeginCriticalSection hold(lock_, "Reset", kSourcePath, __LINE__);
  profiles_.clear();
}

void ProfileManager::SetPause(PauseFunction pause) { pause_ = pause ? pause : SleepPause; }

LString ProfileManager::Stats() const {
  _BeginCriticalSection hold(lock_, "Stats", kSourcePath, __LINE__);
  LString text = "Profile statistics: " + title_ + ", " + DateTime::Now().AsString() + "\r\n";
  for (const auto& [key, profile] : profiles_) {
    text += key + "\r\n";
    text += RecordLine("Times", profile->Times(), true) + "\r\n";
    for (unsigned int i = 0; i < profile->Blocks(); ++i)
      text += RecordLine("Block " + Number(i), profile->Block(i), false) + "\r\n";
    text += "\r\n";
  }
  return text;
}

void ProfileManager::DumpStats() {
  LString text = Stats();
  for (int attempt = 1; attempt <= kOpenTries; ++attempt) {
    if (std::FILE* file = std::fopen(dumpFile_.c_str(), "ab")) {
      std::fwrite(text.c_str(), 1, text.length(), file);
      std::fclose(file);
      return;
    }
    if (attempt < kOpenTries) pause_(kShortestPause + static_cast<unsigned int>(Random(kLongestPause - kShortestPause + 1)));
  }
  DebugString(text, kSourcePath, __LINE__);
}

ManagedProfiler::ManagedProfiler(const LString& name, const LString& kind, ProfileManager* manager)
    : manager_(manager), start_(0) {
  if (!manager_) return;
  name_ = name;
  kind_ = kind;
  start_ = platform::MonotonicNanoseconds();
}

ManagedProfiler::~ManagedProfiler() {
  if (!manager_) return;
  QWord elapsed = platform::MonotonicNanoseconds() - start_;
  try {
    _BeginCriticalSection hold(manager_->Critical(), "ManagedProfiler", kSourcePath, __LINE__);
    manager_->GetProfileData(name_, kind_).Times().Add(elapsed);
  } catch (...) {
    // A profile that cannot be recorded is lost; the timed code goes on.
  }
}
