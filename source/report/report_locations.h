// Where reports, trigger scripts and trigger include scripts live, by the logical name their
// definitions declare for themselves.
//
// A `SrvLocations` list maps logical names (compared ignoring case) to a named resource of a
// loaded module or a file. It is filled from the resources once (the first module that has a
// resource name wins; of two resources declaring one logical name the one whose resource name
// sorts first stays) and from the installation's definition folders on every request of its
// kind: a file replaces a resource of the same logical name, a newer file replaces an older one
// (which stays reachable as "<name>___<n>"), and a changed file has the cached results of its
// name dropped (`SrvLRUCache::RemoveByName`). Files are compared by their path ignoring case and
// opened by their real path. Only the folders the owner names are scanned, never the process's
// working folder, so a file dropped there cannot replace a definition. A definition whose header
// cannot be read is skipped. One list belongs to one report cache on one thread.
#pragma once

#include <map>
#include <vector>

#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class SrvLRUCache;

// The kinds, in list order.
enum SrvLocationKind : unsigned int { kLocationReport = 1, kLocationTrigger = 2, kLocationInclude = 3 };

class SrvLocation {
 public:
  SrvLocation(const LString& logicalName, const LString& location, const DateTime& fileTime, bool inResource,
              HINSTANCE module);

  const LString& LogicalName() const { return logicalName_; }
  // The resource name (fatal pre-condition "inResource == true") or the file path ("inResource == false").
  const LString& ResourceName() const;
  const LString& FilePath() const;
  // Either, whichever it is.
  const LString& Location() const { return location_; }
  const DateTime& FileTime() const { return fileTime_; }
  bool InResource() const { return inResource_; }
  HINSTANCE Module() const { return module_; }

 private:
  LString logicalName_;
  LString location_;
  DateTime fileTime_;
  bool inResource_;
  HINSTANCE module_;
};

class SrvLocations {
 public:
  // kind: 1 reports (resource type 1001, "*.rep"), 2 trigger scripts (1012, "*.tig"), 3 trigger
  // include scripts (1025, "*.inc"). The folders end in "/".
  SrvLocations(SrvLocationKind kind, std::vector<LString> folders);

  // Registers the definitions among the resources of every loaded module.
  void ScanResources();
  // Registers new and changed definition files of the folders; drops the cached results of
  // changed ones from the store, when given.
  void ScanFolders(SrvLRUCache* store);

  // The entry of that logical name, or null.
  const SrvLocation* Find(const LString& logicalName) const;
  size_t Count() const { return entries_.size(); }
  SrvLocationKind Kind() const { return kind_; }

  // The logical name a definition declares, or "" when it declares none or cannot be read.
  static LString ReadLogicalName(SrvLocationKind kind, const LString& location, bool inResource, HINSTANCE module);

 private:
  // Inserts unless the logical name is registered; false then.
  bool Insert(const SrvLocation& entry);
  void Erase(const LString& logicalName);
  void ScanFile(const LString& path, const DateTime& time, SrvLRUCache* store);

  SrvLocationKind kind_;
  std::vector<LString> folders_;
  std::map<LString, SrvLocation> entries_;  // by lower-case logical name
  std::map<LString, LString> files_;        // lower-case path to lower-case logical name
};
