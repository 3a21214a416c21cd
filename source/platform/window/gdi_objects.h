// The objects behind the drawing handles, shared by the drawing, text and back-end sources.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/gdi.h"
#include "platform/window/region.h"
#include "platform/window/surface.h"

struct HGDIOBJ__ {
  enum Kind { kPen = 1, kBrush = 2, kPalette = 5, kFont = 6, kBitmap = 7, kRegion = 8 };
  explicit HGDIOBJ__(Kind k) : kind(k) {}
  virtual ~HGDIOBJ__() = default;
  Kind kind;
  bool stock = false;  // never deleted
};

struct HPEN__ : HGDIOBJ__ {
  HPEN__() : HGDIOBJ__(kPen) {}
  LOGPEN pen;
};

struct HBRUSH__ : HGDIOBJ__ {
  HBRUSH__() : HGDIOBJ__(kBrush) {}
  LOGBRUSH brush;
  Surface pattern;  // BS_PATTERN: 8 x 8
  bool monoPattern = false;
};

struct HBITMAP__ : HGDIOBJ__ {
  HBITMAP__() : HGDIOBJ__(kBitmap) {}
  Surface pixels;
  bool mono = false;  // 1 bit per pixel: pixels are 0 or 0xFFFFFF
  std::vector<std::uint32_t> dibBits;  // a DIB section's rows as the caller sees them (4-byte aligned)
  bool dibSection = false;
  bool topDown = false;
  WORD dibDepth = 0;  // 24 or 32
};

struct HPALETTE__ : HGDIOBJ__ {
  HPALETTE__() : HGDIOBJ__(kPalette) {}
  std::vector<PALETTEENTRY> entries;
};

struct HRGN__ : HGDIOBJ__ {
  HRGN__() : HGDIOBJ__(kRegion) {}
  PixelRegion region;
};

class FontFace;
struct HFONT__ : HGDIOBJ__ {
  HFONT__() : HGDIOBJ__(kFont) {}
  LOGFONT font;
  std::shared_ptr<FontFace> face;  // resolved on first use
};

struct HENHMETAFILE__ {
  RECT frame;
  struct Call {
    std::string text;
    std::function<void(HDC)> play;
  };
  std::vector<Call> calls;
};

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF text = 0, background = 0xFFFFFF;
  int bkMode = OPAQUE, rop2 = R2_COPYPEN, polyFill = ALTERNATE, stretchMode = BLACKONWHITE;
  UINT textAlign = 0;
  int mapMode = MM_TEXT;
  POINT windowOrg, viewportOrg;
  SIZE windowExt{1, 1}, viewportExt{1, 1};
  POINT brushOrg, current;
  std::optional<PixelRegion> clip;  // device coordinates
  // A playback's scale and offset in front of the mapping (identity otherwise).
  double worldScaleX = 1, worldScaleY = 1, worldDx = 0, worldDy = 0;
};

struct HDC__ {
  enum Kind { kWindow, kScreen, kMemory, kRecording };
  Kind kind = kMemory;
  HWND window = nullptr;
  HWND topLevel = nullptr;
  Surface* surface = nullptr;  // null: a memory context without a bitmap, or a recording
  bool mono = false;           // the selected bitmap is monochrome
  HPALETTE palette = nullptr;  // the selected palette (null: the default one)
  POINT origin;                // device (0, 0) on the surface
  PixelRegion visible;              // surface coordinates
  DcState state;
  std::vector<DcState> saved;
  RECT dirty;  // surface coordinates
  std::unique_ptr<HENHMETAFILE__> recording;
  // The last effective clip and what it was computed from.
  struct ClipCache {
    bool valid = false;
    PixelRegion visible;
    std::optional<PixelRegion> clip;
    POINT origin;
    PixelRegion result;
  } clipCache;
  Surface ownBitmapless{1, 1, 0xFFFFFF};  // a fresh memory context's 1 x 1 monochrome bitmap
  // A printer page context's resolution and page (dpi 0: a screen context).
  int dpi = 0;
  std::unique_ptr<Surface> page;
  std::vector<PageText> pageText;
};

namespace gdi_internal {

// The clip of the context on its surface: visible area cut by the clip region.
const PixelRegion& EffectiveClip(HDC dc);
POINT ToDevice(HDC dc, double x, double y);
// Writes `color` (0x00RRGGBB) over the pixels of the device-coordinate span [x0, x1) on row y
// through the clip, combined by `blend(source, destination)` when given.
void FillSpan(HDC dc, LONG y, LONG x0, LONG x1, const std::function<std::uint32_t(LONG x, LONG y, std::uint32_t d)>& pixel);
void MarkDirty(HDC dc, const RECT& deviceRect);
// Adds a call to a recording context; false when the context does not record.
bool Record(HDC dc, std::string text, std::function<void(HDC)> play);
std::uint32_t DevicePixelOf(HDC dc, COLORREF color);
// A DIB section's pixels to the caller's rows, and back.
void DibSectionOut(HBITMAP bitmap);
void DibSectionIn(HBITMAP bitmap);

}  // namespace gdi_internal
