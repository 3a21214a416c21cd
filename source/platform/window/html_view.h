// The HTML view: HTML laid out by litehtml and drawn through this layer's device contexts, for
// the report pages and their printing, and as the help viewer.
//
// `HtmlLayout` is the view without a window: it takes 8-bit (Windows-1252) HTML, lays it out at
// a width in CSS pixels (96 per inch) and draws any part of it on a device context at a scale,
// so that the same layout draws on the screen (scale 1) and on a 300 dpi printer page. Pictures
// a page names come from an image callback (with a caller's value handed back to it) and are
// handed back to it through their Destroy operation when the layout drops them; style sheets
// and pictures are never fetched from anywhere else.
//
// The window class "QHTM_Window_Class_001" shows its window text as HTML with scroll bars; its
// options message takes the image callback and the page margins, and a second message the value
// handed to the callback. The print functions lay the HTML out at the printable width of a page
// and draw it in page slices.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window/win_types.h"

struct HDC__;

// A picture handed to the view, in the order of the interface's operations.
class CQHTMImageABC {
 public:
  // Draws the whole picture at (x, y) at its own size, or stretched into the rectangle.
  virtual void Draw(HDC__* dc, int x, int y) = 0;
  virtual void StretchDraw(HDC__* dc, int left, int top, int right, int bottom) = 0;
  // Whether the picture covers its whole rectangle (the view does not rely on it).
  virtual int IsOpaque() = 0;
  virtual SIZE GetSize() = 0;
  // The number of further animation frames (the view shows the first frame only).
  virtual int GetFrameCount() = 0;
  // Gives the picture back: called once when the view drops it.
  virtual void Destroy() = 0;

 protected:
  virtual ~CQHTMImageABC() = default;
};

// The image callback: the picture of a name, or null for none (a page without it then keeps
// the place the tag's width and height ask for, empty).
using QHTM_IMAGE_CALLBACK = CQHTMImageABC* (*)(const char* name, LPARAM value);

class HtmlLayout {
 public:
  HtmlLayout();
  ~HtmlLayout();
  HtmlLayout(const HtmlLayout&) = delete;
  HtmlLayout& operator=(const HtmlLayout&) = delete;

  void SetImageCallback(QHTM_IMAGE_CALLBACK callback, LPARAM value);
  // Takes the page (8-bit text); the previous page and its pictures are dropped.
  void SetHtml(const std::string& html);
  // Lays the page out `width` CSS pixels wide; answers the height of the laid-out page.
  int Layout(int width);
  int Width() const;
  int Height() const;
  // Draws the part of the page from `top` down, `height` CSS pixels of it (all of it when
  // `height` is negative), with the page's top left corner of that part at `origin` (device
  // units of `dc`), scaled by `scale` device units per CSS pixel. Nothing outside the part is
  // drawn.
  void Draw(HDC__* dc, POINT origin, int top, int height, double scale);
  // The page's text: what is shown, cells separated by tabs and rows by line ends (8-bit).
  std::string Text() const;
  // Where printed pages of at most `pageHeight` CSS pixels begin: 0 first, then each page ends
  // above the first line of text or picture that would be cut by the page's end (a line taller
  // than a page is cut).
  std::vector<int> PageStarts(int pageHeight) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The window class and its messages.
inline constexpr const char* QHTM_CLASSNAME = "QHTM_Window_Class_001";
inline constexpr UINT QHTM_SET_OPTION = 1027, QHTM_SET_IMAGE_CALLBACK_LPARAM = 1039;
inline constexpr WPARAM QHTM_OPT_MARGINS = 3, QHTM_OPT_IMAGE_CALLBACK = 6;
// The edit commands the view answers: copy (the page's text to the clipboard) and select all.
inline constexpr WORD QHTM_CM_EDITCOPY = 24323, QHTM_CM_EDITSELECTALL = 24330;

// Registers the window class (counted: each Initialize wants one Uninitialize).
bool QHTM_Initialize(HINSTANCE instance);
bool QHTM_Uninitialize();
// The layout a view window shows (null for other windows), for printing what it shows.
HtmlLayout* QHTM_GetLayout(HWND window);

// Printing: a context takes the HTML, the image callback with its value and the margins, lays
// the HTML out for a printer context and a page rectangle (device units) into pages, and draws
// one page (counted from 0).
struct QHTMPrintContext;
using QHTMCONTEXT = QHTMPrintContext*;
QHTMCONTEXT QHTM_PrintCreateContext(UINT zoom);
bool QHTM_PrintSetImageCallback(QHTMCONTEXT context, QHTM_IMAGE_CALLBACK callback);
bool QHTM_PrintSetLPARAM(QHTMCONTEXT context, LPARAM value);
bool QHTM_PrintSetText(QHTMCONTEXT context, const char* html);
bool QHTM_PrintSetMargins(QHTMCONTEXT context, const RECT* margins);
bool QHTM_PrintLayout(QHTMCONTEXT context, HDC__* dc, const RECT* page, int* pageCount);
bool QHTM_PrintPage(QHTMCONTEXT context, HDC__* dc, int page, const RECT* pageRect);
void QHTM_PrintDestroyContext(QHTMCONTEXT context);
