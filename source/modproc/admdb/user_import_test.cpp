#include "modproc/admdb/user_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect/dbbase/named_values.h"
#include "document/admin/import_users.h"
#include "modproc/admdb/admin_data_system.h"
#include "modproc/admdb/game_admin.h"
#include "support/lstring_text.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;
using testing_support::Str;

namespace {

class UserImportChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA,
                                                      "admin"));
    Institution institution;
    institution.Name("Inst");
    inst = Add(institution);
    User rec;
    rec.LoginName("ann");
    rec.Password("pw");
    rec.Name("Ann");
    rec.EMail("ann@example.org");
    rec.Institution_OID(inst);
    ann = Add(rec);
    Course course;
    course.Institution_OID(inst);
    crs = Add(course);
    CourseUser member;
    member.Course_OID(crs);
    member.User_OID(ann);
    Add(member);
  }
  void TearDown() override { admin::TheDatabase()->Close(); }

  static ImportUser Row(const char* login, const char* name, const char* email,
                        ImportUser::ResolveMethod method = ImportUser::rmReport) {
    ImportUser row;
    row.Login(login);
    row.Name(name);
    row.Email(email);
    row.SetResolveMethod(method);
    return row;
  }
  // Each conflict as "pos:type:text".
  std::vector<std::string> Conflicts(const std::vector<ImportUser>& rows, const OID_Course& course = OID_Course()) {
    ImportUserList list;
    for (const ImportUser& row : rows) list.Append(row);
    result = ImportUserResult();
    const DWORD count = ValidateUsersForImport(result, list, inst, course);
    std::vector<std::string> texts;
    for (DWORD i = 0; i < result.Conflicts().Count(); ++i) {
      VarArray fields;
      ND_Peek(ImportUserConflict::MyDataDefinition(), result.Conflicts()[i], fields);
      texts.push_back(Str(static_cast<LString>(fields["pos"])) + ":" + Str(static_cast<LString>(fields["type"])) + ":" +
                      Str(static_cast<LString>(fields["msg"])));
    }
    EXPECT_EQ(count, texts.size());
    return texts;
  }

  ScratchFolder folder;
  OID_Institution inst;
  OID_User ann;
  OID_Course crs;
  ImportUserResult result;
};

TEST_F(UserImportChecks, ConflictsByStage) {
  ImportUser foreign = Row("x", "X", "");
  foreign.Institution(OID_Institution(DWORD{99}));
  const struct {
    const char* stage;
    std::vector<ImportUser> rows;
    OID_Course course;
    std::vector<std::string> expected;
  } cases[] = {
      {"institution", {foreign, Row("bob", "Bob", ""), Row("bob", "Bob", "")}, OID_Course(),
       {"0:0:Institution for this user is not the same as the one you are trying to import into"}},
      {"within the list", {Row("bob", "Bob", ""), Row("bob", "Robert", ""), Row("", "Cy", "c@x"), Row("", "Cy", "c@x")},
       OID_Course(), {"1:1:Duplicate login name", "3:1:Duplicate name and email address"}},
      {"a new row may repeat a name", {Row("", "Cy", ""), Row("", "Cy", "", ImportUser::rmImportAsNew)}, OID_Course(), {}},
      {"against the institution", {Row("", "Ann", "ann@example.org"), Row("ann", "Other", "")}, OID_Course(),
       {"0:2:Duplicate name and email address"}},
      {"no course, no course check", {Row("ann", "Ann", "")}, OID_Course(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(Conflicts(c.rows, c.course), c.expected);
  }
  // A matching login binds the row to the stored user, which the course check then finds.
  EXPECT_EQ(Conflicts({Row("ann", "Ann", "")}, crs),
            (std::vector<std::string>{"0:0:User has already been assigned to the course"}));
  EXPECT_TRUE(Conflicts({Row("ann", "Ann", "", ImportUser::rmUpdateExisting)}, crs).empty());
  EXPECT_EQ(result.Users()[0].OID(), ann);
  EXPECT_EQ(result.Users()[0].Institution(), inst);
  // Discarded rows take no part; an unknown identifier is a conflict unless imported as new.
  ImportUser gone = Row("zed", "Zed", "");
  gone.SetOID(OID_User(DWORD{4242}));
  EXPECT_EQ(Conflicts({gone, Row("ann", "Dup", "", ImportUser::rmSkip)}),
            (std::vector<std::string>{"0:0:Cannot find the user when trying to update, user might have been removed"}));
  EXPECT_EQ(result.Users().Count(), 1u);
  gone.SetResolveMethod(ImportUser::rmImportAsNew);
  EXPECT_TRUE(Conflicts({gone}).empty());
  EXPECT_FALSE(::Valid(result.Users()[0].OID()));
}

}  // namespace
