#include "platform/window/window_driver.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/window/dialog.h"
#include "platform/window/surface.h"
#include "platform/window/window_internal.h"
#include "platform/window/menu.h"
#include "platform/window/window_system.h"
#include "platform/window/backend.h"
#include "platform/window/control_support.h"
#include "platform/window/controls.h"
#include "standard/exceptions.h"

namespace {

enum class PickKind { List, Combo };

// The list box or combo box with this id, or Xmsg.
HWND PickControl(HWND parent, int id, PickKind& kind) {
  HWND control = GetDlgItem(parent, id);
  std::string name = control ? GetClassName(control) : std::string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "listbox") {
    kind = PickKind::List;
  } else if (name == "combobox") {
    kind = PickKind::Combo;
  } else {
    throw Xmsg(("No list box or combo box with id " + std::to_string(id)).c_str());
  }
  return control;
}

}  // namespace

WindowDriver::WindowDriver() {
  SetWindowClock([this] { return now_; });
}

WindowDriver::~WindowDriver() { SetWindowClock(nullptr); }

void WindowDriver::Click(HWND window, POINT client) {
  POINT screen = client;
  ClientToScreen(window, screen);
  window_internal::InjectMouse(WM_MOUSEMOVE, screen, 0);
  window_internal::InjectMouse(WM_LBUTTONDOWN, screen, MK_LBUTTON);
  window_internal::InjectMouse(WM_LBUTTONUP, screen, 0);
  RunUntilIdle();
}

void WindowDriver::Click(HWND window) {
  RECT client;
  GetClientRect(window, client);
  Click(window, POINT{client.right / 2, client.bottom / 2});
}

void WindowDriver::ClickControl(HWND parent, int id) {
  if (HWND control = GetDlgItem(parent, id)) Click(control);
}

void WindowDriver::Select(HWND parent, int id, const std::string& text) {
  PickKind kind;
  HWND control = PickControl(parent, id, kind);
  const LRESULT index = SendMessage(control, kind == PickKind::List ? LB_FINDSTRINGEXACT : CB_FINDSTRINGEXACT,
                                    static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (index < 0) throw Xmsg(("No item \"" + text + "\" in control " + std::to_string(id)).c_str());
  Select(parent, id, static_cast<int>(index));
}

void WindowDriver::Select(HWND parent, int id, int index) {
  PickKind kind;
  HWND control = PickControl(parent, id, kind);
  const bool list = kind == PickKind::List;
  const LRESULT count = SendMessage(control, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
  if (index < 0 || index >= count)
    throw Xmsg(("No item " + std::to_string(index) + " in control " + std::to_string(id)).c_str());
  SetFocus(control);
  RunUntilIdle();
  if (list && (GetWindowLong(control, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) {
    SendMessage(control, LB_SETSEL, 1, index);
  } else {
    SendMessage(control, list ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  if (!list)
    controls::Notify(control, CBN_SELCHANGE);
  else if (GetWindowLong(control, GWL_STYLE) & LBS_NOTIFY)
    controls::Notify(control, LBN_SELCHANGE);
  RunUntilIdle();
}

void WindowDriver::Key(UINT virtualKey) {
  window_internal::InjectKey(WM_KEYDOWN, virtualKey, 1);
  if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == VK_BACK || virtualKey == VK_TAB ||
      virtualKey == VK_SPACE)
    window_internal::InjectKey(WM_CHAR, virtualKey == VK_SPACE ? ' ' : virtualKey, 1);
  window_internal::InjectKey(WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
  RunUntilIdle();
}

void WindowDriver::Key(UINT virtualKey, UINT heldKey) {
  window_internal::InjectKey(WM_KEYDOWN, heldKey, 1);
  Key(virtualKey);
  window_internal::InjectKey(WM_KEYUP, heldKey, static_cast<LPARAM>(0xC0000001u));
  RunUntilIdle();
}

void WindowDriver::Type(const std::string& text) {
  for (unsigned char c : text) window_internal::InjectKey(WM_CHAR, c, 1);
  RunUntilIdle();
}

int WindowDriver::RunUntilIdle(int limit) {
  int handled = 0;
  MSG message;
  while (handled < limit && PeekMessage(message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the program's own loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // Keys for a dialog's controls go through its navigation first, as in the program's loop.
    if (!TranslateWindowAccelerator(message) && !TranslateDialogMessage(message)) {
      TranslateMessage(message);
      DispatchMessage(message);
    }
    ++handled;
  }
  return handled;
}

void WindowDriver::RunFor(std::uint32_t milliseconds) {
  const std::uint64_t end = now_ + milliseconds;
  RunUntilIdle();
  while (now_ < end) {
    now_ = std::min(end, now_ + 1);
    RunUntilIdle();
  }
}

Surface WindowDriver::Capture(HWND window) {
  window_internal::DrawTarget target;
  if (!window_internal::TargetOf(window, false, target) || !target.surface) return Surface();
  RECT area;
  GetClientRect(window, area);
  Surface copy(area.right, area.bottom, 0);
  for (LONG y = 0; y < area.bottom; ++y)
    for (LONG x = 0; x < area.right; ++x)
      if (target.surface->Inside(x + target.origin.x, y + target.origin.y))
        copy.At(x, y) = target.surface->At(x + target.origin.x, y + target.origin.y);
  return copy;
}

void WindowDriver::Screenshot(HWND window, const std::string& path) { WriteSurfacePng(Capture(window), path); }
