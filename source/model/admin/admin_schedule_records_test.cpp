#include "model/admin/admin_schedule_records.h"

#include <gtest/gtest.h>

#include <string>

#include "model/admin/admin_records.h"
#include "modproc/admdb/admin_data_system.h"
#include "standard/exceptions.h"
#include "support/lstring_text.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;
using testing_support::Str;

namespace {

TEST(ScheduleRecord, FlagsAndNamedValuesKeepTheirOthers) {
  Schedule event;
  event.Flags(8);
  event.Suspended(true);
  EXPECT_EQ(event.Flags(), 12);
  event.Completed(false);
  EXPECT_EQ(event.Flags(), 4);

  event.Type(DWORD{1});
  EXPECT_TRUE(event.SendStudentEmail());
  EXPECT_FALSE(event.SendProfEmail());
  EXPECT_EQ(Str(event.Description()), "Rollback");
  event.SendProfEmail(true);
  event.Description("Term end");
  event.SendStudentEmail(false);
  EXPECT_TRUE(event.SendProfEmail());
  EXPECT_FALSE(event.SendStudentEmail());
  EXPECT_EQ(Str(event.Description()), "Term end");
  event.Description("");
  EXPECT_EQ(Str(event.Description()), "Rollback");

  event.EventPlayerType(6);
  EXPECT_FALSE(event.IsSinglePlayerEvent());
  EXPECT_FALSE(event.IsOfflineEvent());
  event.StartTime(DateTime::GetUTCSystemDateTime());
  EXPECT_EQ(Str(event.TimeToEventStr()), "");
}

class AdminVersionRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA, "admin"));
  }
  void TearDown() override { admin::TheDatabase()->Close(); }
  ScratchFolder folder;
};

TEST_F(AdminVersionRecords, ACourseEventBelongsToAllWorldsAndAMissingMakerIsUnknown) {
  Schedule event;
  event.ParentType(Schedule::kParentCourse);
  event.ParentOID(OId(LONG{42}));
  EXPECT_EQ(Str(event.WorldName()), "All Worlds");
  EXPECT_EQ(event.CourseOID(), 42u);
  EXPECT_THROW(event.InstitutionName(), Xmsg);
  EXPECT_EQ(Str(event.MadeByUserName()), "Unknown");
  event.MadeByUser_OID(OID_User(LONG{7}));
  EXPECT_EQ(Str(event.MadeByUserName()), "Unknown");
}

// Text and list blobs stored in XDR form on the table-file engine and read back from a record
// that has not loaded them; a version's parts and an upgrade's missing start.
TEST_F(AdminVersionRecords, BlobContentsRoundTripThroughTheTable) {
  KnownVersion version;
  version.MajorVersion(6);
  version.MinorVersion(41);
  version.SubVersion1(2);
  version.Notes("First release");
  KnownVersionObjectCursor versions;
  ASSERT_TRUE(versions.Insert(version));
  const OID_KnownVersion stored = versions;

  const KnownVersionObjectCursor again{KnownVersionObjectKey(stored)};
  ASSERT_TRUE(again.Valid());
  const KnownVersion read = *again;
  EXPECT_EQ(Str(read.NotesStr()), "First release");
  EXPECT_EQ(Str(read.ProductList()), "");
  const VersionInfo parts = read.Version();
  EXPECT_EQ(parts.MajorVersion(), 6u);
  EXPECT_EQ(parts.MinorVersion(), 41u);
  EXPECT_EQ(parts.SubVersion1(), 2u);
  EXPECT_EQ(parts.SubVersion2(), 0u);

  Upgrade upgrade;
  upgrade.ToVersion_OID(stored);
  EXPECT_EQ(upgrade.FromVersion().MajorVersion(), 0u);
  EXPECT_EQ(upgrade.ToVersion().MinorVersion(), 41u);
  upgrade.FromVersion_OID(OID_KnownVersion(LONG{999}));
  EXPECT_THROW(upgrade.FromVersion(), Xmsg);
}

// A stored blob of no bytes (a damaged or foreign file) reads as the empty content, also after
// storing and reading the record back; a text set into a record is cut to the field's width.
TEST_F(AdminVersionRecords, AnEmptyStoredBlobReadsAsEmptyAndTextsAreCutToTheirWidth) {
  Institution institution;
  institution.Name(std::string(300, 'x').c_str());
  EXPECT_EQ(Str(institution.Name()).size(), 255u);
  institution.LogicalName("school");
  institution.Notes("to be replaced");
  const ModelRecordParts parts = InstitutionTableSpec.parts(institution);
  ASSERT_EQ(parts.blobCount, 1u);
  parts.blobs[0].Replace(Blob());
  EXPECT_EQ(Str(institution.Notes()), "");
  InstitutionObjectCursor institutions;
  ASSERT_TRUE(institutions.Insert(institution));
  const InstitutionObjectCursor stored{InstitutionObjectKey(static_cast<OID_Institution>(institutions))};
  ASSERT_TRUE(stored.Valid());
  const Institution read = AdminRow(stored);
  EXPECT_EQ(Str(read.Notes()), "");
  EXPECT_EQ(Str(read.LogicalName()), "school");
}

}  // namespace
