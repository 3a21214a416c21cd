// The support page: hands the system information, with the caller's own pairs, to the
// maker's support web site.
//
// `SendSupportInfo` writes a small HTML page into a temporary file and has the desktop open
// it, which starts the user's browser; the page posts a form with every pair to the support
// site over HTTPS as soon as it has loaded. When that road fails, the support site's address
// is opened with the location and the error text in its query string instead. The pairs
// carry no secrets (see the system information). With the flag true the page is made in the
// program's folder, carries the logs of all program files and stays on disk; otherwise it is
// deleted after a wait (10 seconds, on the caller's thread). Never throws: every failure ends
// as the error text and a debug line.
#pragma once

#include "collect/containers/two_tuple.h"
#include "standard/lstring.h"

void SendSupportInfo(LString& errorMsg, const LString& location, const TwoTupleList& pairs, const bool& keepFiles);

// The parts of the call that tests replace: how a file or an address is opened (0 when the
// desktop started its opener), how long the page waits before it is deleted and how often the
// deletion is tried.
struct SupportPageOptions {
  int (*open)(const LString& target) = nullptr;  // null: the desktop's opener
  unsigned int waitSeconds = 10;
  unsigned int deleteTries = 6;
};
void SendSupportInfo(LString& errorMsg, const LString& location, const TwoTupleList& pairs, const bool& keepFiles,
                     const SupportPageOptions& options);

// The address the page posts to, and the address opened when the page cannot be.
LString SupportAddress();
LString SupportFallbackAddress(const LString& location, const LString& errorMsg);
// The page for an address and its pairs.
LString SupportPageText(const LString& address, const TwoTupleList& pairs);
