#include "platform/window/classlib/printer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/window/pdf_writer.h"
#include "platform/window/print_queue.h"
#include "platform/window/surface.h"
#include "window_test_support.h"

namespace {

// Turns one page of a PDF back into a PNG with poppler's pdftoppm (started with an argument
// vector) at the given resolution; answers the image.
Surface RenderPdfPage(const std::string& pdf, int page, int dpi) {
  const std::string stem = pdf + "-p" + std::to_string(page);
  const std::string pageText = std::to_string(page), dpiText = std::to_string(dpi);
  const pid_t child = fork();
  if (child == 0) {
    execlp("pdftoppm", "pdftoppm", "-png", "-singlefile", "-r", dpiText.c_str(), "-f", pageText.c_str(), "-l",
           pageText.c_str(), pdf.c_str(), stem.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "pdftoppm failed on " << pdf;
  Surface image = ReadSurfacePng(stem + ".png");
  std::remove((stem + ".png").c_str());
  return image;
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()))).string();
}

// Draws a numbered page: a black frame around the page, a filled block whose colour and place
// depend on the page, and the page number as text.
class BlocksPrintout : public TPrintout {
 public:
  BlocksPrintout(int pages) : TPrintout("Blocks (test) \\ job"), pages_(pages) {}
  bool HasPage(int page) override { return page <= pages_; }
  void BeginPrinting() override {
    ++begun;
    dpi = DC->GetDeviceCaps(LOGPIXELSX);
    horzSizeMm = DC->GetDeviceCaps(HORZSIZE);
  }
  void PrintPage(int page, TRect& rect, unsigned) override {
    printed.push_back(page);
    HDC dc = *DC;
    HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &rect, frame);
    DeleteObject(frame);
    edge = PageSurface(dc)->At(rect.right - 1, rect.bottom / 2);
    HBRUSH fill = CreateSolidBrush(Colour(page));
    RECT block{100 * page, 200, 100 * page + 300, 500};
    FillRect(dc, &block, fill);
    DeleteObject(fill);
    const std::string text = "Page " + std::to_string(page);
    TextOut(dc, 100, 100, text.c_str(), static_cast<int>(text.size()));
  }
  static COLORREF Colour(int page) { return page == 1 ? RGB(200, 30, 40) : RGB(20, 120, 210); }

  int begun = 0, dpi = 0, horzSizeMm = 0;
  std::uint32_t edge = 1;
  std::vector<int> printed;

 private:
  int pages_;
};

TEST(Printer, PagesPrintedToPdfComeBackFromPdftoppmAsDrawn) {
  window_test::UseHeadless();
  const std::string pdf = TempPath("ks-printer-test") + ".pdf";
  TPrinter printer;
  printer.SetOutputFile(pdf);
  printer.SetPage(TSize(850, 1100), 100);  // US Letter at 100 dpi keeps the test fast
  BlocksPrintout printout(2);
  ASSERT_TRUE(printer.Print(nullptr, printout, false));
  EXPECT_EQ(printout.printed, (std::vector<int>{1, 2}));
  EXPECT_EQ(printout.begun, 1);
  EXPECT_EQ(printout.edge, 0u);
  EXPECT_EQ(printout.dpi, 100);
  EXPECT_EQ(printout.horzSizeMm, 215);
  EXPECT_EQ(printout.GetPrintDC(), nullptr);  // the context is gone after the job

  for (int page = 1; page <= 2; ++page) {
    const Surface image = RenderPdfPage(pdf, page, 100);
    ASSERT_EQ(image.width, 850);
    ASSERT_EQ(image.height, 1100);
    // Inside the block, outside it, the frame's corner; a tolerance for the renderer's rounding.
    const auto near = [](std::uint32_t got, COLORREF want) {
      const std::uint32_t w = PixelFromColor(want);
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((w >> shift) & 0xFF)) > 2) return false;
      return true;
    };
    EXPECT_TRUE(near(image.At(100 * page + 150, 350), BlocksPrintout::Colour(page))) << page;
    EXPECT_TRUE(near(image.At(100 * page + 350, 350), RGB(255, 255, 255))) << page;
    EXPECT_TRUE(near(image.At(0, 0), RGB(0, 0, 0))) << page;
    // The block ends where drawn (the renderer blends one pixel at an image edge).
    EXPECT_TRUE(near(image.At(100 * page + 299, 499), BlocksPrintout::Colour(page))) << page;
    EXPECT_TRUE(near(image.At(100 * page + 302, 499), RGB(255, 255, 255))) << page;
    EXPECT_TRUE(near(image.At(100 * page + 299, 502), RGB(255, 255, 255))) << page;
    // The page number's text left dark pixels in its line and nothing below the block.
    int dark = 0;
    for (LONG y = 100; y < 130; ++y)
      for (LONG x = 100; x < 200; ++x) dark += (image.At(x, y) & 0xFF) < 128;
    EXPECT_GT(dark, 20) << page;
  }
  std::remove(pdf.c_str());
}

TEST(Printer, ASelectedRangeBoundsThePagesAndAFailedFileIsAPrinterError) {
  window_test::UseHeadless();
  struct RangePrintout : BlocksPrintout {
    RangePrintout() : BlocksPrintout(5) {}
    void GetDialogInfo(int& minPage, int& maxPage, int& from, int& to) override {
      minPage = 1, maxPage = 5, from = 2, to = 3;
    }
  } printout;
  TPrinter printer;
  printer.SetPage(TSize(85, 110), 10);
  printer.SetOutputFile(TempPath("ks-printer-missing-dir") + "/no/such/folder/out.pdf");
  EXPECT_THROW(printer.Print(nullptr, printout, false), TXPrinter);
  EXPECT_EQ(printout.printed, (std::vector<int>{2, 3}));
  EXPECT_THROW(printer.SetPage(TSize(0, 10), 300), TXPrinter);
}

TEST(Printer, WithoutAPrintServiceAJobIsAPrinterErrorAndNothingIsSaidToBePrinted) {
  window_test::UseHeadless();
  // A print service socket that does not exist: the client library cannot reach any server.
  const char* saved = std::getenv("CUPS_SERVER");
  const std::string before = saved ? saved : "";
  setenv("CUPS_SERVER", (TempPath("ks-no-cups") + ".sock").c_str(), 1);
  EXPECT_TRUE(PrintDestinations().empty());
  EXPECT_EQ(DefaultPrintDestination(), "");
  TPrinter printer;
  printer.SetPage(TSize(85, 110), 10);
  BlocksPrintout nowhere(1);
  EXPECT_THROW(printer.Print(nullptr, nowhere, false), TXPrinter);  // no printer at all
  EXPECT_TRUE(nowhere.printed.empty());
  printer.SetPrinter("ks-test-printer");
  BlocksPrintout refused(1);
  EXPECT_THROW(printer.Print(nullptr, refused, false), TXPrinter);  // the service does not answer
  EXPECT_EQ(printer.LastJob(), 0);
  if (saved) setenv("CUPS_SERVER", before.c_str(), 1);
  else unsetenv("CUPS_SERVER");
}

TEST(PdfWriter, WritesACrossReferenceTableThatPointsAtEveryObjectAndEscapesTheTitle) {
  PdfWriter writer("a (b) \\ c\n");
  writer.AddPage(Surface(4, 2, 0x00FF00), 72);
  const std::vector<std::uint8_t> bytes = writer.Bytes();
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_NE(text.find("/Title (a \\(b\\) \\\\ c\\012)"), std::string::npos);
  EXPECT_NE(text.find("/MediaBox [0 0 4.00 2.00]"), std::string::npos);
  // Every cross-reference entry names the offset where its object starts.
  const std::size_t xref = std::stoul(text.substr(text.rfind("startxref\n") + 10));
  ASSERT_EQ(text.compare(xref, 5, "xref\n"), 0);
  std::size_t entry = text.find("65535 f \n", xref) + 9;
  for (int object = 1; object <= 6; ++object, entry += 20) {
    const std::size_t offset = std::stoul(text.substr(entry, 10));
    EXPECT_EQ(text.compare(offset, std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"), 0) << object;
  }
  EXPECT_THROW(writer.AddPage(Surface(0, 0), 72), Xmsg);
  EXPECT_THROW(writer.AddPage(Surface(1, 1), 0), Xmsg);
}

}  // namespace
