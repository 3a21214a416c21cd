#include "standard/window_records.h"

void RectData::StreamFields(InStream* in, OutStream* out, RectData& r) {
  StreamMember(in, out, "left", r.left_);
  StreamMember(in, out, "top", r.top_);
  StreamMember(in, out, "right", r.right_);
  StreamMember(in, out, "bottom", r.bottom_);
}

void PointData::StreamFields(InStream* in, OutStream* out, PointData& p) {
  StreamMember(in, out, "x", p.x_);
  StreamMember(in, out, "y", p.y_);
}

void SizeData::StreamFields(InStream* in, OutStream* out, SizeData& s) {
  StreamMember(in, out, "cx", s.cx_);
  StreamMember(in, out, "cy", s.cy_);
}

FontData::FontData(const LONG& height, const LONG& width, const LONG& escapement, const LONG& orientation,
                   const LONG& weight, const unsigned char& italic, const unsigned char& underline,
                   const unsigned char& strikeout, const unsigned char& charSet,
                   const unsigned char& outputPrecision, const unsigned char& clipPrecision,
                   const unsigned char& quality, const unsigned char& pitchAndFamily, const LString& faceName)
    : faceName(faceName),
      height(height),
      width(width),
      orientation(orientation),
      escapement(escapement),
      weight(weight),
      italic(italic != 0),
      underline(underline != 0),
      strikeout(strikeout != 0),
      charSet(charSet),
      outputPrecision(outputPrecision),
      clipPrecision(clipPrecision),
      quality(quality),
      pitchAndFamily(pitchAndFamily) {}

// Escapement streams before orientation, the reverse of their declared order.
void FontData::StreamFields(InStream* in, OutStream* out, FontData& f) {
  StreamMember(in, out, "faceName", f.faceName);
  StreamMember(in, out, "height", f.height);
  StreamMember(in, out, "width", f.width);
  StreamMember(in, out, "escapement", f.escapement);
  StreamMember(in, out, "orientation", f.orientation);
  StreamMember(in, out, "weight", f.weight);
  StreamMember(in, out, "italic", f.italic);
  StreamMember(in, out, "underline", f.underline);
  StreamMember(in, out, "strikeout", f.strikeout);
  StreamMember(in, out, "charSet", f.charSet);
  StreamMember(in, out, "outputPrecision", f.outputPrecision);
  StreamMember(in, out, "clipPrecision", f.clipPrecision);
  StreamMember(in, out, "quality", f.quality);
  StreamMember(in, out, "pitchAndFamily", f.pitchAndFamily);
}

void ColourData::StreamFields(InStream* in, OutStream* out, ColourData& c) {
  StreamMember(in, out, "r", c.r);
  StreamMember(in, out, "g", c.g);
  StreamMember(in, out, "b", c.b);
}
