#include "model/admin/admin_records.h"

#include <limits>

#include "collect/containers/two_tuple.h"
#include "collect/containers/variable.h"
#include "document/admin/course_item.h"
#include "document/firm/firm_names.h"
#include "document/scenario/shocks_effects.h"
#include "document/scenario/world_access.h"
#include "standard/app_kinds.h"
#include "standard/debug_log.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/string_stream.h"
#include "standard/time_zone.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\model\\admin\\admin_records"

namespace {

// A link read from stored data that names no record: a message, never a crash.
void RequireAdminLink(bool found, const char* check) {
  if (!found) throw Xmsg(check);
}

template <class Cursor, class Key, class Id>
Cursor AdminLinkCursor(const Id& id, const char* check) {
  Cursor cursor{Key(id)};
  RequireAdminLink(cursor.Valid(), check);
  return cursor;
}

WorldLookupData AdminWorldData(const OID_Game& game) { return AccessWorldData(game); }

WORD LowWord(DWORD value) { return static_cast<WORD>(value & 0xFFFF); }
DWORD DWord(WORD value) { return value; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Game

CourseObjectCursor Game::CourseLink() const {
  return AdminLinkCursor<CourseObjectCursor, CourseObjectKey>(Course_OID(), "course.Valid()");
}

InstitutionObjectCursor Game::InstitutionLink() const {
  const CourseObjectCursor course = CourseLink();
  return AdminLinkCursor<InstitutionObjectCursor, InstitutionObjectKey>(AdminRow(course).Institution_OID(), "cursor.Valid()");
}

GameFirmGameFirmCursor Game::Firms() const {
  GameFirmGameFirmCursor cursor;
  cursor.Restrict(GameFirmGameFirmKey(ObjectId()));
  return cursor;
}

GamePeriodGameCursor Game::Periods() const {
  GamePeriodGameCursor cursor;
  cursor.Restrict(GamePeriodGameKey(ObjectId()));
  return cursor;
}

GamePeriod::GamePeriodRangeCursor Game::ReportPeriods() const {
  GamePeriod::GamePeriodRangeCursor cursor;
  cursor.Restrict(GamePeriodGameKey(ObjectId()));
  cursor.SetFirstPeriod(StartPeriod());
  cursor.SetLastPeriod(CurrentPeriod());
  return cursor;
}

LString Game::CourseName() const { return AdminRow(CourseLink()).CourseName(); }
LString Game::InstitutionName() const { return AdminRow(InstitutionLink()).Name(); }
OId Game::Institution_OID() const { return AdminRow(CourseLink()).Institution_OID(); }

FirmNameList Game::FirmNames() const {
  FirmNameList names;
  const TwoTupleList properties = Data();
  if (const TwoTuple* entry = properties.Find("FirmNameList"))
    names = static_cast<TwoTupleList>(static_cast<const Variable&>(*entry));
  return names;
}

void Game::FirmNames(const FirmNameList& names) {
  TwoTupleList properties = Data();
  properties -= "FirmNameList";
  properties += TwoTuple("FirmNameList", static_cast<TwoTupleList>(names));
  Data(properties);
}

LogicTypeData Game::LogicData() const { return AdminWorldData(ObjectId()).LogicData(); }
WorldLookupData::Period Game::LookupPeriod(unsigned int period) const {
  return AdminWorldData(ObjectId()).GetPeriod(period);
}
bool Game::IsActive() const { return AdminWorldData(ObjectId()).IsActive(); }
bool Game::CanLogin() const { return AdminWorldData(ObjectId()).CanLogin(); }
WORD Game::CurrentPeriod() const { return LowWord(AdminWorldData(ObjectId()).CurrentPeriod()); }
WORD Game::StartPeriod() const { return LowWord(AdminWorldData(ObjectId()).StartPeriod()); }
WORD Game::FirstDecisionPeriod() const { return LowWord(AdminWorldData(ObjectId()).FirstDecisionPeriod()); }
WORD Game::FirstReportPeriod() const { return LowWord(AdminWorldData(ObjectId()).FirstReportPeriod()); }
WORD Game::NumOnlineUsers() const { return LowWord(AdminWorldData(ObjectId()).NumOnlineUsers()); }
LString Game::EventNonce() const { return AdminWorldData(ObjectId()).EventNonce(); }

WORD Game::NumFirms() const {
  const GameFirmGameFirmCursor cursor = Firms();
  KS_REQUIRE(cursor.Items() <= WORD_MAX);
  return static_cast<WORD>(cursor.Items());
}

WORD Game::NumUsers() const {
  WORD res = 0;
  GameFirmGameFirmCursor firms = Firms();
  for (firms.ToFirst(); firms.Valid(); firms += 1) {
    UserFirmFirmUserCursor users;
    users.Restrict(UserFirmFirmUserKey(static_cast<OID_GameFirm>(firms)));
    KS_REQUIRE(DWord(res) + users.Items() <= WORD_MAX);
    res = static_cast<WORD>(res + users.Items());
  }
  return res;
}

bool GameCourse_ActiveGameCursor::FilterValid() const {
  if (!GameCourseCursor::FilterValid()) return false;
  const Game& game = (*this)();
  const WorldLookupData world = AdminWorldData(game.ObjectId());
  return world.IsActive() && world.CurrentPeriod() != 0;
}

// ---------------------------------------------------------------------------------------------
// GameFirm and UserFirm

GameObjectCursor GameFirm::GameLink() const {
  GameObjectCursor cursor;
  cursor.Restrict(GameObjectKey(Game_OID()));
  RequireAdminLink(cursor.Items() == 1, "cursor.Items() == 1");
  cursor.ToFirst();
  return cursor;
}

OId GameFirm::Course_OID() const { return AdminRow(GameLink()).Course_OID(); }
CourseObjectCursor GameFirm::CourseLink() const { return AdminRow(GameLink()).CourseLink(); }
InstitutionObjectCursor GameFirm::InstitutionLink() const { return AdminRow(GameLink()).InstitutionLink(); }
OId GameFirm::Institution_OID() const { return AdminRow(GameLink()).Institution_OID(); }

GameFirmPeriodGameFirmCursor GameFirm::ResultsPeriod() const {
  const GameObjectCursor game = GameLink();
  GameFirmPeriodGameFirmCursor cursor;
  cursor.Restrict(GameFirmPeriodGameFirmKey(ObjectId(), static_cast<short>(AdminRow(game).CurrentPeriod())));
  return cursor;
}

GameFirmPeriodGameFirmCursor GameFirm::AllPeriods() const {
  GameLink();
  GameFirmPeriodGameFirmCursor firmpers;
  firmpers.Restrict(GameFirmPeriodGameFirmKey(ObjectId()));
  RequireAdminLink(firmpers.Valid(), "firmpers.Valid()");
  return firmpers;
}

GameFirmPeriod::GameFirmPeriodRangeCursor GameFirm::ReportPeriods() const {
  const GameObjectCursor game = GameLink();
  RequireAdminLink(game.Valid(), "game.Valid()");
  GameFirmPeriod::GameFirmPeriodRangeCursor firmpers;
  firmpers.Restrict(GameFirmPeriodGameFirmKey(ObjectId()));
  firmpers.SetFirstPeriod(AdminRow(game).StartPeriod());
  firmpers.SetLastPeriod(AdminRow(game).CurrentPeriod());
  RequireAdminLink(firmpers.Valid(), "firmpers.Valid()");
  return firmpers;
}

LString GameFirm::NewName() const {
  const WorldLookupData world = AdminWorldData(Game_OID());
  return "Firm" + DWord2Str(Firm_OID().Number()) + ":" + world.GetFirm(Firm_OID()).NewName();
}

double GameFirm::NetInjectionSoFar() const {
  double sum = 0;
  GameFirmPeriod::GameFirmPeriodRangeCursor periods = ReportPeriods();
  for (periods.ToFirst(); periods.Valid(); periods += 1)
    sum += AdminRow(periods).MiscEquityInjection() - AdminRow(periods).MiscEquityWithdrawal();
  return sum;
}

double GameFirm::DecisionMiscEquityInjection() const {
  return AdminWorldData(Game_OID()).GetFirm(Firm_OID()).Injections().EquityInjection();
}

double GameFirm::DecisionMiscEquityWithdrawal() const {
  return AdminWorldData(Game_OID()).GetFirm(Firm_OID()).Injections().EquityWithdrawal();
}

bool GameFirm::HasRobot() const {
  GameFirmPeriodGameFirmCursor results = ResultsPeriod();
  results.ToFirst();
  return results.Valid() && AdminRow(results).HasRobot();
}

bool GameFirm::RobotScenarioScriptingOnly() const {
  GameFirmPeriodGameFirmCursor results = ResultsPeriod();
  results.ToFirst();
  return results.Valid() && AdminRow(results).RobotScenarioScriptingOnly();
}

UserFirmFirmUserCursor GameFirm::UserFirmSet() const {
  UserFirmFirmUserCursor cursor;
  cursor.Restrict(UserFirmFirmUserKey(ObjectId()));
  return cursor;
}

GameFirmObjectCursor UserFirm::GameFirm() const {
  return AdminLinkCursor<GameFirmObjectCursor, GameFirmObjectKey>(GameFirm_OID(), "cursor.Valid()");
}

UserObjectCursor UserFirm::UserLink() const {
  return AdminLinkCursor<UserObjectCursor, UserObjectKey>(User_OID(), "cursor.Valid()");
}

OId UserFirm::Game_OID() const { return AdminRow(GameFirm()).Game_OID(); }
OId UserFirm::Institution_OID() const { return AdminRow(GameFirm()).Institution_OID(); }

OId UserFirm::Course_OID() const {
  const GameObjectCursor game = AdminRow(GameFirm()).GameLink();
  return AdminRow(game).Course_OID();
}

DWORD UserFirm::GameScenarioProdType() const {
  const GameObjectCursor game = AdminRow(GameFirm()).GameLink();
  return AdminRow(game).ScenarioProdType();
}

LString UserFirm::GameName() const {
  const GameObjectCursor game = AdminRow(GameFirm()).GameLink();
  return AdminRow(game).Name();
}

LString UserFirm::FirmName() const { return AdminRow(GameFirm()).FirmName(); }
LString UserFirm::UserName() const { return AdminRow(UserLink()).Name(); }

// ---------------------------------------------------------------------------------------------
// User and CourseUser

InstitutionObjectCursor User::InstitutionLink() const {
  KS_REQUIRE(::Valid(Institution_OID()));
  return AdminLinkCursor<InstitutionObjectCursor, InstitutionObjectKey>(Institution_OID(), "cursor.Valid()");
}

LString User::InstitutionName() const {
  if (IsInternalUser()) return "Internal Institution";
  return AdminRow(InstitutionLink()).Name();
}

UserObjectCursor CourseUser::UserLink() const {
  return AdminLinkCursor<UserObjectCursor, UserObjectKey>(User_OID(), "cursor.Valid()");
}

CourseObjectCursor CourseUser::CourseLink() const {
  return AdminLinkCursor<CourseObjectCursor, CourseObjectKey>(Course_OID(), "cursor.Valid()");
}

LString CourseUser::UserName() const { return AdminRow(UserLink()).Name(); }
bool CourseUser::IsCourseAdministrator() const { return AdminRow(UserLink()).IsCourseAdministrator(); }
OId CourseUser::Institution_OID() const { return AdminRow(CourseLink()).Institution_OID(); }

// ---------------------------------------------------------------------------------------------
// Course

InstitutionObjectCursor Course::InstitutionLink() const {
  return AdminLinkCursor<InstitutionObjectCursor, InstitutionObjectKey>(Institution_OID(), "cursor.Valid()");
}

LString Course::InstitutionName() const { return AdminRow(InstitutionLink()).Name(); }

CourseUserCourseUserCursor Course::Users() const {
  CourseUserCourseUserCursor cursor;
  cursor.Restrict(CourseUserCourseUserKey(ObjectId()));
  return cursor;
}

GameCourseCursor Course::Games() const {
  GameCourseCursor cursor;
  cursor.Restrict(GameCourseKey(ObjectId()));
  return cursor;
}

DWORD Course::TotalUserCount() const { return Users().Items(); }

DWORD Course::AdminUserCount() const {
  DWORD count = 0;
  CourseUserCourseUserCursor members = Users();
  for (members.ToFirst(); members.Valid(); members += 1) count += AdminRow(members).IsCourseAdministrator() ? 1 : 0;
  return count;
}

DWORD Course::NonAdminUserCount() const { return TotalUserCount() - AdminUserCount(); }


LString Course::SimCoordinatorName() const {
  if (!::Valid(SimCoordinator_OID())) return "N/A";
  const UserObjectCursor user{UserObjectKey(SimCoordinator_OID())};
  if (!user.Valid()) {
    DebugString("Course::SimCoordinatorName: Error - SimCoordinator_OID=" + DWord2Str(SimCoordinator_OID().Number()) +
                    ", is not a valid user",
                kSourcePath, __LINE__);
    return "ERROR";
  }
  return AdminRow(user).Name();
}

namespace {

DWORD CourseGamesOfProduct(const OID_Course& course, DWORD prodType) {
  GameCourseScenarioProdTypeCursor cursor;
  cursor.Restrict(GameCourseScenarioProdTypeKey(course, prodType));
  return cursor.Items();
}

VersionInfo VersionOfCourse(const OID_KnownVersion& id) {
  const KnownVersionObjectCursor cursor{KnownVersionObjectKey(id)};
  RequireAdminLink(cursor.Valid(), "cursor.Valid()");
  return AdminRow(cursor).Version();
}

LString CourseVersionText(bool has, const OID_KnownVersion& id) {
  return has ? VersionOfCourse(id).Formatted() : LString("5.67.0.0");
}

DateTime RetirementDue(const DateTime& made, DWORD days) {
  if (made == DateTime() || days == 0) return made;
  return made + Duration(days, 0, 0, 0);
}

bool WholeCourseEvent(const Schedule&, const OId&) { return true; }

bool WorldEvent(const Schedule& event, const OId& world) {
  return event.ParentType() == Schedule::kParentCourse ||
         (event.ParentType() == Schedule::kParentWorld && event.ParentOID() == world);
}

}  // namespace

DWORD Course::NumGames() const { return CourseGamesOfProduct(ObjectId(), ClientProduct(CurrProductType())); }
DWORD Course::NumGamesSP() const { return CourseGamesOfProduct(ObjectId(), SoloProduct(CurrProductType())); }
DWORD Course::NumGamesOffline() const { return CourseGamesOfProduct(ObjectId(), OfflineProduct(CurrProductType())); }

DWORD Course::ProductTypeMainType() const { return static_cast<DWORD>(GetProductType(CurrProductType())); }
LString Course::ProductTypeLogicalName() const { return ::LogicalName(CurrProductType()); }
LString Course::ProductTypePrimaryDisplayName() const { return PrimaryDisplayName(CurrProductType()); }
LString Course::ProductTypeDisplayName() const { return DisplayName(CurrProductType()); }

VersionInfo Course::CurrentVersion() const { return VersionOfCourse(CurrentVersion_OID()); }
VersionInfo Course::CurrentVersionTip() const { return VersionOfCourse(CurrentVersionTip_OID()); }
LString Course::CurrentVersionStr() const { return CourseVersionText(HasCurrentVersion(), CurrentVersion_OID()); }
LString Course::CurrentVersionTipStr() const {
  return CourseVersionText(HasCurrentVersionTip(), CurrentVersionTip_OID());
}
LString Course::StatusStr() const { return CourseItem::CourseStatusStr(Status()); }

LString Course::TimeZoneStr() const {
  StringStream text;
  text << TimeZone();
  return text.Text();
}

#define KS_ADMIN_DEFINE_COURSE_FLAG(Name) \
  bool Course::Name() const { return CourseItem::Name(Status()); }
KS_ADMIN_COURSE_STATUS_FLAGS(KS_ADMIN_DEFINE_COURSE_FLAG)
#undef KS_ADMIN_DEFINE_COURSE_FLAG

DateTime Course::DueToRetire() const { return RetirementDue(WhenMade(), DaysToRetirement()); }
DateTime Course::DueToRetireSP() const { return RetirementDue(WhenMade(), DaysToRetirementSP()); }
OId Course::NextEventOID() const { return NextCourseEvent(ObjectId(), &WholeCourseEvent, OId()); }
OId Course::PrevEventOID() const { return PrevCourseEvent(ObjectId(), &WholeCourseEvent, OId()); }
LString Course::AnnouncementsText() const { return HasAnnouncements() ? Announcements() : LString(); }

// ---------------------------------------------------------------------------------------------
// A course's events

OId NextCourseEvent(const OID_Course& course, bool (*belongs)(const Schedule& event, const OId& world),
                    const OId& world) {
  const DateTime threshold = DateTime::GetUTCSystemDateTime() - Duration(90);
  ScheduleTargetTypeCursor events;
  if (!events.Find(ScheduleTargetTypeKey(DWORD{Schedule::kParentCourse}, OId(course.Number()), threshold), GE))
    return OId();
  for (; events.Valid(); events += 1) {
    const Schedule& event = AdminRow(events);
    if (event.TargetOID() != OId(course.Number())) break;
    if (!belongs(event, world) || event.Suspended() || event.Completed()) continue;
    return event.ObjectId();
  }
  return OId();
}

OId PrevCourseEvent(const OID_Course& course, bool (*belongs)(const Schedule& event, const OId& world),
                    const OId& world) {
  ScheduleTargetTypeCursor events;
  events.Restrict(ScheduleTargetTypeKey(DWORD{Schedule::kParentCourse}, OId(course.Number())));
  for (events.ToLast(); events.Valid(); events -= 1) {
    const Schedule& event = AdminRow(events);
    if (belongs(event, world) && (event.Suspended() || event.Completed())) return event.ObjectId();
  }
  return OId();
}

// ---------------------------------------------------------------------------------------------
// The world's further values

LString Game::CurrentVersionStr() const { return AdminRow(CourseLink()).CurrentVersionStr(); }
LString Game::CurrentVersionTipStr() const { return AdminRow(CourseLink()).CurrentVersionTipStr(); }

bool Game::CourseIsFinished() const {
  const CourseObjectCursor cursor{CourseObjectKey(Course_OID())};
  RequireAdminLink(cursor.Valid(), "cursor.Valid()");
  return AdminRow(cursor).IsFinished();
}

LString Game::CourseTimeZoneStr() const { return AdminRow(CourseLink()).TimeZoneStr(); }

LString Game::ProductTypeLogicalName() const { return LogicalName(ScenarioProdType()); }
WORD Game::MaxNumDecisionPeriods() const { return LowWord(AdminWorldData(ObjectId()).MaxNumDecisionPeriods()); }
WORD Game::MaxNumProjectsPerPeriod() const { return LowWord(AdminWorldData(ObjectId()).MaxNumProjectsPerPeriod()); }
WORD Game::MaxNumProducts() const { return LowWord(AdminWorldData(ObjectId()).MaxNumProducts()); }
WORD Game::MaxNumProductsPerSegment() const {
  return LowWord(AdminWorldData(ObjectId()).MaxNumProductsPerSegment());
}
WORD Game::NumChannels() const { return LowWord(AdminWorldData(ObjectId()).NumChannels()); }
WORD Game::NumSegments() const { return LowWord(AdminWorldData(ObjectId()).NumSegments()); }
DWORD Game::ProcessId() const { return AdminWorldData(ObjectId()).ProcessId(); }
DWORD Game::ThreadId() const { return AdminWorldData(ObjectId()).ThreadId(); }
LString Game::_DBLocation() const { return AdminWorldData(ObjectId()).DBLocation(); }
LString Game::_DBName() const { return AdminWorldData(ObjectId()).DBName(); }

OId Game::NextEventOID() const {
  if (IsSolo(ScenarioProdType()) || IsOffline(ScenarioProdType())) return OId();
  return NextCourseEvent(Course_OID(), &WorldEvent, OId(ObjectId().Number()));
}

OId Game::PrevEventOID() const { return PrevCourseEvent(Course_OID(), &WorldEvent, OId(ObjectId().Number())); }

DateTime Game::WhenLastEvent() const {
  const OId previous = PrevEventOID();
  if (!::Valid(previous)) return WhenMade();
  const ScheduleObjectCursor cursor{ScheduleObjectKey(OID_Schedule(previous.Number()))};
  RequireAdminLink(cursor.Valid(), "cursor.Valid()");
  return AdminRow(cursor).TimeStamp1();
}
