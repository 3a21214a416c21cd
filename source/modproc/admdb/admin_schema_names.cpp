#include "modproc/admdb/admin_schema_names.h"

#include "collect/database/data_system.h"
#include "collect/database/table_creator.h"
#include "collect/dbbase/context.h"
#include "model/admin/admin_records.h"
#include "model/admin/admin_period_records.h"
#include "model/admin/admin_schedule_records.h"
#include "modproc/admdb/admin_data_system.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\modproc\\admdb"

namespace {

// The tables whose named cursors every thread's database knows, in binding order.
const ModelTableSpec* const kAdminNamedTables[] = {
    &GameTableSpec,   &GamePeriodTableSpec, &GameFirmTableSpec,   &GameFirmPeriodTableSpec, &UserFirmTableSpec,
    &UserTableSpec,   &ScheduleTableSpec,   &AdminEmailTableSpec, &CourseTableSpec,         &CourseUserTableSpec,
    &InstitutionTableSpec, &AdminControlTableSpec, &KnownVersionTableSpec};

OID_Course DefinedCourse(const Context& request) { return OID_Course(request.GetOId("DefinedCourseOID").Number()); }

std::unique_ptr<baseCursor> GamesCursor(const Context& request) {
  const OID_Course course = DefinedCourse(request);
  auto cursor = std::make_unique<GameCourse_ActiveGameCursor>();
  if (::Valid(course)) cursor->Restrict(GameCourseKey(course));
  return cursor;
}

std::unique_ptr<baseCursor> CurrentCourseCursor(const Context& request) {
  const OID_Course courseOID = DefinedCourse(request);
  KS_REQUIRE(::Valid(courseOID));
  CourseObjectCursor _cursor;
  _cursor.Restrict(CourseObjectKey(courseOID));
  KS_REQUIRE(_cursor.Items() == 1);
  return std::make_unique<CourseObjectCursor>(_cursor);
}

}  // namespace

std::unique_ptr<ReportCursor> CreateAdminCursor(const LString& name, const Context& request) {
  using Builder = std::unique_ptr<baseCursor> (*)(const Context&);
  Builder build = nullptr;
  if (name.compare("GAMES") == 0) build = &GamesCursor;
  if (name.compare("CURRENTCOURSE") == 0) build = &CurrentCourseCursor;
  if (build == nullptr) return nullptr;
  try {
    return std::make_unique<ReportCursor>(name, build(request), 0, false);
  } catch (const Xmsg& error) {
    throw Xmsg("Named Admin Cursor " + name + " had an error\n" + error.why());
  } catch (...) {
    throw Xmsg("Named Admin Cursor " + name + " had an unknown error");
  }
}

AdminCursorGenerator::AdminCursorGenerator(DataSystem& database, const Context& request)
    : ReportCursorGenerator(&database, request) {}

AdminCursorGenerator::~AdminCursorGenerator() = default;

std::unique_ptr<ReportCursor> AdminCursorGenerator::MakeCursor(const LString& name) {
  return CreateAdminCursor(name, *this);
}

std::unique_ptr<internalReportCursorGenerator> MakeAdminCursorGenerator(DataSystem& owner, const Context& request) {
  auto* generator = new AdminCursorGenerator(owner, request);
  return std::unique_ptr<internalReportCursorGenerator>(generator->Generator());
}

void RegisterAdminSchemaNames() {
  Database& database = *admin::TheDatabase();
  for (const ModelTableSpec* tableSpec : kAdminNamedTables) {
    DefineModelCursors(*tableSpec);
    if (tableSpec == &GameTableSpec) {
      cursorDefiner active(database, "Game", &DeclareTableGame);
      active.Add("Course_ActiveGameCursor", &GameCourse_ActiveGameCursor::CreateActive, &GameCourseCursor::CreateKey);
    }
  }

  // The computed report fields, table by table.
  methodDefiner(database, "Game", "Firms", &DeclareTableGame, &Game::Firms);
  methodDefiner(database, "Game", "Periods", &DeclareTableGame, &Game::Periods);
  methodDefiner(database, "Game", "CourseName", &DeclareTableGame, &Game::CourseName);
  methodDefiner(database, "Game", "InstitutionName", &DeclareTableGame, &Game::InstitutionName);
  methodDefiner(database, "Game", "IsActive", &DeclareTableGame, &Game::IsActive);
  methodDefiner(database, "Game", "CanLogin", &DeclareTableGame, &Game::CanLogin);
  methodDefiner(database, "Game", "CurrentPeriod", &DeclareTableGame, &Game::CurrentPeriod);
  methodDefiner(database, "Game", "StartPeriod", &DeclareTableGame, &Game::StartPeriod);
  methodDefiner(database, "Game", "EventNonce", &DeclareTableGame, &Game::EventNonce);
  methodDefiner(database, "Game", "FirstDecisionPeriod", &DeclareTableGame, &Game::FirstDecisionPeriod);
  methodDefiner(database, "Game", "FirstReportPeriod", &DeclareTableGame, &Game::FirstReportPeriod);
  methodDefiner(database, "Game", "NumUsers", &DeclareTableGame, &Game::NumUsers);
  methodDefiner(database, "Game", "NumFirms", &DeclareTableGame, &Game::NumFirms);
  methodDefiner(database, "Game", "NumOnlineUsers", &DeclareTableGame, &Game::NumOnlineUsers);
  methodDefiner(database, "Game", "Institution_OID", &DeclareTableGame, &Game::Institution_OID);

  methodDefiner(database, "Game", "ReportPeriods", &DeclareTableGame, &Game::ReportPeriods);
  methodDefiner(database, "Game", "ProductTypeLogicalName", &DeclareTableGame, &Game::ProductTypeLogicalName);
  methodDefiner(database, "Game", "CurrentVersionStr", &DeclareTableGame, &Game::CurrentVersionStr);
  methodDefiner(database, "Game", "CurrentVersionTipStr", &DeclareTableGame, &Game::CurrentVersionTipStr);
  methodDefiner(database, "Game", "MaxNumDecisionPeriods", &DeclareTableGame, &Game::MaxNumDecisionPeriods);
  methodDefiner(database, "Game", "MaxNumProjectsPerPeriod", &DeclareTableGame, &Game::MaxNumProjectsPerPeriod);
  methodDefiner(database, "Game", "MaxNumProducts", &DeclareTableGame, &Game::MaxNumProducts);
  methodDefiner(database, "Game", "MaxNumProductsPerSegment", &DeclareTableGame, &Game::MaxNumProductsPerSegment);
  methodDefiner(database, "Game", "NumChannels", &DeclareTableGame, &Game::NumChannels);
  methodDefiner(database, "Game", "NumSegments", &DeclareTableGame, &Game::NumSegments);
  methodDefiner(database, "Game", "CourseIsFinished", &DeclareTableGame, &Game::CourseIsFinished);
  methodDefiner(database, "Game", "CourseTimeZoneStr", &DeclareTableGame, &Game::CourseTimeZoneStr);
  methodDefiner(database, "Game", "ProcessId", &DeclareTableGame, &Game::ProcessId);
  methodDefiner(database, "Game", "ThreadId", &DeclareTableGame, &Game::ThreadId);
  methodDefiner(database, "Game", "_DBLocation", &DeclareTableGame, &Game::_DBLocation);
  methodDefiner(database, "Game", "_DBName", &DeclareTableGame, &Game::_DBName);
  methodDefiner(database, "Game", "NextEventOID", &DeclareTableGame, &Game::NextEventOID);
  methodDefiner(database, "Game", "PrevEventOID", &DeclareTableGame, &Game::PrevEventOID);
  methodDefiner(database, "Game", "WhenLastEvent", &DeclareTableGame, &Game::WhenLastEvent);

  methodDefiner(database, "GameFirm", "GameLink", &DeclareTableGameFirm, &GameFirm::GameLink);
  methodDefiner(database, "GameFirm", "UserFirmSet", &DeclareTableGameFirm, &GameFirm::UserFirmSet);
  methodDefiner(database, "GameFirm", "ResultsPeriod", &DeclareTableGameFirm, &GameFirm::ResultsPeriod);
  methodDefiner(database, "GameFirm", "AllPeriods", &DeclareTableGameFirm, &GameFirm::AllPeriods);
  methodDefiner(database, "GameFirm", "ReportPeriods", &DeclareTableGameFirm, &GameFirm::ReportPeriods);
  methodDefiner(database, "GameFirm", "NewName", &DeclareTableGameFirm, &GameFirm::NewName);
  methodDefiner(database, "GameFirm", "NetInjectionSoFar", &DeclareTableGameFirm, &GameFirm::NetInjectionSoFar);
  methodDefiner(database, "GameFirm", "DecisionMiscEquityInjection", &DeclareTableGameFirm,
                &GameFirm::DecisionMiscEquityInjection);
  methodDefiner(database, "GameFirm", "DecisionMiscEquityWithdrawal", &DeclareTableGameFirm,
                &GameFirm::DecisionMiscEquityWithdrawal);
  methodDefiner(database, "GameFirm", "HasRobot", &DeclareTableGameFirm, &GameFirm::HasRobot);
  methodDefiner(database, "GameFirm", "RobotScenarioScriptingOnly", &DeclareTableGameFirm,
                &GameFirm::RobotScenarioScriptingOnly);

  methodDefiner(database, "UserFirm", "GameFirm", &DeclareTableUserFirm, &UserFirm::GameFirm);
  methodDefiner(database, "UserFirm", "GameName", &DeclareTableUserFirm, &UserFirm::GameName);
  methodDefiner(database, "UserFirm", "FirmName", &DeclareTableUserFirm, &UserFirm::FirmName);
  methodDefiner(database, "UserFirm", "UserName", &DeclareTableUserFirm, &UserFirm::UserName);
  methodDefiner(database, "UserFirm", "Course_OID", &DeclareTableUserFirm, &UserFirm::Course_OID);
  methodDefiner(database, "UserFirm", "GameScenarioProdType", &DeclareTableUserFirm, &UserFirm::GameScenarioProdType);

  methodDefiner(database, "GamePeriod", "GameLink", &DeclareTableGamePeriod, &GamePeriod::GameLink);
#define KS_ADMIN_REGISTER_GAME_PERIOD(Type, Name, Member) \
  methodDefiner(database, "GamePeriod", #Name, &DeclareTableGamePeriod, &GamePeriod::Name);
  KS_ADMIN_GAME_PERIOD_VALUES(KS_ADMIN_REGISTER_GAME_PERIOD)
#undef KS_ADMIN_REGISTER_GAME_PERIOD

  methodDefiner(database, "GameFirmPeriod", "GameFirmLink", &DeclareTableGameFirmPeriod, &GameFirmPeriod::GameFirmLink);
  methodDefiner(database, "GameFirmPeriod", "Firm_OID", &DeclareTableGameFirmPeriod, &GameFirmPeriod::Firm_OID);
  methodDefiner(database, "GameFirmPeriod", "FirmName", &DeclareTableGameFirmPeriod, &GameFirmPeriod::FirmName);
  methodDefiner(database, "GameFirmPeriod", "HasOwner", &DeclareTableGameFirmPeriod, &GameFirmPeriod::HasOwner);
#define KS_ADMIN_REGISTER_FIRM_PERIOD(Type, Name, Member) \
  methodDefiner(database, "GameFirmPeriod", #Name, &DeclareTableGameFirmPeriod, &GameFirmPeriod::Name);
  KS_ADMIN_FIRM_PERIOD_VALUES(KS_ADMIN_REGISTER_FIRM_PERIOD)
#undef KS_ADMIN_REGISTER_FIRM_PERIOD

  methodDefiner(database, "User", "IsCourseAdministrator", &DeclareTableUser,
                static_cast<bool (User::*)() const>(&User::IsCourseAdministrator));
  methodDefiner(database, "User", "IsInternalUser", &DeclareTableUser, &User::IsInternalUser);
  methodDefiner(database, "User", "IsInternalAdmin", &DeclareTableUser,
                static_cast<bool (User::*)() const>(&User::IsInternalAdmin));
  methodDefiner(database, "User", "IsSimCoordinator", &DeclareTableUser,
                static_cast<bool (User::*)() const>(&User::IsSimCoordinator));
  methodDefiner(database, "User", "IsStudentSupport", &DeclareTableUser,
                static_cast<bool (User::*)() const>(&User::IsStudentSupport));
  methodDefiner(database, "User", "InstitutionName", &DeclareTableUser, &User::InstitutionName);

  methodDefiner(database, "CourseUser", "UserName", &DeclareTableCourseUser, &CourseUser::UserName);
  methodDefiner(database, "CourseUser", "IsCourseAdministrator", &DeclareTableCourseUser,
                &CourseUser::IsCourseAdministrator);

  methodDefiner(database, "Schedule", "Suspended", &DeclareTableSchedule,
                static_cast<bool (Schedule::*)() const>(&Schedule::Suspended));
  methodDefiner(database, "Schedule", "Completed", &DeclareTableSchedule,
                static_cast<bool (Schedule::*)() const>(&Schedule::Completed));
  methodDefiner(database, "Schedule", "TimeToEventStr", &DeclareTableSchedule, &Schedule::TimeToEventStr);
  methodDefiner(database, "Schedule", "InstitutionName", &DeclareTableSchedule, &Schedule::InstitutionName);
  methodDefiner(database, "Schedule", "CourseName", &DeclareTableSchedule, &Schedule::CourseName);
  methodDefiner(database, "Schedule", "WorldName", &DeclareTableSchedule, &Schedule::WorldName);
  methodDefiner(database, "Schedule", "CourseTimeZoneStr", &DeclareTableSchedule, &Schedule::CourseTimeZoneStr);
  methodDefiner(database, "Schedule", "TimeStampAsString", &DeclareTableSchedule, &Schedule::TimeStampAsString);
  methodDefiner(database, "Schedule", "MadeByUserName", &DeclareTableSchedule, &Schedule::MadeByUserName);
  methodDefiner(database, "Schedule", "CourseOID", &DeclareTableSchedule, &Schedule::CourseOID);
  methodDefiner(database, "Schedule", "EventTypeStr", &DeclareTableSchedule, &Schedule::EventTypeStr);
  methodDefiner(database, "Schedule", "SendStudentEmail", &DeclareTableSchedule,
                static_cast<bool (Schedule::*)() const>(&Schedule::SendStudentEmail));
  methodDefiner(database, "Schedule", "SendProfEmail", &DeclareTableSchedule,
                static_cast<bool (Schedule::*)() const>(&Schedule::SendProfEmail));
  methodDefiner(database, "Schedule", "IsSinglePlayerEvent", &DeclareTableSchedule, &Schedule::IsSinglePlayerEvent);
  methodDefiner(database, "Schedule", "IsOfflineEvent", &DeclareTableSchedule, &Schedule::IsOfflineEvent);
  methodDefiner(database, "Schedule", "Description", &DeclareTableSchedule,
                static_cast<LString (Schedule::*)() const>(&Schedule::Description));

  methodDefiner(database, "Course", "InstitutionName", &DeclareTableCourse, &Course::InstitutionName);
  methodDefiner(database, "Course", "TotalUserCount", &DeclareTableCourse, &Course::TotalUserCount);
  methodDefiner(database, "Course", "NonAdminUserCount", &DeclareTableCourse, &Course::NonAdminUserCount);
  methodDefiner(database, "Course", "AdminUserCount", &DeclareTableCourse, &Course::AdminUserCount);
  methodDefiner(database, "Course", "NumGames", &DeclareTableCourse, &Course::NumGames);
  methodDefiner(database, "Course", "SimCoordinatorName", &DeclareTableCourse, &Course::SimCoordinatorName);
  methodDefiner(database, "Course", "NumGamesSP", &DeclareTableCourse, &Course::NumGamesSP);
  methodDefiner(database, "Course", "NumGamesOffline", &DeclareTableCourse, &Course::NumGamesOffline);
  methodDefiner(database, "Course", "ProductTypeMainType", &DeclareTableCourse, &Course::ProductTypeMainType);
  methodDefiner(database, "Course", "ProductTypeLogicalName", &DeclareTableCourse, &Course::ProductTypeLogicalName);
  methodDefiner(database, "Course", "ProductTypePrimaryDisplayName", &DeclareTableCourse,
                &Course::ProductTypePrimaryDisplayName);
  methodDefiner(database, "Course", "ProductTypeDisplayName", &DeclareTableCourse, &Course::ProductTypeDisplayName);
  methodDefiner(database, "Course", "CurrentVersionStr", &DeclareTableCourse, &Course::CurrentVersionStr);
  methodDefiner(database, "Course", "CurrentVersionTipStr", &DeclareTableCourse, &Course::CurrentVersionTipStr);
  methodDefiner(database, "Course", "StatusStr", &DeclareTableCourse, &Course::StatusStr);
  methodDefiner(database, "Course", "TimeZoneStr", &DeclareTableCourse, &Course::TimeZoneStr);
#define KS_ADMIN_REGISTER_COURSE_FLAG(Name) \
  methodDefiner(database, "Course", #Name, &DeclareTableCourse, &Course::Name);
  KS_ADMIN_COURSE_STATUS_FLAGS(KS_ADMIN_REGISTER_COURSE_FLAG)
#undef KS_ADMIN_REGISTER_COURSE_FLAG
  methodDefiner(database, "Course", "DueToRetire", &DeclareTableCourse, &Course::DueToRetire);
  methodDefiner(database, "Course", "DueToRetireSP", &DeclareTableCourse, &Course::DueToRetireSP);
  methodDefiner(database, "Course", "NextEventOID", &DeclareTableCourse, &Course::NextEventOID);
  methodDefiner(database, "Course", "PrevEventOID", &DeclareTableCourse, &Course::PrevEventOID);

  methodDefiner(database, "KnownVersion", "NotesStr", &DeclareTableKnownVersion, &KnownVersion::NotesStr);
  methodDefiner(database, "KnownVersion", "StatusStr", &DeclareTableKnownVersion, &KnownVersion::StatusStr);
  methodDefiner(database, "KnownVersion", "ProductList", &DeclareTableKnownVersion, &KnownVersion::ProductList);
}
