// The dialog manager: making and destroying a dialog of 40 controls from a template in memory
// (labels, edits, check boxes and push buttons), painted once before it goes. The list view:
// painting a report of 10,000 call-back rows page by page, the texts asked of the parent.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/backend.h"
#include "platform/window/common_controls.h"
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

LRESULT BenchListParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_GETDISPINFOA) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
    if (info->item.mask & LVIF_TEXT)
      std::snprintf(info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax), "Row %d col %d",
                    static_cast<int>(info->item.lParam), info->item.iSubItem);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void BM_ListViewOfTenThousandRowsPaintedPageByPage(benchmark::State& state) {
  UseBackend(MakeHeadlessBackend(SIZE{800, 600}));
  InitCommonControls();
  WNDCLASS parentClass;
  parentClass.lpfnWndProc = BenchListParent;
  parentClass.lpszClassName = "BenchListParent";
  RegisterClass(parentClass);
  HWND parent = CreateWindowEx(0, "BenchListParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                               nullptr, nullptr);
  HWND list = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 640, 480, parent, nullptr,
                             nullptr, nullptr);
  for (int column = 0; column < 4; ++column) {
    LVCOLUMN info;
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    info.pszText = const_cast<char*>("Column");
    info.cx = 150;
    info.iSubItem = column;
    SendMessage(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
  }
  for (int row = 0; row < 10000; ++row) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = LPSTR_TEXTCALLBACK;
    item.lParam = row;
    SendMessage(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    for (int column = 1; column < 4; ++column) {
      LVITEM sub;
      sub.iSubItem = column;
      sub.pszText = LPSTR_TEXTCALLBACK;
      SendMessage(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
  }
  WindowDriver driver;
  driver.RunUntilIdle();
  const LRESULT page = SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0);
  std::int64_t pages = 0;
  for (auto _ : state) {
    if (SendMessage(list, LVM_GETTOPINDEX, 0, 0) + page >= 10000) SendMessage(list, WM_VSCROLL, SB_TOP, 0);
    else SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(list);
    ++pages;
  }
  state.counters["rows_per_page"] = static_cast<double>(page);
  state.SetItemsProcessed(pages);
  DestroyWindow(parent);
  driver.RunUntilIdle();
}
BENCHMARK(BM_ListViewOfTenThousandRowsPaintedPageByPage)->Unit(benchmark::kMicrosecond);

}  // namespace
