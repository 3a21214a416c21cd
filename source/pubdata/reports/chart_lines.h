// Chart lines: the series a chart is drawn from.
//
// `XY` is one point, `Line` one named series of points with an enabled flag and a label,
// `LineArray` the set of series of a chart (the chart data of a report). Each owns its parts:
// copies are deep. None carries a stored version, so the stream form is fixed:
//
//   XY          double x, double y
//   Line        the points (unsigned 32-bit count, then each XY), bool enabled, LString text
//   LineArray   the lines (unsigned 32-bit count, then each Line)
//
// In named mode each record is the group "<field> (XY)" ("Line", "LineArray"), fields under
// "x", "y", "data", "enabled", "text". All three are registered data classes ("XY", "Line",
// "LineArray") and convert to and from the named values of a `Variable`.
//
// Extremes start from 9e-307 (maxima) and 9e307 (minima), not from the limits of a double, so
// an empty line gives those values and a line of negative values a maximum of 9e-307.
// Index errors raise `Xmsg` ("<i> is out  of bounds in Line", "Invalid index <i> in LineArray").
// Not synchronised: one thread at a time.
#pragma once

#include <memory>

#include "pubdata/reports/record_class.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class XYArray;
class LineArrayData;

class XY : public NamedDefinition {
 public:
  XY() = default;
  XY(double xValue, double yValue) : x(xValue), y(yValue) {}
  XY(const XY&) = default;
  XY& operator=(const XY&) = default;
  ~XY() override = default;

  KS_RECORD_CLASS(XY)

  double x = 0;
  double y = 0;
};

class Line : public NamedDefinition {
 public:
  Line();
  explicit Line(const LString& label);
  Line(const Line& other);
  Line& operator=(const Line& other);
  ~Line() override;

  DWORD Count() const;
  // The coordinates of point `index`; `Xmsg` "<index> is out  of bounds in Line" past the end.
  double X(unsigned int index) const;
  double Y(unsigned int index) const;
  double MaxX() const;
  double MaxY() const;
  double MinX() const;
  double MinY() const;
  const LString& GetText() const { return text; }
  operator const LString&() const { return text; }
  bool Enabled() const { return enabled; }
  void Enabled(bool on) { enabled = on; }

  // Adds a point at the end, or before `position` (at most `Count()`, else `Xmsg`).
  void Append(const XY& point);
  void Insert(unsigned int position, const XY& point);

  KS_RECORD_CLASS(Line)

 private:
  const XY& Point(unsigned int index) const;

  std::unique_ptr<XYArray> data;
  bool enabled = true;
  LString text;
};

class LineArray : public NamedDefinition {
 public:
  LineArray();
  LineArray(const LineArray& other);
  LineArray& operator=(const LineArray& other);
  ~LineArray() override;

  void Clear();
  // A new empty, enabled line with the label at the end; its index.
  unsigned int AddLine(const LString& label);
  // A new line before `index` (at most `Count()`, else `Xmsg`); its index.
  int InsertLine(int index, const LString& label);
  // Appends (x, y) to line `line`; `line` equal to `Count()` first appends a default line,
  // above it raises `Xmsg` "Invalid index <line> in LineArray".
  void Add(unsigned int line, double x, double y);
  // Inserts (x, y) before point `position` of line `line`; a line index at or past `Count()`
  // first extends the array with default lines. A negative line index or a position past the
  // line's count raises `Xmsg`.
  void Insert(int line, unsigned int position, double x, double y);

  DWORD Count() const;
  // Index errors raise `Xmsg` "Invalid index <i> in LineArray".
  DWORD LineCount(unsigned int index) const;
  const Line& operator[](unsigned int index) const;
  Line& operator[](unsigned int index);

  double MaxX() const;
  double MaxY() const;
  double MinX() const;
  double MinY() const;

  KS_RECORD_CLASS(LineArray)

 private:
  void CheckIndex(unsigned int index) const;

  std::unique_ptr<LineArrayData> data;
};
