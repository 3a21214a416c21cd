#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/client_context_stack.h"
#include "server/lds/client_lds.h"
#include "standard/app_kinds.h"
#include "standard/exceptions.h"
#include "standard/program_version.h"

namespace {

struct FileVersion {
  const char* name;
  const char* version;
};

LocalVersionList Installed(const std::vector<FileVersion>& files) {
  LocalVersionList list;
  for (const FileVersion& file : files) list.Append(LocalVersion(file.name, VersionInfo(LString(file.version))));
  return list;
}

class UpgradeCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      saved = GetProgramVersion();
      hadVersion = true;
    } catch (const Xmsg&) {
    }
    ProgramVersion running;
    static_cast<VersionInfo&>(running) = VersionInfo(LString("6.90.0.0"));
    SetProgramVersion(running);

    kind = ProdTypeFromLogicalName("SwckCW");
    LoginServerData::Course course;
    course.ObjectId(OID_Course(10));
    course.CurrentVersion(VersionInfo(LString("6.68.0.0")));
    course.CurrentVersionTip(VersionInfo(LString("6.70.0.2")));
    course.CurrProductType(kind);
    store.Add(course);
    KnownVersionItem selectable;
    selectable.OID(OID_KnownVersion(1));
    selectable.Version(VersionInfo(LString("6.69.0.0")));
    selectable.Status(vsSelectable);
    store.Add(selectable);
  }
  void TearDown() override {
    if (hadVersion) SetProgramVersion(saved);
  }

  // The check as a client of that kind and reported version runs it.
  ClientUpgradeCheck Run(const std::vector<FileVersion>& files, DWORD course, DWORD clientKind,
                         const char* reported = "6.60.0.0", bool readOnly = false) {
    ClientContext context;
    context.SetProdType(clientKind);
    context.ClientVersion(VersionInfo(LString(reported)));
    PushRPCClientContext(context);
    ClientUpgradeCheck check;
    check.ClientIsReadOnly(readOnly);
    try {
      store.GetListOfUpgrades3(check, Installed(files), OId(course));
    } catch (...) {
      PopRPCClientContext();
      throw;
    }
    PopRPCClientContext();
    return check;
  }

  ClientLDS2 store;
  DWORD kind = 0;
  ProgramVersion saved;
  bool hadVersion = false;
};

bool NothingSet(const ClientUpgradeCheck& check) {
  return check.DownloadURL().empty() && check.DownloadMessage().empty() && !check.Error();
}

bool StartsWith(const LString& text, const char* prefix) {
  return std::string(text.c_str()).rfind(prefix, 0) == 0;
}

TEST_F(UpgradeCheck, CourseClients) {
  // Current, with the upgrade tool's own version left out.
  EXPECT_TRUE(NothingSet(Run({{"ksupgrade", "7.1.0.0"}, {"a", "6.70.0.2"}, {"b", "6.70.0.2"}}, 10, kind)));

  // Above the minimum: an optional download through the page.
  const ClientUpgradeCheck optional = Run({{"a", "6.69.0.0"}}, 10, kind);
  EXPECT_TRUE(optional.DownloadIsOptional());
  EXPECT_TRUE(StartsWith(optional.DownloadMessage(), "A newer version of"));
  EXPECT_TRUE(StartsWith(optional.DownloadURL(), "https://www."));
  EXPECT_FALSE(optional.Error());

  // Below the minimum and too old for the browser download: the two written instructions.
  const ClientUpgradeCheck required = Run({{"a", "6.67.0.0"}}, 10, kind);
  EXPECT_TRUE(required.DownloadURL().empty());
  EXPECT_TRUE(StartsWith(required.UpgradeErrorMsg(), "You require a newer version of"));
  EXPECT_TRUE(StartsWith(required.BenchUpgradeErrorMsg(), "Sorry, you are using the wrong version of"));

  // Inconsistent files: the version the client reported is used instead.
  const ClientUpgradeCheck inconsistent = Run({{"a", "6.70.0.2"}, {"b", "6.70.0.3"}}, 10, kind, "6.69.0.0");
  EXPECT_TRUE(inconsistent.DownloadIsOptional());
  EXPECT_FALSE(inconsistent.DownloadURL().empty());
}

TEST_F(UpgradeCheck, ReadOnlyClientsNeedASupportedVersion) {
  EXPECT_TRUE(NothingSet(Run({{"a", "6.69.0.0"}}, 10, kind, "6.60.0.0", true)));
  const ClientUpgradeCheck unknown = Run({{"a", "6.69.0.1"}}, 10, kind, "6.60.0.0", true);
  EXPECT_TRUE(unknown.DownloadURL().empty());
  EXPECT_TRUE(StartsWith(unknown.UpgradeErrorMsg(), "You require a newer version of"));
}

TEST_F(UpgradeCheck, WrongProgramAndTheAdministratorProgram) {
  const DWORD other = ProdTypeFromLogicalName("AdvCI");
  const ClientUpgradeCheck wrong = Run({{"a", "6.70.0.2"}}, 10, other);
  EXPECT_TRUE(StartsWith(wrong.UpgradeErrorMsg(), "You are using the wrong player program.\nYou should be using "));
  EXPECT_EQ(wrong.BenchUpgradeErrorMsg(), wrong.UpgradeErrorMsg());
  EXPECT_TRUE(NothingSet(Run({{"a", "6.70.0.2"}}, 10, 0x20001)));
}

TEST_F(UpgradeCheck, InternalInstitutionAgainstItsMinimum) {
  EXPECT_TRUE(NothingSet(Run({{"a", "6.50.0.0"}}, 0, kind)));  // no minimum configured
  AdminControlItem control;
  control.InternalMinVersionOID(OId(1));
  store.Modify(control);
  EXPECT_EQ(store.InternalMinVersion().Version().Formatted(), LString("6.69.0.0"));
  const ClientUpgradeCheck old = Run({{"a", "6.50.0.0"}}, 0, kind);
  EXPECT_EQ(old.UpgradeErrorMsg(), LString("Error: Your software is too old to connect to the internal institution.\n"
                                           "Minimum Version: 6.69.0.0\nYour Version:    6.50.0.0\n"));
  EXPECT_TRUE(NothingSet(Run({{"a", "6.69.5.0"}}, 0, kind)));
}

}  // namespace
