#include <gtest/gtest.h>

#include <string>

#include "platform/window/classlib/printer.h"
#include "platform/window/html_view.h"
#include "platform/window/surface.h"
#include "support/peer_process.h"
#include "support/scratch_folder.h"

namespace {

// Prints HTML as the report printing does: the margin is 4 % of the page's smaller side.
class HtmlPrintout final : public TPrintout {
 public:
  explicit HtmlPrintout(std::string html) : TPrintout("Sales report"), html_(std::move(html)) {}
  ~HtmlPrintout() override { QHTM_PrintDestroyContext(context_); }
  void BeginPrinting() override {
    context_ = QHTM_PrintCreateContext(2);
    QHTM_PrintSetText(context_, html_.c_str());
    page_ = RECT{0, 0, PageSize.cx, PageSize.cy};
    const LONG margin = std::min(PageSize.cx, PageSize.cy) * 4 / 100;
    const RECT margins{margin, margin, margin, margin};
    QHTM_PrintSetMargins(context_, &margins);
    ASSERT_TRUE(QHTM_PrintLayout(context_, *DC, &page_, &pages_));
  }
  bool HasPage(int page) override { return page <= pages_; }
  void PrintPage(int page, TRect&, unsigned) override { EXPECT_TRUE(QHTM_PrintPage(context_, *DC, page - 1, &page_)); }
  int Pages() const { return pages_; }

 private:
  std::string html_;
  QHTMCONTEXT context_ = nullptr;
  RECT page_{};
  int pages_ = 1;
};

std::string LongReport(int rows) {
  std::string html = "<html><body><table border=1 cellspacing=0>";
  html += "<tr><th bgcolor=\"#C0C0FF\">Firm</th><th>Sales</th></tr>";
  for (int i = 1; i <= rows; ++i)
    html += "<tr><td>Row " + std::to_string(i) + "</td><td><font color=\"#008000\">" + std::to_string(i * 37) +
            "</font></td></tr>";
  return html + "</table></body></html>";
}

}  // namespace

TEST(HtmlPrint, ALongReportIsSlicedIntoPagesThatPeersReadBack) {
  testing_support::ScratchFolder folder;
  const std::string pdf = std::string((folder / "report.pdf").c_str());
  TPrinter printer;
  printer.SetOutputFile(pdf);
  printer.SetPage(TSize(850, 1100), 100);
  HtmlPrintout printout(LongReport(120));
  ASSERT_TRUE(printer.Print(nullptr, printout, false));
  EXPECT_GE(printout.Pages(), 2);

  int code = -1;
  const std::string text = testing_support::RunPeer({"pdftotext", "-layout", pdf, "-"}, "", &code);
  ASSERT_EQ(code, 0) << text;
  for (const char* word : {"Firm", "Sales", "Row 1 ", "Row 120", "4440"}) EXPECT_NE(text.find(word), std::string::npos) << word << text.substr(0, 300);
  // Every row is printed once, whole: page ends fall between rows, never through one.
  for (int row = 1; row <= 120; ++row) {
    const std::string label = "Row " + std::to_string(row) + " ";
    EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_EQ(text.find(label), text.rfind(label)) << label;
  }
  const std::string pages = testing_support::RunPeer({"pdfinfo", pdf}, "", &code);
  const auto count = pages.find("Pages:");
  ASSERT_NE(count, std::string::npos) << pages;
  EXPECT_EQ(std::stoi(pages.substr(count + 6)), printout.Pages());

  // The first page as pixels: the heading cell's colour is where the page's top left is.
  testing_support::RunPeer({"pdftoppm", "-png", "-singlefile", "-r", "50", "-f", "1", "-l", "1", pdf,
                            std::string((folder / "page").c_str())},
                           "", &code);
  ASSERT_EQ(code, 0);
  const Surface page = ReadSurfacePng(std::string((folder / "page.png").c_str()));
  int heading = 0, green = 0;
  for (std::uint32_t p : page.pixels) {
    heading += p == 0xC0C0FFu;
    green += (p & 0xFF00FFu) < 0x400040u && ((p >> 8) & 0xFF) > 0x60;
  }
  EXPECT_GT(heading, 20);
  EXPECT_GT(green, 5);
}
