// Movable memory blocks and the clipboard. A block (`HGLOBAL`) holds bytes; the clipboard
// takes the blocks put on it and keeps them until it is emptied. The clipboard is open for one
// thread at a time (OpenClipboard fails while another thread has it); formats are the standard
// numbers and names registered in the registered-message range. Text put on it also goes to
// the back-end, which offers it to other programs where it can: text, the registered "HTML
// Format" and device-independent bitmaps (as UTF-8 text, HTML and PNG on X). When another
// program has taken the desktop's clipboard, reading asks that program. Recording pictures
// stay within the program. Thread-safe.
#pragma once

#include <cstddef>
#include <string>

#include "platform/window/win_types.h"

struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;
inline constexpr UINT GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040, GHND = 0x0042;

// A block of `size` bytes (zeroed); null for sizes above 1 GiB.
HGLOBAL GlobalAlloc(UINT flags, std::size_t size);
void* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Null on success, as the platform answers.
HGLOBAL GlobalFree(HGLOBAL block);

inline constexpr UINT CF_TEXT = 1, CF_BITMAP = 2, CF_DIB = 8, CF_UNICODETEXT = 13, CF_ENHMETAFILE = 14;

bool OpenClipboard(HWND owner);
bool CloseClipboard();
bool EmptyClipboard();
// Takes the block (freed by the clipboard); answers it, or null when the clipboard is not
// open on this thread.
HGLOBAL SetClipboardData(UINT format, HGLOBAL block);
// The clipboard's own block for the format (valid until the clipboard is emptied); null when
// the format is not there or the clipboard is not open on this thread.
HGLOBAL GetClipboardData(UINT format);
bool IsClipboardFormatAvailable(UINT format);
UINT RegisterClipboardFormat(const char* name);
// A recording picture for CF_ENHMETAFILE: the clipboard takes it (deleted when the clipboard
// is emptied) and answers it, or null when the clipboard is not open on this thread or the
// format is another.
HENHMETAFILE SetClipboardData(UINT format, HENHMETAFILE recording);
// The clipboard's recording (valid until the clipboard is emptied), or null.
HENHMETAFILE GetClipboardRecording();

// The registered "HTML Format" block around an HTML fragment: a description of five lines
// (version and the byte offsets StartHTML, EndHTML, StartFragment, EndFragment, ten digits
// each), then the fragment between its start and end comments.
std::string MakeClipboardHtml(const std::string& html);
// The HTML that a block of that format holds (from StartHTML to EndHTML); a block without the
// description is taken as HTML as a whole.
std::string HtmlOfClipboardBlock(const std::string& block);
