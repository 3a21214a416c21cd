// The class library's printing: `TPrintout` is what a program prints (it answers which pages
// it has and draws each on the printer's context), `TPrinter` runs the page loop: it makes a
// page context at the printer's resolution on the page size, asks the printout for its pages
// in order, writes each page to a PDF document and hands the document to the print service
// or keeps it as a file. Printing failures raise `TXPrinter`.
#pragma once

#include <string>

#include "platform/window/classlib/drawing.h"
#include "platform/window/classlib/geometry.h"
#include "standard/exceptions.h"

class TWindow;

// The window library's printer error (string id 32742).
class TXPrinter : public Xmsg {
 public:
  explicit TXPrinter(const LString& text = "Error encountered during print") : Xmsg(text) {}
};

// A printer page: a raster page context (white) of the page size at the printer's resolution.
class TPrintDC : public TDC {
 public:
  TPrintDC(const TSize& pageSize, int dpi);
  ~TPrintDC() override;
};

class TPrintout {
 public:
  explicit TPrintout(const char* title);
  virtual ~TPrintout();

  // Gives the printout its context and page size (device pixels) before printing begins.
  virtual void SetPrintParams(TPrintDC* dc, const TSize& pageSize);
  // The page range offered in the print dialog and the pages chosen (0, 0: every page the
  // printout has; 1..1 and 0, 0 unless overridden).
  virtual void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage);
  virtual void BeginPrinting();
  virtual void BeginDocument(int startPage, int endPage, unsigned flags);
  virtual bool HasPage(int page);
  virtual void PrintPage(int page, TRect& rect, unsigned flags) = 0;
  virtual void EndDocument();
  virtual void EndPrinting();

  const std::string& GetTitle() const { return title_; }
  // The context while printing; null before and after a job.
  TPrintDC* GetPrintDC() const { return DC; }
  const TSize& GetPageSize() const { return PageSize; }
  void SetBanding(bool banding) { banding_ = banding; }
  bool WantBanding() const { return banding_; }

 protected:
  TPrintDC* DC = nullptr;  // the printer's context while printing; null otherwise
  TSize PageSize;

 private:
  friend class TPrinter;
  std::string title_;
  bool banding_ = false;
};

class TPrinter {
 public:
  // The page (US Letter at 300 dpi unless set) and the output: the default destination of the
  // print service, or a PDF file when `SetOutputFile` names one.
  TPrinter();
  virtual ~TPrinter();

  // Prints the printout's pages; with `prompt`, the print dialog comes first. Answers false
  // when nothing was printed because the user cancelled; throws TXPrinter on a printing
  // failure.
  virtual bool Print(TWindow* parent, TPrintout& printout, bool prompt);
  // The print-setup dialog over the window.
  virtual void Setup(TWindow* parent);

  void SetPrinter(const std::string& destination) { destination_ = destination; }
  const std::string& GetPrinter() const { return destination_; }
  // Writes jobs to this PDF file instead of the print service (empty: print).
  void SetOutputFile(const std::string& path) { outputFile_ = path; }
  void SetPage(const TSize& pixels, int dpi);
  const TSize& GetPageSize() const { return pageSize_; }
  int GetResolution() const { return dpi_; }
  // The service's number of the last job sent (0: none, or it went to a file).
  int LastJob() const { return lastJob_; }

 protected:
  // Runs the print dialog; false when the user cancels. Until the dialogs exist, it accepts.
  virtual bool ExecPrintDialog(TWindow* parent);
  virtual bool ExecPrintSetupDialog(TWindow* parent);

 private:
  std::string destination_;
  std::string outputFile_;
  TSize pageSize_{2550, 3300};
  int dpi_ = 300;
  int lastJob_ = 0;
};
