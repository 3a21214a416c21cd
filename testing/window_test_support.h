// Helpers shared by the window layer's tests: a headless back-end and a window class whose
// procedure records what it is sent.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/backend.h"
#include "platform/window/dialog_template.h"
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

namespace window_test {
// The login dialog of the player application (template 1226) as a template built in memory:
// login name 102, password 103, Register 106, OK 1 (default), Cancel 2, Help 9, group box 111,
// the hidden picture placeholder 104.
DialogTemplate LoginDialogTemplate();
// An item of a template (class by predefined ordinal: 0x80 button, 0x81 edit, 0x82 static).
DialogItemTemplate TemplateItem(WORD classOrdinal, DWORD id, const char* text, DWORD style, std::int16_t x,
                                std::int16_t y, std::int16_t cx, std::int16_t cy);
}  // namespace window_test
