// The dialog manager: making and destroying a dialog of 40 controls from a template in memory
// (labels, edits, check boxes and push buttons), painted once before it goes.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/window/backend.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window_driver.h"

namespace {

DialogItemTemplate BenchItem(WORD classOrdinal, DWORD id, const std::string& text, DWORD style, int x, int y) {
  DialogItemTemplate item;
  item.windowClass = TemplateName{"", classOrdinal, true};
  item.text = TemplateName{text, 0, false};
  item.id = id;
  item.style = style | WS_CHILD | WS_VISIBLE;
  item.x = static_cast<std::int16_t>(x);
  item.y = static_cast<std::int16_t>(y);
  item.cx = 60;
  item.cy = 12;
  return item;
}

std::vector<std::uint8_t> FortyControls() {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  dialog.cx = 300;
  dialog.cy = 200;
  dialog.pointSize = 8;
  dialog.typeface = "MS Sans Serif";
  for (int row = 0; row < 10; ++row) {
    const int y = 4 + row * 16;
    const DWORD id = static_cast<DWORD>(100 + row * 4);
    dialog.items.push_back(BenchItem(0x82, 0xFFFF, "&Field " + std::to_string(row), SS_LEFT, 4, y));
    dialog.items.push_back(BenchItem(0x81, id + 1, "value", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, y));
    dialog.items.push_back(BenchItem(0x80, id + 2, "Check", BS_AUTOCHECKBOX | WS_TABSTOP, 140, y));
    dialog.items.push_back(BenchItem(0x80, id + 3, "Push", BS_PUSHBUTTON | WS_TABSTOP, 210, y));
  }
  return WriteDialogTemplate(dialog);
}

void BM_DialogOfFortyControlsMadePaintedAndDestroyed(benchmark::State& state) {
  UseBackend(MakeHeadlessBackend(SIZE{800, 600}));
  const std::vector<std::uint8_t> bytes = FortyControls();
  WindowDriver driver;
  for (auto _ : state) {
    HWND dialog = CreateDialogIndirectParam(nullptr, bytes.data(), bytes.size(), nullptr, nullptr, 0);
    driver.RunUntilIdle();
    DestroyWindow(dialog);
    driver.RunUntilIdle();
    benchmark::DoNotOptimize(dialog);
  }
}
BENCHMARK(BM_DialogOfFortyControlsMadePaintedAndDestroyed)->Unit(benchmark::kMicrosecond);

}  // namespace
