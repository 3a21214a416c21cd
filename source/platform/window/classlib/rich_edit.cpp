#include "platform/window/classlib/rich_edit.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "standard/exceptions.h"

namespace {

struct RichStringStream {
  std::string bytes;
  std::size_t at = 0;
};

DWORD RichReadFromString(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* pcb) {
  auto* source = reinterpret_cast<RichStringStream*>(cookie);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<LONG>(cb, 0)), source->bytes.size() - source->at);
  std::memcpy(buffer, source->bytes.data() + source->at, n);
  source->at += n;
  *pcb = static_cast<LONG>(n);
  return 0;
}

DWORD RichWriteToString(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* pcb) {
  reinterpret_cast<RichStringStream*>(cookie)->bytes.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(std::max<LONG>(cb, 0)));
  *pcb = cb;
  return 0;
}

}  // namespace

TRichEdit::TRichEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, const char* fileName)
    : TEdit(parent, id, text, x, y, w, h), fileName_(fileName ? fileName : "") {
  RegisterRichEdit();
  Attr.Style |= ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_BORDER;
}

TRichEdit::TRichEdit(TWindow* parent, int resourceId) : TEdit(parent, resourceId) { RegisterRichEdit(); }

long TRichEdit::StreamIn(unsigned format, EDITSTREAM& stream) {
  if (!GetHandle()) ThrowXmsg("TRichEdit::StreamIn: the control has no window");
  const long moved = static_cast<long>(SendMessage(EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream)));
  if (stream.dwError != 0) ThrowXmsg("TRichEdit::StreamIn: the text could not be read");
  return moved;
}

long TRichEdit::StreamOut(unsigned format, EDITSTREAM& stream) {
  if (!GetHandle()) ThrowXmsg("TRichEdit::StreamOut: the control has no window");
  const long moved = static_cast<long>(SendMessage(EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream)));
  if (stream.dwError != 0) ThrowXmsg("TRichEdit::StreamOut: the text could not be written");
  return moved;
}

void TRichEdit::Clear() {
  if (GetHandle()) SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
}

DWORD TRichEdit::GetCharFormat(TCharFormat& format, bool selection) const {
  if (!GetHandle()) return 0;
  return static_cast<DWORD>(::SendMessage(GetHandle(), EM_GETCHARFORMAT, selection ? SCF_SELECTION : SCF_DEFAULT,
                                          reinterpret_cast<LPARAM>(&format)));
}

bool TRichEdit::SetCharFormat(const TCharFormat& format, WPARAM flags) {
  return GetHandle() && SendMessage(EM_SETCHARFORMAT, flags, reinterpret_cast<LPARAM>(&format)) != 0;
}

DWORD TRichEdit::GetParaFormat(TParaFormat& format) const {
  if (!GetHandle()) return 0;
  return static_cast<DWORD>(::SendMessage(GetHandle(), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)));
}

bool TRichEdit::SetParaFormat(const TParaFormat& format) {
  return GetHandle() && SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)) != 0;
}

bool TRichEdit::HasCharAttribute(DWORD mask, DWORD effect) const {
  TCharFormat format;
  const DWORD same = GetCharFormat(format);
  return (same & mask) == mask && (format.dwEffects & effect) == effect;
}

void TRichEdit::ToggleCharAttribute(DWORD mask, DWORD effect) {
  TCharFormat format(mask);
  format.dwEffects = HasCharAttribute(mask, effect) ? 0 : effect;
  SetCharFormat(format);
}

void TRichEdit::GetSelection(CHARRANGE& range) const {
  range = CHARRANGE{};
  if (GetHandle()) ::SendMessage(GetHandle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void TRichEdit::SetSelection(const CHARRANGE& range) {
  if (GetHandle()) SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

bool TRichEdit::Read(const char* fileName) {
  const std::string name = fileName ? fileName : fileName_;
  std::ifstream file(name, std::ios::binary);
  if (name.empty() || !file) return false;
  RichStringStream source{std::string(std::istreambuf_iterator<char>(file), {}), 0};
  EDITSTREAM stream;
  stream.dwCookie = reinterpret_cast<std::uintptr_t>(&source);
  stream.pfnCallback = RichReadFromString;
  try {
    StreamIn(SF_RTF, stream);
  } catch (const Xmsg&) {
    return false;
  }
  fileName_ = name;
  return true;
}

bool TRichEdit::Write(const char* fileName) {
  const std::string name = fileName ? fileName : fileName_;
  if (name.empty()) return false;
  RichStringStream sink;
  EDITSTREAM stream;
  stream.dwCookie = reinterpret_cast<std::uintptr_t>(&sink);
  stream.pfnCallback = RichWriteToString;
  try {
    StreamOut(SF_RTF, stream);
  } catch (const Xmsg&) {
    return false;
  }
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  if (!file || !file.write(sink.bytes.data(), static_cast<std::streamsize>(sink.bytes.size())) || !file.flush())
    return false;
  fileName_ = name;
  if (GetHandle()) SendMessage(EM_SETMODIFY, 0);
  return true;
}

void TRichEdit::Open() { Read(); }

bool TRichEdit::Save() { return Write(); }

bool TRichEdit::CanClose() {
  // A modified text with a file of its own is kept before the window goes.
  if (IsModified() && !fileName_.empty()) return Write();
  return true;
}

bool TRichEdit::CanClear() { return true; }

// The control's window text is its content, so it takes no document title.
bool TRichEdit::SetDocTitle(const char*, int) { return false; }
