// The class library's drawing wrappers: tools (pens, brushes, fonts, regions, bitmaps,
// device-independent bitmaps) that own their handles, and device contexts of each kind that
// give back the tools they replaced when they go. Not copyable; one thread at a time.
#pragma once

#include <string>
#include <vector>

#include "platform/window/classlib/geometry.h"
#include "platform/window/icons.h"

class TPen {
 public:
  TPen(TColor color, int width = 1, int style = PS_SOLID) : handle_(CreatePen(style, width, color)) {}
  explicit TPen(const LOGPEN& pen) : handle_(CreatePenIndirect(pen)) {}
  ~TPen() { DeleteObject(handle_); }
  TPen(const TPen&) = delete;
  TPen& operator=(const TPen&) = delete;
  operator HPEN() const { return handle_; }

 private:
  HPEN handle_;
};

class TBrush {
 public:
  explicit TBrush(TColor color) : handle_(CreateSolidBrush(color)) {}
  TBrush(TColor color, int hatch) : handle_(CreateHatchBrush(hatch, color)) {}
  // A brush of someone else's (a stock or system brush): not deleted.
  explicit TBrush(HBRUSH borrowed) : handle_(borrowed), owned_(false) {}
  ~TBrush() {
    if (owned_) DeleteObject(handle_);
  }
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;
  operator HBRUSH() const { return handle_; }

 private:
  HBRUSH handle_;
  bool owned_ = true;
};

class TFont {
 public:
  TFont(const char* face, int height, int width = 0, int escapement = 0, int orientation = 0, int weight = FW_NORMAL,
        BYTE pitchAndFamily = 0, BYTE italic = 0, BYTE underline = 0, BYTE strikeout = 0);
  explicit TFont(const LOGFONT& font) : handle_(CreateFontIndirect(font)) {}
  ~TFont() { DeleteObject(handle_); }
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;
  operator HFONT() const { return handle_; }
  LOGFONT GetObject() const;
  int GetHeight() const { return GetObject().lfHeight; }
  std::string GetFaceName() const { return GetObject().lfFaceName; }

 private:
  HFONT handle_;
};

class TRegion {
 public:
  TRegion() : handle_(CreateRectRgn(0, 0, 0, 0)) {}
  explicit TRegion(const TRect& rect) : handle_(CreateRectRgnIndirect(&rect)) {}
  enum TEllipse { Ellipse };
  TRegion(const TRect& rect, TEllipse) : handle_(CreateEllipticRgn(rect.left, rect.top, rect.right, rect.bottom)) {}
  TRegion(const TPoint* points, int count, int fillMode) : handle_(CreatePolygonRgn(points, count, fillMode)) {}
  ~TRegion() { DeleteObject(handle_); }
  TRegion(const TRegion&) = delete;
  TRegion& operator=(const TRegion&) = delete;
  operator HRGN() const { return handle_; }
  bool Contains(const TPoint& point) const { return PtInRegion(handle_, point.x, point.y); }
  TRect GetRgnBox() const {
    RECT box;
    ::GetRgnBox(handle_, &box);
    return box;
  }
  TRegion& operator&=(const TRegion& other) { return Combine(other, RGN_AND); }
  TRegion& operator|=(const TRegion& other) { return Combine(other, RGN_OR); }
  TRegion& operator-=(const TRegion& other) { return Combine(other, RGN_DIFF); }
  TRegion& operator^=(const TRegion& other) { return Combine(other, RGN_XOR); }
  TRegion& operator+=(const TSize& delta) {
    OffsetRgn(handle_, delta.cx, delta.cy);
    return *this;
  }

 private:
  TRegion& Combine(const TRegion& other, int mode) {
    CombineRgn(handle_, handle_, other.handle_, mode);
    return *this;
  }
  HRGN handle_;
};

class TDC;

class TBitmap {
 public:
  // A bitmap of the context's kind (colour, or monochrome for a fresh memory context).
  TBitmap(const TDC& dc, int width, int height);
  TBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits)
      : handle_(CreateBitmap(width, height, static_cast<UINT>(planes), static_cast<UINT>(bitsPerPixel), bits)) {}
  ~TBitmap() { DeleteObject(handle_); }
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  operator HBITMAP() const { return handle_; }
  int Width() const;
  int Height() const;
  int BitsPixel() const;

 private:
  HBITMAP handle_;
};

// An icon that owns its handle. Copies are deep (each copy destroys its own handle), so a
// control can keep its own icon after the caller's one is gone.
class TIcon {
 public:
  // Takes over `icon` when `owned`; otherwise draws with someone else's icon and never
  // destroys it.
  explicit TIcon(HICON icon, bool owned = true) : handle_(icon), owned_(owned) {}
  // An icon from a colour image and a monochrome mask (both copied).
  explicit TIcon(const ICONINFO& info) : handle_(CreateIconIndirect(&info)) {}
  TIcon(const TIcon& other) : handle_(CopyIcon(other.handle_)) {}
  TIcon& operator=(const TIcon&) = delete;
  ~TIcon() {
    if (owned_) DestroyIcon(handle_);
  }
  operator HICON() const { return handle_; }
  HICON GetHandle() const { return handle_; }
  bool GetIconInfo(ICONINFO* info) const { return ::GetIconInfo(handle_, info); }

 private:
  HICON handle_;
  bool owned_ = true;
};

// A device-independent bitmap held in memory: the header, the colour table and the rows.
class TDib {
 public:
  // Copies the header (with its colour table or masks) and the bits; throws Xmsg when the
  // header describes no bitmap this layer reads.
  TDib(const BITMAPINFO* info, const void* bits);
  int Width() const { return Info()->bmiHeader.biWidth; }
  int Height() const { return std::abs(Info()->bmiHeader.biHeight); }
  int BitsPixel() const { return Info()->bmiHeader.biBitCount; }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info_.data()); }
  const void* Bits() const { return bits_.data(); }
  // The size in bytes of the rows of a bitmap with this header.
  static std::size_t ImageSize(const BITMAPINFOHEADER& header);
  static std::size_t ColorTableSize(const BITMAPINFOHEADER& header);

 private:
  std::vector<std::uint8_t> info_;
  std::vector<std::uint8_t> bits_;
};

// A logical palette that owns its handle unless it was borrowed.
class TPalette {
 public:
  // Someone else's palette: not deleted.
  explicit TPalette(HPALETTE borrowed) : handle_(borrowed), owned_(false) {}
  // The colours of the bitmap's colour table; a bitmap without one (true colour) gives an
  // empty palette with a null handle, which selecting leaves the context as it draws.
  explicit TPalette(const TDib& dib);
  ~TPalette() {
    if (owned_) DeleteObject(handle_);
  }
  TPalette(const TPalette&) = delete;
  TPalette& operator=(const TPalette&) = delete;
  operator HPALETTE() const { return handle_; }
  UINT GetNumEntries() const { return ::GetPaletteEntries(handle_, 0, 0, nullptr); }
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return ::GetPaletteEntries(handle_, start, count, entries);
  }

 private:
  HPALETTE handle_;
  bool owned_ = true;
};

// The base of the device contexts. Tools selected through it are put back when it goes.
class TDC {
 public:
  virtual ~TDC();
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;
  operator HDC() const { return handle_; }
  HDC GetHDC() const { return handle_; }

  void SelectObject(const TPen& pen);
  void SelectObject(const TBrush& brush);
  void SelectObject(const TFont& font);
  void SelectObject(const TBitmap& bitmap);
  void SelectObject(const TPalette& palette, bool forceBackground = false);
  UINT RealizePalette() { return ::RealizePalette(handle_); }
  void SelectStockObject(int index);
  // Puts back the tools this object replaced.
  void RestoreObjects();

  TColor SetTextColor(TColor color) { return ::SetTextColor(handle_, color); }
  TColor SetBkColor(TColor color) { return ::SetBkColor(handle_, color); }
  int SetBkMode(int mode) { return ::SetBkMode(handle_, mode); }
  int SetMapMode(int mode) { return ::SetMapMode(handle_, mode); }
  int SetROP2(int mode) { return ::SetROP2(handle_, mode); }
  bool MoveTo(int x, int y) { return MoveToEx(handle_, x, y, nullptr); }
  bool MoveTo(const TPoint& p) { return MoveTo(p.x, p.y); }
  bool LineTo(int x, int y) { return ::LineTo(handle_, x, y); }
  bool LineTo(const TPoint& p) { return LineTo(p.x, p.y); }
  bool Rectangle(const TRect& r) { return ::Rectangle(handle_, r.left, r.top, r.right, r.bottom); }
  bool Ellipse(const TRect& r) { return ::Ellipse(handle_, r.left, r.top, r.right, r.bottom); }
  bool Polygon(const TPoint* points, int count) { return ::Polygon(handle_, points, count); }
  bool FillRect(const TRect& r, const TBrush& brush) { return ::FillRect(handle_, &r, brush) != 0; }
  bool FrameRect(const TRect& r, const TBrush& brush) { return ::FrameRect(handle_, &r, brush) != 0; }
  bool InvertRect(const TRect& r) { return ::InvertRect(handle_, &r); }
  bool FillRgn(const TRegion& region, const TBrush& brush) { return ::FillRgn(handle_, region, brush); }
  bool PatBlt(const TRect& r, DWORD rop = PATCOPY) { return ::PatBlt(handle_, r.left, r.top, r.Width(), r.Height(), rop); }
  bool BitBlt(const TRect& destination, const TDC& source, const TPoint& sourcePoint, DWORD rop = SRCCOPY) {
    return ::BitBlt(handle_, destination.left, destination.top, destination.Width(), destination.Height(), source,
                    sourcePoint.x, sourcePoint.y, rop);
  }
  bool StretchBlt(const TRect& destination, const TDC& source, const TRect& sourceRect, DWORD rop = SRCCOPY) {
    return ::StretchBlt(handle_, destination.left, destination.top, destination.Width(), destination.Height(), source,
                        sourceRect.left, sourceRect.top, sourceRect.Width(), sourceRect.Height(), rop);
  }
  bool TextOut(int x, int y, const std::string& text) { return ::TextOut(handle_, x, y, text.data(), static_cast<int>(text.size())); }
  int DrawText(const std::string& text, TRect& rect, UINT format) {
    return ::DrawText(handle_, text.data(), static_cast<int>(text.size()), &rect, format);
  }
  TSize GetTextExtent(const std::string& text) const {
    SIZE size;
    GetTextExtentPoint32(handle_, text.data(), static_cast<int>(text.size()), &size);
    return size;
  }
  bool GetTextMetrics(TEXTMETRIC& metrics) const { return ::GetTextMetrics(handle_, &metrics); }
  TColor GetPixel(const TPoint& p) const { return ::GetPixel(handle_, p.x, p.y); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(handle_, index); }
  TRect GetClipBox() const {
    RECT box;
    ::GetClipBox(handle_, &box);
    return box;
  }
  void SelectClipRgn(const TRegion& region) { ::SelectClipRgn(handle_, region); }
  bool LPtoDP(TPoint* points, int count = 1) const { return ::LPtoDP(handle_, points, count); }
  bool DPtoLP(TPoint* points, int count = 1) const { return ::DPtoLP(handle_, points, count); }

 protected:
  explicit TDC(HDC handle) : handle_(handle) {}
  HDC handle_;

 private:
  HPEN originalPen_ = nullptr;
  HBRUSH originalBrush_ = nullptr;
  HFONT originalFont_ = nullptr;
  HBITMAP originalBitmap_ = nullptr;
  HPALETTE originalPalette_ = nullptr;
  bool paletteSelected_ = false;
};

class TWindowDC : public TDC {
 public:
  explicit TWindowDC(HWND window) : TDC(GetWindowDC(window)), window_(window) {}
  ~TWindowDC() override;

 protected:
  TWindowDC(HDC handle, HWND window) : TDC(handle), window_(window) {}
  HWND window_;
};

class TClientDC : public TWindowDC {
 public:
  explicit TClientDC(HWND window) : TWindowDC(GetDC(window), window) {}
};

// The whole screen; what is drawn here shows on no window (drag feedback draws here).
class TScreenDC : public TWindowDC {
 public:
  TScreenDC() : TWindowDC(GetDC(nullptr), nullptr) {}
};

class TPaintDC : public TDC {
 public:
  explicit TPaintDC(HWND window);
  ~TPaintDC() override;
  PAINTSTRUCT Ps;

 private:
  HWND window_;
};

class TMemoryDC : public TDC {
 public:
  TMemoryDC() : TDC(CreateCompatibleDC(nullptr)) {}
  explicit TMemoryDC(const TDC& compatible) : TDC(CreateCompatibleDC(compatible)) {}
  ~TMemoryDC() override;
};

// Records what is drawn on it; Close gives the recording (the caller deletes it with
// DeleteEnhMetaFile).
class TMetaFileDC : public TDC {
 public:
  explicit TMetaFileDC(const TRect& frame) : TDC(CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr)) {}
  ~TMetaFileDC() override;
  HENHMETAFILE Close();
};
