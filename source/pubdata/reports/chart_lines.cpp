#include "pubdata/reports/chart_lines.h"

#include <algorithm>
#include <string>

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/streamable.h"
#include "standard/check.h"
#include "standard/formatters.h"
#include "system/class_init.h"

#define kSourcePath "source\\pubdata\\chartlines"

class XYArray : public StreamableArray<XY> {};
class LineArrayData : public StreamableArray<Line> {};

namespace {

// The extremes start here, not at the limits of a double (charts rely on these values).
constexpr double kMaxStart = 9e-307;
constexpr double kMinStart = 9e307;

void RegisterChartLineClasses() {
  DataClass<XY>::Register("XY");
  DataClass<Line>::Register("Line");
  DataClass<LineArray>::Register("LineArray");
}
void UnregisterChartLineClasses() {
  DataClass<LineArray>::Unregister();
  DataClass<Line>::Unregister();
  DataClass<XY>::Unregister();
}
baseClassInit g_chartLineClasses(&RegisterChartLineClasses, &UnregisterChartLineClasses, 9050, kSourcePath, __LINE__);

[[noreturn]] void ThrowLineArrayIndex(long long index) {
  ThrowXmsg("Invalid index " + LString(std::to_string(index).c_str()) + " in LineArray");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// XY

KS_RECORD_CLASS_DEFINITIONS(XY)

void XY::Describe(DataDefinition& definition) { MemberTable<XY>(definition).Member<&XY::x>("x").Member<&XY::y>("y"); }

void XY::_Streamer(InStream* inStream, OutStream* outStream, XY& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "XY");
  StreamMember(inStream, outStream, "x", a.x);
  StreamMember(inStream, outStream, "y", a.y);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// Line

Line::Line() : data(std::make_unique<XYArray>()) {}

Line::Line(const LString& label) : data(std::make_unique<XYArray>()), text(label) {}

Line::Line(const Line& other)
    : NamedDefinition(), data(std::make_unique<XYArray>()), enabled(other.enabled), text(other.text) {
  *data = *other.data;
}

Line& Line::operator=(const Line& other) {
  if (this != &other) {
    *data = *other.data;
    enabled = other.enabled;
    text = other.text;
  }
  return *this;
}

Line::~Line() = default;

DWORD Line::Count() const { return data->Count(); }

const XY& Line::Point(unsigned int index) const {
  if (index >= Count()) ThrowXmsg(DWord2Str(index) + " is out  of bounds in Line");
  return (*data)[index];
}

double Line::X(unsigned int index) const { return Point(index).x; }
double Line::Y(unsigned int index) const { return Point(index).y; }

double Line::MaxX() const {
  double value = kMaxStart;
  for (DWORD i = 0; i < Count(); ++i)
    if ((*data)[i].x > value) value = (*data)[i].x;
  return value;
}

double Line::MaxY() const {
  double value = kMaxStart;
  for (DWORD i = 0; i < Count(); ++i)
    if ((*data)[i].y > value) value = (*data)[i].y;
  return value;
}

double Line::MinX() const {
  double value = kMinStart;
  for (DWORD i = 0; i < Count(); ++i)
    if ((*data)[i].x < value) value = (*data)[i].x;
  return value;
}

double Line::MinY() const {
  double value = kMinStart;
  for (DWORD i = 0; i < Count(); ++i)
    if ((*data)[i].y < value) value = (*data)[i].y;
  return value;
}

void Line::Append(const XY& point) { data->Append(point); }

void Line::Insert(unsigned int position, const XY& point) {
  // Past the end the array would leave empty slots behind the count.
  if (position > Count()) ThrowXmsg(DWord2Str(position) + " is out  of bounds in Line");
  data->InsertBefore(position, point);
}

KS_RECORD_CLASS_DEFINITIONS(Line)

void Line::Describe(DataDefinition& definition) {
  MemberTable<Line>(definition)
      .Collection<&Line::data>("data")
      .Member<&Line::enabled>("enabled")
      .Member<&Line::text>("text");
}

void Line::_Streamer(InStream* inStream, OutStream* outStream, Line& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "Line");
  KS_REQUIRE(a.data != NULL);
  StreamArrayField(inStream, outStream, "data", *a.data);
  StreamMember(inStream, outStream, "enabled", a.enabled);
  StreamMember(inStream, outStream, "text", a.text);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// LineArray

LineArray::LineArray() : data(std::make_unique<LineArrayData>()) { KS_ENSURE(data != NULL); }

LineArray::LineArray(const LineArray& other) : NamedDefinition(), data(std::make_unique<LineArrayData>()) {
  *data = *other.data;
  KS_ENSURE(data != NULL);
}

LineArray& LineArray::operator=(const LineArray& other) {
  if (this != &other) *data = *other.data;
  KS_ENSURE(data != NULL);
  return *this;
}

LineArray::~LineArray() = default;

void LineArray::Clear() {
  data = std::make_unique<LineArrayData>();
  KS_ENSURE(data != NULL);
}

unsigned int LineArray::AddLine(const LString& label) {
  data->Append(Line(label));
  return Count() - 1;
}

int LineArray::InsertLine(int index, const LString& label) {
  if (index < 0 || static_cast<DWORD>(index) > Count()) ThrowLineArrayIndex(index);
  data->InsertBefore(static_cast<unsigned int>(index), Line(label));
  return index;
}

void LineArray::Add(unsigned int line, double x, double y) {
  if (line > Count()) ThrowLineArrayIndex(line);
  (*data)[line].Append(XY(x, y));  // an index equal to the count appends a default line
}

void LineArray::Insert(int line, unsigned int position, double x, double y) {
  if (line < 0) ThrowLineArrayIndex(line);
  (*data)[static_cast<unsigned int>(line)].Insert(position, XY(x, y));
}

DWORD LineArray::Count() const { return data->Count(); }

void LineArray::CheckIndex(unsigned int index) const {
  if (index >= Count()) ThrowLineArrayIndex(index);
}

DWORD LineArray::LineCount(unsigned int index) const {
  CheckIndex(index);
  return (*data)[index].Count();
}

const Line& LineArray::operator[](unsigned int index) const {
  CheckIndex(index);
  return (*data)[index];
}

Line& LineArray::operator[](unsigned int index) {
  CheckIndex(index);
  return (*data)[index];
}

double LineArray::MaxX() const {
  double value = kMaxStart;
  for (DWORD i = 0; i < Count(); ++i) value = std::max(value, (*data)[i].MaxX());
  return value;
}

double LineArray::MaxY() const {
  double value = kMaxStart;
  for (DWORD i = 0; i < Count(); ++i) value = std::max(value, (*data)[i].MaxY());
  return value;
}

double LineArray::MinX() const {
  double value = kMinStart;
  for (DWORD i = 0; i < Count(); ++i) value = std::min(value, (*data)[i].MinX());
  return value;
}

double LineArray::MinY() const {
  double value = kMinStart;
  for (DWORD i = 0; i < Count(); ++i) value = std::min(value, (*data)[i].MinY());
  return value;
}

KS_RECORD_CLASS_DEFINITIONS(LineArray)

void LineArray::Describe(DataDefinition& definition) {
  MemberTable<LineArray>(definition).Collection<&LineArray::data>("data");
}

void LineArray::_Streamer(InStream* inStream, OutStream* outStream, LineArray& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "LineArray");
  KS_REQUIRE(a.data != NULL);
  StreamArrayField(inStream, outStream, "data", *a.data);
  group.End();
}
