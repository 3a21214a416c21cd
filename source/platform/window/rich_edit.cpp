#include "platform/window/rich_edit.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/control_support.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/gdi.h"
#include "platform/window/rtf.h"
#include "platform/window/window_system.h"
#include "standard/exceptions.h"

namespace {

constexpr std::size_t kMaxStreamBytes = 64u << 20;
constexpr LONG kStreamChunk = 4096;

// The content as one run of characters: paragraphs end in '\r'; each character has its
// format, each paragraph its own.
struct RichEditState {
  HFONT font = nullptr;
  std::string text;
  std::vector<RichCharFormat> chars;
  std::vector<RichParaFormat> paras{RichParaFormat()};
  RichCharFormat typing;  // the format of text typed at an empty selection
  LONG selMin = 0, selMax = 0;
  bool modified = false;
  COLORREF background = 0;
  bool ownBackground = false;

  LONG Length() const { return static_cast<LONG>(text.size()); }
  std::size_t ParagraphAt(LONG cp) const {
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + std::clamp<LONG>(cp, 0, Length()), '\r'));
  }

  RichDocument Document(LONG from, LONG to) const {
    RichDocument document;
    document.paragraphs.front().format = paras[ParagraphAt(from)];
    for (LONG i = from; i < to; ++i) {
      if (text[i] == '\r') {
        RichParagraph next;
        next.format = paras[ParagraphAt(i + 1)];
        document.paragraphs.push_back(next);
      } else {
        document.paragraphs.back().Add(std::string(1, text[i]), chars[i]);
      }
    }
    return document;
  }

  // Replaces [from, to) with the document; the paragraph at `from` takes the document's first
  // paragraph format when the whole content is replaced.
  LONG Replace(LONG from, LONG to, const RichDocument& document) {
    std::string newText;
    std::vector<RichCharFormat> newChars;
    for (std::size_t p = 0; p < document.paragraphs.size(); ++p) {
      if (p) {
        newText += '\r';
        newChars.push_back(newChars.empty() ? typing : newChars.back());
      }
      for (const RichRun& run : document.paragraphs[p].runs) {
        newText += run.text;
        newChars.insert(newChars.end(), run.text.size(), run.format);
      }
    }
    // Paragraph formats: the paragraph where the replaced text began keeps its own, new breaks
    // bring the formats of the new paragraphs, and the last new paragraph continues as the one
    // where the replaced text ended. Replacing everything takes the new formats throughout.
    const std::size_t firstPara = ParagraphAt(from), lastPara = ParagraphAt(to);
    const bool whole = from == 0 && to == Length();
    std::vector<RichParaFormat> result(paras.begin(), paras.begin() + static_cast<long>(firstPara) + 1);
    if (whole) result[0] = document.paragraphs.front().format;
    const std::size_t breaks = document.paragraphs.size() - 1;
    for (std::size_t i = 1; i <= breaks; ++i)
      result.push_back(i < breaks || whole ? document.paragraphs[i].format : paras[lastPara]);
    result.insert(result.end(), paras.begin() + static_cast<long>(lastPara) + 1, paras.end());
    paras = std::move(result);
    text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), newText);
    chars.erase(chars.begin() + from, chars.begin() + to);
    chars.insert(chars.begin() + from, newChars.begin(), newChars.end());
    modified = true;
    return from + static_cast<LONG>(newText.size());
  }

  void ReplaceSelection(const RichDocument& document) {
    const LONG end = Replace(selMin, selMax, document);
    selMin = selMax = end;
  }
};

RichCharFormat RichFormatAt(const RichEditState& state, LONG cp) {
  if (cp > 0 && cp <= state.Length()) return state.chars[cp - 1];
  if (state.Length() > 0) return state.chars[0];
  return state.typing;
}

// ---- streaming

LRESULT RichStreamIn(RichEditState& state, WPARAM format, EDITSTREAM* stream) {
  if (stream == nullptr || stream->pfnCallback == nullptr) return 0;
  std::string bytes;
  BYTE chunk[kStreamChunk];
  stream->dwError = 0;
  for (;;) {
    LONG got = 0;
    const DWORD failure = stream->pfnCallback(stream->dwCookie, chunk, kStreamChunk, &got);
    if (failure != 0) {
      stream->dwError = failure;
      return 0;
    }
    if (got <= 0) break;
    bytes.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(std::min(got, kStreamChunk)));
    if (bytes.size() > kMaxStreamBytes) {
      stream->dwError = static_cast<DWORD>(-16);
      return 0;
    }
  }
  RichDocument document;
  if ((format & 0xF) == SF_TEXT) {
    document = FromPlainText(bytes, RichFormatAt(state, state.selMin));
  } else {
    try {
      document = ReadRtf(bytes);
    } catch (const Xmsg&) {
      stream->dwError = static_cast<DWORD>(-16);
      return 0;
    }
  }
  if (format & SFF_SELECTION) {
    state.ReplaceSelection(document);
  } else {
    state.selMin = 0;
    state.selMax = state.Length();
    state.ReplaceSelection(document);
    state.selMin = state.selMax = 0;
    state.modified = false;
  }
  return static_cast<LRESULT>(PlainText(document).size());
}

LRESULT RichStreamOut(const RichEditState& state, WPARAM format, EDITSTREAM* stream) {
  if (stream == nullptr || stream->pfnCallback == nullptr) return 0;
  const bool selection = (format & SFF_SELECTION) != 0;
  const RichDocument document = selection ? state.Document(state.selMin, state.selMax) : state.Document(0, state.Length());
  const std::string bytes = (format & 0xF) == SF_TEXT ? PlainText(document) : WriteRtf(document);
  stream->dwError = 0;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const LONG size = static_cast<LONG>(std::min<std::size_t>(kStreamChunk, bytes.size() - sent));
    std::vector<BYTE> chunk(bytes.begin() + static_cast<long>(sent), bytes.begin() + static_cast<long>(sent) + size);
    LONG taken = 0;
    const DWORD failure = stream->pfnCallback(stream->dwCookie, chunk.data(), size, &taken);
    if (failure != 0) {
      stream->dwError = failure;
      break;
    }
    if (taken <= 0) break;
    sent += static_cast<std::size_t>(std::min(taken, size));
  }
  return static_cast<LRESULT>(sent);
}

// ---- formats

void RichFillCharFormat(const RichCharFormat& f, CHARFORMAT& out) {
  out.dwEffects = (f.bold ? CFE_BOLD : 0) | (f.italic ? CFE_ITALIC : 0) | (f.underline ? CFE_UNDERLINE : 0) |
                  (f.strikeout ? CFE_STRIKEOUT : 0) | (f.colour == 0 ? CFE_AUTOCOLOR : 0);
  out.yHeight = f.halfPoints * 10;
  out.crTextColor = f.colour;
  std::memset(out.szFaceName, 0, sizeof out.szFaceName);
  std::strncpy(out.szFaceName, f.face.c_str(), sizeof out.szFaceName - 1);
}

LRESULT RichGetCharFormat(const RichEditState& state, WPARAM which, CHARFORMAT* out) {
  if (out == nullptr) return 0;
  if (which == SCF_DEFAULT || state.selMin == state.selMax) {
    RichFillCharFormat(which == SCF_DEFAULT ? state.typing : RichFormatAt(state, state.selMin), *out);
    out->dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
    return static_cast<LRESULT>(out->dwMask);
  }
  const RichCharFormat& first = state.chars[state.selMin];
  DWORD mask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
  for (LONG i = state.selMin; i < state.selMax; ++i) {
    const RichCharFormat& f = state.chars[i];
    if (f.bold != first.bold) mask &= ~CFM_BOLD;
    if (f.italic != first.italic) mask &= ~CFM_ITALIC;
    if (f.underline != first.underline) mask &= ~CFM_UNDERLINE;
    if (f.strikeout != first.strikeout) mask &= ~CFM_STRIKEOUT;
    if (f.halfPoints != first.halfPoints) mask &= ~CFM_SIZE;
    if (f.colour != first.colour) mask &= ~CFM_COLOR;
    if (f.face != first.face) mask &= ~CFM_FACE;
  }
  RichFillCharFormat(first, *out);
  out->dwMask = mask;
  return static_cast<LRESULT>(mask);
}

void RichApplyCharFormat(RichCharFormat& f, const CHARFORMAT& in) {
  if (in.dwMask & CFM_BOLD) f.bold = (in.dwEffects & CFE_BOLD) != 0;
  if (in.dwMask & CFM_ITALIC) f.italic = (in.dwEffects & CFE_ITALIC) != 0;
  if (in.dwMask & CFM_UNDERLINE) f.underline = (in.dwEffects & CFE_UNDERLINE) != 0;
  if (in.dwMask & CFM_STRIKEOUT) f.strikeout = (in.dwEffects & CFE_STRIKEOUT) != 0;
  if ((in.dwMask & CFM_SIZE) && in.yHeight > 0) f.halfPoints = std::clamp<int>(in.yHeight / 10, 1, 3276);
  if (in.dwMask & CFM_COLOR) f.colour = (in.dwEffects & CFE_AUTOCOLOR) ? 0 : in.crTextColor;
  if ((in.dwMask & CFM_FACE) && in.szFaceName[0])
    f.face.assign(in.szFaceName, strnlen(in.szFaceName, sizeof in.szFaceName));
}

LRESULT RichSetCharFormat(RichEditState& state, WPARAM which, const CHARFORMAT* in) {
  if (in == nullptr) return 0;
  if (which & SCF_ALL) {
    for (auto& f : state.chars) RichApplyCharFormat(f, *in);
    RichApplyCharFormat(state.typing, *in);
  } else if (which & SCF_SELECTION) {
    if (state.selMin == state.selMax) {
      RichCharFormat f = RichFormatAt(state, state.selMin);
      RichApplyCharFormat(f, *in);
      state.typing = f;
    }
    for (LONG i = state.selMin; i < state.selMax; ++i) RichApplyCharFormat(state.chars[i], *in);
  } else {
    RichApplyCharFormat(state.typing, *in);
  }
  state.modified = true;
  return 1;
}

LRESULT RichGetParaFormat(const RichEditState& state, PARAFORMAT* out) {
  if (out == nullptr) return 0;
  const RichParaFormat& p = state.paras[state.ParagraphAt(state.selMin)];
  out->dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_NUMBERING;
  out->wNumbering = p.numbering;
  out->dxStartIndent = p.startIndent;
  out->dxRightIndent = p.rightIndent;
  out->dxOffset = p.firstIndent;
  out->wAlignment = p.alignment;
  return static_cast<LRESULT>(out->dwMask);
}

LRESULT RichSetParaFormat(RichEditState& state, const PARAFORMAT* in) {
  if (in == nullptr) return 0;
  const std::size_t first = state.ParagraphAt(state.selMin), last = state.ParagraphAt(state.selMax);
  for (std::size_t i = first; i <= last; ++i) {
    RichParaFormat& p = state.paras[i];
    if (in->dwMask & PFM_NUMBERING) p.numbering = in->wNumbering == PFN_BULLET ? 1 : 0;
    if (in->dwMask & PFM_STARTINDENT) p.startIndent = in->dxStartIndent;
    if (in->dwMask & PFM_RIGHTINDENT) p.rightIndent = in->dxRightIndent;
    if (in->dwMask & PFM_OFFSET) p.firstIndent = in->dxOffset;
    if ((in->dwMask & PFM_ALIGNMENT) && in->wAlignment >= PFA_LEFT && in->wAlignment <= PFA_JUSTIFY)
      p.alignment = in->wAlignment;
  }
  state.modified = true;
  return 1;
}

// ---- painting: each paragraph's words placed on lines the control's width allows

HFONT RichFontFor(std::map<std::string, HFONT>& fonts, const RichCharFormat& f) {
  const std::string key = f.face + "#" + std::to_string(f.halfPoints) + (f.bold ? "b" : "") + (f.italic ? "i" : "") +
                          (f.underline ? "u" : "") + (f.strikeout ? "s" : "");
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  LOGFONT lf;
  lf.lfHeight = -std::max(1, f.halfPoints * 2 / 3);  // half points at 96 pixels an inch
  lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.italic;
  lf.lfUnderline = f.underline;
  lf.lfStrikeOut = f.strikeout;
  std::strncpy(lf.lfFaceName, f.face.c_str(), sizeof lf.lfFaceName - 1);
  return fonts[key] = CreateFontIndirect(lf);
}

void PaintRichEdit(HWND window, HDC dc, RichEditState& state) {
  RECT client;
  GetClientRect(window, client);
  HBRUSH back = CreateSolidBrush(state.ownBackground ? state.background : GetSysColor(COLOR_WINDOW));
  FillRect(dc, &client, back);
  DeleteObject(back);
  SetBkMode(dc, TRANSPARENT);
  std::map<std::string, HFONT> fonts;
  const RichDocument document = state.Document(0, state.Length());
  LONG y = 1;
  for (const RichParagraph& paragraph : document.paragraphs) {
    const RichParaFormat& pf = paragraph.format;
    const LONG left = 2 + pf.startIndent / 15, right = client.right - 2 - pf.rightIndent / 15;
    struct Piece {
      std::string text;
      const RichCharFormat* format;
      SIZE size;
    };
    std::vector<std::vector<Piece>> lines(1);
    LONG lineWidth = pf.firstIndent / 15 + (pf.numbering ? 16 : 0);
    for (const RichRun& run : paragraph.runs) {
      SelectObject(dc, RichFontFor(fonts, run.format));
      std::size_t at = 0;
      while (at < run.text.size()) {
        std::size_t end = run.text.find(' ', at);
        end = end == std::string::npos ? run.text.size() : end + 1;
        Piece piece{run.text.substr(at, end - at), &run.format, SIZE{0, 0}};
        GetTextExtentPoint32(dc, piece.text.c_str(), static_cast<int>(piece.text.size()), &piece.size);
        if (lineWidth + piece.size.cx > right - left && !lines.back().empty()) {
          lines.emplace_back();
          lineWidth = 0;
        }
        lineWidth += piece.size.cx;
        lines.back().push_back(std::move(piece));
        at = end;
      }
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
      LONG width = 0, height = 0;
      for (const Piece& piece : lines[l]) {
        width += piece.size.cx;
        height = std::max(height, piece.size.cy);
      }
      if (height == 0) {
        SelectObject(dc, RichFontFor(fonts, state.typing));
        SIZE empty{0, 0};
        GetTextExtentPoint32(dc, " ", 1, &empty);
        height = empty.cy;
      }
      LONG x = left + (l == 0 ? pf.firstIndent / 15 : 0);
      if (l == 0 && pf.numbering) {
        SetTextColor(dc, 0);
        TextOut(dc, x, y, "\x95", 1);
        x += 16;
      }
      if (pf.alignment == PFA_RIGHT) x = std::max(x, right - width);
      if (pf.alignment == PFA_CENTER) x = std::max(x, left + (right - left - width) / 2);
      for (const Piece& piece : lines[l]) {
        SelectObject(dc, RichFontFor(fonts, *piece.format));
        SetTextColor(dc, piece.format->colour);
        TextOut(dc, x, y, piece.text.c_str(), static_cast<int>(piece.text.size()));
        x += piece.size.cx;
      }
      y += height;
    }
  }
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  for (auto& [key, font] : fonts) DeleteObject(font);
}

void RichTypeCharacter(HWND window, RichEditState& state, char c) {
  if (GetWindowLongPtr(window, GWL_STYLE) & ES_READONLY) return;
  if (c == '\b') {
    if (state.selMin == state.selMax && state.selMin > 0) --state.selMin;
    state.ReplaceSelection(RichDocument());
  } else if (c == '\r') {
    if (!(GetWindowLongPtr(window, GWL_STYLE) & ES_MULTILINE)) return;
    RichDocument split;
    split.paragraphs.emplace_back();
    state.ReplaceSelection(split);
  } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
    RichDocument typed;
    typed.paragraphs.front().Add(std::string(1, c), state.selMin == state.selMax ? state.typing : RichFormatAt(state, state.selMin + 1));
    state.ReplaceSelection(typed);
  } else {
    return;
  }
  InvalidateRect(window, nullptr, true);
  controls::Notify(window, EN_CHANGE);
}

void RichSetSelection(RichEditState& state, LONG from, LONG to) {
  const LONG length = state.Length();
  if (from < 0) {  // no selection: the caret at the end of the old one
    from = to = state.selMax;
  }
  if (to < 0 || to > length) to = length;
  from = std::min(from, length);
  state.selMin = std::min(from, to);
  state.selMax = std::max(from, to);
  state.typing = RichFormatAt(state, state.selMin);
}

LRESULT RichEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<RichEditState>(window);
  RichEditState* state = controls::StateOf<RichEditState>(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  LRESULT answer = 0;
  if (controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintRichEdit, answer)) return answer;
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<RichEditState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if ((GetWindowLongPtr(window, GWL_STYLE) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETTEXT: {
      const std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      RichDocument document;
      try {
        document = text.rfind("{\\rtf", 0) == 0 ? ReadRtf(text) : FromPlainText(text, state->typing);
      } catch (const Xmsg&) {
        document = FromPlainText(text, state->typing);
      }
      state->selMin = 0;
      state->selMax = state->Length();
      state->ReplaceSelection(document);
      state->selMin = state->selMax = 0;
      state->modified = false;
      InvalidateRect(window, nullptr, true);
      return 1;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(PlainText(state->Document(0, state->Length())).size());
    case WM_GETTEXT: {
      char* out = reinterpret_cast<char*>(lParam);
      if (out == nullptr || wParam == 0) return 0;
      const std::string text = PlainText(state->Document(0, state->Length()));
      const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      text.copy(out, n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_CHAR: RichTypeCharacter(window, *state, static_cast<char>(wParam)); return 0;
    case EM_STREAMIN: {
      answer = RichStreamIn(*state, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
      InvalidateRect(window, nullptr, true);
      return answer;
    }
    case EM_STREAMOUT: return RichStreamOut(*state, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_GETCHARFORMAT: return RichGetCharFormat(*state, wParam, reinterpret_cast<CHARFORMAT*>(lParam));
    case EM_SETCHARFORMAT:
      InvalidateRect(window, nullptr, true);
      return RichSetCharFormat(*state, wParam, reinterpret_cast<const CHARFORMAT*>(lParam));
    case EM_GETPARAFORMAT: return RichGetParaFormat(*state, reinterpret_cast<PARAFORMAT*>(lParam));
    case EM_SETPARAFORMAT:
      InvalidateRect(window, nullptr, true);
      return RichSetParaFormat(*state, reinterpret_cast<const PARAFORMAT*>(lParam));
    case EM_EXSETSEL: {
      const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
      if (range) RichSetSelection(*state, range->cpMin, range->cpMax);
      return state->selMax;
    }
    case EM_EXGETSEL:
      if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) *range = CHARRANGE{state->selMin, state->selMax};
      return 0;
    case EM_SETSEL: RichSetSelection(*state, static_cast<LONG>(wParam), static_cast<LONG>(lParam)); return 0;
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(state->selMin);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(state->selMax);
      return static_cast<LRESULT>((static_cast<DWORD>(state->selMax & 0xFFFF) << 16) | static_cast<DWORD>(state->selMin & 0xFFFF));
    case EM_REPLACESEL: {
      const std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      state->ReplaceSelection(FromPlainText(text, RichFormatAt(*state, state->selMin)));
      InvalidateRect(window, nullptr, true);
      return 0;
    }
    case EM_GETMODIFY: return state->modified ? 1 : 0;
    case EM_SETMODIFY: state->modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
      const LONG_PTR style = GetWindowLongPtr(window, GWL_STYLE);
      SetWindowLongPtr(window, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
      return 1;
    }
    case EM_SETBKGNDCOLOR: {
      const COLORREF before = state->ownBackground ? state->background : GetSysColor(COLOR_WINDOW);
      state->ownBackground = wParam == 0;
      state->background = static_cast<COLORREF>(lParam);
      InvalidateRect(window, nullptr, true);
      return static_cast<LRESULT>(before);
    }
    case EM_SETEVENTMASK:
    case EM_GETEVENTMASK: return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterRichEdit() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterStandardControls();
    controls::RegisterControlClass(RICHEDIT_CLASS, RichEditProcedure);
  });
}
