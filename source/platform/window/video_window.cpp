#include "platform/window/video_window.h"

#include <mutex>
#include <string>

#include "platform/window/control_support.h"
#include "platform/window/gdi.h"
#include "platform/window/window_system.h"

namespace {

struct VideoStandIn {
  HFONT font = nullptr;
  HWND owner = nullptr;
  DWORD styles = 0;
  LRESULT volume = 1000;
  std::string clip;
  LRESULT lastError = 0;
};

constexpr const char* kNoVideo = "Video is not available";

void PaintNoVideo(HWND window, HDC dc, VideoStandIn& state) {
  RECT area;
  GetClientRect(window, area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  HFONT before = state.font ? SelectObject(dc, state.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, kNoVideo, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (before) SelectObject(dc, before);
}

// A clip cannot be opened: the error goes to the owner when the styles ask for it.
LRESULT FailOpen(HWND window, VideoStandIn& state, const char* name) {
  state.clip = name ? name : "";
  state.lastError = MCIERR_DEVICE_NOT_INSTALLED;
  if ((state.styles & MCIWNDF_NOTIFYERROR) && state.owner)
    SendMessage(state.owner, MCIWNDM_NOTIFYERROR, reinterpret_cast<WPARAM>(window), state.lastError);
  return state.lastError;
}

LRESULT VideoProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<VideoStandIn>(window);
  VideoStandIn* state = controls::StateOf<VideoStandIn>(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  LRESULT answer = 0;
  if (controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintNoVideo, answer)) return answer;
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<VideoStandIn>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case MCIWNDM_SETOWNER: state->owner = reinterpret_cast<HWND>(wParam); return 0;
    case MCIWNDM_GETSTYLES: return static_cast<LRESULT>(state->styles & 0xFFFF);
    case MCIWNDM_CHANGESTYLES:
      state->styles = static_cast<DWORD>((state->styles & ~wParam) | (static_cast<WPARAM>(lParam) & wParam));
      return 0;
    case MCIWNDM_SETVOLUME: state->volume = lParam; return 0;
    case MCIWNDM_GETVOLUME: return state->volume;
    case MCIWNDM_OPEN: return FailOpen(window, *state, reinterpret_cast<const char*>(lParam));
    case MCIWNDM_GETFILENAME: {
      char* out = reinterpret_cast<char*>(lParam);
      if (out == nullptr || wParam == 0) return 0;
      const std::size_t n = std::min<std::size_t>(state->clip.size(), wParam - 1);
      state->clip.copy(out, n);
      out[n] = '\0';
      return 0;
    }
    case MCIWNDM_GETERROR: return state->lastError;
    case MCIWNDM_GETMODE: return MCI_MODE_NOT_READY;
    case MCIWNDM_GETPOSITION:
    case MCIWNDM_GETSTART:
    case MCIWNDM_GETLENGTH:
    case MCIWNDM_GETEND: return 0;
    case MCI_CLOSE: state->clip.clear(); return 0;
    case MCI_PLAY:
    case MCI_SEEK:
    case MCI_STOP: return state->clip.empty() ? 0 : MCIERR_DEVICE_NOT_INSTALLED;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

bool MCIWndRegisterClass() {
  static std::once_flag once;
  std::call_once(once, [] { controls::RegisterControlClass(MCIWND_WINDOW_CLASS, VideoProcedure); });
  WNDCLASS info;
  return GetClassInfo(nullptr, MCIWND_WINDOW_CLASS, info);
}

HWND MCIWndCreate(HWND parent, HINSTANCE instance, DWORD style, const char* file) {
  if (!MCIWndRegisterClass()) return nullptr;
  const DWORD windowStyle = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  HWND window = CreateWindowEx(0, MCIWND_WINDOW_CLASS, "", windowStyle, 0, 0, 320, 240, parent, nullptr, instance,
                               nullptr);
  if (window == nullptr) return nullptr;
  SendMessage(window, MCIWNDM_CHANGESTYLES, 0xFFFF, static_cast<LPARAM>(style));
  SendMessage(window, MCIWNDM_SETOWNER, reinterpret_cast<WPARAM>(parent), 0);
  if (file != nullptr && *file != '\0') SendMessage(window, MCIWNDM_OPEN, 0, reinterpret_cast<LPARAM>(file));
  return window;
}
