#include "document/admin/user_item.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "document/dataclass/record_lists_impl.h"
#include "document/scenario/logic_types.h"
#include "document/server/property_values.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\useritem"

KS_DEFINE_TYPED_ITEM(UserItem)
KS_DEFINE_DATA_LIST(UserList)

namespace {

constexpr DWORD kNoId = 0xFFFFFFFF;
constexpr unsigned int kMostLoginDigits = 999;

bool SameLogin(const LString& a, const LString& b) { return a.length() == b.length() && to_lower(a) == to_lower(b); }

// Three-way compares as the sorts use them: a is the record already placed, b the one placed.
int CompareBytes(const LString& a, const LString& b) {
  const int order = a.compare(b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}
int CourseAdministratorsFirst(const UserItem& a, const UserItem& b) {
  if (a.IsCourseAdministrator() == b.IsCourseAdministrator()) return 0;
  return a.IsCourseAdministrator() ? -1 : 1;
}
int ByLowerName(const UserItem& a, const UserItem& b) { return CompareBytes(to_lower(a.Name()), to_lower(b.Name())); }
int ByNumber(DWORD a, DWORD b) { return a < b ? -1 : a > b ? 1 : 0; }

// Places each record after every record already placed that it does not come before, found by
// halving, so that records comparing equal keep their list order.
void SortUsers(UserList& list, const std::function<int(const UserItem& placed, const UserItem& next)>& compare) {
  std::vector<UserItem> sorted;
  sorted.reserve(list.Count());
  for (DWORD i = 0; i < list.Count(); ++i) {
    const UserItem& next = list[i];
    size_t low = 0, high = sorted.size();
    while (low < high) {
      const size_t middle = (low + high) / 2;
      if (compare(sorted[middle], next) <= 0)
        low = middle + 1;
      else
        high = middle;
    }
    sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(low), next);
  }
  list.Empty();
  for (const UserItem& user : sorted) list.Append(user);
}

LString NumAssignmentsKey(const ModelWhatChanged& what, const OId& object) {
  return DWord2Str(object.Number()) + ModelWhatChangedText(what) + "NumAss";
}
LString CourseLoginStatusKey(const OID_Course& course) { return DWord2Str(course.Number()) + "courseLoginStatus"; }

void RequireUserFound(int index, int line) {
  ::CheckCondition(index < 0, kSourcePath, line, "i < userDataArray->Count()", kPreCondition, true);
}

}  // namespace

UserItem::UserItem() : id(kNoId), extended(true) {}

LString UserItem::LoginStatusString(const LoginStatus& status) {
  switch (status) {
    case lsNoAccess: return "No Access";
    case lsReadOnly: return "Read Only";
    case lsFullAccess: return "Full Access";
    default: return "Unknown";
  }
}

LString UserItem::InstitutionName() const { return PropertyValue<LString>(data, "userInstName", LString()); }
void UserItem::InstitutionName(const LString& name) { SetPropertyValue<LString>(data, "userInstName", name); }
LString UserItem::CourseName() const { return PropertyValue<LString>(data, "userCourseName", LString()); }
void UserItem::CourseName(const LString& name) { SetPropertyValue<LString>(data, "userCourseName", name); }

DWORD UserItem::NumAssignments(const ModelWhatChanged& what, const OId& object) const {
  return PropertyValue<DWORD>(data, NumAssignmentsKey(what, object).c_str(), 0);
}
void UserItem::NumAssignments(const ModelWhatChanged& what, const OId& object, const unsigned int& count) {
  SetPropertyValue<DWORD>(data, NumAssignmentsKey(what, object).c_str(), count);
}

UserItem::LoginStatus UserItem::CourseLoginStatus(const OID_Course& course) const {
  return static_cast<LoginStatus>(PropertyValue<DWORD>(data, CourseLoginStatusKey(course).c_str(), lsUnknown));
}
void UserItem::CourseLoginStatus(const OID_Course& course, const LoginStatus& status) {
  SetPropertyValue<DWORD>(data, CourseLoginStatusKey(course).c_str(), status);
}

void UserItem::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

const UserItem& UserList::GetUser(const OID_User& user) const {
  const int index = GetIndexOfItem(user);
  RequireUserFound(index, __LINE__);
  return (*this)[static_cast<unsigned int>(index)];
}

const UserItem& UserList::GetUserByLogin(const LString& login) const {
  int index = -1;
  for (DWORD i = 0; i < Count() && index < 0; ++i)
    if (SameLogin((*this)[i].Login(), login)) index = static_cast<int>(i);
  RequireUserFound(index, __LINE__);
  return (*this)[static_cast<unsigned int>(index)];
}

void UserList::SortByName() {
  SortUsers(*this, [](const UserItem& a, const UserItem& b) {
    const int first = CourseAdministratorsFirst(a, b);
    return first != 0 ? first : ByLowerName(a, b);
  });
}

void UserList::SortByInstitutionName() {
  SortUsers(*this, [](const UserItem& a, const UserItem& b) {
    if (a.InstitutionName().length() == 0) return ByNumber(a.Institution().Number(), b.Institution().Number());
    int order = CompareBytes(to_lower(a.InstitutionName()), to_lower(b.InstitutionName()));
    if (order == 0) order = CourseAdministratorsFirst(a, b);
    return order != 0 ? order : ByLowerName(a, b);
  });
}

void UserList::SortByLoginStatus(const OID_Course& course) {
  SortUsers(*this, [&course](const UserItem& a, const UserItem& b) {
    int order = CourseAdministratorsFirst(a, b);
    if (order == 0) order = ByNumber(a.CourseLoginStatus(course), b.CourseLoginStatus(course));
    return order != 0 ? order : ByLowerName(a, b);
  });
}

void UserList::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  Shape::ForceLoadVersion(version);
}

bool LoginExist(const LString& login, const UserList& users) {
  const LString wanted = to_lower(login);
  for (DWORD i = 0; i < users.Count(); ++i)
    if (to_lower(users[i].Login()) == wanted) return true;
  return false;
}

void AddDigitToLogin(UserItem& user, const UserList& users) {
  KS_REQUIRE(user.Login().length() > 0);
  // Three digits more make at most 16 characters.
  KS_REQUIRE(user.Login().length() <= 13);
  for (unsigned int n = 1; n <= kMostLoginDigits; ++n) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03u", n);
    const LString candidate = user.Login() + digits;
    if (!LoginExist(candidate, users)) {
      user.Login(candidate);
      return;
    }
  }
  ThrowXmsg("Failed to automatically create a unique login name");
}
