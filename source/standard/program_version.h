// ProgramVersion: the version of the running program, with its logical name.
//
// The process holds one program version, set at start-up with `SetProgramVersion` and read by
// every library with `GetProgramVersion` (a fatal check "version != NULL" before the first
// set). It lives until the foundation library unloads. Setting takes no lock: it happens
// during start-up, before other threads read it.
//
// A `ProgramVersion` is the registered data class "ProgramVersion": its version part (under
// the field "VersionInfo", with that class's own load version and group), then "name". Its
// name is the logical name under which the application-kind table knows the program.
#pragma once

#include <memory>

#include "standard/version_info.h"

class ProgramVersion : public VersionInfo {
 public:
  ProgramVersion() = default;
  ProgramVersion(const ProgramVersion& other);
  ProgramVersion& operator=(const ProgramVersion& other);
  ~ProgramVersion() override;

  const LString& Name() const { return name; }
  void Name(const LString& value) { name = value; }
  // The kind of the program by its name in the application-kind table; 0 when unknown.
  DWORD GetProdType() const;

  static void _Streamer(InStream* inStream, OutStream* outStream, ProgramVersion& value);
  KS_STREAM_MEMBERS(ProgramVersion)
  ProgramVersion& operator<<(const Variable& value);
  const ProgramVersion& operator>>(Variable& value) const;

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 private:
  LString name;
};

void SetProgramVersion(const ProgramVersion& version);
ProgramVersion GetProgramVersion();
