// The HTML view: a report of 1,000 table rows laid out and drawn on a window-sized surface, and
// the same report printed to PDF pages at 300 dpi.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/window/backend.h"
#include "platform/window/gdi.h"
#include "platform/window/html_view.h"
#include "platform/window/pdf_writer.h"

namespace {

std::string ThousandRowReport() {
  std::string html = "<html><body bgcolor=\"#FFFFF0\"><table border=1 cellspacing=0 cellpadding=2>";
  html += "<tr><th bgcolor=\"#C0C0FF\">Firm</th><th>Product</th><th>Units</th><th>Sales</th></tr>";
  for (int i = 1; i <= 1000; ++i)
    html += "<tr><td>Firm " + std::to_string(i % 8 + 1) + "</td><td><font face=\"Arial\" color=\"#000080\">Model " +
            std::to_string(i) + "</font></td><td align=right>" + std::to_string(i * 7) +
            "</td><td align=right><b>" + std::to_string(i * 1234) + "</b></td></tr>";
  return html + "</table></body></html>";
}

void Headless() {
  static const bool once = [] {
    UseBackend(MakeHeadlessBackend(SIZE{800, 600}));
    return true;
  }();
  (void)once;
}

void BM_HtmlLayoutThousandRows(benchmark::State& state) {
  Headless();
  const std::string html = ThousandRowReport();
  for (auto _ : state) {
    HtmlLayout layout;
    layout.SetHtml(html);
    benchmark::DoNotOptimize(layout.Layout(760));
  }
}
BENCHMARK(BM_HtmlLayoutThousandRows)->Unit(benchmark::kMillisecond);

void BM_HtmlDrawThousandRows(benchmark::State& state) {
  Headless();
  HtmlLayout layout;
  layout.SetHtml(ThousandRowReport());
  const int height = layout.Layout(760);
  HDC page = CreatePageDC(SIZE{800, 600}, 96);
  for (auto _ : state) {
    // Scrolled through the whole report, a window's height at a time.
    for (int top = 0; top < height; top += 600) layout.Draw(page, POINT{0, 0}, top, 600, 1.0);
  }
  DeleteDC(page);
}
BENCHMARK(BM_HtmlDrawThousandRows)->Unit(benchmark::kMillisecond);

void BM_HtmlPrintThousandRowsToPdf(benchmark::State& state) {
  Headless();
  const std::string html = ThousandRowReport();
  const SIZE letter{2550, 3300};
  int pages = 0;
  for (auto _ : state) {
    HDC page = CreatePageDC(letter, 300);
    QHTMCONTEXT context = QHTM_PrintCreateContext(2);
    QHTM_PrintSetText(context, html.c_str());
    const RECT margins{102, 102, 102, 102}, all{0, 0, letter.cx, letter.cy};
    QHTM_PrintSetMargins(context, &margins);
    QHTM_PrintLayout(context, page, &all, &pages);
    PdfWriter pdf("report");
    for (int i = 0; i < pages; ++i) {
      ClearPage(page);
      QHTM_PrintPage(context, page, i, &all);
      pdf.AddPage(*PageSurface(page), 300, *PageTexts(page));
    }
    benchmark::DoNotOptimize(pdf.Bytes().size());
    QHTM_PrintDestroyContext(context);
    DeleteDC(page);
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_HtmlPrintThousandRowsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
