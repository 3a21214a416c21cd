#include "document/server/login_server_data.h"

#include <gtest/gtest.h>

#include <string>

#include "document/admin/institution_item.h"
#include "document/admin/user_item.h"
#include "standard/string_stream.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

TEST(LoginServerDataUser, StreamsEveryFieldWithoutAVersion) {
  LoginServerData::User user;
  user.Name("Ann");
  user.Login("ann");
  user.Password(MD5Hash("secret"));
  user.TextPassword("secret");
  user.ObjectId(OID_User(4));
  user.PrivilegeLevel(0x100);
  user.Retired(true);
  const std::string bytes = XdrHexOf(user);
  EXPECT_EQ(bytes.substr(0, 48), "00 00 00 03 41 6E 6E 00 00 00 00 03 61 6E 6E 00 ");  // "Ann", "ann"
  EXPECT_EQ(bytes.substr(48, 12), "00 00 00 10 ");                                    // the digest block
  LoginServerData::User read;
  ReadXdrHex(bytes, read);
  EXPECT_EQ(Str(read.Password().Readable()), Str(MD5Hash("secret").Readable()));
  EXPECT_EQ(Str(read.TextPassword()), "secret");
  EXPECT_EQ(read.ObjectId().Number(), 4u);
  EXPECT_TRUE(read.Retired());
  StructuredStringInStream text;
  text << read;
  EXPECT_EQ(Str(text.Text()).find("version"), std::string::npos);

  struct Level {
    DWORD privilege;
    bool superUser, courseAdministrator;
  } levels[] = {{0x8000, true, false}, {0x8100, true, true}, {0x100, false, true}, {0, false, false}};
  for (const Level& level : levels) {
    user.PrivilegeLevel(level.privilege);
    EXPECT_EQ(user.IsSuperUser(), level.superUser) << level.privilege;
    EXPECT_EQ(user.IsCourseAdministrator(), level.courseAdministrator) << level.privilege;
  }
  EXPECT_TRUE(user.IsInternalUser());
  user.InstitutionOID(OID_Institution(2));
  EXPECT_FALSE(user.IsInternalUser());
}

TEST(LoginServerDataCourse, StatusPredicates) {
  struct Row {
    DWORD status;
    bool active, zapped, templ, offlineWebApp, anyState;
  } rows[] = {{0x102, true, false, true, false, true}, {0x5, false, true, false, false, true},
              {1u << 21, false, false, false, true, false}};
  for (const Row& row : rows) {
    LoginServerData::Course course;
    course.Status(row.status);
    EXPECT_EQ(course.IsActive(), row.active);
    EXPECT_EQ(course.IsZapped(), row.zapped);
    EXPECT_EQ(course.IsTemplate(), row.templ);
    EXPECT_EQ(course.CanOfflineWebApp(), row.offlineWebApp);
    EXPECT_EQ(course.IsInPrep() || course.IsActive() || course.IsFinished() || course.IsReadyForDelete() ||
                  course.IsReadyForDeleteSP() || course.IsZapped(),
              row.anyState);
  }
}

TEST(LoginServerDataLists, StreamTheirItemsUnderList) {
  LoginServerData::CourseList courses;
  LoginServerData::Course course;
  course.CourseName("Bikes 101");
  course.StudentPassword("s3");
  course.NumGames(4);
  courses.Add(course);
  LoginServerData::CourseList read;
  ReadXdrHex(XdrHexOf(courses), read);
  ASSERT_EQ(read.Count(), 1u);
  EXPECT_EQ(read[0].NumGames(), 4u);
  EXPECT_EQ(Str(read[0].StudentPassword()), "s3");
  LoginServerData::InstitutionList institutions;
  StructuredStringInStream text;
  text << institutions;
  EXPECT_NE(Str(text.Text()).find("list"), std::string::npos);
  EXPECT_EQ(XdrHexOf(institutions), "00 00 00 00");
}

TEST(LoginServerDataConversions, FillTheDocumentsWithoutSecretsTheyDoNotHold) {
  LoginServerData::User user;
  user.Name("Ann");
  user.Password(MD5Hash("secret"));
  user.TextPassword("secret");
  user.ExternalId("ext");
  user.PrivilegeLevel(0x100);
  UserItem item;
  item.Phone("555");
  item << user;
  EXPECT_EQ(Str(item.Name()), "Ann");
  EXPECT_TRUE(item.IsCourseAdministrator());
  EXPECT_EQ(Str(item.Password()), "");
  EXPECT_EQ(Str(item.ExternalId()), "");
  EXPECT_EQ(Str(item.Phone()), "555");

  LoginServerData::Course course;
  course.CourseName("Bikes");
  course.Status(0x102);
  course.NumGamesSP(2);
  course.WhenStart(DateTime::GetUTCSystemDateTime());
  CourseItem courseItem;
  const DateTime start = courseItem.WhenStart();
  courseItem.Notes("kept");
  courseItem << course;
  EXPECT_EQ(Str(courseItem.Name()), "Bikes");
  EXPECT_EQ(courseItem.Status(), 0x102u);
  EXPECT_EQ(courseItem.NumGamesSP(), 2u);
  EXPECT_EQ(courseItem.WhenStart(), start);
  EXPECT_EQ(Str(courseItem.Notes()), "kept");

  LoginServerData::Institution institution;
  institution.InstitutionName("College");
  institution.Keywords("k");
  InstitutionItem institutionItem;
  institutionItem << institution;
  EXPECT_EQ(Str(institutionItem.Name()), "College");
}

}  // namespace
