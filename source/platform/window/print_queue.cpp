#include "platform/window/print_queue.h"

#include <cups/cups.h>

#include "standard/exceptions.h"

std::vector<PrintDestination> PrintDestinations() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<PrintDestination> result;
  for (int i = 0; i < count; ++i)
    result.push_back(PrintDestination{dests[i].name ? dests[i].name : "", dests[i].instance ? dests[i].instance : "",
                                      dests[i].is_default != 0});
  cupsFreeDests(count, dests);
  return result;
}

std::string DefaultPrintDestination() {
  for (const PrintDestination& dest : PrintDestinations())
    if (dest.isDefault) return dest.name;
  return {};
}

int SubmitPrintFile(const std::string& destination, const std::string& path, const std::string& title) {
  if (destination.empty()) ThrowXmsg("No printer is chosen");
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, destination.c_str(), path.c_str(), title.c_str(), 0, nullptr);
  if (job == 0) {
    const char* reason = cupsLastErrorString();
    ThrowXmsg(LString("The printer '") + destination.c_str() + "' refused the job: " + (reason ? reason : "unknown error"));
  }
  return job;
}
