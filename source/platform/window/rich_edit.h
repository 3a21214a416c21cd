// The rich edit control ("RichEdit20A"): multi-line text with character formats (bold, italic,
// underline, strike-out, size, face, colour) and paragraph formats (alignment, indents,
// bullets), streamed in and out as RTF or plain text through the published EDITSTREAM
// call-back, with the selection, the modified flag and the format messages the display code
// sends. Typed characters replace the selection; Enter starts a paragraph when the control is
// multi-line, Backspace deletes.
#pragma once

#include <cstdint>

#include "platform/window/win_types.h"

inline constexpr const char* RICHEDIT_CLASS = "RichEdit20A";

inline constexpr UINT EM_EXGETSEL = 0x0400 + 52, EM_EXSETSEL = 0x0400 + 55, EM_GETCHARFORMAT = 0x0400 + 58,
                      EM_GETEVENTMASK = 0x0400 + 59, EM_GETPARAFORMAT = 0x0400 + 61, EM_SETBKGNDCOLOR = 0x0400 + 67,
                      EM_SETCHARFORMAT = 0x0400 + 68, EM_SETEVENTMASK = 0x0400 + 69, EM_SETPARAFORMAT = 0x0400 + 71,
                      EM_STREAMIN = 0x0400 + 73, EM_STREAMOUT = 0x0400 + 74, EM_GETTEXTRANGE = 0x0400 + 75;

// Stream formats (EM_STREAMIN/EM_STREAMOUT wParam).
inline constexpr WPARAM SF_TEXT = 0x0001, SF_RTF = 0x0002, SF_RTFNOOBJS = 0x0003, SFF_SELECTION = 0x8000;
// EM_SETCHARFORMAT wParam.
inline constexpr WPARAM SCF_DEFAULT = 0x0000, SCF_SELECTION = 0x0001, SCF_ALL = 0x0004;

inline constexpr DWORD CFM_BOLD = 0x1, CFM_ITALIC = 0x2, CFM_UNDERLINE = 0x4, CFM_STRIKEOUT = 0x8,
                       CFM_SIZE = 0x80000000, CFM_COLOR = 0x40000000, CFM_FACE = 0x20000000;
inline constexpr DWORD CFE_BOLD = 0x1, CFE_ITALIC = 0x2, CFE_UNDERLINE = 0x4, CFE_STRIKEOUT = 0x8,
                       CFE_AUTOCOLOR = 0x40000000;
inline constexpr DWORD PFM_STARTINDENT = 0x1, PFM_RIGHTINDENT = 0x2, PFM_OFFSET = 0x4, PFM_ALIGNMENT = 0x8,
                       PFM_NUMBERING = 0x20;
inline constexpr WORD PFA_LEFT = 1, PFA_RIGHT = 2, PFA_CENTER = 3, PFA_JUSTIFY = 4, PFN_BULLET = 1;

struct _charrange {
  LONG cpMin = 0, cpMax = 0;
};
using CHARRANGE = _charrange;

// The character format; `yHeight` in twips.
struct _charformat {
  UINT cbSize = sizeof(_charformat);
  DWORD dwMask = 0, dwEffects = 0;
  LONG yHeight = 0, yOffset = 0;
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0, bPitchAndFamily = 0;
  char szFaceName[32] = {};
};
using CHARFORMAT = _charformat;

struct _paraformat {
  UINT cbSize = sizeof(_paraformat);
  DWORD dwMask = 0;
  WORD wNumbering = 0, wReserved = 0;
  LONG dxStartIndent = 0, dxRightIndent = 0, dxOffset = 0;
  WORD wAlignment = 0;
  short cTabCount = 0;
  LONG rgxTabs[32] = {};
};
using PARAFORMAT = _paraformat;

// The call-back transfers up to `cb` bytes and reports the count in `*pcb`; a non-zero answer
// (or a count of 0 when reading) ends the stream.
using EDITSTREAMCALLBACK = DWORD (*)(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* pcb);
struct _editstream {
  std::uintptr_t dwCookie = 0;
  DWORD dwError = 0;
  EDITSTREAMCALLBACK pfnCallback = nullptr;
};
using EDITSTREAM = _editstream;

// Registers the rich edit class (once; any thread).
void RegisterRichEdit();
