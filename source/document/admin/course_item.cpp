#include "document/admin/course_item.h"

#include "document/dataclass/data_record_impl.h"
#include "document/scenario/logic_types.h"
#include "document/server/property_values.h"
#include "standard/check.h"
#include "standard/duration.h"

#define kSourcePath "source\\document\\coursdat"

KS_DEFINE_TYPED_ITEM(CourseItem)

namespace {

constexpr DWORD kNoLimit = 0xFFFFFFFF;
constexpr DWORD kDefaultSPDecisionPeriods = 10;
constexpr DWORD kWindowsClient = 1;

DateTime DueAfter(const DateTime& made, DWORD days) {
  if (made.IsNull() || days == 0) return made;
  return made + Duration(days, 0, 0, 0);
}

}  // namespace

CourseItem::CourseItem()
    : spMaxNumDecisionPeriods(kDefaultSPDecisionPeriods),
      maxNumProjectsPerPeriod(kNoLimit),
      maxNumProducts(kNoLimit),
      maxNumProductsPerSegment(kNoLimit),
      status(kDefaultStatus),
      allowedClientTypes(kWindowsClient) {}

void CourseItem::SetCourseState(ENUM_CourseState x) {
  KS_REQUIRE(x != csNULL);
  status = (status & ~0xFu) | (x & 0xFu);
}

void CourseItem::SetCourseAutoCreate(ENUM_CourseAutoCreate period) {
  status = (status & 0x0FFFFFFFu) | ((period & 0xFu) << 28);
}

LString CourseItem::CourseStatusStr(const DWORD& word) {
  LString text;
  const auto add = [&text](const char* part) {
    if (text.length() != 0) text += ", ";
    text += part;
  };
  if (IsDemo(word)) add("Demo");
  if (IsUCorvel(word)) add("UCorvel");
  if (IsHalvane(word)) add("Halvane");
  if (IsInternal(word)) add("Internal");
  if (IsTemplate(word)) add("Template");
  if (DisableSPRollback(word)) add("NoRollback");
  switch (GetCourseState(word)) {
    case csInPrep: add("Prep"); break;
    case csActive: add("Active"); break;
    case csFinished: add("Finished"); break;
    case csReadyForDelete: add("Zap All"); break;
    case csReadyForDeleteSP: add("Zap SP"); break;
    default: add("Unknown"); break;
  }
  return text;
}

LString CourseItem::CourseAutoCreateStr(ENUM_CourseAutoCreate period) {
  switch (period) {
    case cacNONE: return "Not Applicable";
    case cacContextId: return "Context Id";
    case cacAnnual: return "Annual";
    case cacBiAnnual: return "Bi-Annual";
    case cacQuarterly: return "Quarterly";
    case cacMonthly: return "Monthly";
  }
  return "Unknown";
}

DateTime CourseItem::NextEvent() const { return PropertyValue<DateTime>(data, "screen_NextEvent", DateTime()); }
void CourseItem::NextEvent(const DateTime& when) { SetPropertyValue<DateTime>(data, "screen_NextEvent", when); }
DateTime CourseItem::PrevEvent() const { return PropertyValue<DateTime>(data, "screen_PrevEvent", DateTime()); }
void CourseItem::PrevEvent(const DateTime& when) { SetPropertyValue<DateTime>(data, "screen_PrevEvent", when); }
DateTime CourseItem::FirstWorldWhenMade() const {
  return PropertyValue<DateTime>(data, "screen_FirstWorldWhenMade", DateTime());
}
void CourseItem::FirstWorldWhenMade(const DateTime& when) {
  SetPropertyValue<DateTime>(data, "screen_FirstWorldWhenMade", when);
}

DateTime CourseItem::DueToExpire() const { return DueAfter(whenMade, daysToRetirement); }
DateTime CourseItem::DueToExpireSP() const { return DueAfter(whenMade, daysToRetirementSP); }

void CourseItem::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}
