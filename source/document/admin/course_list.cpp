#include "document/admin/course_list.h"

#include "document/dataclass/record_lists_impl.h"
#include "document/scenario/logic_types.h"
#include "document/server/server_records_support.h"
#include "standard/check.h"

#define kSourcePath "source\\document\\coursdat"

KS_DEFINE_DATA_LIST(CourseList)

namespace {

// Three-way compares of the sort keys.
int CompareNumbers(DWORD a, DWORD b) { return a < b ? -1 : a > b ? 1 : 0; }
int CompareDates(const DateTime& a, const DateTime& b) {
  const int byDay = CompareNumbers(a.Julian(), b.Julian());
  return byDay != 0 ? byDay : CompareNumbers(a.Seconds(), b.Seconds());
}
int CompareNames(const LString& a, const LString& b) {
  const int order = a.icompare(b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}
int ByInstitutionThenCourse(const CourseItem& a, const CourseItem& b) {
  const int byInstitution = CompareNames(a.InstitutionName(), b.InstitutionName());
  return byInstitution != 0 ? byInstitution : CompareNames(a.Name(), b.Name());
}

using CourseCompare = int (*)(const CourseItem&, const CourseItem&);

void SortCourses(CourseList& list, CourseCompare compare, bool ascending) {
  SortListStably(
      list, [compare](const CourseItem& a, const CourseItem& b) { return compare(a, b) < 0; }, ascending);
}

// The ten sorts with a key followed by the institution and course names.
#define KS_COURSE_KEY_SORT_(Operation, KeyCompare)                                      \
  void CourseList::Operation(const bool& ascending) {                                   \
    SortCourses(                                                                        \
        *this,                                                                          \
        [](const CourseItem& a, const CourseItem& b) {                                  \
          const int byKey = KeyCompare;                                                 \
          return byKey != 0 ? byKey : ByInstitutionThenCourse(a, b);                    \
        },                                                                              \
        ascending);                                                                     \
  }

}  // namespace

void CourseList::Remove(const unsigned int& index) {
  ::CheckCondition(index >= Count(), kSourcePath, __LINE__, "index < courseArray->Count()", kPreCondition, true);
  RemoveByIndex(index);
}

void CourseList::Remove(const CourseItem& course) {
  const int index = GetIndexOfItem(course.CourseOID());
  if (index >= 0) RemoveByIndex(static_cast<unsigned int>(index));
}

void CourseList::Modify(const CourseItem& course) {
  const int pos = course.CourseOID().Number() == 0 ? -1 : GetIndexOfItem(course.CourseOID());
  ::CheckCondition(pos < 0, kSourcePath, __LINE__, "pos != NPOS", kPreCondition, true);
  (*this)[static_cast<unsigned int>(pos)] = course;
}

unsigned int CourseList::Find(const OID_Course& a) const {
  ::CheckCondition(a.Number() == 0, kSourcePath, __LINE__, "::Valid(a)", kPreCondition, true);
  const int index = GetIndexOfItem(a);
  return index < 0 ? NPOS : static_cast<unsigned int>(index);
}

void CourseList::SortByInstAndExpiry(const bool& ascending) {
  SortCourses(
      *this,
      [](const CourseItem& a, const CourseItem& b) {
        const int byInstitution = CompareNames(a.InstitutionName(), b.InstitutionName());
        return byInstitution != 0 ? byInstitution : CompareDates(a.DueToExpire(), b.DueToExpire());
      },
      ascending);
}

void CourseList::SortByExpiry(const bool& ascending) {
  SortCourses(
      *this,
      [](const CourseItem& a, const CourseItem& b) {
        const int byDate = CompareDates(a.DueToExpire(), b.DueToExpire());
        return byDate != 0 ? byDate : CompareNumbers(a.CourseOID().Number(), b.CourseOID().Number());
      },
      ascending);
}

void CourseList::SortByInstNameCourseName(const bool& ascending) { SortCourses(*this, &ByInstitutionThenCourse, ascending); }

KS_COURSE_KEY_SORT_(SortByWhenMade, CompareDates(a.WhenMade(), b.WhenMade()))
KS_COURSE_KEY_SORT_(SortByPrevEvent, CompareDates(a.PrevEvent(), b.PrevEvent()))
KS_COURSE_KEY_SORT_(SortByNextEvent, CompareDates(a.NextEvent(), b.NextEvent()))
KS_COURSE_KEY_SORT_(SortByFirstWorldWhenMade, CompareDates(a.FirstWorldWhenMade(), b.FirstWorldWhenMade()))
KS_COURSE_KEY_SORT_(SortByNumUsers, CompareNumbers(a.NumUsers(), b.NumUsers()))
KS_COURSE_KEY_SORT_(SortByNumGames, CompareNumbers(a.NumGames(), b.NumGames()))
KS_COURSE_KEY_SORT_(SortByNumGamesSP, CompareNumbers(a.NumGamesSP(), b.NumGamesSP()))
KS_COURSE_KEY_SORT_(SortByNumGamesOffline, CompareNumbers(a.NumGamesOffline(), b.NumGamesOffline()))
#undef KS_COURSE_KEY_SORT_

void CourseList::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
  for (DWORD i = 0; i < Count(); ++i) (*this)[i].ForceLoadVersion(version);
}
