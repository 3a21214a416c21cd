#include "server/lds/download_urls.h"

#include <gtest/gtest.h>

#include "standard/app_kinds.h"
#include "standard/support_contact.h"
#include "standard/version_info.h"

namespace {

TEST(DownloadURLs, InstallerAddressesUseHttpsOnTheSupportDomain) {
  const LString domain = GetHelpSupportDomain();
  struct Case {
    const char* kind;
    VersionInfo version;
    LString direct;
    LString page;
  };
  const Case cases[] = {
      {"AdvCI", VersionInfo(6, 70, 0, 2),
       LString("https://download.") + domain + LString("/versions/6.70.0.2/DORararevi.exe"),
       LString("https://www.") + domain + LString("/download?version=6_70_0_2&name=DORararevi")},
      {"SwckCW", VersionInfo(6, 67, 5, 0),
       LString("https://download.") + domain + LString("/versions/6.67.5.0/SignwickW.exe"),
       LString("https://www.") + domain + LString("/download?version=6_67_5_0&name=SignwickW")},
      {"SwckCW", VersionInfo(6, 67, 5, 1),
       LString("https://download.") + domain + LString("/versions/6.67.5.1/Signwick.exe"),
       LString("https://www.") + domain + LString("/download?version=6_67_5_1&name=Signwick")},
      {"tcxRiraDI", VersionInfo(6, 70, 0, 2), LString("ERROR: UNKNOWN INSTALL"),
       LString("https://www.") + domain + LString("/download?version=6_70_0_2&name=Unknown")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const DWORD kind = ProdTypeFromLogicalName(c.kind);
    ASSERT_NE(kind, 0u);
    EXPECT_EQ(HTTPDirectDownloadURL(c.version, kind), c.direct);
    EXPECT_EQ(HTTPDownloadURL2(c.version, kind), c.page);
  }
}

}  // namespace
