// Whole databases: copying, backing up, creating, restructuring, merging records and the
// database stream.
#include "collect/database/database.h"
#include "collect/database/database_definition.h"
#include "collect/dbbase/db_functions.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/schema.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/path_tools.h"
#include "standard/program_version.h"
#include "standard/stream.h"
#include "standard/version_info.h"
#include "system/yield.h"

#define kSourcePath "source\\collect\\database\\dbcopy"

namespace {

// The markers of the database stream.
const char BeginStructureDef[] = "BEGSTRUCT";
const char EndStructureDef[] = "ENDSTRUCT";
const char BeginRecordSet[] = "BEGRecords";
const char EndRecordSet[] = "ENDRecords";

// A stream read here may come from outside: a missing marker is refused with `Xmsg` (naming
// the marker test), not a fatal check.
LString ReadText(OutStream& source) {
  LString text;
  source.GetString(text);
  return text;
}

// The name of a date-stamped backup: the backup name's folder, the UTC stamp, "_", the tag
// and "_" when there is one, then the backup name's file name without extension.
LString DatedBackupName(const LString& backupName, const LString& tag) {
  LString name = AddBackSlash(JustPath(backupName)) + DateTime::GetUTCSystemDateTime().CollapsedString() + "_";
  if (tag.length() > 0) name += tag + "_";
  return name + JustName(backupName);
}

}  // namespace

bool Database::CopyTo(Parameters& target, const bool& replace, const bool& withIndex) {
  StopYield noYield;
  if (!params) return false;
  if (target.Type() == params->Type()) {
    if (!IsOpen() || sleeping)
      return Functions(false).CopyTo(params->location, params->name, params->dbParams, target.location,
                                     target.name, target.dbParams, replace, withIndex);
    return Functions(true).CopyTo(target.location, target.name, target.dbParams, replace, withIndex);
  }
  // Different kinds of back-end: every record is read from this database and written into the
  // target, after the target took this database's tables and version.
  Database copy;
  copy = target;
  try {
    if (copy.Exists() && !copy.Kill()) ThrowXmsg("unable to kill " + target.Description());
    if (!Open(false)) ThrowXmsg("unable to open " + params->Description());
    VersionInfo version;
    if (!Functions(true).GetDBCodeVersion(version)) ThrowXmsg("unable to get version from " + params->Description());
    ListOfTableBase tables;
    if (!Functions(true).ExamineDatabase(tables)) ThrowXmsg("unable to get definition from " + params->Description());
    if (!copy.Restructure(version, &tables)) ThrowXmsg("unable to restructure " + params->Description());
    RecordList records;
    if (!Functions(true).ReadRecords(records, nullptr)) ThrowXmsg("unable to read records of " + params->Description());
    for (DWORD i = 0; i < records.Count(); ++i) Insertor(records[i]);
    if (!copy.Functions(true).UpdateRecords(records)) ThrowXmsg("unable to write records to " + target.Description());
    return true;
  } catch (const Xmsg& failure) {
    DebugString("Database::Copy: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("Database::Copy: Error - unknown", kSourcePath, __LINE__);
  }
  try {
    if (!copy.Kill()) DebugString("Database::Copy: Error - failed to kill target", kSourcePath, __LINE__);
  } catch (...) {
    DebugString("Database::Copy: Error - failed to kill target", kSourcePath, __LINE__);
  }
  return false;
}

bool Database::Backup(const LString& tag) {
  try {
    KS_REQUIRE(HasParams());
    bool copied = false;
    if (backupLocation && backupLocation->location.length() > 0 && backupLocation->name.length() > 0) {
      if (tag.length() > 0 || (IsOpen() && NeedBackup())) {
        Parameters dated(backupLocation->location, DatedBackupName(backupLocation->name, tag),
                         backupLocation->dbParams);
        dated.initParams = backupLocation->initParams;
        if (!CopyTo(dated, false, false)) ThrowXmsg("backup failed to " + dated.Description());
        NeedBackup(false);
        copied = true;
      }
    }
    if (tipBackupLocation && tipBackupLocation->location.length() > 0 && tipBackupLocation->name.length() > 0) {
      if (IsOpen() && !copied && !NeedBackup() && tag.length() == 0) return true;
      if (!CopyTo(*tipBackupLocation, true, false)) ThrowXmsg("backup failed to " + tipBackupLocation->Description());
      NeedBackup(false);
    }
    return true;
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& failure) {
    DebugString("Database::Backup: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("Database::Backup: Error - unknown", kSourcePath, __LINE__);
  }
  return false;
}

bool Database::CreateNew(const VersionInfo& forceDBVersion) {
  const VersionInfo program = GetProgramVersion();
  VersionInfo version = program;
  if (forceDBVersion.Valid()) {
    version = forceDBVersion;
    if (!(forceDBVersion == program))
      DebugString("Database::CreateNew: Warning: forceDBVersion != GetProgramVersion: forceDBVersion=" +
                      forceDBVersion.Formatted() + ", GetProgramVersion=" + program.Formatted(),
                  kSourcePath, __LINE__);
  }
  if (!params) {
    DebugString("Database::CreateNew: Warning - no parameters", kSourcePath, __LINE__);
    return false;
  }
  if (params->GetDefinition() == nullptr) {
    DebugString("Database::CreateNew: Warning - no parameter definition in " + params->Description(), kSourcePath,
                __LINE__);
    return false;
  }
  if (Exists() && !Kill()) {
    DebugString("Database::Create: Warning - failed to kill existing " + params->Description(), kSourcePath,
                __LINE__);
    return false;
  }
  DatabaseDefinition definition;
  if (!definition.Read(*params->GetDefinition())) {
    DebugString("Database::Create: Error - Failed to read definition", kSourcePath, __LINE__);
    return false;
  }
  if (!Restructure(version, &definition.Tables())) {
    DebugString("Database::Create: Error - Failed to Restructure", kSourcePath, __LINE__);
    return false;
  }
  return true;
}

bool Database::Restructure(const VersionInfo& version, const ListOfTableBase* tables) {
  try {
    if (Exists() && !IsOpen()) {
      if (!Open(false)) {
        DebugString("Database::Restructure: Error - Failed to open " + Params().Description(), kSourcePath,
                    __LINE__);
        return false;
      }
    } else {
      DebugString("Database::Restructure: init " + params->location + ";" + params->name, kSourcePath, __LINE__);
      if (!Functions(true).InitDatabase(params->location, params->name, params->dbParams, params->initParams)) {
        DebugString("Database::Restructure: Error - New database " + params->Description() + " failed to create",
                    kSourcePath, __LINE__);
        return false;
      }
      DebugString("Database::Restructure: init now " + params->location + ";" + params->name, kSourcePath,
                  __LINE__);
    }
    // The back-end answers false when it refused the restructure and rolled it back.
    if (!Functions(true).RestructureDatabase(version, tables)) {
      DebugString("Database::Restructure: Error - Failed restructure " + Params().Description(), kSourcePath,
                  __LINE__);
      return false;
    }
    return true;
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& failure) {
    DebugString("Database::Restructure: Error - Failed restructure " + Params().Description() + ": " + failure.why(),
                kSourcePath, __LINE__);
  } catch (...) {
    DebugString("Database::Restructure: Error - Failed restructure " + Params().Description() + ": unknown",
                kSourcePath, __LINE__);
  }
  return false;
}

bool Database::MergeRecords(const RecordList& records) { return Functions(true).UpdateRecords(records); }
bool Database::MergeRecords(OutStream& records) { return Functions(true).UpdateRecords(records); }
bool Database::MergeRecords(const DatabaseDefinition& definition) { return MergeRecords(definition.Records()); }

bool Database::ReadRecords(RecordList& records, const StringList* tables) {
  return Functions(true).ReadRecords(records, tables);
}

bool Database::ReadRecord(Record& out, const Record& key) const { return Functions(true).ReadRecord(out, key); }

bool Database::StreamIt(InStream& sink) {
  try {
    if (!IsOpen() && !Open(false)) ThrowXmsg("failed to open " + Params().Description());
    ListOfTableBase tables;
    if (!Examine(tables)) ThrowXmsg("Failed to examine " + Params().Description());
    RecordList records;
    if (!ReadRecords(records, nullptr)) ThrowXmsg("failed to read records of " + Params().Description());
    LString(BeginStructureDef) >> sink;
    tables >> sink;
    LString(EndStructureDef) >> sink;
    LString(BeginRecordSet) >> sink;
    for (DWORD i = 0; i < records.Count(); ++i) {
      sink << true;
      Insertor(records[i]) >> sink;
    }
    sink << false;
    LString(EndRecordSet) >> sink;
    return true;
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& failure) {
    DebugString("Database::StreamIt: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("Database::StreamIt: Error - unknown", kSourcePath, __LINE__);
  }
  return false;
}

bool Database::StreamIt(OutStream& source) {
  try {
    if (Exists() && !Kill()) ThrowXmsg("failed to kill " + Params().Description());
    LString test = ReadText(source);
    if (test != BeginStructureDef) ThrowXmsg("test == BeginStructureDef");
    ListOfTableBase tables;
    tables << source;
    Params().Definition(tables);
    test = ReadText(source);
    if (test != EndStructureDef) ThrowXmsg("test == EndStructureDef");
    if (!CreateNew(VersionInfo())) ThrowXmsg("failed to create " + Params().Description());
    test = ReadText(source);
    if (test != BeginRecordSet) ThrowXmsg("test == BeginRecordSet");
    if (!MergeRecords(source)) ThrowXmsg("failed to create records for " + Params().Description());
    test = ReadText(source);
    if (test != EndRecordSet) ThrowXmsg("test == EndRecordSet");
    return true;
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& failure) {
    DebugString("Database::StreamIt: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("Database::StreamIt: Error - unknown", kSourcePath, __LINE__);
  }
  return false;
}
