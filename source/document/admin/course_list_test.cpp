#include "document/admin/course_list.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "standard/duration.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

CourseItem Course(DWORD id, const char* institution, const char* name, DWORD users = 0) {
  CourseItem course;
  course.CourseOID(OID_Course(id));
  course.InstitutionName(institution);
  course.Name(name);
  course.NumUsers(users);
  return course;
}

std::string Ids(const CourseList& list) {
  std::string ids;
  for (DWORD i = 0; i < list.Count(); ++i) ids += std::to_string(list[i].CourseOID().Number()) + " ";
  return ids;
}

TEST(CourseList, SortsAscendingAndDescendingByEachKey) {
  CourseList list;
  list.Append(Course(1, "b", "x", 3));
  list.Append(Course(2, "A", "y", 10));
  list.Append(Course(3, "a", "x", 2));
  struct Case {
    void (CourseList::*sort)(const bool&);
    bool ascending;
    const char* ids;
  } cases[] = {
      {&CourseList::SortByNumUsers, true, "3 1 2 "},
      {&CourseList::SortByNumUsers, false, "2 1 3 "},
      {&CourseList::SortByInstNameCourseName, true, "3 2 1 "},
      // Same institution (case aside) and due date: equal, so the former order stays
      // ascending and turns round descending.
      {&CourseList::SortByInstAndExpiry, true, "3 2 1 "},
      {&CourseList::SortByInstAndExpiry, false, "1 2 3 "},
      {&CourseList::SortByExpiry, true, "1 2 3 "},
      {&CourseList::SortByNextEvent, true, "3 2 1 "},
  };
  for (const Case& c : cases) {
    (list.*c.sort)(c.ascending);
    EXPECT_EQ(Ids(list), c.ids);
  }
  CourseList empty;
  empty.SortByWhenMade(true);
  EXPECT_EQ(empty.Count(), 0u);

  // A course made long ago with no days to retirement is due at its making; a null one first.
  CourseList byExpiry;
  CourseItem made = Course(5, "i", "m");
  made.WhenMade(DateTime::GetUTCSystemDateTime());
  CourseItem due = Course(6, "i", "d");
  due.WhenMade(DateTime::GetUTCSystemDateTime() - Duration(40, 0, 0, 0));
  due.DaysToRetirement(30);
  byExpiry.Append(made);
  byExpiry.Append(due);
  byExpiry.Append(Course(7, "i", "n"));
  byExpiry.SortByExpiry(true);
  EXPECT_EQ(Ids(byExpiry), "7 6 5 ");
}

TEST(CourseList, FindsModifiesAndRemovesByIdentifier) {
  CourseList list;
  list.Append(Course(0, "i", "none"));
  list.Append(Course(4, "i", "four"));
  EXPECT_EQ(list.Find(OID_Course(4)), 1u);
  EXPECT_EQ(list.Find(OID_Course(5)), CourseList::NPOS);
  EXPECT_FATAL(list.Find(OID_Course(0)), "::Valid(a)");
  EXPECT_FATAL(list.Modify(Course(5, "i", "x")), "pos != NPOS");
  list.Modify(Course(4, "i", "changed"));
  EXPECT_EQ(Str(list[1].Name()), "changed");
  list.Remove(Course(9, "", ""));
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_FATAL(list.Remove(2), "index < courseArray->Count()");
  list.ForceLoadVersion(VersionId(12));
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 12u);
  CourseList read;
  ReadXdrHex(XdrHexOf(list), read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 12u);
  EXPECT_EQ(Str(read[1].Name()), "changed");
}

}  // namespace
