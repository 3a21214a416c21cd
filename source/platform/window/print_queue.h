// The printers of the system's print service (CUPS): its destinations and the submission of a
// finished document file as a print job.
#pragma once

#include <string>
#include <vector>

struct PrintDestination {
  std::string name;
  std::string instance;  // empty for the printer's main instance
  bool isDefault = false;
};

// The destinations the print service offers (empty when it answers none or is not running).
std::vector<PrintDestination> PrintDestinations();
// The name of the default destination, or empty.
std::string DefaultPrintDestination();
// Sends the PDF file to the destination as one job titled `title`; answers the job's number.
// Throws Xmsg with the service's reason when the job is refused.
int SubmitPrintFile(const std::string& destination, const std::string& path, const std::string& title);
