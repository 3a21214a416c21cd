// Helpers shared by the window layer's tests: a headless back-end and a window class whose
// procedure records what it is sent.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/backend.h"
#include "platform/window/window_system.h"

namespace window_test {

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
};

// Everything the recording class's windows were given, in order, from every thread.
class Journal {
 public:
  static Journal& Get();
  void Add(const Seen& seen);
  std::vector<Seen> Take();
  // Messages of interest only (the number is at least WM_USER, or is input, paint or timer).
  std::vector<UINT> TakeInteresting();
  // Runs on each recorded message before the default processing (tests hook their reactions).
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool& handled)> react;

 private:
  std::mutex lock_;
  std::vector<Seen> seen_;
};

// Registers (once) and makes a recording window; `style` 0 gives a visible pop-up.
HWND MakeRecorder(HWND parent = nullptr, DWORD style = 0, RECT rect = RECT{10, 10, 110, 90}, int id = 0);
// The headless back-end with an 800 x 600 screen.
void UseHeadless();

}  // namespace window_test

namespace window_test {
// A top-level window that paints a bit of everything: a caption bar with text, a framed
// button face, an ellipse, a hatched block, a dashed line and a recoloured picture.
HWND MakeDemoWindow(RECT rect);
}  // namespace window_test
