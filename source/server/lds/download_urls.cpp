#include "server/lds/download_urls.h"

#include <cstring>

#include "standard/app_kinds.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "standard/support_contact.h"
#include "standard/version_info.h"

#define kSourcePath "source\\server\\downloadurls"

namespace {

// The installer of each product kind, by logical name (exact, with case); the multi-player and
// the single-player kind of one product share one installer. Null: no installer.
const char* InstallerName(const LString& logicalName, const VersionInfo& version) {
  struct Row {
    const char* kinds[2];
    const char* installer;
  };
  static const Row kInstallers[] = {
      {{"AdmCI", nullptr}, "VUZodivivodiver"}, {{"AdvCI", "AdvSI"}, "DORararevi"},
      {{"AccCI", "AccSI"}, "VOVAdiridoduv"},   {{"RiraDI", "DiveVO"}, "GLIntro"},
      {{"tcxCI", "tcxSI"}, "tunecartInt"},     {{"tcxCX", "tcxSX"}, "tunecart"},
      {{"SwckCY", "SwckSY"}, "SignwickY"},     {{"SwckCZ", "SwckSZ"}, "SignwickZ"},
  };
  const char* name = logicalName.c_str();
  for (const Row& row : kInstallers)
    for (const char* kind : row.kinds)
      if (kind != nullptr && std::strcmp(kind, name) == 0) return row.installer;
  if (std::strcmp(name, "SwckCW") == 0 || std::strcmp(name, "SwckSW") == 0)
    return version.Compare(BrowserDownloadVersion()) < 0 ? "SignwickW" : "Signwick";
  return nullptr;
}

LString Parts(const VersionInfo& version, const char* separator) {
  return DWord2Str(version.MajorVersion()) + LString(separator) + DWord2Str(version.MinorVersion()) +
         LString(separator) + DWord2Str(version.SubVersion1()) + LString(separator) + DWord2Str(version.SubVersion2());
}

}  // namespace

VersionInfo BrowserDownloadVersion() { return VersionInfo(6, 67, 5, 1); }

LString DownloadWebHost() { return LString("www.") + GetHelpSupportDomain(); }

LString HTTPDirectDownloadURL(const VersionInfo& version, const unsigned long& prodType) {
  const DWORD kind = static_cast<DWORD>(prodType);
  const LString logicalName = LogicalName(kind);
  const char* installer = InstallerName(logicalName, version);
  if (installer == nullptr) {
    DebugString(LString("HTTPDirectDownloadURL: Error: Unknown ProdType: logicalName=") + logicalName +
                    LString(", prodType=") + DWord2Str(kind),
                kSourcePath, __LINE__);
    return "ERROR: UNKNOWN INSTALL";
  }
  return LString("https://download.") + GetHelpSupportDomain() + LString("/versions/") + Parts(version, ".") +
         LString("/") + LString(installer) + LString(".exe");
}

LString HTTPDownloadURL2(const VersionInfo& version, const unsigned long& prodType) {
  const DWORD kind = static_cast<DWORD>(prodType);
  const LString logicalName = LogicalName(kind);
  const char* installer = InstallerName(logicalName, version);
  if (installer == nullptr) {
    DebugString(LString("HTTPDownloadURL2: Error: Unknown ProdType: logicalName=") + logicalName +
                    LString(", prodType=") + DWord2Str(kind),
                kSourcePath, __LINE__);
    installer = "Unknown";
  }
  return LString("https://") + DownloadWebHost() + LString("/download?version=") + Parts(version, "_") +
         LString("&name=") + LString(installer);
}
