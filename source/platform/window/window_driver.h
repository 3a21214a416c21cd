// Drives windows as a user would, for tests on either back-end: clicks at a window or a
// control, typed text and keys as input messages, the loop run until idle or for a span of
// virtual time (timers run on the driver's clock, which moves only when the driver says), and
// screenshots of a window to PNG.
//
// Use on the thread that owns the windows; one driver at a time (it owns the layer's clock).
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/win_types.h"

struct Surface;

class WindowDriver {
 public:
  WindowDriver();
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // A left click at a client point of the window (its centre when none is given).
  void Click(HWND window, POINT client);
  void Click(HWND window);
  // A left click on the child with this id.
  void ClickControl(HWND parent, int id);
  // Selects an item of the list box or combo box with this id as a user's pick would: the
  // control takes the focus, the item becomes the selection and the parent hears of the change
  // (LBN_SELCHANGE for a list box with LBS_NOTIFY, CBN_SELCHANGE for a combo box). The item is
  // named by its whole text or by its index; throws Xmsg when there is no such control or item.
  void Select(HWND parent, int id, const std::string& text);
  void Select(HWND parent, int id, int index);
  // Key down (and character, for keys that give one) and key up, to the focus window.
  void Key(UINT virtualKey);
  // The same while `heldKey` (Shift, Ctrl) is held down.
  void Key(UINT virtualKey, UINT heldKey);
  // Each character as WM_CHAR to the focus window.
  void Type(const std::string& text);
  // Dispatches everything waiting (sent, posted, input, paint, due timers) until nothing is
  // left; answers how many messages were handled. Stops after `limit` messages.
  int RunUntilIdle(int limit = 10000);
  // Moves the virtual clock forward in steps to each timer due within `milliseconds`, running
  // until idle at each.
  void RunFor(std::uint32_t milliseconds);
  std::uint64_t Now() const { return now_; }

  // The window's pixels as they are on its top-level surface.
  Surface Capture(HWND window);
  // Writes Capture(window) as PNG; throws Xmsg when the file cannot be written.
  void Screenshot(HWND window, const std::string& path);

 private:
  std::uint64_t now_ = 1000;
};
