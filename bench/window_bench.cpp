// The window layer: messages through a thread's queue (same thread, and sent across threads),
// and drawing on a 32-bit surface against the same work through cairo's image surface.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/window/backend.h"
#include "platform/window/gdi.h"
#include "platform/window/window_system.h"

namespace {

LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static std::atomic<long> handled{0};
  if (message >= WM_USER) {
    handled.fetch_add(1, std::memory_order_relaxed);
    return static_cast<LRESULT>(wParam);
  }
  return DefWindowProc(window, message, wParam, lParam);
}

HWND MakeCounter() {
  static const bool registered = [] {
    UseBackend(MakeHeadlessBackend(SIZE{800, 600}));
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = CountingProc;
    windowClass.lpszClassName = "BenchCounter";
    return RegisterClass(windowClass) != 0;
  }();
  (void)registered;
  return CreateWindowEx(0, "BenchCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

void BM_PostAndDispatchSameThread(benchmark::State& state) {
  HWND window = MakeCounter();
  MSG message;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) PostMessage(window, WM_USER + 1, static_cast<WPARAM>(i), 0);
    while (PeekMessage(message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(message);
  }
  state.SetItemsProcessed(state.iterations() * 100);
  DestroyWindow(window);
}
BENCHMARK(BM_PostAndDispatchSameThread);

void BM_SendAcrossThreads(benchmark::State& state) {
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> done{false};
  std::thread receiver([&] {
    HWND own = MakeCounter();
    window = own;
    MSG message;
    while (!done.load()) {
      if (PeekMessage(message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(message);
      else
        WaitMessage();
    }
    DestroyWindow(own);
  });
  while (!window.load()) std::this_thread::yield();
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(window.load(), WM_USER + 2, 1, 0));
  state.SetItemsProcessed(state.iterations());
  done = true;
  PostMessage(window.load(), WM_USER + 3, 0, 0);
  receiver.join();
}
BENCHMARK(BM_SendAcrossThreads)->UseRealTime();

constexpr int kWidth = 400, kHeight = 300;

struct OurSurface {
  OurSurface() {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    SelectObject(dc, bitmap);
  }
  ~OurSurface() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  HDC dc;
  HBITMAP bitmap;
};

struct CairoSurface {
  CairoSurface() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  }
  ~CairoSurface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

void BM_FillRect(benchmark::State& state) {
  OurSurface target;
  HBRUSH brush = CreateSolidBrush(RGB(200, 30, 30));
  const RECT rect{10, 10, 210, 160};
  for (auto _ : state) FillRect(target.dc, &rect, brush);
  state.SetItemsProcessed(state.iterations() * 200 * 150);
  DeleteObject(brush);
}
BENCHMARK(BM_FillRect);

void BM_CairoFillRect(benchmark::State& state) {
  CairoSurface target;
  for (auto _ : state) {
    cairo_set_source_rgb(target.cr, 200 / 255.0, 30 / 255.0, 30 / 255.0);
    cairo_rectangle(target.cr, 10, 10, 200, 150);
    cairo_fill(target.cr);
  }
  cairo_surface_flush(target.surface);
  state.SetItemsProcessed(state.iterations() * 200 * 150);
}
BENCHMARK(BM_CairoFillRect);

void BM_BitBlt(benchmark::State& state) {
  OurSurface source, target;
  for (auto _ : state) BitBlt(target.dc, 50, 50, 200, 150, source.dc, 0, 0, SRCCOPY);
  state.SetItemsProcessed(state.iterations() * 200 * 150);
}
BENCHMARK(BM_BitBlt);

void BM_CairoBlit(benchmark::State& state) {
  CairoSurface source, target;
  for (auto _ : state) {
    cairo_set_source_surface(target.cr, source.surface, 50, 50);
    cairo_rectangle(target.cr, 50, 50, 200, 150);
    cairo_fill(target.cr);
  }
  cairo_surface_flush(target.surface);
  state.SetItemsProcessed(state.iterations() * 200 * 150);
}
BENCHMARK(BM_CairoBlit);

constexpr const char kText[] = "Kelk bicycle market: 1,250.00";

void BM_TextOut(benchmark::State& state) {
  OurSurface target;
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SelectObject(target.dc, font);
  SetBkMode(target.dc, TRANSPARENT);
  for (auto _ : state) TextOut(target.dc, 10, 20, kText, static_cast<int>(std::strlen(kText)));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(std::strlen(kText)));
  DeleteDC(target.dc);
  target.dc = CreateCompatibleDC(nullptr);
  DeleteObject(font);
}
BENCHMARK(BM_TextOut);

void BM_CairoShowText(benchmark::State& state) {
  CairoSurface target;
  cairo_select_font_face(target.cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(target.cr, 11);
  cairo_set_source_rgb(target.cr, 0, 0, 0);
  for (auto _ : state) {
    cairo_move_to(target.cr, 10, 30);
    cairo_show_text(target.cr, kText);
  }
  cairo_surface_flush(target.surface);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(std::strlen(kText)));
}
BENCHMARK(BM_CairoShowText);

}  // namespace
