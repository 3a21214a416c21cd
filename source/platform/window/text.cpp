// Text through fontconfig and FreeType. The program's own fontconfig configuration (below)
// reads only the Liberation fonts and maps the classic Windows family names onto them, so
// text metrics and dialog base units are the same on every machine. Glyphs are rendered with
// hinting and grey-level antialiasing and cached per face; 8-bit text is Windows-1252.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/window/gdi.h"
#include "platform/window/gdi_objects.h"
#include "standard/exceptions.h"

namespace {

constexpr const char* kFontConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation</dir>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <match target="pattern">
    <test name="family" qual="any"><string>MS Sans Serif</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="any"><string>MS Shell Dlg</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="any"><string>Arial</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="any"><string>System</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="any"><string>Courier</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Mono</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="any"><string>Courier New</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Mono</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="any"><string>Times New Roman</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Serif</string></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>Liberation Mono</family></prefer></alias>
  <alias><family>serif</family><prefer><family>Liberation Serif</family></prefer></alias>
</fontconfig>
)";

// The code points of Windows-1252's 0x80-0x9F (0 where the code page has no character).
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

std::uint32_t CodePoint(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kHighControls[c - 0x80] ? kHighControls[c - 0x80] : '?';
  return c;
}

}  // namespace

struct Glyph {
  int left = 0, top = 0, width = 0, height = 0, advance = 0;
  std::vector<std::uint8_t> coverage;  // grey levels, rows of `width`
};

class FontFace {
 public:
  FT_Face face = nullptr;
  TEXTMETRIC metrics;
  std::string family;
  bool underline = false, strikeOut = false;
  std::map<std::uint32_t, Glyph> glyphs;

  ~FontFace() {
    if (face) FT_Done_Face(face);
  }
  const Glyph& GlyphOf(std::uint32_t codePoint);
};

namespace {

struct FontSystem {
  std::mutex lock;
  FT_Library library = nullptr;
  FcConfig* config = nullptr;
  // Faces by (file, index, pixel size, flags), shared between fonts of one description.
  std::map<std::string, std::weak_ptr<FontFace>> faces;
};

FontSystem& Fonts() {
  static FontSystem* system = [] {
    auto* fonts = new FontSystem;
    if (FT_Init_FreeType(&fonts->library)) throw Xmsg(std::string("The font library could not start").c_str());
    FcInit();
    fonts->config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(fonts->config, reinterpret_cast<const FcChar8*>(kFontConfiguration), FcTrue) ||
        !FcConfigBuildFonts(fonts->config))
      throw Xmsg(std::string("The font configuration could not be loaded").c_str());
    return fonts;
  }();
  return *system;
}

LONG Scaled(FT_Face face, long units, long pixelsPerEm) {
  return static_cast<LONG>(std::lround(static_cast<double>(units) * pixelsPerEm / face->units_per_EM));
}

// Resolves a font description to a face at its pixel size (under the font lock).
std::shared_ptr<FontFace> Resolve(const LOGFONT& font) {
  FontSystem& fonts = Fonts();
  FcPattern* pattern = FcPatternCreate();
  const char* family = font.lfFaceName[0] ? font.lfFaceName : "MS Sans Serif";
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, font.lfWeight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(fonts.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(fonts.config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) throw Xmsg(std::string("No font is installed").c_str());
  FcChar8* file = nullptr;
  int index = 0;
  FcPatternGetString(match, FC_FILE, 0, &file);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FcChar8* matchedFamily = nullptr;
  FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily);
  const std::string path = file ? reinterpret_cast<const char*>(file) : "";
  const std::string familyName = matchedFamily ? reinterpret_cast<const char*>(matchedFamily) : "";
  FcPatternDestroy(match);

  const std::string key = path + "#" + std::to_string(index) + "#" + std::to_string(font.lfHeight) + "#" +
                          std::to_string(font.lfUnderline) + std::to_string(font.lfStrikeOut);
  if (auto existing = fonts.faces[key].lock()) return existing;
  auto face = std::make_shared<FontFace>();
  if (FT_New_Face(fonts.library, path.c_str(), index, &face->face)) throw Xmsg(std::string("The font file " + path + " could not be read").c_str());
  face->family = familyName;
  face->underline = font.lfUnderline;
  face->strikeOut = font.lfStrikeOut;
  FT_Face f = face->face;
  // Windows sizes: a negative height is the em height, a positive one the cell height
  // (ascent + descent from the OS/2 table's Windows metrics), 0 the default 12 pixels.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  const long winAscent = os2 ? os2->usWinAscent : f->ascender;
  const long winDescent = os2 ? os2->usWinDescent : -f->descender;
  long em;
  if (font.lfHeight < 0)
    em = -font.lfHeight;
  else if (font.lfHeight > 0)
    em = std::max<long>(1, std::lround(static_cast<double>(font.lfHeight) * f->units_per_EM / (winAscent + winDescent)));
  else
    em = 12;
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(em));
  TEXTMETRIC& m = face->metrics;
  m.tmAscent = Scaled(f, winAscent, em);
  m.tmDescent = Scaled(f, winDescent, em);
  m.tmHeight = m.tmAscent + m.tmDescent;
  m.tmInternalLeading = m.tmHeight - static_cast<LONG>(em);
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
  const long lineGap = hhea ? hhea->Line_Gap : 0;
  m.tmExternalLeading =
      std::max<LONG>(0, Scaled(f, lineGap - ((winAscent + winDescent) - (hhea ? hhea->Ascender - hhea->Descender : 0)), em));
  m.tmAveCharWidth = os2 ? Scaled(f, os2->xAvgCharWidth, em) : static_cast<LONG>(em / 2);
  m.tmMaxCharWidth = Scaled(f, f->max_advance_width, em);
  m.tmWeight = font.lfWeight >= 600 ? FW_BOLD : FW_NORMAL;
  m.tmItalic = font.lfItalic ? 1 : 0;
  m.tmUnderlined = font.lfUnderline ? 1 : 0;
  m.tmStruckOut = font.lfStrikeOut ? 1 : 0;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFF;
  m.tmDefaultChar = 0x1F;
  m.tmBreakChar = 0x20;
  m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
  m.tmPitchAndFamily = FT_IS_FIXED_WIDTH(f) ? 0 : 1;
  fonts.faces[key] = face;
  return face;
}

}  // namespace

const Glyph& FontFace::GlyphOf(std::uint32_t codePoint) {
  auto found = glyphs.find(codePoint);
  if (found != glyphs.end()) return found->second;
  Glyph& glyph = glyphs[codePoint];
  if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) return glyph;
  const FT_GlyphSlot slot = face->glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(slot->bitmap.width);
  glyph.height = static_cast<int>(slot->bitmap.rows);
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
  for (int y = 0; y < glyph.height; ++y)
    std::memcpy(glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width,
                slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch, static_cast<std::size_t>(glyph.width));
  return glyph;
}

namespace {

FontFace& FaceOf(HDC dc) {
  HFONT font = dc->state.font;
  if (!font->face) font->face = Resolve(font->font);
  return *font->face;
}

// The width in device pixels of a run of 8-bit text, tabs expanded when `tabWidth` > 0.
LONG RunWidth(FontFace& face, std::string_view text, LONG tabWidth) {
  LONG width = 0;
  for (unsigned char c : text) {
    if (c == '\t' && tabWidth > 0) {
      width = (width / tabWidth + 1) * tabWidth;
      continue;
    }
    width += face.GlyphOf(CodePoint(c)).advance;
  }
  return width;
}

// Draws text with its top-left cell corner at device (x, y); `underlineAt` is an index of a
// character to underline (a prefix mnemonic) or -1.
void DrawRun(HDC dc, FontFace& face, LONG x, LONG y, std::string_view text, LONG tabWidth, long underlineAt) {
  const std::uint32_t color = gdi_internal::DevicePixelOf(dc, dc->state.text);
  const LONG baseline = y + face.metrics.tmAscent;
  LONG pen = x;
  long index = 0;
  for (unsigned char c : text) {
    if (c == '\t' && tabWidth > 0) {
      pen = x + ((pen - x) / tabWidth + 1) * tabWidth;
      ++index;
      continue;
    }
    const Glyph& glyph = face.GlyphOf(CodePoint(c));
    for (int gy = 0; gy < glyph.height; ++gy) {
      const LONG row = baseline - glyph.top + gy;
      const std::uint8_t* coverage = glyph.coverage.data() + static_cast<std::size_t>(gy) * glyph.width;
      gdi_internal::FillSpan(dc, row, pen + glyph.left, pen + glyph.left + glyph.width, [&](LONG px, LONG, std::uint32_t d) {
        const unsigned a = coverage[px - (pen + glyph.left)];
        if (a == 0) return d;
        if (a == 255) return color;
        std::uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const unsigned dc_ = (d >> shift) & 0xFF, sc = (color >> shift) & 0xFF;
          out |= ((dc_ * (255 - a) + sc * a + 127) / 255) << shift;
        }
        return out;
      });
    }
    if (face.underline || index == underlineAt) {
      gdi_internal::FillSpan(dc, baseline + 1, pen, pen + glyph.advance, [&](LONG, LONG, std::uint32_t) { return color; });
    }
    if (face.strikeOut) {
      const LONG middle = baseline - face.metrics.tmAscent / 3;
      gdi_internal::FillSpan(dc, middle, pen, pen + glyph.advance, [&](LONG, LONG, std::uint32_t) { return color; });
    }
    pen += glyph.advance;
    ++index;
  }
  gdi_internal::MarkDirty(dc, RECT{x, y, pen, y + face.metrics.tmHeight});
}

void FillOpaque(HDC dc, const RECT& r) {
  const std::uint32_t background = gdi_internal::DevicePixelOf(dc, dc->state.background);
  for (LONG y = r.top; y < r.bottom; ++y)
    gdi_internal::FillSpan(dc, y, r.left, r.right, [&](LONG, LONG, std::uint32_t) { return background; });
}

}  // namespace

bool ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int*) {
  if (!dc) return false;
  const std::string copy(text ? text : "", text ? count : 0);
  if (gdi_internal::Record(dc, "ExtTextOut" + std::string(" ") + std::to_string(x) + " " + std::to_string(y) + " " + copy,
                           [=](HDC t) {
                             RECT r = rect ? *rect : RECT{};
                             ExtTextOut(t, x, y, options, rect ? &r : nullptr, copy.c_str(), static_cast<UINT>(copy.size()), nullptr);
                           }))
    return true;
  std::lock_guard<std::mutex> guard(Fonts().lock);
  FontFace& face = FaceOf(dc);
  const UINT align = dc->state.textAlign;
  POINT reference = (align & TA_UPDATECP) ? gdi_internal::ToDevice(dc, dc->state.current.x, dc->state.current.y)
                                          : gdi_internal::ToDevice(dc, x, y);
  const LONG width = RunWidth(face, copy, 0);
  LONG left = reference.x;
  if ((align & TA_CENTER) == TA_CENTER)
    left -= width / 2;
  else if (align & TA_RIGHT)
    left -= width;
  LONG top = reference.y;
  if ((align & TA_BASELINE) == TA_BASELINE)
    top -= face.metrics.tmAscent;
  else if (align & TA_BOTTOM)
    top -= face.metrics.tmHeight;
  if (dc->page && !copy.empty()) dc->pageText.push_back(PageText{left, top, face.metrics.tmHeight - face.metrics.tmInternalLeading, face.metrics.tmAscent, copy});
  std::optional<PixelRegion> savedClip = dc->state.clip;
  RECT deviceRect{};
  if (rect) {
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    LPtoDP(dc, corners, 2);
    deviceRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    if (options & ETO_OPAQUE) FillOpaque(dc, deviceRect);
    if (options & ETO_CLIPPED) {
      PixelRegion clip = savedClip ? *savedClip : [&] {
        PixelRegion v = dc->visible;
        v.Offset(-dc->origin.x, -dc->origin.y);
        return v;
      }();
      dc->state.clip = clip & PixelRegion(deviceRect);
    }
  }
  if (dc->state.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE)))
    FillOpaque(dc, RECT{left, top, left + width, top + face.metrics.tmHeight});
  DrawRun(dc, face, left, top, copy, 0, -1);
  dc->state.clip = savedClip;
  if (align & TA_UPDATECP) {
    POINT end{(align & TA_RIGHT) ? left : left + width, reference.y};
    DPtoLP(dc, &end, 1);
    dc->state.current.x = end.x;
  }
  return true;
}

bool TextOut(HDC dc, int x, int y, const char* text, int count) {
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count < 0 ? 0 : count), nullptr);
}

bool GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size) {
  if (!dc || !size) return false;
  std::lock_guard<std::mutex> guard(Fonts().lock);
  FontFace& face = FaceOf(dc);
  size->cx = RunWidth(face, std::string_view(text ? text : "", text && count > 0 ? static_cast<std::size_t>(count) : 0), 0);
  size->cy = face.metrics.tmHeight;
  return true;
}

bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!dc || !metrics) return false;
  std::lock_guard<std::mutex> guard(Fonts().lock);
  *metrics = FaceOf(dc).metrics;
  return true;
}

int GetTextFace(HDC dc, int size, char* name) {
  if (!dc) return 0;
  std::lock_guard<std::mutex> guard(Fonts().lock);
  const std::string& family = FaceOf(dc).family;
  if (!name || size <= 0) return static_cast<int>(family.size() + 1);
  const int count = std::min<int>(static_cast<int>(family.size()), size - 1);
  std::memcpy(name, family.data(), static_cast<std::size_t>(count));
  name[count] = '\0';
  return count;
}

long GetDialogBaseUnits() { return GetFontDialogBaseUnits(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))); }

long GetFontDialogBaseUnits(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent;
  GetTextExtentPoint32(dc, kAlphabet, 52, &extent);
  TEXTMETRIC metrics;
  GetTextMetrics(dc, &metrics);
  DeleteDC(dc);
  const long horizontal = (extent.cx / 26 + 1) / 2;
  return static_cast<long>(static_cast<std::uint32_t>(horizontal) | (static_cast<std::uint32_t>(metrics.tmHeight) << 16));
}

namespace {

struct TextLine {
  std::string text;
  long underlineAt = -1;
};

// Takes the '&' prefixes out of a line: "&&" stays one '&', "&x" underlines x.
TextLine StripPrefix(std::string_view text) {
  TextLine line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&') line.underlineAt = static_cast<long>(line.text.size());
    }
    line.text.push_back(text[i]);
  }
  return line;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else if (text[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(text[i]);
    }
  }
  return lines;
}

// Breaks a line at blanks so that each piece fits `width` (a word longer than the width keeps
// a line of its own).
std::vector<std::string> WrapLine(FontFace& face, const std::string& line, LONG width, LONG tabWidth, bool prefixes) {
  std::vector<std::string> out;
  std::string current;
  std::size_t i = 0;
  auto widthOf = [&](const std::string& text) { return RunWidth(face, prefixes ? StripPrefix(text).text : text, tabWidth); };
  while (i < line.size()) {
    std::size_t end = line.find(' ', i);
    if (end == std::string::npos) end = line.size();
    const std::string word = line.substr(i, end - i);
    const std::string candidate = current.empty() ? word : current + " " + word;
    if (!current.empty() && widthOf(candidate) > width) {
      out.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
    i = end + 1;
  }
  out.push_back(current);
  return out;
}

}  // namespace

int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format) {
  if (!dc || !rect || !text) return 0;
  const std::string all = count < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(count));
  if (gdi_internal::Record(dc, "DrawText " + std::to_string(format) + " " + all, [all, r = *rect, format](HDC t) {
        RECT copy = r;
        DrawText(t, all.c_str(), static_cast<int>(all.size()), &copy, format);
      }))
    return 1;
  std::vector<TextLine> lines;
  LONG lineHeight, tabWidth;
  RECT device;
  {
    std::lock_guard<std::mutex> guard(Fonts().lock);
    FontFace& face = FaceOf(dc);
    lineHeight = face.metrics.tmHeight;
    tabWidth = (format & DT_EXPANDTABS) ? 8 * face.metrics.tmAveCharWidth : 0;
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    LPtoDP(dc, corners, 2);
    device = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    const bool prefixes = !(format & DT_NOPREFIX);
    std::vector<std::string> raw = (format & DT_SINGLELINE) ? std::vector<std::string>{all} : SplitLines(all);
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE) && !(format & DT_CALCRECT)) {
      // A line too wide for the rectangle ends in "..." where it still fits.
      std::string& line = raw.front();
      const LONG room = device.right - device.left;
      if (RunWidth(face, line, tabWidth) > room) {
        while (!line.empty() && RunWidth(face, line + "...", tabWidth) > room) line.pop_back();
        line += "...";
      }
    }
    for (const std::string& line : raw) {
      std::vector<std::string> pieces = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE)
                                            ? WrapLine(face, line, device.right - device.left, tabWidth, prefixes)
                                            : std::vector<std::string>{line};
      for (const std::string& piece : pieces) lines.push_back(prefixes ? StripPrefix(piece) : TextLine{piece, -1});
    }
    const LONG height = lineHeight * static_cast<LONG>(lines.size());
    if (format & DT_CALCRECT) {
      LONG widest = 0;
      for (const TextLine& line : lines) widest = std::max(widest, RunWidth(face, line.text, tabWidth));
      POINT size[2] = {{0, 0}, {widest, height}};
      DPtoLP(dc, size, 2);
      rect->right = rect->left + (size[1].x - size[0].x);
      rect->bottom = rect->top + (size[1].y - size[0].y);
      return static_cast<int>(size[1].y - size[0].y);
    }
    LONG y = device.top;
    if (format & DT_SINGLELINE) {
      if (format & DT_VCENTER)
        y = device.top + (device.bottom - device.top - height) / 2;
      else if (format & DT_BOTTOM)
        y = device.bottom - height;
    }
    std::optional<PixelRegion> savedClip = dc->state.clip;
    if (!(format & DT_NOCLIP)) {
      PixelRegion clip = savedClip ? *savedClip : [&] {
        PixelRegion v = dc->visible;
        v.Offset(-dc->origin.x, -dc->origin.y);
        return v;
      }();
      dc->state.clip = clip & PixelRegion(device);
    }
    for (const TextLine& line : lines) {
      const LONG width = RunWidth(face, line.text, tabWidth);
      LONG x = device.left;
      if (format & DT_CENTER)
        x = device.left + (device.right - device.left - width) / 2;
      else if (format & DT_RIGHT)
        x = device.right - width;
      if (dc->state.bkMode == OPAQUE) FillOpaque(dc, RECT{x, y, x + width, y + lineHeight});
      DrawRun(dc, face, x, y, line.text, tabWidth, line.underlineAt);
      y += lineHeight;
    }
    dc->state.clip = savedClip;
    return static_cast<int>(height);
  }
}

int EnumFontFamiliesEx(HDC dc, const LOGFONT* filter, FONTENUMPROC callback, LPARAM data, DWORD) {
  if (!callback) return 0;
  std::vector<std::string> families;
  {
    FontSystem& fonts = Fonts();
    std::lock_guard<std::mutex> guard(fonts.lock);
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(fonts.config, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
        families.emplace_back(reinterpret_cast<const char*>(family));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
  }
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  int last = 1;
  for (const std::string& family : families) {
    if (filter && filter->lfFaceName[0] && strcasecmp(filter->lfFaceName, family.c_str()) != 0) continue;
    LOGFONT font;
    std::strncpy(font.lfFaceName, family.c_str(), sizeof font.lfFaceName - 1);
    font.lfHeight = -11;
    font.lfWeight = FW_NORMAL;
    HFONT handle = CreateFontIndirect(font);
    HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, handle);
    TEXTMETRIC metrics;
    GetTextMetrics(memory, &metrics);
    DeleteDC(memory);
    DeleteObject(handle);
    last = callback(&font, &metrics, 4 /* TrueType */, data);
    if (!last) break;
  }
  return last;
}

namespace window_internal {

std::string Utf8FromAnsi(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const std::uint32_t code = CodePoint(c);
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::string AnsiFromUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    std::uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    i += length;
    char byte = '?';
    if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
      byte = static_cast<char>(code);
    } else {
      for (int k = 0; k < 32; ++k)
        if (kHighControls[k] == code) byte = static_cast<char>(0x80 + k);
    }
    out += byte;
  }
  return out;
}

}  // namespace window_internal
