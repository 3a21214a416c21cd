// Named timing profiles.
//
// A `ProfileManager` owns the `_Profile`s of one area of the program, each known by a name and
// a type (key "[" + lower-case type + "] " + lower-case name), found or made under the manager's
// own lock. A `_Profile` holds a time record and any number of value records ("blocks"); a
// record keeps the sample count, the 64-bit total, the smallest and the largest sample and the
// frequency of the counter that the samples were taken with (times: nanoseconds, frequency
// 1e9; blocks: plain values, frequency 0).
//
// A `ManagedProfiler` times the scope it lives in (a monotonic clock) and adds the elapsed time
// to its profile's time record under the manager's lock; made with no manager it does nothing.
// Whoever adds to records directly takes `Critical()` first.
//
// `DumpStats` appends the text of `Stats()` to the manager's file (CR LF lines):
//
//   Profile statistics: <title>, <YYYY-MM-DD hh:mm:ss>
//   [<type>] <name>                      (both lower-case: the profile's key)
//     Times: count <n>, total <s> s, average <s> s, smallest <s> s, largest <s> s
//     Block <i>: count <n>, total <v>, average <v>, smallest <v>, largest <v>
//   (a blank line after each profile; profiles in key order; seconds with six decimals;
//    a record without samples shows only "count 0")
//
// The open is tried six times with a short random pause between tries; when it keeps failing
// the text goes to the debug log instead. `DumpStats` never throws for a file problem.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "standard/lstring.h"
#include "standard/widths.h"
#include "system/critical_section.h"

// The frequency of the time records: the clock counts nanoseconds.
inline constexpr QWord kProfileFrequency = 1000000000u;

class ProfileRecord {
 public:
  explicit ProfileRecord(QWord frequency = 0) : frequency_(frequency) {}

  void Add(QWord sample);
  void Reset();

  QWord Count() const { return count_; }
  QWord Total() const { return total_; }
  QWord Smallest() const { return smallest_; }  // 0 without samples
  QWord Largest() const { return largest_; }
  QWord Frequency() const { return frequency_; }
  // A count of the counter in seconds; a record without frequency is a failed fatal check.
  double Seconds(QWord counts) const;

 private:
  QWord count_ = 0;
  QWord total_ = 0;
  QWord smallest_ = 0;
  QWord largest_ = 0;
  QWord frequency_;
};

class _Profile {
 public:
  _Profile(const LString& name, const LString& type);

  const LString& Name() const { return name_; }
  const LString& Type() const { return type_; }
  ProfileRecord& Times() { return times_; }
  const ProfileRecord& Times() const { return times_; }
  // The n-th value record, made (with those before it) on first use.
  ProfileRecord& Block(const unsigned int& n);
  unsigned int Blocks() const { return static_cast<unsigned int>(blocks_.size()); }
  const ProfileRecord& Block(const unsigned int& n) const;

 private:
  LString name_;
  LString type_;
  ProfileRecord times_{kProfileFrequency};
  std::vector<ProfileRecord> blocks_;
};

class ProfileManager {
 public:
  // Pauses the calling thread for some milliseconds (replaceable so that tests need not wait).
  using PauseFunction = void (*)(unsigned int milliseconds);

  ProfileManager(const LString& title, const LString& dumpFile);
  virtual ~ProfileManager();
  ProfileManager(const ProfileManager&) = delete;
  ProfileManager& operator=(const ProfileManager&) = delete;

  // The profile of (name, type), made on first use; valid until `Reset` or destruction.
  _Profile& GetProfileData(const LString& name, const LString& type);
  // Writes `Stats()` to the file (or to the debug log when the file will not open).
  void DumpStats();
  // Drops every profile.
  void Reset();
  // The statistics text (layout above).
  virtual LString Stats() const;

  const LString& Title() const { return title_; }
  const LString& DumpFile() const { return dumpFile_; }
  _SysCriticalSection& Critical() const { return lock_; }
  void SetPause(PauseFunction pause);

 private:
  LString title_;
  LString dumpFile_;
  mutable _SysCriticalSection lock_;
  std::map<LString, std::unique_ptr<_Profile>> profiles_;
  PauseFunction pause_;
};

class ManagedProfiler {
 public:
  ManagedProfiler(const LString& name, const LString& kind, ProfileManager* manager);
  ~ManagedProfiler();
  ManagedProfiler(const ManagedProfiler&) = delete;
  ManagedProfiler& operator=(const ManagedProfiler&) = delete;

 private:
  LString name_;
  LString kind_;
  ProfileManager* manager_;
  QWord start_;
};
