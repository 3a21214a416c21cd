// The installer addresses a client is given when it must or may upgrade: the direct download of
// the installer of its product, and the download page that names it. Both are https addresses
// on hosts of the configured support domain ("download." and "www." before it). Thread-safe.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

class VersionInfo;

// The first version whose clients can open a download page in the web browser.
VersionInfo BrowserDownloadVersion();
// "https://download.<domain>/versions/<major>.<minor>.<sub1>.<sub2>/<installer file>", or
// "ERROR: UNKNOWN INSTALL" for a product without installer (logged).
LString HTTPDirectDownloadURL(const VersionInfo& version, const unsigned long& prodType);
// "https://www.<domain>/download?version=<major>_<minor>_<sub1>_<sub2>&name=<installer name>";
// the name is "Unknown" for a product without installer (logged).
LString HTTPDownloadURL2(const VersionInfo& version, const unsigned long& prodType);
// The web host of the download page, "www.<domain>".
LString DownloadWebHost();
