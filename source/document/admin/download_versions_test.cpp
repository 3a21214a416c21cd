#include "document/admin/download_versions.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

TEST(DownloadVersion, LegacyFormsCarryAPlainVersionWord) {
  DownloadVersion file("a", MD5Hash(), 7, TransferLocationList());
  const std::string body = XdrHexOf(file).substr(24);  // after the marker and 4
  EXPECT_EQ(body.substr(body.size() - 11), "00 00 00 07");
  struct Form {
    DWORD version;
    const char* head;
    bool size;
  } forms[] = {{4, "00 00 FF 00 00 00 00 04", true}, {3, "00 00 FF 00 00 00 00 03", false}, {1, "00 00 00 01", false}};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.version);
    DownloadVersion older(file);
    older.ForceLoadVersion(VersionId(form.version));
    const std::string bytes = XdrHexOf(older);
    EXPECT_EQ(bytes.substr(0, std::string(form.head).size()), form.head);
    EXPECT_EQ(older.GetLoadVersion().Number(), form.version);
    DownloadVersion read;
    ReadXdrHex(bytes, read);
    EXPECT_EQ(read.GetLoadVersion().Number(), form.version);
    EXPECT_EQ(read.Size(), form.size ? 7u : 0u);
    EXPECT_EQ(Str(read.FileName()), "a");
  }
  EXPECT_FATAL(file.ForceLoadVersion(VersionId(2)), "::Compare(x, 1) == 0 || ::Compare(x, 3) >= 0");
  EXPECT_FATAL(file.ForceLoadVersion(VersionId(5)), "::Compare(x, versionUpgradeData) <= 0");
  // A record already in the legacy form refuses another legacy version from outside.
  DownloadVersion one;
  one.ForceLoadVersion(VersionId(1));
  EXPECT_THROW(ReadXdrHex("00 00 00 00", one), Xmsg);
}

TEST(ClientUpgradeCheck, NamedValuesAndNestedVersions) {
  ClientUpgradeCheck check;
  EXPECT_TRUE(check.DownloadIsOptional());
  EXPECT_FALSE(check.ClientIsReadOnly() || check.Error() || check.HasUpgrades());
  check.DownloadURL("http://a");
  check.DownloadURL("https://b");
  EXPECT_EQ(Str(check.DownloadURL()), "https://b");
  check.UpgradeErrorMsg("");
  EXPECT_FALSE(check.Error());
  check.UpgradeErrorMsg("no");
  EXPECT_TRUE(check.Error());

  DownloadVersionList downloads;
  downloads.Append(DownloadVersion("a", MD5Hash(), 7, TransferLocationList()));
  check.DownloadVersions(downloads);
  EXPECT_TRUE(check.HasUpgrades());
  const ClientUpgradeCheck copy(check);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(XdrHexOf(copy), "00 00 00 00");
  check.ForceLoadVersion(VersionId(1));
  EXPECT_EQ(check.DownloadVersions().GetLoadVersion().Number(), 0u);
  EXPECT_EQ(check.DownloadVersions()[0].GetLoadVersion().Number(), 1u);
  EXPECT_EQ(check.DownloadVersions()[0].Locations().GetLoadVersion().Number(), 0u);
  ClientUpgradeCheck read;
  ReadXdrHex(XdrHexOf(check), read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(Str(read.DownloadURL()), "https://b");
  EXPECT_FATAL(downloads.ForceLoadVersion(VersionId(1)), "::Compare(x, 0) == 0 || ::Compare(x, 3) >= 0");
  EXPECT_FATAL(downloads.Remove(1), "pos < list->Count()");
}

}  // namespace
