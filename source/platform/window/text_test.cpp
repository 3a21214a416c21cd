#include <gtest/gtest.h>

#include <cstring>

#include "platform/window/gdi.h"
#include "platform/window/region.h"

namespace {

LOGFONT Font(const char* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWeight = weight;
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  return font;
}

struct MemoryContext {
  MemoryContext() : dc(CreateCompatibleDC(nullptr)) {}
  ~MemoryContext() {
    DeleteDC(dc);
    for (HFONT font : fonts) DeleteObject(font);
  }
  void Use(const LOGFONT& font) {
    fonts.push_back(CreateFontIndirect(font));
    SelectObject(dc, fonts.back());
  }
  HDC dc;
  std::vector<HFONT> fonts;
};

std::string FaceOf(HDC dc) {
  char name[64];
  GetTextFace(dc, sizeof name, name);
  return name;
}

TEST(Text, ClassicFamiliesMapToTheLiberationFonts) {
  const std::pair<const char*, const char*> cases[] = {
      {"MS Sans Serif", "Liberation Sans"}, {"Arial", "Liberation Sans"},        {"MS Shell Dlg", "Liberation Sans"},
      {"Courier", "Liberation Mono"},       {"Courier New", "Liberation Mono"}, {"Times New Roman", "Liberation Serif"},
  };
  for (const auto& [asked, expected] : cases) {
    MemoryContext context;
    context.Use(Font(asked, -11));
    EXPECT_EQ(FaceOf(context.dc), expected) << asked;
  }
}

// The numbers the dialogs are laid out with: the dialog font ("MS Sans Serif", 8 points at
// 96 dots per inch) through the project's font configuration: Liberation Sans at an em of 11
// pixels, whose cell (ascent + descent of the Windows metrics) is 12 pixels.
TEST(Text, MetricsAndDialogBaseUnitsOfTheDialogFontAreFixed) {
  MemoryContext context;
  context.Use(Font("MS Sans Serif", -11));
  TEXTMETRIC metrics;
  ASSERT_TRUE(GetTextMetrics(context.dc, &metrics));
  EXPECT_EQ(metrics.tmHeight, 12);
  EXPECT_EQ(metrics.tmAscent, 10);
  EXPECT_EQ(metrics.tmDescent, 2);
  EXPECT_EQ(metrics.tmInternalLeading, 1);
  EXPECT_EQ(metrics.tmAveCharWidth, 6);
  SIZE extent;
  GetTextExtentPoint32(context.dc, "Hello, World", 12, &extent);
  EXPECT_EQ(extent, (SIZE{58, 12}));
  const long units = GetDialogBaseUnits();
  EXPECT_EQ(units & 0xFFFF, 6);
  EXPECT_EQ((units >> 16) & 0xFFFF, 12);
}

TEST(Text, PositiveHeightIsTheCellHeight) {
  MemoryContext context;
  for (LONG height : {13L, 16L, 24L}) {
    context.Use(Font("Arial", height));
    TEXTMETRIC metrics;
    GetTextMetrics(context.dc, &metrics);
    EXPECT_NEAR(metrics.tmHeight, height, 1) << height;
  }
}

TEST(Text, DrawTextMeasuresWrapsAndTakesPrefixesOut) {
  MemoryContext context;
  context.Use(Font("MS Sans Serif", -11));
  SIZE one;
  GetTextExtentPoint32(context.dc, "Save", 4, &one);
  struct Case {
    const char* text;
    UINT format;
    LONG width;  // of the rectangle given
    SIZE expected;
  };
  const Case cases[] = {
      {"Save", DT_CALCRECT | DT_SINGLELINE, 200, {one.cx, 12}},
      {"&Save", DT_CALCRECT | DT_SINGLELINE, 200, {one.cx, 12}},
      {"Save\nSave", DT_CALCRECT, 200, {one.cx, 24}},
      {"Save Save Save", DT_CALCRECT | DT_WORDBREAK, one.cx + 2, {one.cx, 36}},
  };
  for (const Case& c : cases) {
    RECT rect{0, 0, c.width, 0};
    const int height = DrawText(context.dc, c.text, -1, &rect, c.format);
    EXPECT_EQ(height, c.expected.cy) << c.text;
    EXPECT_EQ((SIZE{rect.right - rect.left, rect.bottom - rect.top}), c.expected) << c.text;
  }
  // A line too long ends in an ellipsis within the rectangle.
  {
    MemoryContext narrow;
    HBITMAP bitmap = CreateBitmap(120, 20, 1, 32, nullptr);
    SelectObject(narrow.dc, bitmap);
    narrow.Use(Font("MS Sans Serif", -11));
    SIZE dots;
    GetTextExtentPoint32(narrow.dc, "...", 3, &dots);
    RECT box{0, 0, 40, 20};
    RECT all{0, 0, 120, 20};
    FillRect(narrow.dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawText(narrow.dc, "Market share of the firm", -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    int rightmostInk = -1;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 120; ++x)
        if (GetPixel(narrow.dc, x, y) != RGB(255, 255, 255)) rightmostInk = std::max(rightmostInk, x);
    EXPECT_GE(rightmostInk, 40 - dots.cx);
    EXPECT_LT(rightmostInk, 40);
    DeleteDC(narrow.dc);
    narrow.dc = CreateCompatibleDC(nullptr);
    DeleteObject(bitmap);
  }
  // "&&" keeps one ampersand.
  SIZE withAmpersand;
  GetTextExtentPoint32(context.dc, "A&B", 3, &withAmpersand);
  RECT rect{0, 0, 200, 0};
  DrawText(context.dc, "A&&B", -1, &rect, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(rect.right, withAmpersand.cx);
}

TEST(Text, HighCharactersAreWindows1252) {
  // Each text drawn alone on a small bitmap: 0x80 is the euro sign, 0x81 (unassigned in the
  // code page) shows as a question mark.
  auto render = [](const char* text) {
    MemoryContext context;
    HBITMAP bitmap = CreateBitmap(24, 24, 1, 32, nullptr);
    SelectObject(context.dc, bitmap);
    context.Use(Font("Arial", -16));
    TextOut(context.dc, 2, 2, text, 1);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) pixels.push_back(GetPixel(context.dc, x, y));
    DeleteDC(context.dc);
    context.dc = CreateCompatibleDC(nullptr);
    DeleteObject(bitmap);
    return pixels;
  };
  EXPECT_EQ(render("\x81"), render("?"));
  EXPECT_NE(render("\x80"), render("?"));
  EXPECT_NE(render("\x80"), render("\x7F"));
}

TEST(Text, TextOutPlacesTheReferencePointByAlignment) {
  struct Case {
    UINT align;
    RECT inkInside;  // where every dark pixel must be, drawn at (40, 20)
  };
  const Case cases[] = {
      {TA_LEFT | TA_TOP, {40, 20, 80, 40}},
      {TA_RIGHT | TA_TOP, {0, 20, 40, 40}},
      {TA_CENTER | TA_TOP, {20, 20, 60, 40}},
      {TA_LEFT | TA_BASELINE, {40, 0, 80, 20}},
      {TA_LEFT | TA_BOTTOM, {40, 0, 80, 20}},
  };
  for (const Case& c : cases) {
    MemoryContext context;
    HBITMAP bitmap = CreateBitmap(80, 40, 1, 32, nullptr);
    SelectObject(context.dc, bitmap);
    RECT all{0, 0, 80, 40};
    FillRect(context.dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    context.Use(Font("Arial", -16));
    SetTextAlign(context.dc, c.align);
    TextOut(context.dc, 40, 20, "HH", 2);
    int ink = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) {
        if (GetPixel(context.dc, x, y) == RGB(255, 255, 255)) continue;
        ++ink;
        if (!PtInRect(c.inkInside, POINT{x, y})) ++outside;
      }
    EXPECT_GT(ink, 0) << c.align;
    EXPECT_EQ(outside, 0) << c.align;
    DeleteDC(context.dc);
    context.dc = CreateCompatibleDC(nullptr);
    DeleteObject(bitmap);
  }
}

TEST(Text, FontFamiliesAreEnumeratedOnceEach) {
  std::vector<std::string> families;
  EnumFontFamiliesEx(
      nullptr, nullptr,
      [](const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM data) {
        reinterpret_cast<std::vector<std::string>*>(data)->push_back(font->lfFaceName);
        return 1;
      },
      reinterpret_cast<LPARAM>(&families), 0);
  EXPECT_EQ(families, (std::vector<std::string>{"Liberation Mono", "Liberation Sans", "Liberation Sans Narrow", "Liberation Serif"}));
}

}  // namespace
