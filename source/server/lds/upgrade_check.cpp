// The upgrade check: what a connecting client must or may do about its installed version.
// Versions are compared by all four parts (`Compare`), not by the major and minor number alone.
#include "collect/containers/oid_list.h"
#include "network/client_context_stack.h"
#include "server/lds/client_lds.h"
#include "server/lds/download_urls.h"
#include "standard/app_kinds.h"
#include "standard/debug_log.h"
#include "standard/program_version.h"
#include "standard/support_contact.h"

namespace {

constexpr const char* kUpgradeSource = "source\\server\\baselds";
constexpr DWORD kAdministratorProgram = 0x20001;

void UpgradeLog(const LString& text) { DebugString(text, kUpgradeSource, __LINE__); }

// The version of the client's installation: every program file but the upgrade tool must carry
// the same version; otherwise (or with none) the version is invalid.
VersionInfo InstalledVersion(const LocalVersionList& localVersions) {
  VersionInfo found;
  bool taken = false;
  for (unsigned int i = 0; i < localVersions.Count(); ++i) {
    const LocalVersion& entry = localVersions[i];
    if (entry.LogicalName().icompare("ksupgrade") == 0) continue;
    if (!taken) {
      found = entry.Version();
      taken = true;
    } else if (entry.Version().Compare(found) != 0) {
      return VersionInfo();
    }
  }
  return found;
}

struct Advice {
  const VersionInfo& version;
  const LString& urlToLaunch;
  const LString& directDownloadURL;
  LString productName;
  bool optional;
};

void GiveDownloadAdvice(ClientUpgradeCheck& check, const Advice& advice) {
  const VersionInfo browserDownload = BrowserDownloadVersion();
  if (advice.version.Valid() && advice.version.Compare(browserDownload) >= 0 && !check.ClientIsReadOnly()) {
    check.DownloadURL(advice.urlToLaunch);
    check.DownloadIsOptional(advice.optional);
    check.DownloadMessage((advice.optional ? "A newer version of " + advice.productName + " is available.\n"
                                           : "You require a newer version of " + advice.productName + " to connect.\n") +
                          "\nWould you like to download it now?");
    check.DownloadMessageAfterBrowserLaunch(
        LString("Your web browser should open automatically.  Follow the download instructions on the web page.\n\n") +
        "If your web browser did not open, then you can download direct from\n\n" + "    " +
        advice.directDownloadURL + "\n\n" + "Email " + GetHelpSupportEmail() + " for further assistance\n\n");
    return;
  }
  if (advice.optional) return;
  check.UpgradeErrorMsg("You require a newer version of " + advice.productName + " to connect.\n" +
                        "Please open your web browser (eg. Firefox, Internet Explorer) and EITHER:\n\n" +
                        "      A.  Go to " + DownloadWebHost() + ".  Log in with your login and password.\n" +
                        "           Download the install from the Downloads section\n" + "OR\n\n" +
                        "      B.  Download the install directly from\n" + "           " + advice.directDownloadURL +
                        "\n\n" + "Email " + GetHelpSupportEmail() + " if you need further assistance\n");
  check.BenchUpgradeErrorMsg("Sorry, you are using the wrong version of " + advice.productName + " for your course.\n\n" +
                             "Please ask your lab administrator to download and install\n" + "\n           " +
                             advice.directDownloadURL + "\n\n" + "Email " + GetHelpSupportEmail() +
                             " for further assistance\n");
}

}  // namespace

void ClientLDS2::GetListOfUpgrades3(ClientUpgradeCheck& check, const LocalVersionList& localVersions,
                                    const OId& courseOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  ClientContext context;
  GetTipRPCClientContext(context);
  const DWORD clientKind = context.GetProdType();

  VersionInfo fromVersion = InstalledVersion(localVersions);
  if (!fromVersion.Valid()) {
    UpgradeLog("CoreLDS::GetListOfUpgrades3: Warning: client has inconsistent version numbers, CourseOID=" +
               LString(std::to_string(courseOID.Number()).c_str()) + ", " + LocalVersionListStr(localVersions));
    fromVersion = context.ClientVersion();
    UpgradeLog("CoreLDS::GetListOfUpgrades3: Warning: ClientContext ClientVersion=" + fromVersion.Formatted());
  }
  const VersionInfo running = GetProgramVersion();
  const LString courseText(std::to_string(courseOID.Number()).c_str());

  if (!::Valid(courseOID)) {
    if (fromVersion.Compare(running) >= 0) return;
    const VersionInfo minimum = InternalMinVersion().Version();
    if (!minimum.Valid()) return;
    if (fromVersion.Compare(minimum) >= 0 && fromVersion.Valid()) return;
    const LString text = LString("Error: Your software is too old to connect to the internal institution.\n") +
                         "Minimum Version: " + minimum.Formatted() + "\n" + "Your Version:    " +
                         fromVersion.Formatted() + "\n";
    check.UpgradeErrorMsg(text);
    check.BenchUpgradeErrorMsg(text);
    return;
  }

  LoginServerData::Course course;
  Find(OID_Course(courseOID.Number()), course);
  const VersionInfo minTargetVersion = course.CurrentVersion();
  const VersionInfo tipTargetVersion = course.CurrentVersionTip();
  if (course.CurrProductType() != clientKind && clientKind != kAdministratorProgram) {
    const LString text = "You are using the wrong player program.\nYou should be using " +
                         PrimaryDisplayName(course.CurrProductType()) + ".\n\nYou are actually using " +
                         PrimaryDisplayName(clientKind);
    check.UpgradeErrorMsg(text);
    check.BenchUpgradeErrorMsg(text);
    return;
  }
  const LString directDownloadURL = HTTPDirectDownloadURL(tipTargetVersion, clientKind);
  const LString urlToLaunch = HTTPDownloadURL2(tipTargetVersion, clientKind);
  Advice advice{fromVersion, urlToLaunch, directDownloadURL, PrimaryDisplayName(clientKind), false};

  if (!fromVersion.Valid()) {
    UpgradeLog("CoreLDS::GetListOfUpgrades3: Error: ClientContext ClientVersion lookup failed, CourseOID=" + courseText);
    GiveDownloadAdvice(check, advice);
    return;
  }
  UpgradeLog("CoreLDS::GetListOfUpgrades3: fromVersion=" + fromVersion.Formatted() +
             ", tipTargetVersion=" + tipTargetVersion.Formatted() + ", minTargetVersion=" +
             minTargetVersion.Formatted() + ", urlToLaunch=" + urlToLaunch + ", directDownloadURL=" +
             directDownloadURL + ", " + LocalVersionListStr(localVersions));
  if (fromVersion.Compare(tipTargetVersion) == 0) return;
  if (fromVersion.Compare(running) >= 0) return;
  if (check.ClientIsReadOnly() || fromVersion.Compare(tipTargetVersion) > 0) {
    for (const iAVLTreeBase::Node* node = knownVersions->First(); node != nullptr; node = knownVersions->Next(node)) {
      const KnownVersionItem& known = LoginKnownVersionList::At(node);
      if (known.Version().Compare(fromVersion) != 0) continue;
      if (known.Status() == vsCanLogin || known.Status() == vsSelectable) return;
      break;
    }
    UpgradeLog("CoreLDS::GetListOfUpgrades3: Error: Software is not a supported version.  CourseOID=" + courseText +
               ", fromVersion=" + fromVersion.Formatted());
    GiveDownloadAdvice(check, advice);
    return;
  }
  advice.optional = fromVersion.Compare(minTargetVersion) >= 0;
  GiveDownloadAdvice(check, advice);
}
