// `CourseList`: the course records handed to the public-access interfaces and the
// administrator's client, found by identifier and re-ordered for display by eleven keys.
//
// A data class (dataclass/data_record.h) registered as "CourseList", current version 19,
// copies at version 19: stream and field table "loadVersion", "courseArray" (the records).
// `ForceLoadVersion` lowers the list's version and then each record's (each checking
// "::Compare(x, loadVersion) <= 0" against its own).
//
// The sorts are stable: ascending keeps the former order of records that compare equal,
// descending is the exact reverse of ascending. Names compare ignoring case, dates by day then
// second (a null date first), counts and identifiers as unsigned numbers.
#pragma once

#include "document/admin/course_item.h"
#include "document/dataclass/record_lists.h"

class CourseList : public DataList<CourseList, CourseItem, OID_Course> {
 public:
  static constexpr char kClassName[] = "CourseList";
  static constexpr DWORD kCurrentVersion = 19;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr const char* kItemsName = "courseArray";
  static constexpr unsigned int NPOS = 0xFFFFFFFF;

  // Fatal "index < courseArray->Count()" past the end.
  void Remove(const unsigned int& index);
  // The first record of that course, if any.
  void Remove(const CourseItem& course);
  // Fatal "pos != NPOS" when the course is not in the list.
  void Modify(const CourseItem& course);
  // The first index of that course, or NPOS (fatal "::Valid(a)" for the identifier 0).
  unsigned int Find(const OID_Course& a) const;
  void Clear() { Empty(); }

  void SortByInstAndExpiry(const bool& ascending);
  void SortByExpiry(const bool& ascending);
  void SortByInstNameCourseName(const bool& ascending);
  void SortByWhenMade(const bool& ascending);
  void SortByPrevEvent(const bool& ascending);
  void SortByNextEvent(const bool& ascending);
  void SortByFirstWorldWhenMade(const bool& ascending);
  void SortByNumUsers(const bool& ascending);
  void SortByNumGames(const bool& ascending);
  void SortByNumGamesSP(const bool& ascending);
  void SortByNumGamesOffline(const bool& ascending);

  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_DATA_LIST(CourseList)
