#include "window_test_support.h"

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
