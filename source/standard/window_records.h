// Window geometry, font and colour as streamable records.
//
// `RectData`, `PointData`, `SizeData`, `FontData` (a LOGFONT description) and `ColourData`
// follow the versioned-record pattern: a `loadVersion` (2 for new records and copies;
// assignment copies the fields but keeps the target's version), then the fields. Every record
// streams as its "version" (VersionId form) followed by its fields in a fixed order; reading
// reads every field whatever the version. In XDR a RectData is the marker, 2 and four signed
// 32-bit numbers; a ColourData the marker, 2 and three doubles. In named mode each record is a
// group named after its class with its fields under their names.
//
// Plain values: used by one thread at a time. Only stream errors can fail.
#pragma once

#include "collect/dbbase/oid.h"
#include "standard/lstring.h"
#include "standard/stream.h"

// The shared part of the five records: the version and its copy rules, and the streamer that
// writes the version and calls `Record::StreamFields` inside the record's named group.
template <class Record>
class WindowRecord : public VersionedObject {
 public:
  static constexpr DWORD kCurrentVersion = 2;

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& version) override { loadVersion = version; }

  static void _Streamer(InStream* inStream, OutStream* outStream, Record& record) {
    CheckStreamPair(inStream, outStream, "source\\standard\\winrec", __LINE__);
    StreamGroup group(StreamOf(inStream, outStream), Record::kClassName);
    StreamMember(inStream, outStream, "version", record.loadVersion);
    Record::StreamFields(inStream, outStream, record);
    group.End();
  }
  InStream& operator>>(InStream& sink) const {
    _Streamer(&sink, nullptr, const_cast<Record&>(static_cast<const Record&>(*this)));
    return sink;
  }
  const OutStream& operator<<(const OutStream& source) {
    _Streamer(nullptr, const_cast<OutStream*>(&source), static_cast<Record&>(*this));
    return source;
  }

 protected:
  WindowRecord() = default;
  WindowRecord(const WindowRecord&) : VersionedObject() {}
  WindowRecord& operator=(const WindowRecord&) { return *this; }

  VersionId loadVersion = kCurrentVersion;
};

class RectData : public WindowRecord<RectData> {
 public:
  static constexpr const char* kClassName = "RectData";
  RectData() = default;
  RectData(const LONG& left, const LONG& top, const LONG& right, const LONG& bottom)
      : left_(left), top_(top), right_(right), bottom_(bottom) {}

  LONG Left() const { return left_; }
  LONG Top() const { return top_; }
  LONG Right() const { return right_; }
  LONG Bottom() const { return bottom_; }
  void Left(const LONG& value) { left_ = value; }
  void Top(const LONG& value) { top_ = value; }
  void Right(const LONG& value) { right_ = value; }
  void Bottom(const LONG& value) { bottom_ = value; }

  static void StreamFields(InStream* in, OutStream* out, RectData& r);

 private:
  LONG left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

class PointData : public WindowRecord<PointData> {
 public:
  static constexpr const char* kClassName = "PointData";
  PointData() = default;
  PointData(const LONG& x, const LONG& y) : x_(x), y_(y) {}

  LONG X() const { return x_; }
  LONG Y() const { return y_; }
  void X(const LONG& value) { x_ = value; }
  void Y(const LONG& value) { y_ = value; }

  static void StreamFields(InStream* in, OutStream* out, PointData& p);

 private:
  LONG x_ = 0, y_ = 0;
};

class SizeData : public WindowRecord<SizeData> {
 public:
  static constexpr const char* kClassName = "SizeData";
  SizeData() = default;
  SizeData(const LONG& cx, const LONG& cy) : cx_(cx), cy_(cy) {}

  LONG Width() const { return cx_; }
  LONG Height() const { return cy_; }
  void Width(const LONG& value) { cx_ = value; }
  void Height(const LONG& value) { cy_ = value; }

  static void StreamFields(InStream* in, OutStream* out, SizeData& s);

 private:
  LONG cx_ = 0, cy_ = 0;
};

class FontData : public WindowRecord<FontData> {
 public:
  static constexpr const char* kClassName = "FontData";
  FontData() = default;
  // The LOGFONT order, with the face name last; the byte arguments widen to 32 bits.
  FontData(const LONG& height, const LONG& width, const LONG& escapement, const LONG& orientation,
           const LONG& weight, const unsigned char& italic, const unsigned char& underline,
           const unsigned char& strikeout, const unsigned char& charSet,
           const unsigned char& outputPrecision, const unsigned char& clipPrecision,
           const unsigned char& quality, const unsigned char& pitchAndFamily, const LString& faceName);

  static void StreamFields(InStream* in, OutStream* out, FontData& f);

  LString faceName;
  LONG height = 0, width = 0, orientation = 0, escapement = 0, weight = 0;
  bool italic = false, underline = false, strikeout = false;
  DWORD charSet = 0, outputPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
};

class ColourData : public WindowRecord<ColourData> {
 public:
  static constexpr const char* kClassName = "ColourData";
  ColourData() = default;
  ColourData(const unsigned char& red, const unsigned char& green, const unsigned char& blue)
      : r(red), g(green), b(blue) {}

  static void StreamFields(InStream* in, OutStream* out, ColourData& c);

  double r = 0, g = 0, b = 0;
};
