// Dialog templates in the platform's in-memory layout, plain and extended, little-endian:
//
// plain:    DWORD style, DWORD exStyle, WORD count, short x, y, cx, cy, menu, class, caption,
//           [WORD points, typeface when the style has DS_SETFONT];
//           each item on a 4-byte boundary: DWORD style, DWORD exStyle, short x, y, cx, cy,
//           WORD id, class, text, WORD extra size, extra bytes.
// extended: WORD version 1, WORD 0xFFFF, DWORD help id, DWORD exStyle, DWORD style, WORD count,
//           short x, y, cx, cy, menu, class, caption, [WORD points, WORD weight, BYTE italic,
//           BYTE charset, typeface];
//           each item on a 4-byte boundary: DWORD help id, DWORD exStyle, DWORD style, short x,
//           y, cx, cy, DWORD id, class, text, WORD extra size, extra bytes.
// Menu, class and text are 0x0000 (none), 0xFFFF then a WORD ordinal, or a UTF-16 string ending
// in 0. Offsets of the 4-byte boundaries count from the template's first byte. The text of the
// display code is bytes: strings are read one UTF-16 unit to one byte (units above 0xFF become
// '?') and written one byte to one unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/win_types.h"

inline constexpr DWORD DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_CONTROL = 0x400, DS_CENTER = 0x800,
                       DS_SHELLFONT = 0x48;

// A name or an ordinal, as menus, classes and texts are given in templates.
struct TemplateName {
  std::string text;
  WORD ordinal = 0;
  bool isOrdinal = false;
  bool Empty() const { return !isOrdinal && text.empty(); }
};

struct DialogItemTemplate {
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;  // a WORD in the plain layout
  // The predefined classes go by ordinal: 0x80 button, 0x81 edit, 0x82 static, 0x83 list box,
  // 0x84 scroll bar, 0x85 combo box.
  TemplateName windowClass;
  TemplateName text;
  std::vector<std::uint8_t> extra;
};

struct DialogTemplate {
  bool extended = false;
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu;
  TemplateName windowClass;
  std::string caption;
  // With DS_SETFONT.
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::string typeface;
  std::vector<DialogItemTemplate> items;
};

// Reads a template of at most `size` bytes; throws Xmsg when it is cut short or malformed.
DialogTemplate ReadDialogTemplate(const void* bytes, std::size_t size);
// The bytes of a template in its layout (`extended` chooses it).
std::vector<std::uint8_t> WriteDialogTemplate(const DialogTemplate& dialog);
// The class name of a predefined class ordinal ("button", "edit", ...); empty when unknown.
const char* PredefinedClassName(WORD ordinal);
// A visible child control of a predefined class (by ordinal: 0x80 button ... 0x85 combo box)
// for a template built in memory, at a place in dialog units.
DialogItemTemplate MakeDialogItem(WORD classOrdinal, DWORD id, const char* text, DWORD style, int x, int y, int cx,
                                  int cy);
