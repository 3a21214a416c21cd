#include "platform/window/region.h"

#include <algorithm>

namespace {

using Intervals = std::vector<std::pair<LONG, LONG>>;

// The x intervals of the rectangles that cover the band [top, bottom).
Intervals IntervalsInBand(const std::vector<RECT>& rects, LONG top, LONG bottom) {
  Intervals result;
  for (const RECT& r : rects)
    if (r.top <= top && r.bottom >= bottom) result.emplace_back(r.left, r.right);
  std::sort(result.begin(), result.end());
  return result;
}

bool Inside(const Intervals& intervals, LONG x) {
  for (const auto& [left, right] : intervals)
    if (x >= left && x < right) return true;
  return false;
}

bool Keep(PixelRegion::Operation operation, bool inA, bool inB) {
  switch (operation) {
    case PixelRegion::kAnd: return inA && inB;
    case PixelRegion::kOr: return inA || inB;
    case PixelRegion::kXor: return inA != inB;
    case PixelRegion::kDiff: return inA && !inB;
    case PixelRegion::kCopy: return inA;
  }
  return false;
}

}  // namespace

PixelRegion::PixelRegion(const RECT& rect) {
  if (rect.right > rect.left && rect.bottom > rect.top) rects_.push_back(rect);
}

PixelRegion PixelRegion::FromRuns(std::vector<Run> runs) {
  std::vector<RECT> rects;
  for (const Run& run : runs)
    if (run.right > run.left) rects.push_back(RECT{run.left, run.y, run.right, run.y + 1});
  PixelRegion loose;
  loose.rects_ = std::move(rects);
  // Runs of one row may overlap: a union with the empty region puts them into bands.
  return Combine(loose, PixelRegion(), kOr);
}

PixelRegion PixelRegion::Combine(const PixelRegion& a, const PixelRegion& b, Operation operation) {
  std::vector<LONG> ys;
  for (const RECT& r : a.rects_) ys.insert(ys.end(), {r.top, r.bottom});
  if (operation != kCopy)
    for (const RECT& r : b.rects_) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  PixelRegion out;
  Intervals previous;
  std::size_t previousStart = 0;
  LONG previousBottom = 0;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    const LONG top = ys[i], bottom = ys[i + 1];
    const Intervals inA = IntervalsInBand(a.rects_, top, bottom);
    const Intervals inB = operation == kCopy ? Intervals() : IntervalsInBand(b.rects_, top, bottom);
    std::vector<LONG> xs;
    for (const auto& [l, r] : inA) xs.insert(xs.end(), {l, r});
    for (const auto& [l, r] : inB) xs.insert(xs.end(), {l, r});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Intervals band;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
      if (!Keep(operation, Inside(inA, xs[k]), Inside(inB, xs[k]))) continue;
      if (!band.empty() && band.back().second == xs[k])
        band.back().second = xs[k + 1];
      else
        band.emplace_back(xs[k], xs[k + 1]);
    }
    if (band.empty()) continue;
    // A band that continues the previous one with the same intervals extends it downwards.
    if (band == previous && previousBottom == top && !out.rects_.empty()) {
      for (std::size_t k = previousStart; k < out.rects_.size(); ++k) out.rects_[k].bottom = bottom;
    } else {
      previousStart = out.rects_.size();
      for (const auto& [l, r] : band) out.rects_.push_back(RECT{l, top, r, bottom});
      previous = band;
    }
    previousBottom = bottom;
  }
  return out;
}

RECT PixelRegion::Box() const {
  if (rects_.empty()) return RECT{};
  RECT box = rects_.front();
  for (const RECT& r : rects_) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

bool PixelRegion::Contains(LONG x, LONG y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

bool PixelRegion::Intersects(const RECT& rect) const {
  RECT ignored;
  for (const RECT& r : rects_)
    if (IntersectRect(ignored, r, rect)) return true;
  return false;
}

void PixelRegion::Offset(LONG dx, LONG dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

bool IsRectEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

bool IntersectRect(RECT& out, const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (IsRectEmpty(r)) {
    out = RECT{};
    return false;
  }
  out = r;
  return true;
}

bool UnionRect(RECT& out, const RECT& a, const RECT& b) {
  if (IsRectEmpty(a)) {
    out = b;
  } else if (IsRectEmpty(b)) {
    out = a;
  } else {
    out = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
  }
  return !IsRectEmpty(out);
}

bool PtInRect(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool OffsetRect(RECT& rect, int dx, int dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
  return true;
}

bool InflateRect(RECT& rect, int dx, int dy) {
  rect.left -= dx;
  rect.right += dx;
  rect.top -= dy;
  rect.bottom += dy;
  return true;
}

bool SetRect(RECT& rect, int left, int top, int right, int bottom) {
  rect = RECT{left, top, right, bottom};
  return true;
}

bool SetRectEmpty(RECT& rect) {
  rect = RECT{};
  return true;
}

bool EqualRect(const RECT& a, const RECT& b) { return a == b; }
