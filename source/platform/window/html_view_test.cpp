#include "platform/window/html_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/common_controls.h"
#include "platform/window/gdi.h"
#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "platform/window/window_system.h"
#include "window_test_support.h"

namespace {

// A picture of one colour; it counts how often it was given back.
class SolidPicture final : public CQHTMImageABC {
 public:
  SolidPicture(COLORREF colour, SIZE size, int& destroyed) : colour_(colour), size_(size), destroyed_(destroyed) {}
  void Draw(HDC dc, int x, int y) override { StretchDraw(dc, x, y, x + size_.cx, y + size_.cy); }
  void StretchDraw(HDC dc, int left, int top, int right, int bottom) override {
    const RECT r{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour_);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  int IsOpaque() override { return 1; }
  SIZE GetSize() override { return size_; }
  int GetFrameCount() override { return 0; }
  void Destroy() override {
    ++destroyed_;
    delete this;
  }

 private:
  COLORREF colour_;
  SIZE size_;
  int& destroyed_;
};

int destroyedPictures = 0;
std::vector<std::string> askedPictures;

CQHTMImageABC* ReportPictures(const char* name, LPARAM value) {
  askedPictures.push_back(std::string(name) + "@" + std::to_string(value));
  if (std::string(name) == "logo.bmp") return new SolidPicture(RGB(0, 128, 0), SIZE{40, 20}, destroyedPictures);
  return nullptr;
}

// A report page as the report engine writes it: a table of cells with fonts and colours.
const char* const kReport =
    "<html><body bgcolor=\"#FFFFE0\"><table border=0 cellspacing=0 cellpadding=2>"
    "<tr><td><img src=\"logo.bmp\" width=40 height=20></td>"
    "<td><font face=\"Arial\" style=\"font-size:16px\" color=\"#FF0000\"><b>Sales</b></font></td></tr>"
    "<tr><td bgcolor=\"#0000FF\">Caf\xE9</td><td><i>1,250</i></td></tr>"
    "</table><img src=\"missing.bmp\" alt=\"gone\"></body></html>";

std::vector<std::string> RecordedHtmlCalls(HtmlLayout& layout, int top, int height) {
  const RECT frame{0, 0, 400, 300};
  HDC recorder = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
  layout.Draw(recorder, POINT{10, 5}, top, height, 1.0);
  HENHMETAFILE recording = CloseEnhMetaFile(recorder);
  std::vector<std::string> calls = RecordedCalls(recording);
  DeleteEnhMetaFile(recording);
  return calls;
}

std::vector<std::string> HtmlCallsStartingWith(const std::vector<std::string>& calls, const std::string& start) {
  std::vector<std::string> out;
  for (const auto& call : calls)
    if (call.rfind(start, 0) == 0) out.push_back(call);
  return out;
}

bool HtmlCallsHave(const std::vector<std::string>& calls, const std::string& text) {
  return std::find(calls.begin(), calls.end(), text) != calls.end();
}

}  // namespace

TEST(HtmlView, ReportCellsFontsColoursAndPicturesReachTheContext) {
  askedPictures.clear();
  destroyedPictures = 0;
  {
    HtmlLayout layout;
    layout.SetImageCallback(ReportPictures, 77);
    layout.SetHtml(kReport);
    const int height = layout.Layout(300);
    EXPECT_GT(height, 40);
    EXPECT_EQ(askedPictures, (std::vector<std::string>{"logo.bmp@77", "missing.bmp@77"}));

    const std::vector<std::string> calls = RecordedHtmlCalls(layout, 0, -1);
    const std::vector<std::string> texts = HtmlCallsStartingWith(calls, "ExtTextOut");
    ASSERT_EQ(texts.size(), 3u);
    int x[3], y[3];
    char word[3][16];
    for (int i = 0; i < 3; ++i) ASSERT_EQ(std::sscanf(texts[i].c_str(), "ExtTextOut %d %d %15s", &x[i], &y[i], word[i]), 3);
    EXPECT_STREQ(word[0], "Sales");
    EXPECT_STREQ(word[1], "Caf\xE9");  // 8-bit text in and out
    EXPECT_STREQ(word[2], "1,250");
    EXPECT_GT(x[0], x[1]);  // second column right of the first
    EXPECT_EQ(x[2], x[0]);
    EXPECT_EQ(y[1], y[2]);  // one row
    EXPECT_GT(y[1], y[0]);
    // Bold red 16-pixel Arial for the heading, the page's background, the blue cell, the picture.
    EXPECT_TRUE(HtmlCallsHave(calls, "SelectFont Arial -16")) << ::testing::PrintToString(calls);
    EXPECT_TRUE(HtmlCallsHave(calls, "SetTextColor " + std::to_string(RGB(255, 0, 0))));
    bool page = false, cell = false, picture = false;
    for (const auto& fill : HtmlCallsStartingWith(calls, "FillRect")) {
      long l, t, r, b, colour;
      ASSERT_EQ(std::sscanf(fill.c_str(), "FillRect %ld %ld %ld %ld %ld", &l, &t, &r, &b, &colour), 5);
      page |= colour == static_cast<long>(RGB(0xFF, 0xFF, 0xE0)) && l == 10 && t == 5;
      cell |= colour == static_cast<long>(RGB(0, 0, 0xFF)) && r > l && b > t;
      picture |= colour == static_cast<long>(RGB(0, 128, 0)) && r - l == 40 && b - t == 20;
    }
    EXPECT_TRUE(page);
    EXPECT_TRUE(cell);
    EXPECT_TRUE(picture);
    EXPECT_EQ(layout.Text(), "\tSales\nCaf\xE9\t1,250\n");

    // A slice below the table draws none of its text.
    EXPECT_TRUE(HtmlCallsStartingWith(RecordedHtmlCalls(layout, height - 2, 2), "ExtTextOut").empty());
    EXPECT_EQ(destroyedPictures, 0);
  }
  EXPECT_EQ(destroyedPictures, 1);  // the one picture given was given back
}

TEST(HtmlView, WindowShowsItsTextAsHtml) {
  window_test::UseHeadless();
  WindowDriver driver;
  ASSERT_TRUE(QHTM_Initialize(nullptr));
  HWND view = CreateWindowEx(0, QHTM_CLASSNAME, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120, nullptr, nullptr, nullptr,
                             nullptr);
  ASSERT_NE(view, nullptr);
  const RECT margins{15, 10, 15, 10};
  SendMessage(view, QHTM_SET_OPTION, QHTM_OPT_IMAGE_CALLBACK, reinterpret_cast<LPARAM>(ReportPictures));
  SendMessage(view, QHTM_SET_OPTION, QHTM_OPT_MARGINS, reinterpret_cast<LPARAM>(&margins));
  SendMessage(view, QHTM_SET_IMAGE_CALLBACK_LPARAM, 0, 5);
  askedPictures.clear();
  SetWindowText(view, kReport);
  EXPECT_EQ(askedPictures.front(), "logo.bmp@5");
  driver.RunUntilIdle();
  const Surface shot = driver.Capture(view);
  // The page's background inside the margins, the window's colour in them; the picture.
  EXPECT_EQ(shot.At(5, 5), PixelFromColor(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(shot.At(20, 12), 0xFFFFE0u);
  bool green = false;
  for (std::uint32_t p : shot.pixels) green |= p == 0x008000u;
  EXPECT_TRUE(green);
  ASSERT_NE(QHTM_GetLayout(view), nullptr);
  EXPECT_EQ(QHTM_GetLayout(view)->Width(), 270);

  // A long page scrolls by pages, to its top and by the wheel (three 16-pixel lines a notch).
  SetWindowText(view, "<body style=\"margin:0\"><div style=\"height:100px;background-color:#0000FF\"></div>"
                      "<div style=\"height:900px\"></div></body>");
  auto blueAt = [&](int y) {
    driver.RunUntilIdle();
    return driver.Capture(view).At(40, y) == 0x0000FFu;
  };
  EXPECT_TRUE(blueAt(20));
  SendMessage(view, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_FALSE(blueAt(20));
  SendMessage(view, WM_VSCROLL, SB_TOP, 0);
  EXPECT_TRUE(blueAt(60));
  SendMessage(view, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(-120)) << 16, 0);
  EXPECT_TRUE(blueAt(50));   // the block's end moved up from 110 to 62
  EXPECT_FALSE(blueAt(70));
  DestroyWindow(view);
  driver.RunUntilIdle();
  EXPECT_TRUE(QHTM_Uninitialize());
}
