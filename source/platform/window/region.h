// A set of pixels as sorted, non-overlapping rectangles in bands (rows of equal top and bottom,
// left to right), the form clipping, invalid areas and region fills work on. Values; not
// thread-safe.
#pragma once

#include <vector>

#include "platform/window/win_types.h"

class PixelRegion {
 public:
  enum Operation { kAnd = 1, kOr = 2, kXor = 3, kDiff = 4, kCopy = 5 };

  PixelRegion() = default;
  explicit PixelRegion(const RECT& rect);
  // From horizontal runs: each [left, right) on row y (rows may come in any order).
  struct Run {
    LONG y, left, right;
  };
  static PixelRegion FromRuns(std::vector<Run> runs);

  static PixelRegion Combine(const PixelRegion& a, const PixelRegion& b, Operation operation);
  PixelRegion& operator&=(const PixelRegion& other) { return *this = Combine(*this, other, kAnd); }
  PixelRegion& operator|=(const PixelRegion& other) { return *this = Combine(*this, other, kOr); }
  PixelRegion& operator-=(const PixelRegion& other) { return *this = Combine(*this, other, kDiff); }

  bool Empty() const { return rects_.empty(); }
  // The smallest rectangle holding the region (all zero when empty).
  RECT Box() const;
  bool Contains(LONG x, LONG y) const;
  bool Intersects(const RECT& rect) const;
  void Offset(LONG dx, LONG dy);
  const std::vector<RECT>& Rects() const { return rects_; }
  friend bool operator==(const PixelRegion&, const PixelRegion&) = default;

 private:
  std::vector<RECT> rects_;
};

inline PixelRegion operator&(const PixelRegion& a, const PixelRegion& b) {
  return PixelRegion::Combine(a, b, PixelRegion::kAnd);
}

// Rectangle helpers under the names the display code calls.
bool IsRectEmpty(const RECT& rect);
bool IntersectRect(RECT& out, const RECT& a, const RECT& b);
bool UnionRect(RECT& out, const RECT& a, const RECT& b);
bool PtInRect(const RECT& rect, POINT point);
bool OffsetRect(RECT& rect, int dx, int dy);
bool InflateRect(RECT& rect, int dx, int dy);
bool SetRect(RECT& rect, int left, int top, int right, int bottom);
bool SetRectEmpty(RECT& rect);
bool EqualRect(const RECT& a, const RECT& b);
