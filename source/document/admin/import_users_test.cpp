#include "document/admin/import_users.h"

#include <gtest/gtest.h>

#include <string>

#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;

TEST(ImportUser, StreamsTheUserRecordThenTheMethod) {
  UserItem user;
  user.Login("ann");
  ImportUser row(user);
  EXPECT_EQ(row.GetResolveMethod(), ImportUser::rmReport);
  row.SetResolveMethod(ImportUser::rmImportAsNew);
  EXPECT_EQ(XdrHexOf(row), XdrHexOf(user) + " 00 00 00 02");
  ImportUser read;
  ReadXdrHex(XdrHexOf(row), read);
  EXPECT_EQ(read.GetResolveMethod(), ImportUser::rmImportAsNew);
  EXPECT_EQ(std::string(read.Login().c_str()), "ann");
}

TEST(ImportUserList, OldListsWriteRowsOfVersionThree) {
  struct Case {
    DWORD list, rows;
  } cases[] = {{5, 5}, {4, 4}, {3, 3}, {2, 3}};
  for (const Case& c : cases) {
    ImportUserList list;
    list.Append(ImportUser());
    list.ForceLoadVersion(VersionId(c.list));
    EXPECT_EQ(list[0].GetLoadVersion().Number(), c.rows) << c.list;
  }
}

TEST(ImportUserConflict, EachKindStreamsItsFields) {
  struct Case {
    ImportUserConflict conflict;
    const char* fields;  // after the version and position: "otherPos", "userOID", "type"
  } cases[] = {
      {ImportUserConflict(4, "m"), "FF FF FF FF 00 00 00 00 00 00 00 00"},
      {ImportUserConflict(4, DWORD{7}, "m"), "00 00 00 07 00 00 00 00 00 00 00 01"},
      {ImportUserConflict(4, OId(9), "m"), "FF FF FF FF 00 00 00 09 00 00 00 02"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(XdrHexOf(c.conflict), std::string("00 00 FF 00 00 00 00 06 00 00 00 04 00 00 00 01 6D 00 00 00 ") + c.fields);

  ImportUserResult result;
  ImportUserConflictList conflicts;
  conflicts.Append(cases[0].conflict);
  result.Conflicts(conflicts);
  ImportUserList users;
  users.Append(ImportUser());
  result.Users(users);
  result.ForceLoadVersion(VersionId(5));
  EXPECT_EQ(result.Conflicts().GetLoadVersion().Number(), 5u);
  EXPECT_EQ(result.Conflicts()[0].GetLoadVersion().Number(), 5u);
  EXPECT_EQ(result.Users()[0].GetLoadVersion().Number(), 5u);
  ImportUserResult read;
  ReadXdrHex(XdrHexOf(result), read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 5u);
  EXPECT_EQ(read.Conflicts().Count(), 1u);
  EXPECT_EQ(read.Users().Count(), 1u);
}

}  // namespace
