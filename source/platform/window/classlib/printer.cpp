#include "platform/window/classlib/printer.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include "platform/window/pdf_writer.h"
#include "platform/window/print_queue.h"

TPrintDC::TPrintDC(const TSize& pageSize, int dpi) : TDC(CreatePageDC(pageSize, dpi)) {
  if (!handle_) throw TXPrinter("The printer's page size is empty");
}

TPrintDC::~TPrintDC() {
  RestoreObjects();
  DeleteDC(handle_);
  handle_ = nullptr;
}

TPrintout::TPrintout(const char* title) : title_(title ? title : "") {}
TPrintout::~TPrintout() = default;

void TPrintout::SetPrintParams(TPrintDC* dc, const TSize& pageSize) {
  DC = dc;
  PageSize = pageSize;
}

void TPrintout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
  minPage = maxPage = 1;
  selFromPage = selToPage = 0;
}

void TPrintout::BeginPrinting() {}
void TPrintout::BeginDocument(int, int, unsigned) {}
bool TPrintout::HasPage(int page) { return page == 1; }
void TPrintout::EndDocument() {}
void TPrintout::EndPrinting() {}

namespace {

// A fresh file for a job on its way to the print service, removed when done.
class SpoolFile {
 public:
  SpoolFile() {
    const char* folder = getenv("TMPDIR");
    path_ = std::string(folder && *folder ? folder : "/tmp") + "/ksprint-XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd < 0) throw TXPrinter("Cannot create the print job's file");
    close(fd);
  }
  ~SpoolFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

TPrinter::TPrinter() : destination_(DefaultPrintDestination()) {}
TPrinter::~TPrinter() = default;

void TPrinter::SetPage(const TSize& pixels, int dpi) {
  if (pixels.cx <= 0 || pixels.cy <= 0 || dpi <= 0) throw TXPrinter("The printer's page size is empty");
  pageSize_ = pixels;
  dpi_ = dpi;
}

bool TPrinter::ExecPrintDialog(TWindow*) { return true; }
bool TPrinter::ExecPrintSetupDialog(TWindow*) { return true; }

void TPrinter::Setup(TWindow* parent) { ExecPrintSetupDialog(parent); }

bool TPrinter::Print(TWindow* parent, TPrintout& printout, bool prompt) {
  if (prompt && !ExecPrintDialog(parent)) return false;
  if (outputFile_.empty() && destination_.empty()) throw TXPrinter("No printer is installed");
  TPrintDC dc(pageSize_, dpi_);
  PdfWriter document(printout.GetTitle());
  {
    // The printout has the context for the length of the job only, also when printing throws.
    struct ParamsScope {
      TPrintout& printout;
      ~ParamsScope() { printout.DC = nullptr; }
    } scope{printout};
    printout.SetPrintParams(&dc, pageSize_);
    int minPage = 1, maxPage = 1, fromPage = 0, toPage = 0;
    printout.GetDialogInfo(minPage, maxPage, fromPage, toPage);
    // No selection means every page: the printout answers how many through HasPage (its page
    // count may only be known after BeginPrinting).
    const bool all = fromPage <= 0 || toPage < fromPage;
    if (all) fromPage = 1;
    printout.BeginPrinting();
    printout.BeginDocument(fromPage, all ? fromPage : toPage, 0);
    for (int page = fromPage; (all || page <= toPage) && printout.HasPage(page); ++page) {
      ClearPage(dc);
      TRect rect(0, 0, pageSize_.cx, pageSize_.cy);
      printout.PrintPage(page, rect, 0);
      try {
        document.AddPage(*PageSurface(dc), dpi_, *PageTexts(dc));
      } catch (const Xmsg& failure) {
        throw TXPrinter(failure.why());
      }
    }
    printout.EndDocument();
    printout.EndPrinting();
  }
  lastJob_ = 0;
  try {
    if (!outputFile_.empty()) {
      document.WriteFile(outputFile_);
    } else {
      SpoolFile spool;
      document.WriteFile(spool.Path());
      lastJob_ = SubmitPrintFile(destination_, spool.Path(), printout.GetTitle());
    }
  } catch (const TXPrinter&) {
    throw;
  } catch (const Xmsg& failure) {
    throw TXPrinter(failure.why());
  }
  return true;
}
