#include "platform/window/classlib/drawing.h"

#include <cstring>

#include "standard/exceptions.h"

TFont::TFont(const char* face, int height, int width, int escapement, int orientation, int weight, BYTE pitchAndFamily,
             BYTE italic, BYTE underline, BYTE strikeout)
    : handle_(CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeout, 0, 0, 0, 0,
                         pitchAndFamily, face)) {}

LOGFONT TFont::GetObject() const {
  LOGFONT font;
  ::GetObject(handle_, sizeof font, &font);
  return font;
}

TBitmap::TBitmap(const TDC& dc, int width, int height) : handle_(CreateCompatibleBitmap(dc, width, height)) {}

int TBitmap::Width() const {
  BITMAP info;
  return ::GetObject(handle_, sizeof info, &info) ? info.bmWidth : 0;
}

int TBitmap::Height() const {
  BITMAP info;
  return ::GetObject(handle_, sizeof info, &info) ? info.bmHeight : 0;
}

int TBitmap::BitsPixel() const {
  BITMAP info;
  return ::GetObject(handle_, sizeof info, &info) ? info.bmBitsPixel : 0;
}

std::size_t TDib::ImageSize(const BITMAPINFOHEADER& header) {
  const std::size_t stride = ((static_cast<std::size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
  return stride * static_cast<std::size_t>(std::abs(header.biHeight));
}

std::size_t TDib::ColorTableSize(const BITMAPINFOHEADER& header) {
  if (header.biCompression == BI_BITFIELDS) return 3 * sizeof(DWORD);
  if (header.biBitCount > 8) return 0;
  const std::size_t entries = header.biClrUsed ? header.biClrUsed : (std::size_t{1} << header.biBitCount);
  return entries * sizeof(RGBQUAD);
}

TPalette::TPalette(const TDib& dib) : handle_(nullptr) {
  const BITMAPINFOHEADER& header = dib.Info()->bmiHeader;
  const std::size_t count = header.biCompression == BI_BITFIELDS ? 0 : TDib::ColorTableSize(header) / sizeof(RGBQUAD);
  if (count == 0) return;  // true colour: nothing to map
  std::vector<std::uint8_t> buffer(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const RGBQUAD& colour = dib.Info()->bmiColors[i];
    palette->palPalEntry[i] = PALETTEENTRY{colour.rgbRed, colour.rgbGreen, colour.rgbBlue, 0};
  }
  handle_ = CreatePalette(palette);
}

TDib::TDib(const BITMAPINFO* info, const void* bits) {
  if (!info || !bits) throw Xmsg("No bitmap was given");
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const WORD depth = header.biBitCount;
  const bool knownDepth = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
  const bool knownCompression = header.biCompression == BI_RGB || (header.biCompression == BI_BITFIELDS && (depth == 16 || depth == 32));
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0 || !knownDepth ||
      !knownCompression || (depth <= 8 && header.biClrUsed > (1u << depth)))
    throw Xmsg("The bitmap header is not supported");
  const std::size_t headerSize = sizeof(BITMAPINFOHEADER) + ColorTableSize(header);
  info_.resize(headerSize);
  std::memcpy(info_.data(), info, headerSize);
  reinterpret_cast<BITMAPINFOHEADER*>(info_.data())->biSize = sizeof(BITMAPINFOHEADER);
  bits_.resize(ImageSize(header));
  std::memcpy(bits_.data(), bits, bits_.size());
}

TDC::~TDC() { RestoreObjects(); }

void TDC::SelectObject(const TPen& pen) {
  HPEN old = ::SelectObject(handle_, static_cast<HPEN>(pen));
  if (!originalPen_) originalPen_ = old;
}

void TDC::SelectObject(const TBrush& brush) {
  HBRUSH old = ::SelectObject(handle_, static_cast<HBRUSH>(brush));
  if (!originalBrush_) originalBrush_ = old;
}

void TDC::SelectObject(const TFont& font) {
  HFONT old = ::SelectObject(handle_, static_cast<HFONT>(font));
  if (!originalFont_) originalFont_ = old;
}

void TDC::SelectObject(const TBitmap& bitmap) {
  HBITMAP old = ::SelectObject(handle_, static_cast<HBITMAP>(bitmap));
  if (!originalBitmap_) originalBitmap_ = old;
}

void TDC::SelectObject(const TPalette& palette, bool forceBackground) {
  HPALETTE old = ::SelectPalette(handle_, palette, forceBackground);
  if (!paletteSelected_) {
    originalPalette_ = old;
    paletteSelected_ = true;
  }
}

void TDC::SelectStockObject(int index) { ::SelectObject(handle_, GetStockObject(index)); }

void TDC::RestoreObjects() {
  if (!handle_) return;
  if (originalPen_) ::SelectObject(handle_, std::exchange(originalPen_, nullptr));
  if (originalBrush_) ::SelectObject(handle_, std::exchange(originalBrush_, nullptr));
  if (originalFont_) ::SelectObject(handle_, std::exchange(originalFont_, nullptr));
  if (originalBitmap_) ::SelectObject(handle_, std::exchange(originalBitmap_, nullptr));
  if (std::exchange(paletteSelected_, false)) ::SelectPalette(handle_, std::exchange(originalPalette_, nullptr), false);
}

TWindowDC::~TWindowDC() {
  RestoreObjects();
  ReleaseDC(window_, handle_);
  handle_ = nullptr;
}

TPaintDC::TPaintDC(HWND window) : TDC(nullptr), window_(window) { handle_ = BeginPaint(window, &Ps); }

TPaintDC::~TPaintDC() {
  RestoreObjects();
  EndPaint(window_, &Ps);
  handle_ = nullptr;
}

TMemoryDC::~TMemoryDC() {
  RestoreObjects();
  DeleteDC(handle_);
  handle_ = nullptr;
}

TMetaFileDC::~TMetaFileDC() {
  if (handle_) DeleteEnhMetaFile(Close());
}

HENHMETAFILE TMetaFileDC::Close() {
  RestoreObjects();
  return CloseEnhMetaFile(std::exchange(handle_, nullptr));
}
