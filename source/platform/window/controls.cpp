#include "platform/window/controls.h"

#include <algorithm>
#include <mutex>

#include "platform/window/control_support.h"

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace controls {

void Notify(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  const WPARAM id = static_cast<WPARAM>(GetDlgCtrlID(control)) & 0xFFFF;
  SendMessage(parent, WM_COMMAND, id | (static_cast<WPARAM>(code) << 16), reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR& header, UINT code) {
  header.hwndFrom = control;
  header.idFrom = static_cast<std::uintptr_t>(GetDlgCtrlID(control));
  header.code = code;
  HWND parent = GetParent(control);
  return parent ? SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

int TextRowHeight(HWND window, HFONT font, HIMAGELIST images, int padding, int imagePadding) {
  HDC dc = GetDC(window);
  HFONT old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  int height = std::max<int>(1, metrics.tmHeight) + padding;
  if (images) {
    int width = 0, imageHeight = 0;
    ImageList_GetIconSize(images, &width, &imageHeight);
    height = std::max(height, imageHeight + imagePadding);
  }
  return height;
}

HBRUSH ParentBrush(HWND control, HDC dc, UINT colourMessage) {
  HWND parent = GetParent(control);
  LRESULT brush = parent ? SendMessage(parent, colourMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)) : 0;
  if (!brush) brush = DefDlgProc(control, colourMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  return reinterpret_cast<HBRUSH>(brush);
}

void RegisterControlClass(const char* name, WNDPROC procedure) {
  WNDCLASS windowClass;
  windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = static_cast<int>(sizeof(void*));
  windowClass.lpszClassName = name;
  RegisterClass(windowClass);
}

}  // namespace controls

void RegisterStandardControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    controls::RegisterControlClass("button", ButtonProcedure);
    controls::RegisterControlClass("static", StaticProcedure);
    controls::RegisterControlClass("edit", EditProcedure);
    controls::RegisterControlClass("listbox", ListBoxProcedure);
    controls::RegisterControlClass("combobox", ComboBoxProcedure);
    controls::RegisterControlClass("scrollbar", ScrollBarProcedure);
  });
}
