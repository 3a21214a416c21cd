// The drawing interface: device contexts on 32-bit surfaces (a window's, the screen's, a memory
// bitmap's) and recording contexts that play back, with the platform's pixel rules: lines
// leave out their last pixel, rectangles leave out their right and bottom edges, hatch
// patterns are anchored at the brush origin, mapping modes map logical to device units with
// rounding, blits combine destination, source and brush by ternary raster operations.
//
// Objects (pens, brushes, fonts, bitmaps, regions) are owned by their creator until
// DeleteObject; a context owns nothing it has selected. Contexts and objects are used by one
// thread at a time.
#pragma once

#include <string>
#include <vector>

#include "platform/window/win_types.h"

struct HDC__;
using HDC = HDC__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HPALETTE__;
using HPALETTE = HPALETTE__*;
struct Surface;
struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

struct tagPAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = 0;
  RECT rcPaint;
};
using PAINTSTRUCT = tagPAINTSTRUCT;

struct tagLOGPEN {
  UINT lopnStyle = 0;
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};
using LOGPEN = tagLOGPEN;
struct tagLOGBRUSH {
  UINT lbStyle = 0;
  COLORREF lbColor = 0;
  std::uintptr_t lbHatch = 0;
};
using LOGBRUSH = tagLOGBRUSH;
struct tagLOGFONTA {
  LONG lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
  BYTE lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0, lfClipPrecision = 0,
       lfQuality = 0, lfPitchAndFamily = 0;
  char lfFaceName[32] = {};
};
using LOGFONT = tagLOGFONTA;
struct tagTEXTMETRICA {
  LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0,
       tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0, tmOverhang = 0, tmDigitizedAspectX = 0,
       tmDigitizedAspectY = 0;
  BYTE tmFirstChar = 0, tmLastChar = 0, tmDefaultChar = 0, tmBreakChar = 0, tmItalic = 0, tmUnderlined = 0,
       tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
};
using TEXTMETRIC = tagTEXTMETRICA;
struct tagBITMAP {
  LONG bmType = 0, bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
  WORD bmPlanes = 0, bmBitsPixel = 0;
  void* bmBits = nullptr;
};
using BITMAP = tagBITMAP;
// The device-independent bitmap header (40 bytes in files and on the clipboard).
struct tagBITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0, biHeight = 0;
  WORD biPlanes = 1, biBitCount = 0;
  DWORD biCompression = 0, biSizeImage = 0;
  LONG biXPelsPerMeter = 0, biYPelsPerMeter = 0;
  DWORD biClrUsed = 0, biClrImportant = 0;
};
using BITMAPINFOHEADER = tagBITMAPINFOHEADER;
struct tagRGBQUAD {
  BYTE rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};
using RGBQUAD = tagRGBQUAD;
// The header followed by the colour table (or the three bit-field masks), as in memory.
struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
using BITMAPINFO = tagBITMAPINFO;
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Pens, brushes, stock objects.
inline constexpr UINT PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
                      PS_INSIDEFRAME = 6;
inline constexpr UINT BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3;
inline constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
                     HS_DIAGCROSS = 5;
inline constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
                     NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
                     SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17;
// Modes.
inline constexpr int TRANSPARENT = 1, OPAQUE = 2;
inline constexpr int R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11,
                     R2_COPYPEN = 13, R2_MERGEPEN = 15, R2_WHITE = 16;
inline constexpr int ALTERNATE = 1, WINDING = 2;
inline constexpr int MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
inline constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
inline constexpr int NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3, RGN_ERROR = 0;
// Raster operations.
inline constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                       SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                       MERGECOPY = 0x00C000CA, PATCOPY = 0x00F00021, PATINVERT = 0x005A0049,
                       DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
inline constexpr int BLACKONWHITE = 1, COLORONCOLOR = 3, STRETCH_DELETESCANS = 3;
// Bitmaps.
inline constexpr DWORD BI_RGB = 0, BI_BITFIELDS = 3;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr DWORD CBM_INIT = 4;
// Device capabilities.
inline constexpr int HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24, LOGPIXELSX = 88,
                     LOGPIXELSY = 90, HORZSIZE = 4, VERTSIZE = 6, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, RASTERCAPS = 38, SIZEPALETTE = 104;
// Text.
inline constexpr UINT TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
                      TA_UPDATECP = 1;
inline constexpr UINT DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
                      DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
                      DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000;
inline constexpr LONG FW_NORMAL = 400, FW_BOLD = 700;
inline constexpr UINT ETO_OPAQUE = 2, ETO_CLIPPED = 4;
// System colours.
inline constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_WINDOW = 5,
                     COLOR_WINDOWFRAME = 6, COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_HIGHLIGHT = 13,
                     COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17,
                     COLOR_BTNTEXT = 18, COLOR_BTNHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22;
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// ---- Contexts ----
HDC GetDC(HWND window);  // null: the screen
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
bool EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int saved);
int GetDeviceCaps(HDC dc, int index);
// A printer's page context: a white raster page of `size` device pixels at `dpi` dots per inch
// (its device capabilities answer the page and the resolution); null for an empty size.
HDC CreatePageDC(SIZE size, int dpi);
// The page of a page context (null for other contexts); `ClearPage` makes it white again.
const Surface* PageSurface(HDC dc);
void ClearPage(HDC dc);
// The text drawn on a page context since it was made or cleared, in drawing order (device
// units: the top left corner of each run, its font's em height and ascent), so that a printed
// page can carry its text beside its pixels.
struct PageText {
  LONG x = 0, y = 0, height = 0, ascent = 0;
  std::string text;
};
const std::vector<PageText>* PageTexts(HDC dc);
// A context that records what is drawn on it (logical units); closing gives the recording.
HDC CreateEnhMetaFile(HDC reference, const char* fileName, const RECT* frame, const char* description);
HENHMETAFILE CloseEnhMetaFile(HDC dc);
// Plays the recording with its frame fitted to `rect` (logical units of `dc`).
bool PlayEnhMetaFile(HDC dc, HENHMETAFILE recording, const RECT* rect);
bool DeleteEnhMetaFile(HENHMETAFILE recording);
// The recorded calls, one line each ("LineTo 10 20"), for tests and diagnostics.
std::vector<std::string> RecordedCalls(HENHMETAFILE recording);

// ---- Objects ----
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN& pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH& brush);
HFONT CreateFontIndirect(const LOGFONT& font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* faceName);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap whose rows the caller reads and writes at `*bits`, laid out as the header says
// (24 or 32 bits uncompressed; rows bottom-up for a positive height, padded to 4 bytes).
// Drawing into it through a context shows in the rows at once; rows the caller writes are
// seen by drawing once the bitmap is next selected into a context.
// Null (and `*bits` null) for a header of another kind; `section` and `offset` must be 0.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
// Drawing is never held back, so this only answers true.
bool GdiFlush();
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);
HGDIOBJ GetStockObject(int index);
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HFONT SelectObject(HDC dc, HFONT font);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int SelectClipRgn(HDC dc, HRGN region);
bool DeleteObject(HGDIOBJ object);
bool DeleteObject(HPEN object);
bool DeleteObject(HBRUSH object);
bool DeleteObject(HFONT object);
bool DeleteObject(HBITMAP object);
bool DeleteObject(HRGN object);
bool DeleteObject(HPALETTE object);

// Logical palettes. The display is true colour, so a palette only carries its colours:
// realising one maps no system entries and colours are drawn as they are given.
struct tagPALETTEENTRY {
  BYTE peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
};
using PALETTEENTRY = tagPALETTEENTRY;
// The header followed by `palNumEntries` entries, as in memory.
struct tagLOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];
};
using LOGPALETTE = tagLOGPALETTE;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
// Null for no palette or one without entries.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Copies up to `count` entries from `start` into `entries` (the number of entries when
// `entries` is null); answers how many were copied.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
// Answers the palette selected before (null: the default one).
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// The number of system entries the selected palette changed: always 0 on true colour;
// GDI_ERROR without a context.
UINT RealizePalette(HDC dc);
int GetObject(HBITMAP bitmap, int size, void* out);
int GetObject(HFONT font, int size, void* out);
int GetObject(HPEN pen, int size, void* out);
int GetObject(HBRUSH brush, int size, void* out);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
inline constexpr UINT OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 6, OBJ_BITMAP = 7;
bool UnrealizeObject(HGDIOBJ object);

// ---- State ----
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int SetPolyFillMode(HDC dc, int mode);
int SetStretchBltMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
bool SetBrushOrgEx(HDC dc, int x, int y, POINT* old);
bool MoveToEx(HDC dc, int x, int y, POINT* old);
bool GetCurrentPositionEx(HDC dc, POINT* point);

// ---- Mapping ----
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
bool SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
bool SetWindowExtEx(HDC dc, int x, int y, SIZE* old);
bool SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
bool SetViewportExtEx(HDC dc, int x, int y, SIZE* old);
bool OffsetViewportOrgEx(HDC dc, int x, int y, POINT* old);
bool OffsetWindowOrgEx(HDC dc, int x, int y, POINT* old);
bool GetWindowOrgEx(HDC dc, POINT* point);
bool GetWindowExtEx(HDC dc, SIZE* size);
bool GetViewportOrgEx(HDC dc, POINT* point);
bool GetViewportExtEx(HDC dc, SIZE* size);
bool LPtoDP(HDC dc, POINT* points, int count);
bool DPtoLP(HDC dc, POINT* points, int count);

// ---- Drawing ----
bool LineTo(HDC dc, int x, int y);
bool Polyline(HDC dc, const POINT* points, int count);
bool Polygon(HDC dc, const POINT* points, int count);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
bool Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
bool InvertRect(HDC dc, const RECT* rect);
bool DrawFocusRect(HDC dc, const RECT* rect);
bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Three-dimensional edges in the system colours: each of the outer and inner lines is light on
// the top and left and dark on the bottom and right when raised, the other way when sunken.
inline constexpr UINT BDR_RAISEDOUTER = 0x0001, BDR_SUNKENOUTER = 0x0002, BDR_RAISEDINNER = 0x0004,
                      BDR_SUNKENINNER = 0x0008, EDGE_RAISED = 0x0005, EDGE_SUNKEN = 0x000A, EDGE_ETCHED = 0x0006,
                      EDGE_BUMP = 0x0009;
inline constexpr UINT BF_LEFT = 0x0001, BF_TOP = 0x0002, BF_RIGHT = 0x0004, BF_BOTTOM = 0x0008, BF_RECT = 0x000F,
                      BF_MIDDLE = 0x0800, BF_ADJUST = 0x2000, BF_FLAT = 0x4000, BF_MONO = 0x8000;
bool DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
// Blits: with a monochrome source on a colour destination, 0 bits take the destination's text
// colour and 1 bits its background colour; a colour source on a monochrome destination gives 1
// where a pixel equals the source's background colour.
bool BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop);
bool StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, int widthSource,
                int heightSource, DWORD rop);
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSource, int ySource, int widthSource,
                  int heightSource, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
// Reads rows of a bitmap in the header's format (32 or 24 bits, bottom-up or top-down).
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

// ---- Regions and clipping ----
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
int CombineRgn(HRGN out, HRGN a, HRGN b, int mode);
bool PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, RECT* box);
int OffsetRgn(HRGN region, int dx, int dy);
bool EqualRgn(HRGN a, HRGN b);
bool FillRgn(HDC dc, HRGN region, HBRUSH brush);
bool PaintRgn(HDC dc, HRGN region);
bool InvertRgn(HDC dc, HRGN region);
bool FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* rect);

// ---- Text ----
bool TextOut(HDC dc, int x, int y, const char* text, int count);
bool ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int* dx);
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format);
bool GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size);
bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
int GetTextFace(HDC dc, int size, char* name);
// Horizontal units in the low word, vertical in the high word, of the default dialog font.
long GetDialogBaseUnits();
// The same for a dialog's own font.
long GetFontDialogBaseUnits(HFONT font);
// The families of the installed fonts, each once, sorted; the callback stops the walk with 0.
using FONTENUMPROC = int (*)(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, LPARAM data);
int EnumFontFamiliesEx(HDC dc, const LOGFONT* filter, FONTENUMPROC callback, LPARAM data, DWORD flags);
