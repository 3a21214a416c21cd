#include "window_test_support.h"

#include <cstring>
#include <utility>

#include "platform/window/controls.h"
#include "platform/window/gdi.h"

namespace window_test {

namespace {

LRESULT RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Journal& journal = Journal::Get();
  journal.Add(Seen{window, message, wParam});
  if (journal.react) {
    bool handled = false;
    const LRESULT result = journal.react(window, message, wParam, lParam, handled);
    if (handled) return result;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

Journal& Journal::Get() {
  static Journal* journal = new Journal;
  return *journal;
}

void Journal::Add(const Seen& seen) {
  std::lock_guard<std::mutex> guard(lock_);
  seen_.push_back(seen);
}

std::vector<Seen> Journal::Take() {
  std::lock_guard<std::mutex> guard(lock_);
  return std::exchange(seen_, {});
}

std::vector<UINT> Journal::TakeInteresting() {
  std::vector<UINT> out;
  for (const Seen& seen : Take())
    if (seen.message >= WM_USER || seen.message == WM_PAINT || seen.message == WM_TIMER ||
        (seen.message >= WM_KEYFIRST && seen.message <= WM_KEYLAST) ||
        (seen.message >= WM_MOUSEFIRST && seen.message <= WM_MOUSELAST && seen.message != WM_MOUSEMOVE))
      out.push_back(seen.message);
  return out;
}

HWND MakeRecorder(HWND parent, DWORD style, RECT rect, int id) {
  static const bool registered = [] {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = RecorderProc;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "TestRecorder";
    return RegisterClass(windowClass) != 0;
  }();
  (void)registered;
  if (style == 0) style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  return CreateWindowEx(0, "TestRecorder", "recorder", style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                        nullptr);
}

void UseHeadless() { UseBackend(MakeHeadlessBackend(SIZE{800, 600})); }

}  // namespace window_test

namespace window_test {

namespace {

void PaintDemo(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, client);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &client, face);
  RECT caption{0, 0, client.right, 20};
  FillRect(dc, &caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
  LOGFONT font;
  font.lfHeight = -11;
  font.lfWeight = FW_BOLD;
  std::strcpy(font.lfFaceName, "MS Sans Serif");
  HFONT bold = CreateFontIndirect(font);
  HFONT old = SelectObject(dc, bold);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  TextOut(dc, 4, 4, "Kelk bicycle market", 19);
  SelectObject(dc, old);
  DeleteObject(bold);
  // A raised button face with its label centred.
  RECT button{10, 30, 110, 55};
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN previous = SelectObject(dc, light);
  MoveToEx(dc, button.left, button.bottom - 1, nullptr);
  LineTo(dc, button.left, button.top);
  LineTo(dc, button.right - 1, button.top);
  SelectObject(dc, dark);
  LineTo(dc, button.right - 1, button.bottom - 1);
  LineTo(dc, button.left, button.bottom - 1);
  SelectObject(dc, previous);
  DeleteObject(light);
  DeleteObject(dark);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawText(dc, "&Roll over", -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // An ellipse, a hatched block and a dashed line.
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  HBRUSH oldBrush = SelectObject(dc, yellow);
  Ellipse(dc, 130, 28, 190, 70);
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128));
  SelectObject(dc, hatch);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(255, 255, 255));
  Rectangle(dc, 10, 65, 110, 100);
  SelectObject(dc, oldBrush);
  DeleteObject(yellow);
  DeleteObject(hatch);
  HPEN dash = CreatePen(PS_DASH, 1, RGB(128, 0, 0));
  previous = SelectObject(dc, dash);
  MoveToEx(dc, 120, 90, nullptr);
  LineTo(dc, 195, 90);
  SelectObject(dc, previous);
  DeleteObject(dash);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 10, 106, "Price: 1,250.00 \x80", 17);
}

LRESULT DemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    PaintDemo(window, dc);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

HWND MakeDemoWindow(RECT rect) {
  static const bool registered = [] {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = DemoProc;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "TestDemo";
    return RegisterClass(windowClass) != 0;
  }();
  (void)registered;
  return CreateWindowEx(0, "TestDemo", "Kelk", WS_POPUP | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace window_test

namespace window_test {

DialogItemTemplate TemplateItem(WORD classOrdinal, DWORD id, const char* text, DWORD style, std::int16_t x,
                                std::int16_t y, std::int16_t cx, std::int16_t cy) {
  DialogItemTemplate item;
  item.windowClass.isOrdinal = true;
  item.windowClass.ordinal = classOrdinal;
  item.text.text = text;
  item.id = id;
  item.style = style | WS_CHILD;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

DialogTemplate LoginDialogTemplate() {
  constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82;
  constexpr DWORD kShown = WS_VISIBLE;
  DialogTemplate dialog;
  dialog.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  dialog.x = 40;
  dialog.y = 60;
  dialog.cx = 214;
  dialog.cy = 128;
  dialog.caption = "Login";
  dialog.pointSize = 8;
  dialog.typeface = "MS Sans Serif";
  dialog.items = {
      TemplateItem(kStatic, 104, "BMP", SS_LEFT, 8, 8, 24, 20),
      TemplateItem(kStatic, 0xFFFF, "&Login :", SS_LEFT | kShown, 44, 12, 36, 12),
      TemplateItem(kEdit, 102, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | kShown, 88, 12, 80, 12),
      TemplateItem(kStatic, 0xFFFF, "&Password :", SS_LEFT | kShown, 44, 28, 40, 12),
      TemplateItem(kEdit, 103, "", ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP | kShown, 88, 28, 80, 12),
      TemplateItem(kButton, 111, "If you don't know your login", BS_GROUPBOX | kShown, 8, 47, 200, 54),
      TemplateItem(kStatic, 0xFFFF,
                   "To obtain a login, or if you are having problems connecting, or if you have forgotten your "
                   "login or password. Press the Register button",
                   SS_LEFT | kShown, 16, 61, 120, 35),
      TemplateItem(kButton, 106, "&Register", BS_PUSHBUTTON | WS_TABSTOP | kShown, 142, 80, 60, 15),
      TemplateItem(kButton, 1, "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP | kShown, 8, 106, 64, 16),
      TemplateItem(kButton, 2, "&Cancel", BS_PUSHBUTTON | WS_TABSTOP | kShown, 76, 106, 64, 16),
      TemplateItem(kButton, 9, "&Help", BS_PUSHBUTTON | WS_TABSTOP | kShown, 144, 106, 64, 16),
  };
  return dialog;
}

}  // namespace window_test
