#include "document/admin/course_item.h"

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

TEST(CourseItem, ANewCourseIsActiveWithTheHallOfFameOptions) {
  const CourseItem course;
  EXPECT_EQ(course.Status(), CourseItem::kDefaultStatus);
  EXPECT_TRUE(course.IsActive());
  EXPECT_TRUE(course.CollectHOFData() && course.CollectSPHOFData() && course.ShowHOF() &&
              course.ShowHOFTeamMembers() && course.ShowSPHOFTeamMembers() && course.SPKeepFirmNameOnRestore());
  EXPECT_FALSE(course.ShowSPAdminControls() || course.ShowSPHOF() || course.DisableSPRollback() ||
               course.MPKeepFirmNameOnRestore() || course.IsTemplate());
  EXPECT_EQ(Str(CourseItem::CourseStatusStr(course.Status())), "Active");
  EXPECT_EQ(course.SPMaxNumDecisionPeriods(), 10u);
  EXPECT_EQ(course.MaxNumProducts(), 0xFFFFFFFFu);
  EXPECT_EQ(course.AllowedClientTypes(), 1u);
  CourseItem read;
  ReadXdrHex(XdrHexOf(course), read);
  EXPECT_EQ(XdrHexOf(read), XdrHexOf(course));
  EXPECT_EQ(read.GetLoadVersion().Number(), 19u);
}

TEST(CourseItem, StatusWordParts) {
  struct Case {
    DWORD word;
    const char* text;
  } texts[] = {{0, "Unknown"},
               {5, "Unknown"},
               {0x10 | 0x100 | (1u << 19) | 1, "Demo, Template, NoRollback, Prep"},
               {0x40 | 6, "Internal, Zap SP"},
               {0xA0 | 4, "UCorvel, Halvane, Zap All"}};
  for (const Case& c : texts) EXPECT_EQ(Str(CourseItem::CourseStatusStr(c.word)), c.text) << c.word;
  EXPECT_TRUE(CourseItem::IsZapped(DWORD{5}));

  CourseItem course;
  course.Status(0xF2);
  course.SetCourseState(CourseItem::csFinished);
  EXPECT_EQ(course.Status(), 0xF3u);
  course.Status(0x0F000002);
  course.SetCourseAutoCreate(CourseItem::cacQuarterly);
  EXPECT_EQ(course.Status(), 0x4F000002u);
  EXPECT_EQ(course.GetCourseAutoCreate(), CourseItem::cacQuarterly);
  EXPECT_FATAL(course.SetCourseState(CourseItem::csNULL), "x != csNULL");
  EXPECT_EQ(course.Status(), 0x4F000002u);
  course.Status(0);
  course.IsTemplate(true);
  EXPECT_EQ(course.Status(), 0x100u);
  course.IsTemplate(false);
  course.MPKeepFirmNameOnRestore(true);
  EXPECT_EQ(course.Status(), 0x800000u);
  EXPECT_EQ(Str(CourseItem::CourseAutoCreateStr(CourseItem::cacBiAnnual)), "Bi-Annual");
  EXPECT_EQ(Str(CourseItem::CourseAutoCreateStr(static_cast<CourseItem::ENUM_CourseAutoCreate>(9))), "Unknown");
}

TEST(CourseItem, OlderFormsKeepWhatTheyDoNotCarry) {
  CourseItem course;
  course.Name("C");
  course.SPMaxNumDecisionPeriods(4);
  course.CourseCustomCSS("css");
  course.OAuthSharedSecret("s");
  course.ForceLoadVersion(VersionId(15));
  const std::string v15 = XdrHexOf(course);
  CourseItem read;
  ReadXdrHex(v15, read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 15u);
  EXPECT_EQ(read.SPMaxNumDecisionPeriods(), 10u);
  EXPECT_EQ(Str(read.OAuthSharedSecret()), "");
  EXPECT_EQ(Str(read.CourseCustomCSS()), "css");
  read.MaxNumProducts(3);
  EXPECT_EQ(XdrHexOf(read), v15);
  const CourseItem copy(read);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 19u);
  EXPECT_NE(XdrHexOf(copy), v15);
  read = copy;
  EXPECT_EQ(read.GetLoadVersion().Number(), 15u);

  // Version 7 carries every placeholder and "currentVersionOID" but no later field; a stream
  // without a version word is read as version 0.
  CourseItem seven;
  seven.ForceLoadVersion(VersionId(7));
  CourseItem readSeven;
  readSeven.CourseCustomCSS("kept");
  ReadXdrHex(XdrHexOf(seven), readSeven);
  EXPECT_EQ(Str(readSeven.CourseCustomCSS()), "kept");
  CourseItem zero;
  zero.ForceLoadVersion(VersionId(0));
  const std::string unversioned = XdrHexOf(zero);
  EXPECT_EQ(unversioned.size() + 24 + 12, XdrHexOf(seven).size());  // no marker, no "currentVersionOID"
  CourseItem readZero;
  ReadXdrHex(unversioned, readZero);
  EXPECT_EQ(readZero.GetLoadVersion().Number(), 0u);
  EXPECT_FATAL(readZero.ForceLoadVersion(VersionId(1)), "::Compare(x, loadVersion) <= 0");
}

TEST(CourseItem, EventDatesAndDueDates) {
  CourseItem course;
  EXPECT_TRUE(course.NextEvent().IsNull());
  course.NextEvent(DateTime::GetUTCSystemDateTime());
  const DateTime later = DateTime::GetUTCSystemDateTime() + Duration(3, 0, 0, 0);
  course.NextEvent(later);
  EXPECT_EQ(course.NextEvent(), later);

  EXPECT_TRUE(course.DueToExpire().IsNull());
  course.DaysToRetirement(30);
  EXPECT_TRUE(course.DueToExpire().IsNull());
  const DateTime made = DateTime::GetUTCSystemDateTime();
  course.WhenMade(made);
  EXPECT_EQ(course.DueToExpire(), made + Duration(30, 0, 0, 0));
  EXPECT_EQ(course.DueToExpireSP(), made);
}

}  // namespace
