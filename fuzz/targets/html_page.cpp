// HTML pages as the HTML view gets them from help files and reports: laid out at two widths,
// drawn in slices on a recording context, split into printed pages and turned into text.
//
// Input: the page (8-bit text).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/window/backend.h"
#include "platform/window/gdi.h"
#include "platform/window/html_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  static const bool headless = [] {
    UseBackend(MakeHeadlessBackend(SIZE{800, 600}));
    return true;
  }();
  (void)headless;
  if (size > 64 * 1024) return 0;  // pages of the help files and reports are small
  HtmlLayout layout;
  layout.SetHtml(std::string(reinterpret_cast<const char*>(data), size));
  for (int width : {40, 600}) {
    const int height = layout.Layout(width);
    const RECT frame{0, 0, 100, 100};
    HDC recorder = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    const std::vector<int> starts = layout.PageStarts(300);
    for (std::size_t i = 0; i < starts.size() && i < 16; ++i) {
      if (starts[i] < 0 || starts[i] > height + 300 || (i && starts[i] <= starts[i - 1]))
        fuzz::Finding("page starts out of order or outside the page");
      layout.Draw(recorder, POINT{0, 0}, starts[i], 300, 1.0);
    }
    DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
  }
  (void)layout.Text();
  return 0;
}
