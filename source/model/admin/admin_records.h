// The administration record classes: the generated records of the administration tables
// (gen/model/gamefwd) with their behaviour, read by the administration services and, as
// computed report fields, by the reports over the administration database.
//
// - `Game`: a world of a course: links to its course, institution, firms and periods, and the
//   world's live values from its lookup data (`AccessWorldData`), which the serving process
//   provides (without it every value is 0, false or empty).
// - `GameCourse_ActiveGameCursor`: the worlds of the course index that are active (their
//   lookup data is active and past period 0).
// - `GameFirm`, `UserFirm`: a world's firm and a user's place in it (with the user's switches).
// - `Course`, `CourseUser`, `User`: courses, memberships and users.
//
// Links that follow an identifier stored in a record raise an `Xmsg` with the check's text
// ("cursor.Valid()", "course.Valid()", "game.Valid()") when the record they name is missing:
// stored data may dangle, and a report or service must fail with a message, not a crash.
// Records and cursors belong to the thread whose administration database they read.
#pragma once

#include "gen/model/gamefwd.h"
#include "model/admin/admin_period_records.h"
#include "model/admin/admin_schedule_records.h"
#include "document/scenario/world_lookup.h"
#include "standard/version_info.h"


class FirmNameList;

class Game : public GameData {
 public:
  // The firm names kept under "FirmNameList" in the world's property list (an empty list
  // without that entry); the setter replaces the entry and leaves the record to be stored.
  FirmNameList FirmNames() const;
  void FirmNames(const FirmNameList& names);

  // The world's course and that course's institution (dangling: "course.Valid()",
  // "cursor.Valid()").
  CourseObjectCursor CourseLink() const;
  InstitutionObjectCursor InstitutionLink() const;
  // The world's firms (by model firm) and period records (by period).
  GameFirmGameFirmCursor Firms() const;
  GamePeriodGameCursor Periods() const;
  // The world's period rows from its start period to its current period.
  GamePeriod::GamePeriodRangeCursor ReportPeriods() const;

  LString CourseName() const;
  LString InstitutionName() const;
  OId Institution_OID() const;

  // From the world's lookup data: its logic types, one period's entry (the lookup data's
  // `Xmsg` for a period it does not hold), and the values below.
  LogicTypeData LogicData() const;
  WorldLookupData::Period LookupPeriod(unsigned int period) const;
  bool IsActive() const;
  bool CanLogin() const;
  WORD CurrentPeriod() const;
  WORD StartPeriod() const;
  WORD FirstDecisionPeriod() const;
  WORD FirstReportPeriod() const;
  WORD NumOnlineUsers() const;
  LString EventNonce() const;

  // Counts: firms, and user-to-firm links (a user of two firms counts twice); a count past
  // 65535 fails the fatal checks "cursor.Items() <= WORD_MAX" and
  // "DWord(res) + users.Items() <= WORD_MAX".
  WORD NumFirms() const;
  WORD NumUsers() const;

  LString CurrentVersionStr() const;
  LString CurrentVersionTipStr() const;
  bool CourseIsFinished() const;
  LString CourseTimeZoneStr() const;
  LString ProductTypeLogicalName() const;
  WORD MaxNumDecisionPeriods() const;
  WORD MaxNumProjectsPerPeriod() const;
  WORD MaxNumProducts() const;
  WORD MaxNumProductsPerSegment() const;
  WORD NumChannels() const;
  WORD NumSegments() const;
  DWORD ProcessId() const;
  DWORD ThreadId() const;
  LString _DBLocation() const;
  LString _DBName() const;
  // The world's next and previous events (null for a solo or offline world's next event), and
  // the time of the previous one (WhenMade without one).
  OId NextEventOID() const;
  OId PrevEventOID() const;
  DateTime WhenLastEvent() const;
};

class GameCourse_ActiveGameCursor : public GameCourseCursor {
 public:
  GameCourse_ActiveGameCursor() { Filtered(true); }
  explicit GameCourse_ActiveGameCursor(const GameCourseKey& key) : GameCourseCursor(key) { Filtered(true); }
  GameCourse_ActiveGameCursor(const GameCourse_ActiveGameCursor& c) : GameCourseCursor(c) { Filtered(true); }
  ~GameCourse_ActiveGameCursor() override = default;

  bool FilterValid() const override;
  std::unique_ptr<baseCursor> Clone() const override {
    return std::unique_ptr<baseCursor>(new GameCourse_ActiveGameCursor(*this));
  }

  static baseCursor* CreateActive() { return new GameCourse_ActiveGameCursor(); }
};

class GameFirm : public GameFirmData {
 public:
  // The firm's world ("cursor.Items() == 1") and its users' places.
  GameObjectCursor GameLink() const;
  UserFirmFirmUserCursor UserFirmSet() const;
  DWORD NumUsers() const { return UserFirmSet().Items(); }
  // The world's course and institution.
  CourseObjectCursor CourseLink() const;
  InstitutionObjectCursor InstitutionLink() const;
  OId Course_OID() const;
  OId Institution_OID() const;
  // The firm's period row of the world's current period; all its period rows (at least one,
  // "firmpers.Valid()"); those from the world's start period to its current one.
  GameFirmPeriodGameFirmCursor ResultsPeriod() const;
  GameFirmPeriodGameFirmCursor AllPeriods() const;
  GameFirmPeriod::GameFirmPeriodRangeCursor ReportPeriods() const;
  // "Firm<Firm_OID>:<the lookup firm's new name>".
  LString NewName() const;
  // The equity injected less withdrawn over the report periods.
  double NetInjectionSoFar() const;
  // The equity injection and withdrawal of the lookup firm's decision injections.
  double DecisionMiscEquityInjection() const;
  double DecisionMiscEquityWithdrawal() const;
  bool HasRobot() const;
  bool RobotScenarioScriptingOnly() const;
};

class UserFirm : public UserFirmData {
 public:
  enum : LONG { kCheat = 0x1, kNoToolTips = 0x2, kNoStartupTutorial = 0x4, kAdvisor = 0x8 };

  GameFirmObjectCursor GameFirm() const;
  UserObjectCursor UserLink() const;
  OId Game_OID() const;
  OId Course_OID() const;
  OId Institution_OID() const;
  DWORD GameScenarioProdType() const;
  LString GameName() const;
  LString FirmName() const;
  LString UserName() const;

  bool Cheat() const { return (Status() & kCheat) != 0; }
  bool ToolTips() const { return (Status() & kNoToolTips) == 0; }
  bool StartupTutorial() const { return (Status() & kNoStartupTutorial) == 0; }
  bool Advisor() const { return (Status() & kAdvisor) != 0; }
  void Cheat(bool on) { SetBit(kCheat, on); }
  void ToolTips(bool on) { SetBit(kNoToolTips, !on); }
  void StartupTutorial(bool on) { SetBit(kNoStartupTutorial, !on); }
  void Advisor(bool on) { SetBit(kAdvisor, on); }

 private:
  void SetBit(LONG bit, bool on) { Status(on ? (Status() | bit) : (Status() & ~bit)); }
};

class User : public UserData {
 public:
  enum : DWORD {
    kAssProjectAdministrator = 0x40,
    kAssAdministrator = 0x80,
    kCourseAdministrator = 0x100,
    kReadOnlyUser = 0x200,
    kStudentSupport = 0x400,
    kSimCoordinator = 0x800,
    kInternalAdmin = 0x4000,
    kSuperUser = 0x8000,
  };

  // The user's institution: fatal check "::Valid(Institution_OID())" for an internal user,
  // "cursor.Valid()" when it dangles.
  InstitutionObjectCursor InstitutionLink() const;
  // "Internal Institution" for an internal user, else the institution's name.
  LString InstitutionName() const;
  bool IsInternalUser() const { return !::Valid(Institution_OID()); }

  bool IsCourseAdministrator() const { return Has(kCourseAdministrator); }
  bool IsAssAdministrator() const { return Has(kAssAdministrator); }
  bool IsAssProjectAdministrator() const { return Has(kAssProjectAdministrator); }
  bool IsReadOnlyUser() const { return Has(kReadOnlyUser); }
  bool IsInternalAdmin() const { return Has(kInternalAdmin); }
  bool IsSimCoordinator() const { return Has(kSimCoordinator); }
  bool IsStudentSupport() const { return Has(kStudentSupport); }
  bool IsSuperUser() const { return PrivilegeLevel() == kSuperUser; }
  void IsCourseAdministrator(bool on) { Set(kCourseAdministrator, on); }
  void IsAssAdministrator(bool on) { Set(kAssAdministrator, on); }
  void IsAssProjectAdministrator(bool on) { Set(kAssProjectAdministrator, on); }
  void IsReadOnlyUser(bool on) { Set(kReadOnlyUser, on); }
  void IsInternalAdmin(bool on) { Set(kInternalAdmin, on); }
  void IsSimCoordinator(bool on) { Set(kSimCoordinator, on); }
  void IsStudentSupport(bool on) { Set(kStudentSupport, on); }

 private:
  bool Has(DWORD bit) const { return (PrivilegeLevel() & bit) != 0; }
  void Set(DWORD bit, bool on) { PrivilegeLevel(on ? (PrivilegeLevel() | bit) : (PrivilegeLevel() & ~bit)); }
};

class CourseUser : public CourseUserData {
 public:
  UserObjectCursor UserLink() const;
  CourseObjectCursor CourseLink() const;
  LString UserName() const;
  bool IsCourseAdministrator() const;
  OId Institution_OID() const;
};

// The course status flags that the course's status word holds.
#define KS_ADMIN_COURSE_STATUS_FLAGS(X)                                                              \
  X(IsDemo) X(IsUCorvel) X(IsHalvane) X(IsInternal) X(IsTemplate) X(CollectHOFData) X(CollectSPHOFData) \
  X(ShowHOF) X(ShowHOFTeamMembers) X(ShowSPHOF) X(ShowSPHOFTeamMembers) X(CanOfflineWebApp)             \
  X(SPKeepFirmNameOnRestore) X(MPKeepFirmNameOnRestore) X(IsInPrep) X(IsActive) X(IsFinished)          \
  X(IsReadyForDelete) X(IsReadyForDeleteSP) X(IsZapped)

// The next pending event of a course's schedule that fell due at most 90 seconds ago or lies
// ahead, and its latest suspended or completed one, among the events that `belongs` accepts.
OId NextCourseEvent(const OID_Course& course, bool (*belongs)(const Schedule& event, const OId& world),
                    const OId& world);
OId PrevCourseEvent(const OID_Course& course, bool (*belongs)(const Schedule& event, const OId& world),
                    const OId& world);

class Course : public CourseData {
 public:
  InstitutionObjectCursor InstitutionLink() const;
  LString InstitutionName() const;
  // The course's memberships (by user) and worlds (by name).
  CourseUserCourseUserCursor Users() const;
  GameCourseCursor Games() const;
  // Memberships: all, of course administrators, of the others.
  DWORD TotalUserCount() const;
  DWORD AdminUserCount() const;
  DWORD NonAdminUserCount() const;
  DWORD NumGames() const;
  // The simulation coordinator's name; "N/A" without one, "ERROR" (logged) when the user is gone.
  LString SimCoordinatorName() const;
  // Worlds of the course's product in its client, solo and offline forms.
  DWORD NumGamesSP() const;
  DWORD NumGamesOffline() const;

  DWORD ProductTypeMainType() const;
  LString ProductTypeLogicalName() const;
  LString ProductTypePrimaryDisplayName() const;
  LString ProductTypeDisplayName() const;

  bool HasCurrentVersion() const { return ::Valid(CurrentVersion_OID()); }
  bool HasCurrentVersionTip() const { return ::Valid(CurrentVersionTip_OID()); }
  VersionInfo CurrentVersion() const;
  VersionInfo CurrentVersionTip() const;
  // The versions as text; "5.67.0.0" for none.
  LString CurrentVersionStr() const;
  LString CurrentVersionTipStr() const;
  LString StatusStr() const;
  // The course's time zone in its text form.
  LString TimeZoneStr() const;
#define KS_ADMIN_DECLARE_COURSE_FLAG(Name) bool Name() const;
  KS_ADMIN_COURSE_STATUS_FLAGS(KS_ADMIN_DECLARE_COURSE_FLAG)
#undef KS_ADMIN_DECLARE_COURSE_FLAG
  // When the course is due to retire: WhenMade plus the days to retirement (WhenMade itself
  // when it is null or the days are 0).
  DateTime DueToRetire() const;
  DateTime DueToRetireSP() const;
  OId NextEventOID() const;
  OId PrevEventOID() const;
  // The announcements' text when the course has any (`HasAnnouncements`), else empty.
  LString AnnouncementsText() const;
};
