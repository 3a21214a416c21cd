#include "platform/window/gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/window/window_driver.h"
#include "platform/window/window_system.h"
#include "window_test_support.h"

namespace {

// As the display code casts its stock objects.
template <class Handle>
Handle Stock(int index) {
  return reinterpret_cast<Handle>(GetStockObject(index));
}

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
                   kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

// A memory context on a white 32-bit bitmap.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
    SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, Stock<HBRUSH>(WHITE_BRUSH));
  }
  ~Canvas() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  // One character per pixel: '.' white, '#' black, 'r' red, 'b' blue, 'g' green, '?' other.
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) {
        const COLORREF c = GetPixel(dc_, x, y);
        row += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : c == kBlue ? 'b' : c == kGreen ? 'g' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
};

TEST(Drawing, LinesLeaveOutTheirLastPixel) {
  struct Case {
    POINT from, to;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{0, 0}, {4, 0}, {"####..", "......", "......", "......"}},
      {{4, 0}, {0, 0}, {".####.", "......", "......", "......"}},
      {{1, 0}, {1, 3}, {".#....", ".#....", ".#....", "......"}},
      {{0, 0}, {3, 3}, {"#.....", ".#....", "..#...", "......"}},
      {{0, 3}, {3, 0}, {"......", "..#...", ".#....", "#....."}},
      {{0, 0}, {5, 2}, {"##....", "..##..", "....#.", "......"}},
      {{2, 2}, {2, 2}, {"......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    Canvas canvas(6, 4);
    MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
    LineTo(canvas.dc(), c.to.x, c.to.y);
    EXPECT_EQ(canvas.Picture(), c.expected) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    POINT position;
    GetCurrentPositionEx(canvas.dc(), &position);
    EXPECT_EQ(position, c.to);
  }
}

TEST(Drawing, RectanglesLeaveOutTheirRightAndBottomEdges) {
  struct Case {
    int pen;  // stock pen
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Outline on columns 1..4 and rows 1..3, the red fill inside.
      {BLACK_PEN, {"......", ".####.", ".#rr#.", ".####.", "......"}},
      // Without a pen the fill covers one pixel less to the right and below.
      {NULL_PEN, {"......", ".rrr..", ".rrr..", "......", "......"}},
  };
  for (const Case& c : cases) {
    Canvas canvas(6, 5);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(canvas.dc(), red);
    SelectObject(canvas.dc(), Stock<HPEN>(c.pen));
    Rectangle(canvas.dc(), 1, 1, 5, 4);
    EXPECT_EQ(canvas.Picture(), c.expected);
    DeleteObject(red);
  }
  Canvas canvas(6, 5);
  RECT r{1, 1, 4, 3};
  HBRUSH blue = CreateSolidBrush(kBlue);
  FillRect(canvas.dc(), &r, blue);
  EXPECT_EQ(canvas.Picture(), (std::vector<std::string>{"......", ".bbb..", ".bbb..", "......", "......"}));
  DeleteObject(blue);
}

TEST(Drawing, WidePenInsideFrameStaysInsideTheRectangle) {
  Canvas canvas(8, 8);
  HPEN pen = CreatePen(PS_INSIDEFRAME, 2, kBlack);
  SelectObject(canvas.dc(), pen);
  SelectObject(canvas.dc(), Stock<HBRUSH>(NULL_BRUSH));
  Rectangle(canvas.dc(), 1, 1, 7, 7);
  EXPECT_EQ(canvas.Picture(), (std::vector<std::string>{"........", ".######.", ".######.", ".##..##.", ".##..##.",
                                                         ".######.", ".######.", "........"}));
  DeleteObject(pen);
}

// The six hatch patterns over an 8 x 8 cell with the brush origin at (0, 0).
const std::vector<std::string> kHatches[6] = {
    {"........", "........", "........", "########", "........", "........", "........", "........"},
    {"....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "....#..."},
    {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"},
    {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#......."},
    {"....#...", "....#...", "....#...", "########", "....#...", "....#...", "....#...", "....#..."},
    {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"},
};

TEST(Drawing, HatchPatternsAreAnchoredAtTheBrushOrigin) {
  for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
    for (POINT origin : {POINT{0, 0}, POINT{3, 2}}) {
      Canvas canvas(8, 8);
      HBRUSH brush = CreateHatchBrush(hatch, kBlack);
      SetBkMode(canvas.dc(), TRANSPARENT);
      SetBrushOrgEx(canvas.dc(), origin.x, origin.y, nullptr);
      RECT all{0, 0, 8, 8};
      FillRect(canvas.dc(), &all, brush);
      // The cell moves with the origin.
      std::vector<std::string> expected(8, std::string(8, '.'));
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) expected[(y + origin.y) % 8][(x + origin.x) % 8] = kHatches[hatch][y][x];
      EXPECT_EQ(canvas.Picture(), expected) << "hatch " << hatch << " origin " << origin.x << "," << origin.y;
      DeleteObject(brush);
    }
  }
}

TEST(Drawing, OpaqueHatchFillsTheGapsWithTheBackgroundColour) {
  Canvas canvas(8, 8);
  HBRUSH brush = CreateHatchBrush(HS_HORIZONTAL, kBlack);
  SetBkColor(canvas.dc(), kRed);
  RECT all{0, 0, 8, 8};
  FillRect(canvas.dc(), &all, brush);
  EXPECT_EQ(canvas.Picture()[0], "rrrrrrrr");
  EXPECT_EQ(canvas.Picture()[3], "########");
  DeleteObject(brush);
}

TEST(Drawing, MappingModesRoundTripAndTheIsotropicAdjustment) {
  struct Case {
    int mode;
    SIZE windowExt, viewportExt;
    POINT windowOrg, viewportOrg;
    SIZE adjustedViewport;
    POINT logical, device;
  };
  const Case cases[] = {
      {MM_TEXT, {1, 1}, {1, 1}, {10, 20}, {0, 0}, {1, 1}, {15, 25}, {5, 5}},
      {MM_ANISOTROPIC, {1000, 1000}, {100, -50}, {0, 0}, {50, 50}, {100, -50}, {200, 400}, {70, 30}},
      {MM_ANISOTROPIC, {3, 3}, {10, 10}, {0, 0}, {0, 0}, {10, 10}, {1, 2}, {3, 7}},  // 3.33 and 6.67 round
      // The larger scale shrinks to the smaller; signs stay.
      {MM_ISOTROPIC, {100, 100}, {200, 100}, {0, 0}, {0, 0}, {100, 100}, {50, 50}, {50, 50}},
      {MM_ISOTROPIC, {100, 100}, {200, -100}, {0, 0}, {0, 0}, {100, -100}, {50, 50}, {50, -50}},
      {MM_ISOTROPIC, {1000, 500}, {300, 300}, {0, 0}, {10, 10}, {300, 150}, {500, 250}, {160, 85}},
  };
  for (const Case& c : cases) {
    Canvas canvas(4, 4);
    HDC dc = canvas.dc();
    SetMapMode(dc, c.mode);
    SetWindowExtEx(dc, c.windowExt.cx, c.windowExt.cy, nullptr);
    SetViewportExtEx(dc, c.viewportExt.cx, c.viewportExt.cy, nullptr);
    SetWindowOrgEx(dc, c.windowOrg.x, c.windowOrg.y, nullptr);
    SetViewportOrgEx(dc, c.viewportOrg.x, c.viewportOrg.y, nullptr);
    SIZE viewport;
    GetViewportExtEx(dc, &viewport);
    EXPECT_EQ(viewport, c.adjustedViewport) << "mode " << c.mode;
    POINT point = c.logical;
    LPtoDP(dc, &point, 1);
    EXPECT_EQ(point, c.device) << "mode " << c.mode;
    // Back again: exact where the scale is 1 or larger, the nearest logical unit otherwise.
    DPtoLP(dc, &point, 1);
    POINT again = point;
    LPtoDP(dc, &again, 1);
    EXPECT_EQ(again, c.device) << "mode " << c.mode;
    SIZE windowExt;
    GetWindowExtEx(dc, &windowExt);
    const SIZE expectedExt = c.mode == MM_TEXT ? SIZE{1, 1} : c.windowExt;
    EXPECT_EQ(windowExt, expectedExt);
  }
}

TEST(Drawing, RegionFillAndClip) {
  Canvas canvas(8, 6);
  HRGN ellipse = CreateEllipticRgn(0, 0, 8, 6);
  HBRUSH red = CreateSolidBrush(kRed);
  FillRgn(canvas.dc(), ellipse, red);
  EXPECT_EQ(canvas.Picture(), (std::vector<std::string>{"..rrrr..", ".rrrrrr.", "rrrrrrrr", "rrrrrrrr", ".rrrrrr.", "..rrrr.."}));
  EXPECT_TRUE(PtInRegion(ellipse, 4, 0));
  EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
  EXPECT_FALSE(PtInRegion(ellipse, 8, 3));

  // A clip of two rectangles (one cut out of the other) keeps the fill inside it.
  Canvas clipped(8, 4);
  HRGN outer = CreateRectRgn(1, 0, 7, 4), hole = CreateRectRgn(3, 1, 5, 3), clip = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(clip, outer, hole, RGN_DIFF), COMPLEXREGION);
  SelectClipRgn(clipped.dc(), clip);
  RECT box;
  EXPECT_EQ(GetClipBox(clipped.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{1, 0, 7, 4}));
  RECT all{0, 0, 8, 4};
  FillRect(clipped.dc(), &all, red);
  SelectClipRgn(clipped.dc(), nullptr);
  EXPECT_EQ(clipped.Picture(), (std::vector<std::string>{".rrrrrr.", ".rr..rr.", ".rr..rr.", ".rrrrrr."}));
  for (HRGN region : {ellipse, outer, hole, clip}) DeleteObject(region);
  DeleteObject(red);
}

TEST(Drawing, PolygonFillModesDifferOnlyWhereTheOutlineCrossesItself) {
  // A five-pointed star drawn in one stroke: its centre is inside by winding, outside by parity.
  const POINT star[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  Canvas alternate(21, 20), winding(21, 20);
  for (Canvas* canvas : {&alternate, &winding}) {
    SelectObject(canvas->dc(), Stock<HPEN>(NULL_PEN));
    SelectObject(canvas->dc(), Stock<HBRUSH>(BLACK_BRUSH));
    SetPolyFillMode(canvas->dc(), canvas == &alternate ? ALTERNATE : WINDING);
    Polygon(canvas->dc(), star, 5);
  }
  EXPECT_EQ(GetPixel(alternate.dc(), 10, 10), kWhite);
  EXPECT_EQ(GetPixel(winding.dc(), 10, 10), kBlack);
  EXPECT_EQ(GetPixel(alternate.dc(), 10, 3), kBlack);
  EXPECT_EQ(GetPixel(winding.dc(), 10, 3), kBlack);
}

TEST(Drawing, MaskedBlitReplacesOneColourThroughAMonochromeMask) {
  // The recolouring of pictures: a mask made against the colour to replace, then 0xE20746
  // puts the brush where the mask is white and keeps the destination elsewhere.
  Canvas picture(4, 2);
  SetPixel(picture.dc(), 1, 0, kRed);
  SetPixel(picture.dc(), 2, 1, kRed);
  SetPixel(picture.dc(), 3, 1, kGreen);
  HDC maskDc = CreateCompatibleDC(picture.dc());
  HBITMAP mask = CreateBitmap(4, 2, 1, 1, nullptr);
  SelectObject(maskDc, mask);
  SetBkColor(picture.dc(), kRed);
  BitBlt(maskDc, 0, 0, 4, 2, picture.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(maskDc, 1, 0), kWhite);
  EXPECT_EQ(GetPixel(maskDc, 0, 0), kBlack);
  HBRUSH blue = CreateSolidBrush(kBlue);
  SelectObject(picture.dc(), blue);
  SetBkColor(picture.dc(), kWhite);
  SetTextColor(picture.dc(), kBlack);
  BitBlt(picture.dc(), 0, 0, 4, 2, maskDc, 0, 0, 0x00E20746);
  EXPECT_EQ(picture.Picture(), (std::vector<std::string>{".b..", "..bg"}));
  DeleteDC(maskDc);
  DeleteObject(mask);
  DeleteObject(blue);
}

TEST(Drawing, MonochromeSourceTakesTextAndBackgroundColours) {
  const std::uint8_t bits[4] = {0xA0, 0x00, 0x50, 0x00};  // rows padded to 16 bits: 1010, 0101
  HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
  HDC source = CreateCompatibleDC(nullptr);
  SelectObject(source, mono);
  Canvas canvas(4, 2);
  SetTextColor(canvas.dc(), kRed);
  SetBkColor(canvas.dc(), kBlue);
  BitBlt(canvas.dc(), 0, 0, 4, 2, source, 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.Picture(), (std::vector<std::string>{"brbr", "rbrb"}));
  // Stretched to twice the size, each source pixel covers two by two.
  Canvas wide(8, 4);
  SetTextColor(wide.dc(), kRed);
  SetBkColor(wide.dc(), kBlue);
  StretchBlt(wide.dc(), 0, 0, 8, 4, source, 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(wide.Picture(), (std::vector<std::string>{"bbrrbbrr", "bbrrbbrr", "rrbbrrbb", "rrbbrrbb"}));
  DeleteDC(source);
  DeleteObject(mono);
}

TEST(Drawing, InvertedDragRectangleDrawnTwiceRestoresTheScreen) {
  window_test::UseHeadless();
  HDC screen = GetDC(nullptr);
  RECT area{10, 10, 60, 40};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(screen, &area, red);
  SetPixel(screen, 20, 20, kGreen);
  std::vector<COLORREF> before;
  for (int y = 5; y < 45; ++y)
    for (int x = 5; x < 65; ++x) before.push_back(GetPixel(screen, x, y));
  RECT drag{12, 14, 50, 33};
  for (int pass = 0; pass < 2; ++pass) {
    InvertRect(screen, &drag);
    DrawFocusRect(screen, &drag);
    if (pass == 0) {
      EXPECT_EQ(GetPixel(screen, 20, 20), RGB(255, 0, 255));
    }
  }
  std::vector<COLORREF> after;
  for (int y = 5; y < 45; ++y)
    for (int x = 5; x < 65; ++x) after.push_back(GetPixel(screen, x, y));
  EXPECT_EQ(after, before);
  ReleaseDC(nullptr, screen);
  DeleteObject(red);
}

TEST(Drawing, RecordingPlaysBackTheSamePixelsAndListsItsCalls) {
  auto draw = [](HDC dc) {
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
    Rectangle(dc, 1, 1, 9, 7);
    MoveToEx(dc, 0, 9, nullptr);
    LineTo(dc, 10, 9);
    Ellipse(dc, 10, 0, 16, 6);
    SelectObject(dc, Stock<HBRUSH>(WHITE_BRUSH));
    DeleteObject(red);  // the recording keeps its own copy
  };
  Canvas direct(16, 10), played(16, 10);
  draw(direct.dc());
  const RECT frame{0, 0, 16, 10};
  HDC recorder = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
  draw(recorder);
  HENHMETAFILE recording = CloseEnhMetaFile(recorder);
  EXPECT_EQ(RecordedCalls(recording),
            (std::vector<std::string>{"SelectBrush 0 255", "Rectangle 1 1 9 7", "MoveToEx 0 9", "LineTo 10 9",
                                      "Ellipse 10 0 16 6", "SelectBrush 0 16777215"}));
  PlayEnhMetaFile(played.dc(), recording, &frame);
  EXPECT_EQ(played.Picture(), direct.Picture());
  DeleteEnhMetaFile(recording);
}

TEST(Drawing, EdgesAreLightAboveAndDarkBelowWhenRaised) {
  struct Case {
    UINT edge;
    std::vector<std::string> expected;  // L light grey, H white, S grey, D black, F face
  };
  const Case cases[] = {
      {EDGE_RAISED, {"LLLLLD", "LHHHSD", "LHFFSD", "LHFFSD", "LSSSSD", "DDDDDD"}},
      {EDGE_SUNKEN, {"SSSSSH", "SDDDLH", "SDFFLH", "SDFFLH", "SLLLLH", "HHHHHH"}},
  };
  for (const Case& c : cases) {
    Canvas canvas(6, 6);
    RECT rect{0, 0, 6, 6};
    DrawEdge(canvas.dc(), &rect, c.edge, BF_RECT | BF_MIDDLE | BF_ADJUST);
    EXPECT_EQ(rect, (RECT{2, 2, 4, 4}));
    std::vector<std::string> picture;
    for (int y = 0; y < 6; ++y) {
      std::string row;
      for (int x = 0; x < 6; ++x) {
        const COLORREF p = GetPixel(canvas.dc(), x, y);
        row += p == GetSysColor(COLOR_3DLIGHT) ? 'L' : p == GetSysColor(COLOR_BTNHIGHLIGHT) ? 'H'
             : p == GetSysColor(COLOR_BTNSHADOW) ? 'S' : p == GetSysColor(COLOR_3DDKSHADOW) ? 'D'
             : p == GetSysColor(COLOR_BTNFACE) ? 'F' : '?';
      }
      picture.push_back(row);
    }
    EXPECT_EQ(picture, c.expected) << c.edge;
  }
}

TEST(Drawing, RoundRectCutsItsCorners) {
  Canvas canvas(10, 8);
  SelectObject(canvas.dc(), Stock<HBRUSH>(NULL_BRUSH));
  // Corners along quarter circles of radius 2 (pixel centres inside are kept), then 4.
  RoundRect(canvas.dc(), 0, 0, 10, 8, 4, 4);
  EXPECT_EQ(canvas.Picture(), (std::vector<std::string>{".########.", "#........#", "#........#", "#........#",
                                                         "#........#", "#........#", "#........#", ".########."}));
  Canvas wide(10, 8);
  SelectObject(wide.dc(), Stock<HBRUSH>(NULL_BRUSH));
  RoundRect(wide.dc(), 0, 0, 10, 8, 8, 8);
  EXPECT_EQ(wide.Picture(), (std::vector<std::string>{"..######..", ".#......#.", "#........#", "#........#",
                                                       "#........#", "#........#", ".#......#.", "..######.."}));
}

TEST(Drawing, PieAndChordCoverTheirSideOfTheEllipse) {
  // Counter-clockwise from the right-hand point to the top point: the upper right quarter.
  Canvas pie(10, 10), chord(10, 10);
  for (Canvas* canvas : {&pie, &chord}) {
    SelectObject(canvas->dc(), Stock<HPEN>(NULL_PEN));
    SelectObject(canvas->dc(), Stock<HBRUSH>(BLACK_BRUSH));
  }
  Pie(pie.dc(), 0, 0, 10, 10, 10, 5, 5, 0);
  Chord(chord.dc(), 0, 0, 10, 10, 10, 5, 5, 0);
  // Inside the quarter near the centre: pie yes, chord no (it keeps only the cap).
  EXPECT_EQ(GetPixel(pie.dc(), 6, 3), kBlack);
  EXPECT_EQ(GetPixel(chord.dc(), 5, 4), kWhite);
  EXPECT_EQ(GetPixel(chord.dc(), 8, 1), kBlack);
  // The other quarters stay empty.
  for (POINT p : {POINT{2, 2}, POINT{2, 7}, POINT{7, 7}}) {
    EXPECT_EQ(GetPixel(pie.dc(), p.x, p.y), kWhite);
    EXPECT_EQ(GetPixel(chord.dc(), p.x, p.y), kWhite);
  }
}

TEST(Gdi, DibSectionRowsFollowDrawingAndTheCallersWrites) {
  struct Case {
    const char* what;
    WORD depth;
    LONG height;        // negative: top-down
    std::size_t first;  // offset of the top row's first pixel
  };
  const Case cases[] = {
      {"24 bits bottom-up", 24, 2, 12},  // rows of 3 x 3 bytes padded to 12
      {"24 bits top-down", 24, -2, 0},
      {"32 bits bottom-up", 32, 2, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = c.height;
    info.bmiHeader.biBitCount = c.depth;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    auto* bytes = static_cast<std::uint8_t*>(bits);
    // Drawing shows in the rows at once, blue green red.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, section);
    SetPixel(dc, 0, 0, RGB(10, 20, 30));
    EXPECT_EQ(std::vector<int>(bytes + c.first, bytes + c.first + 3), (std::vector<int>{30, 20, 10}));
    // Rows the caller writes are drawn from once the bitmap is selected again.
    const std::size_t step = c.depth / 8;
    bytes[c.first + step] = 0xFF;  // blue of the top row's second pixel
    HDC other = CreateCompatibleDC(nullptr);
    SelectObject(other, section);
    EXPECT_EQ(GetPixel(other, 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(other, 0, 0), RGB(10, 20, 30));
    DeleteDC(other);
    DeleteDC(dc);
    DeleteObject(section);
  }
  // Headers this layer does not lay out are refused.
  for (const auto& [depth, compression, width] : {std::tuple<WORD, DWORD, LONG>{8, BI_RGB, 3},
                                                  {32, BI_BITFIELDS, 3}, {24, BI_RGB, 0}}) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = depth;
    info.bmiHeader.biCompression = compression;
    void* bits = &info;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << depth;
    EXPECT_EQ(bits, nullptr);
  }
}

}  // namespace
