// The firms of a game as the administration and the login data store see them.
//
//   Firm_Data       one firm: names, identifiers (model firm, game, game firm, institution,
//                   course), users, periods, the user's display preferences, the lock state and
//                   whether the user the list was made for is really assigned to the firm
//   FirmDataBlock   firm records in order ("loadVersion", "data"), the form in which firm
//                   lists travel between libraries and over the network
//
// Data classes (data_record.h) registered under their names, current version 1, version name
// "loadVersion". `Firm_Data` streams "isRealUserAssignment" (default true) from version 1
// only; the block's form is the same at every version. The preference getters and setters
// (`Cheat`, `Tutorial`, `Advisor`, `Tooltips`) require "hasPrefs" (fatal "hasPrefs"); the
// periods and the lock fields have no accessors (streams and named values reach them). Copies
// start at version 1; assignment copies all but the load version; `ForceLoadVersion` may only
// lower the version (fatal "::Compare(x, loadVersion) <= 0"), and a block forces its items too.
// The finders scan from the front and answer the first index that matches or -1. Values owned
// by one thread at a time; an index at or past the count is a fatal check.
#pragma once

#include "document/dataclass/data_record.h"
#include "document/scenario/owned_records.h"
#include "gen/model/gameoid.h"
#include "standard/date_time.h"

#define KS_FIRM_DATA_FIELDS(X)                                                           \
  X(FIELD, LString, name, Name, "name", Always)                                         \
  X(FIELD, LString, gameName, GameName, "gameName", Always)                             \
  X(FIELD, OId, oid, FirmOID, "oid", Always)                                            \
  X(FIELD, DWORD, noOfUsers, NoOfUsers, "noOfUsers", Always)                            \
  X(FIELD, OID_Game, gameOID, GameOID, "gameOID", Always)                               \
  X(FIELD, OID_GameFirm, gameFirmOID, GameFirmOID, "gameFirmOID", Always)               \
  X(FIELD, OID_Institution, instOID, InstitutionOID, "instOID", Always)                 \
  X(FIELD, OID_Course, courseOID, CourseOID, "courseOID", Always)                       \
  X(MEMBER, WORD, decisionPeriod, "decisionPeriod", Always)                             \
  X(MEMBER, WORD, worldPeriod, "worldPeriod", Always)                                   \
  X(MEMBER, WORD, startPeriod, "startPeriod", Always)                                   \
  X(FIELD, bool, hasPrefs, HasUserPreferences, "hasPrefs", Always)                      \
  X(MEMBER, bool, cheat, "cheat", Always)                                               \
  X(MEMBER, bool, tutorial, "tutorial", Always)                                         \
  X(MEMBER, bool, advisor, "advisor", Always)                                           \
  X(MEMBER, bool, tooltips, "tooltips", Always)                                         \
  X(MEMBER, bool, lockedReadOnly, "lockedReadOnly", Always)                             \
  X(MEMBER, OID_User, lockedBy, "lockedBy", Always)                                     \
  X(MEMBER, DateTime, lockedAt, "lockedAt", Always)                                     \
  X(FIELD, bool, isRealUserAssignment, IsRealUserAssignment, "isRealUserAssignment", Since(1))

class Firm_Data : public DataRecord<Firm_Data, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "Firm_Data";
  static constexpr DWORD kCurrentVersion = 1;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(Firm_Data, KS_FIRM_DATA_FIELDS)

  Firm_Data() { isRealUserAssignment = true; }

  operator const OId&() const { return oid; }

  // The preferences; each requires "hasPrefs" to be true.
  const bool& Cheat() const;
  void Cheat(const bool& value);
  const bool& Tutorial() const;
  void Tutorial(const bool& value);
  const bool& Advisor() const;
  void Advisor(const bool& value);
  const bool& Tooltips() const;
  void Tooltips(const bool& value);

  void ForceLoadVersion(const VersionId& version) override;

 private:
  const bool& Preference(const bool& flag) const;
};

class FirmDataArray;
extern template class OwnedRecords<FirmDataArray>;  // in firm_data.cpp

#define KS_FIRM_DATA_BLOCK_FIELDS(X) X(MEMBER, OwnedRecords<FirmDataArray>, data, "data", StreamOnly)

class FirmDataBlock : public DataRecord<FirmDataBlock, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "FirmDataBlock";
  static constexpr DWORD kCurrentVersion = 1;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(FirmDataBlock, KS_FIRM_DATA_BLOCK_FIELDS)

  const Firm_Data& operator[](const unsigned int& index) const;
  Firm_Data& operator[](const unsigned int& index);
  DWORD Count() const;
  void Append(const Firm_Data& firm);
  void Clear();
  // Removes the item at an index below `Count()`; later items move up by one.
  void Remove(const unsigned int& index);

  // The first firm of that game firm (fatal "::Valid(oid)" for 0), of that name (letter case
  // ignored), or of that game name and firm name (both ignoring case); -1 when none.
  int Find(const OID_GameFirm& oid) const;
  int Find(const LString& name) const;
  int Find(const LString& gameName, const LString& name) const;

  void ForceLoadVersion(const VersionId& version) override;

 protected:
  friend class DataRecord<FirmDataBlock, NamedVersioned>;
  static void DescribeTail(RecordTable<FirmDataBlock>& table);
};

KS_DECLARE_TYPED_ITEM(Firm_Data)
KS_DECLARE_TYPED_ITEM(FirmDataBlock)
