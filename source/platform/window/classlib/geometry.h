// The class library's value types over the drawing layer's: points, sizes, rectangles (right
// and bottom outside) and colours, with the system colours as values resolved when used.
#pragma once

#include <algorithm>

#include "platform/window/gdi.h"
#include "platform/window/region.h"

class TPoint : public POINT {
 public:
  TPoint() = default;
  TPoint(int x_, int y_) { x = x_, y = y_; }
  TPoint(const POINT& p) : POINT(p) {}
  TPoint OffsetBy(int dx, int dy) const { return TPoint(x + dx, y + dy); }
  TPoint operator+(const TPoint& other) const { return TPoint(x + other.x, y + other.y); }
  TPoint operator-(const TPoint& other) const { return TPoint(x - other.x, y - other.y); }
};

class TSize : public SIZE {
 public:
  TSize() = default;
  TSize(int cx_, int cy_) { cx = cx_, cy = cy_; }
  TSize(const SIZE& s) : SIZE(s) {}
};

class TRect : public RECT {
 public:
  TRect() = default;
  TRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  TRect(const RECT& r) : RECT(r) {}
  TRect(const TPoint& origin, const TSize& extent) : TRect(origin.x, origin.y, origin.x + extent.cx, origin.y + extent.cy) {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  TSize Size() const { return TSize(Width(), Height()); }
  TPoint TopLeft() const { return TPoint(left, top); }
  TPoint BottomRight() const { return TPoint(right, bottom); }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  TRect& Offset(int dx, int dy) {
    left += dx, right += dx, top += dy, bottom += dy;
    return *this;
  }
  TRect OffsetBy(int dx, int dy) const { return TRect(*this).Offset(dx, dy); }
  TRect& Inflate(int dx, int dy) {
    left -= dx, right += dx, top -= dy, bottom += dy;
    return *this;
  }
  TRect InflatedBy(int dx, int dy) const { return TRect(*this).Inflate(dx, dy); }
  TRect Normalized() const {
    return TRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
  }
  // The common part (empty when none).
  TRect operator&(const TRect& other) const {
    RECT out;
    IntersectRect(out, *this, other);
    return out;
  }
  TRect operator|(const TRect& other) const {
    RECT out;
    UnionRect(out, *this, other);
    return out;
  }
};

// A colour: an RGB value, a system colour (resolved when used) or none.
class TColor {
 public:
  constexpr TColor() = default;
  constexpr TColor(COLORREF value) : value_(value) {}
  constexpr TColor(int r, int g, int b) : value_(RGB(static_cast<unsigned>(r), static_cast<unsigned>(g), static_cast<unsigned>(b))) {}
  // The RGB value; a system colour gives its current value.
  COLORREF GetValue() const {
    if (IsSysColor()) return GetSysColor(static_cast<int>(value_ & 0xFF));
    return value_;
  }
  operator COLORREF() const { return GetValue(); }
  bool IsSysColor() const { return (value_ & 0xFF000000u) == kSystemFlag; }
  bool IsNone() const { return value_ == kNoneValue; }
  int Red() const { return static_cast<int>(GetRValue(GetValue())); }
  int Green() const { return static_cast<int>(GetGValue(GetValue())); }
  int Blue() const { return static_cast<int>(GetBValue(GetValue())); }
  friend bool operator==(const TColor& a, const TColor& b) { return a.value_ == b.value_; }

  static const TColor Black, White, LtGray, Gray, LtRed, LtGreen, LtBlue, LtYellow, None;
  static const TColor Sys3dFace, Sys3dShadow, Sys3dHilight, Sys3dDkShadow, SysWindow, SysWindowText,
      SysHighlight, SysHighlightText, SysGrayText, SysBtnText, SysActiveCaption, SysCaptionText;

 private:
  static constexpr COLORREF kSystemFlag = 0x80000000u;
  static constexpr COLORREF kNoneValue = 0xFF000000u;
  static constexpr TColor System(int index) { return TColor(kSystemFlag | static_cast<COLORREF>(index)); }
  COLORREF value_ = 0;
};
