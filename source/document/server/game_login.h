// `GamData2`: what a client is told about one game when a user opens it - the names and
// identifiers of the game, its course and institution, whether the user administers it, and
// its offline settings.
//
// A data class (dataclass/data_record.h) registered as "GamData2", current version 1, copies
// at version 1, assignment copies every field but the load version; the load version may only
// be lowered (fatal "::Compare(x, loadVersion) <= 0"). Stream and field table alike:
//   "loadVersion", "isAdministrator", "canOffline", "canCompetitor" (bool),
//   "offlineMaxRollForward", "offlineMaxRollBack" (u32, from version 1; a record read at
//   version 0 keeps its limits), "courseName", "gameName", "institutionName", "course", "game",
//   "institution", "courseLogical", "institutionLogical".
#pragma once

#include "document/dataclass/data_record.h"
#include "gen/model/gameoid.h"

#define KS_GAME_LOGIN_FIELDS(X)                                                                   \
  X(FIELD, bool, isAdministrator, IsAdministrator, "isAdministrator", Always)                     \
  X(FIELD, bool, canOffline, CanOffline, "canOffline", Always)                                    \
  X(FIELD, bool, canCompetitor, CanCompetitor, "canCompetitor", Always)                           \
  X(FIELD, DWORD, offlineMaxRollForward, OfflineMaxRollForward, "offlineMaxRollForward", Since(1)) \
  X(FIELD, DWORD, offlineMaxRollBack, OfflineMaxRollBack, "offlineMaxRollBack", Since(1))          \
  X(FIELD, LString, courseName, CourseName, "courseName", Always)                                 \
  X(FIELD, LString, gameName, GameName, "gameName", Always)                                       \
  X(FIELD, LString, institutionName, InstitutionName, "institutionName", Always)                  \
  X(FIELD, OID_Course, course, CourseOID, "course", Always)                                       \
  X(FIELD, OID_Game, game, GameOID, "game", Always)                                               \
  X(FIELD, OID_Institution, institution, InstitutionOID, "institution", Always)                   \
  X(FIELD, LString, courseLogical, CourseLogical, "courseLogical", Always)                         \
  X(FIELD, LString, institutionLogical, InstitutionLogical, "institutionLogical", Always)

class GamData2 : public DataRecord<GamData2, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "GamData2";
  static constexpr DWORD kCurrentVersion = 1;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(GamData2, KS_GAME_LOGIN_FIELDS)

  GamData2();
  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(GamData2)
