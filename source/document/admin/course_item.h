// `CourseItem`: one course - its names and institution, counts of its users and games, the
// limits of the games its users create, its learning-platform settings and shared student
// login, its pinned software versions, its status word, time zone, dates and a named-value
// list for display.
//
// A data class (dataclass/data_record.h) registered as "CourseItem", current version 19,
// copies at version 19; assignment copies every field but the load version, which may only be
// lowered (fatal "::Compare(x, loadVersion) <= 0"). The stream order and version gates are
// those of the field list below; placeholders ("dummybool", "dummysize_t", "dummyString",
// "dummyDateTime", "dummyVersionInfo") are written empty or zero by old forms, dropped when
// read and absent from the field table. Fields a version does not carry keep their values.
//
// The status word: bits 0-3 the state (`ENUM_CourseState`), 4-8 the course type, 12-23 the
// options, 28-31 the automatic creation period (`ENUM_CourseAutoCreate`); bits 9-11 and 24-27
// carry nothing and are kept by every operation. Each part has a static form on a bare word.
//
// The OAuth shared secrets and the student password travel in the record to the peers that
// read it; nothing here logs them.
#pragma once

#include "collect/containers/two_tuple.h"
#include "document/dataclass/data_record.h"
#include "gen/model/gameoid.h"
#include "standard/date_time.h"
#include "standard/time_zone.h"
#include "standard/version_info.h"

#define KS_COURSE_ITEM_FIELDS(X)                                                                             \
  X(FIELD, OID_Course, courseOID, CourseOID, "courseOID", Always)                                            \
  X(FIELD, LString, name, Name, "name", Always)                                                               \
  X(FIELD, OID_Institution, institutionOID, InstitutionOID, "institutionOID", Always)                        \
  X(FIELD, LString, institutionName, InstitutionName, "institutionName", Always)                             \
  X(FIELD, DWORD, numUsers, NumUsers, "numUsers", Always)                                                    \
  X(FIELD, DWORD, numGames, NumGames, "numGames", Always)                                                    \
  X(FIELD, DWORD, numGamesSP, NumGamesSP, "numGamesSP", Since(16))                                           \
  X(FIELD, DWORD, numGamesOffline, NumGamesOffline, "numGamesOffline", Since(17))                            \
  X(FIELD, LString, logName, LogicalName, "logName", Always)                                                 \
  X(FIELD, OID_Scenario, userCreateSPScenarioOID, UserCreateSPScenarioOID, "userCreateSPScenarioOID", Since(17)) \
  X(FIELD, OID_Scenario, userCreateMPScenarioOID, UserCreateMPScenarioOID, "userCreateMPScenarioOID", Since(18)) \
  X(FIELD, DWORD, spMaxNumDecisionPeriods, SPMaxNumDecisionPeriods, "spMaxNumDecisionPeriods", Since(18))    \
  X(FIELD, LString, externalId, ExternalId, "externalId", Since(18))                                         \
  X(FIELD, bool, retired, Retired, "retired", Always)                                                        \
  X(FIELD, DateTime, whenRetired, WhenRetired, "whenRetired", Always)                                        \
  X(FIELD, DateTimeLocale, locale, TimeZone, "locale", Always)                                               \
  X(FIELD, bool, allowSelectFromClassList, AllowSelectFromClassList, "allowSelectFromClassList", Always)     \
  X(SLOT, bool, "dummybool", Until(8))                                                                       \
  X(FIELD, OID_User, simCoordinatorOID, SimCoordinatorOID, "simCoordinatorOID", Always)                      \
  X(FIELD, LString, notes, Notes, "notes", Always)                                                           \
  X(FIELD, DWORD, nonAdminUserCount, NonAdminUserCount, "nonAdminUserCount", Always)                         \
  X(FIELD, LString, simCoordinatorName, SimCoordinatorName, "simCoordinatorName", Always)                    \
  X(SLOT, DWORD, "dummysize_t", Until(8))                                                                    \
  X(FIELD, LString, courseLogoURL, CourseLogoURL, "courseLogoURL", Always)                                   \
  X(FIELD, LString, courseCustomCSS, CourseCustomCSS, "courseCustomCSS", Since(13))                          \
  X(SLOT, LString, "dummyString", Until(18))                                                                 \
  X(SLOT, LString, "dummyString", Until(18))                                                                 \
  X(FIELD, LString, oAuthConsumerKey, OAuthConsumerKey, "oAuthConsumerKey", Since(18))                      \
  X(FIELD, LString, oAuthSharedSecret, OAuthSharedSecret, "oAuthSharedSecret", Since(18))                   \
  X(FIELD, OID_ExternalToolGroup, externalToolGroupOID, ExternalToolGroupOID, "externalToolGroupOID", Since(19)) \
  X(FIELD, LString, extToolGroupConsumerKey, ExtToolGroupConsumerKey, "extToolGroupConsumerKey", Since(19))  \
  X(FIELD, LString, extToolGroupSharedSecret, ExtToolGroupSharedSecret, "extToolGroupSharedSecret", Since(19)) \
  X(FIELD, DWORD, maxNumProjectsPerPeriod, MaxNumProjectsPerPeriod, "maxNumProjectsPerPeriod", Since(19))    \
  X(FIELD, DWORD, maxNumProducts, MaxNumProducts, "maxNumProducts", Since(19))                               \
  X(FIELD, DWORD, maxNumProductsPerSegment, MaxNumProductsPerSegment, "maxNumProductsPerSegment", Since(19)) \
  X(FIELD, LString, studentLogin, StudentLogin, "studentLogin", Always)                                      \
  X(FIELD, LString, studentPassword, StudentPassword, "studentPassword", Always)                             \
  X(FIELD, LString, announcements, Announcements, "announcements", Always)                                   \
  X(FIELD, VersionInfo, currentVersion, CurrentVersion, "currentVersion", Always)                            \
  X(SLOT, DateTime, "dummyDateTime", Until(8))                                                               \
  X(SLOT, VersionInfo, "dummyVersionInfo", Until(8))                                                         \
  X(SLOT, DateTime, "dummyDateTime", Until(8))                                                               \
  X(FIELD, bool, hasBenchUpdaterApp, HasBenchUpdaterApp, "hasBenchUpdaterApp", Always)                       \
  X(FIELD, LString, labNotes, LabNotes, "labNotes", Always)                                                  \
  X(FIELD, DateTime, whenMade, WhenMade, "whenMade", Always)                                                 \
  X(FIELD, DateTime, whenStart, WhenStart, "whenStart", Since(14))                                           \
  X(FIELD, DWORD, status, Status, "status", Always)                                                          \
  X(MEMBER, LString, allowableAppType, "allowableAppType", Always)                                           \
  X(MEMBER, LString, allowableSubType, "allowableSubType", Always)                                           \
  X(FIELD, DWORD, productType, CurrProductType, "productType", Always)                                       \
  X(FIELD, DWORD, daysToRetirement, DaysToRetirement, "daysToRetirement", Always)                            \
  X(FIELD, DWORD, daysToRetirementSP, DaysToRetirementSP, "daysToRetirementSP", Since(16))                   \
  X(FIELD, OID_KnownVersion, currentVersionOID, CurrentVersionOID, "currentVersionOID", Since(6))            \
  X(FIELD, VersionInfo, currentVersionTip, CurrentVersionTip, "currentVersionTip", Since(15))                \
  X(FIELD, OID_KnownVersion, currentVersionTipOID, CurrentVersionTipOID, "currentVersionTipOID", Since(15))  \
  X(FIELD, DWORD, allowedClientTypes, AllowedClientTypes, "allowedClientTypes", Since(10))                   \
  X(MEMBER, TwoTupleList, data, "data", Since(11))

// The single-bit parts of the status word: K(operation, bit).
#define KS_COURSE_STATUS_BITS(K)       \
  K(IsDemo, 4)                         \
  K(IsUCorvel, 5)                      \
  K(IsInternal, 6)                     \
  K(IsHalvane, 7)                      \
  K(IsTemplate, 8)                     \
  K(ShowSPAdminControls, 12)           \
  K(CollectHOFData, 13)                \
  K(CollectSPHOFData, 14)              \
  K(ShowHOF, 15)                       \
  K(ShowHOFTeamMembers, 16)            \
  K(ShowSPHOF, 17)                     \
  K(ShowSPHOFTeamMembers, 18)          \
  K(DisableSPRollback, 19)             \
  K(HideMPAdminControls, 20)           \
  K(CanOfflineWebApp, 21)              \
  K(SPKeepFirmNameOnRestore, 22)       \
  K(MPKeepFirmNameOnRestore, 23)

// The state predicates: K(operation, state).
#define KS_COURSE_STATES(K) \
  K(IsInPrep, 1)            \
  K(IsActive, 2)            \
  K(IsFinished, 3)          \
  K(IsReadyForDelete, 4)    \
  K(IsZapped, 5)            \
  K(IsReadyForDeleteSP, 6)

#define KS_COURSE_STATUS_BIT_OPERATIONS_(Operation, bit)                                     \
  static bool Operation(const DWORD& word) { return (word >> (bit)) & 1u; }                 \
  bool Operation() const { return Operation(status); }                                       \
  void Operation(const bool& set) { status = set ? (status | (1u << (bit))) : (status & ~(1u << (bit))); }
#define KS_COURSE_STATE_OPERATIONS_(Operation, state)                      \
  static bool Operation(const DWORD& word) { return (word & 0xFu) == (state); } \
  bool Operation() const { return Operation(status); }

class CourseItem : public DataRecord<CourseItem, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "CourseItem";
  static constexpr DWORD kCurrentVersion = 19;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr const char* kTableOrder[] = {
      "loadVersion", "courseOID", "name", "institutionOID", "institutionName", "numUsers", "numGames", "numGamesSP",
      "numGamesOffline", "logName", "userCreateSPScenarioOID", "userCreateMPScenarioOID", "spMaxNumDecisionPeriods",
      "maxNumProjectsPerPeriod", "maxNumProducts", "maxNumProductsPerSegment", "externalId", "retired", "whenRetired",
      "locale", "allowSelectFromClassList", "simCoordinatorOID", "notes", "nonAdminUserCount", "simCoordinatorName",
      "courseLogoURL", "courseCustomCSS", "oAuthConsumerKey", "oAuthSharedSecret", "externalToolGroupOID",
      "extToolGroupConsumerKey", "extToolGroupSharedSecret", "studentLogin", "studentPassword", "announcements",
      "currentVersion", "currentVersionOID", "currentVersionTip", "currentVersionTipOID", "hasBenchUpdaterApp",
      "labNotes", "whenMade", "whenStart", "status", "allowableAppType", "allowableSubType", "productType",
      "daysToRetirement", "daysToRetirementSP", "allowedClientTypes", "data"};
  KS_RECORD_FIELDS(CourseItem, KS_COURSE_ITEM_FIELDS)

  enum ENUM_CourseState : DWORD {
    csNULL = 0,
    csInPrep = 1,
    csActive = 2,
    csFinished = 3,
    csReadyForDelete = 4,
    csZapped = 5,
    csReadyForDeleteSP = 6,
  };
  enum ENUM_CourseAutoCreate : DWORD {
    cacNONE = 0,
    cacContextId = 1,
    cacAnnual = 2,
    cacBiAnnual = 3,
    cacQuarterly = 4,
    cacMonthly = 5,
  };
  // State 2 with the hall-of-fame collection and display options and single-player firm
  // names kept on restore.
  static constexpr DWORD kDefaultStatus = 0x0045E002;

  CourseItem();

  const OId& OID() const { return courseOID; }

  KS_COURSE_STATUS_BITS(KS_COURSE_STATUS_BIT_OPERATIONS_)
  KS_COURSE_STATES(KS_COURSE_STATE_OPERATIONS_)
  static ENUM_CourseState GetCourseState(const DWORD& word) { return static_cast<ENUM_CourseState>(word & 0xFu); }
  ENUM_CourseState GetCourseState() const { return GetCourseState(status); }
  // Fatal "x != csNULL" for 0; the other bits stay.
  void SetCourseState(ENUM_CourseState x);
  static ENUM_CourseAutoCreate GetCourseAutoCreate(const DWORD& word) {
    return static_cast<ENUM_CourseAutoCreate>(word >> 28);
  }
  ENUM_CourseAutoCreate GetCourseAutoCreate() const { return GetCourseAutoCreate(status); }
  void SetCourseAutoCreate(ENUM_CourseAutoCreate period);
  // The type parts and "NoRollback" that are set, then the state's text, joined by ", ".
  static LString CourseStatusStr(const DWORD& word);
  static LString CourseAutoCreateStr(ENUM_CourseAutoCreate period);

  // Dates in the named values ("screen_NextEvent", "screen_PrevEvent",
  // "screen_FirstWorldWhenMade"); null when absent.
  DateTime NextEvent() const;
  void NextEvent(const DateTime& when);
  DateTime PrevEvent() const;
  void PrevEvent(const DateTime& when);
  DateTime FirstWorldWhenMade() const;
  void FirstWorldWhenMade(const DateTime& when);
  // When the course falls due for retirement: `WhenMade` plus the days, or `WhenMade` itself
  // when it is null or the days are 0.
  DateTime DueToExpire() const;
  DateTime DueToExpireSP() const;

  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(CourseItem)
