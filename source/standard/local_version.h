// Local version lists: which program files an installation holds, and in which version.
//
// A `LocalVersion` is one program file: the name under which the application-kind table knows
// it and its release version. `ScanEXEs` builds the list of a folder from the files' version
// blocks; the client sends it with its upgrade check and the system information shows it.
//
// Both classes are registered data classes with current load version 3. Stream forms:
//   LocalVersion      loadVersion (VersionId: nothing for 0, else marker and number),
//                     then at load version 0 the plain word "version" (the older form, in
//                     which the load version was a plain word: 0 or 1), then, from load
//                     version 1 on, "name" (LString) and "version" (VersionInfo).
//   LocalVersionList  loadVersion (VersionId), then "list" (every entry in its own form).
// An entry forced to load version 1 writes the plain word 1, name and version; forced to 0,
// the plain word 0 alone. Reading an older-form word that differs from the version the entry
// was forced to raises `Xmsg` ("version == saveVer"): the word comes from the stream.
//
// Plain values, one thread at a time. Forcing a load version above 3 and removing past the
// end are fatal checks.
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/oid.h"
#include "standard/version_info.h"

class Variable;

// The current load version of the local version classes. The administration's version records
// have a constant of the same name and another value: each stays in its own scope.
namespace local_versions {
inline constexpr DWORD versionUpgradeData = 3;
}

class LocalVersion : public NamedDefinition, public VersionedObject {
 public:
  LocalVersion() = default;
  LocalVersion(const LString& name, const VersionInfo& version);
  LocalVersion(const LocalVersion& other);
  // Copies the name and the version; the load version stays.
  LocalVersion& operator=(const LocalVersion& other);
  ~LocalVersion() override;

  const LString& LogicalName() const { return name; }
  const VersionInfo& Version() const { return version; }

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& value) override;

  static void _Streamer(InStream* inStream, OutStream* outStream, LocalVersion& entry);
  KS_STREAM_MEMBERS(LocalVersion)
  LocalVersion& operator<<(const Variable& value);
  const LocalVersion& operator>>(Variable& value) const;

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 private:
  VersionInfo version;
  VersionId loadVersion{local_versions::versionUpgradeData};
  LString name;
};

class LocalVersionList : public NamedDefinition, public VersionedObject {
 public:
  class _List;

  LocalVersionList();
  LocalVersionList(const LocalVersionList& other);
  // The entries become copies of the other's; the load version stays.
  LocalVersionList& operator=(const LocalVersionList& other);
  ~LocalVersionList() override;

  void Append(const LocalVersion& entry);
  unsigned int Count() const;
  const LocalVersion& operator[](const unsigned int& index) const;
  void Clear();
  void Remove(const unsigned int& pos);

  VersionId GetLoadVersion() const override { return loadVersion; }
  // Sets the list's load version and that of every entry.
  void ForceLoadVersion(const VersionId& value) override;

  static void _Streamer(InStream* inStream, OutStream* outStream, LocalVersionList& list);
  KS_STREAM_MEMBERS(LocalVersionList)
  LocalVersionList& operator<<(const Variable& value);
  const LocalVersionList& operator>>(Variable& value) const;

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 private:
  std::unique_ptr<_List> list;
  VersionId loadVersion{local_versions::versionUpgradeData};
};

// The entries of the program files (every file with a version block) in the folder. Never
// fails: files without a readable block, an internal name or a major version are left out.
// Lets the calling thread's message loop run between files.
LocalVersionList ScanEXEs(const LString& folder);
// "Client Versions: " and, for each entry, name "=" version ", ".
LString LocalVersionListStr(const LocalVersionList& list);
// Appends the entry of one file (named `name`, or by its internal name when `name` is empty);
// true when the file has a readable version block. Never throws.
bool AppendVersions(LocalVersionList& list, const LString& path, const LString& name);
