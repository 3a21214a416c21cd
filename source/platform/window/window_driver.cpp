#include "platform/window/window_driver.h"

#include <algorithm>

#include "platform/window/dialog.h"
#include "platform/window/surface.h"
#include "platform/window/window_internal.h"
#include "platform/window/window_system.h"
#include "platform/window/backend.h"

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
    if (!TranslateDialogMessage(message)) {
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
