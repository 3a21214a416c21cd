#include "document/admin/search_user_info.h"
#include "document/admin/user_item.h"
#include "document/admin/external_tool_group.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

UserItem User(DWORD oid, const char* name, const char* login = "", bool administrator = false) {
  UserItem user;
  user.SetOID(OID_User(oid));
  user.Name(name);
  user.Login(login);
  user.IsCourseAdministrator(administrator);
  return user;
}

std::string Names(const UserList& list) {
  std::string names;
  for (DWORD i = 0; i < list.Count(); ++i) names += Str(list[i].Name()) + " ";
  return names;
}

TEST(UserItem, DefaultsAndTheFieldsOfEachVersion) {
  UserItem user;
  EXPECT_EQ(user.Id(), 0xFFFFFFFFu);
  EXPECT_EQ(user.OID().Number(), 0u);
  EXPECT_EQ(user.GetLoadVersion().Number(), 6u);
  EXPECT_TRUE(user.WhenMade().IsNull());
  EXPECT_TRUE(user.IsInternalUser());
  // "id" -1, then 14 empty or zero fields, "extended" true, then the rest up to "whenRetired".
  const std::string first21 =
      "FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 "
      "00 00 00 00 00 00 00 00 00 00 00 00 ";
  struct Form {
    DWORD version;
    bool whenMade, data, externalId;
  } forms[] = {{6, true, true, true}, {5, false, true, true}, {4, false, true, false}, {3, false, false, false}};
  user.ExternalId("X");
  for (const Form& form : forms) {
    SCOPED_TRACE(form.version);
    UserItem older(user);
    older.ForceLoadVersion(VersionId(form.version));
    const std::string bytes = XdrHexOf(older);
    EXPECT_EQ(bytes.substr(24, first21.size()), first21);
    UserItem read;
    read.ExternalId("kept");
    ReadXdrHex(bytes, read);
    EXPECT_EQ(Str(read.ExternalId()), form.externalId ? "X" : "kept");
    EXPECT_EQ(read.GetLoadVersion().Number(), form.version);
  }
  // A stream without a version marker holds the first 21 fields only.
  UserItem unversioned;
  UserItem third(user);
  third.ForceLoadVersion(VersionId(3));
  ReadXdrHex(XdrHexOf(third).substr(24), unversioned);
  EXPECT_EQ(unversioned.GetLoadVersion().Number(), 0u);
  EXPECT_FATAL(unversioned.ForceLoadVersion(VersionId(1)), "::Compare(x, loadVersion) <= 0");
}

TEST(UserItem, PrivilegesStatusesAndNamedValues) {
  UserItem user;
  user.PrivilegeLevel(0x8000);
  user.IsReadOnlyUser(true);
  user.IsInternalAdmin(true);
  user.IsReadOnlyUser(false);
  EXPECT_EQ(user.PrivilegeLevel(), 0xC000u);
  EXPECT_TRUE(user.IsInternalAdmin());
  struct Status {
    DWORD value;
    const char* text;
  } statuses[] = {{0, "Unknown"}, {1, "No Access"}, {2, "Read Only"}, {3, "Unknown"}, {8, "Full Access"}, {32, "Unknown"}};
  for (const Status& s : statuses)
    EXPECT_EQ(Str(UserItem::LoginStatusString(static_cast<UserItem::LoginStatus>(s.value))), s.text);

  EXPECT_EQ(user.CourseLoginStatus(OID_Course(37)), UserItem::lsUnknown);
  user.CourseLoginStatus(OID_Course(37), UserItem::lsReadOnly);
  user.CourseLoginStatus(OID_Course(37), UserItem::lsFullAccess);
  EXPECT_EQ(user.CourseLoginStatus(OID_Course(37)), UserItem::lsFullAccess);
  user.NumAssignments(whCourse, OId(5), 2);
  user.NumAssignments(whGameFirm, OId(5), 3);
  EXPECT_EQ(user.NumAssignments(whCourse, OId(5)), 2u);
  EXPECT_EQ(user.NumAssignments(whGameFirm, OId(5)), 3u);
  UserItem read;
  ReadXdrHex(XdrHexOf(user), read);
  EXPECT_EQ(read.CourseLoginStatus(OID_Course(37)), UserItem::lsFullAccess);
  EXPECT_EQ(read.NumAssignments(whCourse, OId(5)), 2u);
}

TEST(UserList, LooksUpLoginsIgnoringCaseAndMakesUniqueOnes) {
  UserList list;
  list.Append(User(1, "Jo", "jsmith"));
  list.Append(User(2, "Al", "jsmith001"));
  EXPECT_EQ(list.GetUserByLogin("JSmith").OID().Number(), 1u);
  EXPECT_FATAL(list.GetUserByLogin("jsmit"), "i < userDataArray->Count()");
  EXPECT_TRUE(LoginExist("JSMITH", list));
  EXPECT_FALSE(LoginExist("jsmith", UserList()));

  UserItem user = User(3, "New", "jsmith");
  AddDigitToLogin(user, list);
  EXPECT_EQ(Str(user.Login()), "jsmith002");
  UserItem alone = User(4, "Alone", "unique");
  AddDigitToLogin(alone, list);
  EXPECT_EQ(Str(alone.Login()), "unique001");
  UserItem tooLong = User(5, "Long", "abcdefghijklmn");
  EXPECT_FATAL(AddDigitToLogin(tooLong, list), "user.Login().length() <= 13");
  UserList full;
  for (int n = 1; n <= 999; ++n) {
    char login[16];
    std::snprintf(login, sizeof login, "ab%03d", n);
    full.Append(User(static_cast<DWORD>(n), "x", login));
  }
  UserItem taken = User(1000, "Taken", "ab");
  EXPECT_XMSG(AddDigitToLogin(taken, full), "Failed to automatically create a unique login name");
  EXPECT_EQ(Str(taken.Login()), "ab");

  EXPECT_FALSE(list.Modify(User(9, "nobody")));
  list.RemoveByIndex(list.Count());
  EXPECT_EQ(list.Count(), 2u);
  UserItem old = User(7, "Old");
  old.ForceLoadVersion(VersionId(4));
  list.Append(old);
  EXPECT_EQ(list[2].GetLoadVersion().Number(), 6u);
}

TEST(UserList, SortsKeepTheOrderOfEqualRecords) {
  UserList list;
  list.Append(User(1, "bob"));
  list.Append(User(2, "Ann"));
  list.Append(User(3, "BOB"));
  list.Append(User(4, "Zed", "", true));
  list.SortByName();
  EXPECT_EQ(Names(list), "Zed Ann bob BOB ");

  UserList byInstitution;
  UserItem a = User(1, "a"), b = User(2, "b"), c = User(3, "c");
  a.Institution(OID_Institution(5));
  b.Institution(OID_Institution(5));
  c.Institution(OID_Institution(2));
  for (const UserItem& user : {a, b, c}) byInstitution.Append(user);
  byInstitution.SortByInstitutionName();
  EXPECT_EQ(Names(byInstitution), "c a b ");

  UserList byStatus;
  const OID_Course course(37);
  struct Entry {
    const char* name;
    UserItem::LoginStatus status;
    bool administrator;
  } entries[] = {{"full", UserItem::lsFullAccess, false},
                 {"read", UserItem::lsReadOnly, false},
                 {"none", UserItem::lsNoAccess, false},
                 {"admin", UserItem::lsFullAccess, true}};
  for (const Entry& e : entries) {
    UserItem user = User(1, e.name, "", e.administrator);
    user.CourseLoginStatus(course, e.status);
    byStatus.Append(user);
  }
  byStatus.SortByLoginStatus(course);
  EXPECT_EQ(Names(byStatus), "admin none read full ");
}

TEST(SearchUserInfo, OldFormsCarryAVersionWordOfTheirOwn) {
  SearchUserInfo search;
  search.ByName("a");
  search.ByLogin("l");
  search.ByExtID("x");
  // Name "a", two empty criteria, then login, course and outside identifier.
  const std::string criteria = "00 00 00 01 61 00 00 00 00 00 00 00 00 00 00 00 ";
  EXPECT_EQ(XdrHexOf(search), "00 00 FF 00 00 00 00 04 " + criteria +
                                  "00 00 00 01 6C 00 00 00 00 00 00 00 00 00 00 01 78 00 00 00");
  search.ForceLoadVersion(VersionId(0));
  EXPECT_EQ(XdrHexOf(search), "00 00 00 01 " + criteria.substr(0, criteria.size() - 1));
  EXPECT_EQ(search.GetLoadVersion().Number(), 1u);

  SearchUserInfo read;
  ReadXdrHex("00 00 00 02 " + criteria.substr(0, criteria.size() - 1), read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 2u);
  EXPECT_EQ(Str(read.ByLogin()), "");
  read.ForceLoadVersion(VersionId(5));
  EXPECT_EQ(XdrHexOf(read).substr(0, 24), "00 00 FF 00 00 00 00 05 ");
}

TEST(ExternalToolGroupItem, CopiesStreamWithoutAVersion) {
  const ExternalToolGroupItem made;
  EXPECT_FALSE(made.WhenMade().IsNull());
  EXPECT_EQ(made.ExternalToolType(), ExternalToolGroupItem::ettDefault);
  EXPECT_EQ(XdrHexOf(made).substr(0, 24), "00 00 FF 00 00 00 00 01 ");
  const ExternalToolGroupItem copy(made);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(XdrHexOf(copy), XdrHexOf(made).substr(24));
  ExternalToolGroupItem read;
  ReadXdrHex(XdrHexOf(copy), read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 0u);

  ExternalToolGroupList list;
  list.Append(made);
  list.Append(made);
  EXPECT_EQ(list.GetIndexOfItem(OID_ExternalToolGroup(4)), -1);
  list.ForceLoadVersion(VersionId(0));
  EXPECT_EQ(list[1].GetLoadVersion().Number(), 0u);
  EXPECT_FATAL(list.ForceLoadVersion(VersionId(1)), "::Compare(x, loadVersion) <= 0");
  list.Clear();
  EXPECT_EQ(XdrHexOf(list), "00 00 00 00");
}

}  // namespace
