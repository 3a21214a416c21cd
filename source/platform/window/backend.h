// The seam between the window system and what shows its windows. The headless back-end keeps
// everything in memory (a configurable screen, input injected as messages); the X back-end
// shows each top-level window as an X window. The back-end is chosen once, at first use:
// KS_DISPLAY=headless|x11, x11 by default when $DISPLAY is set; KS_SCREEN=WxH sizes the headless
// screen (at least 800 x 600).
//
// The window system calls the notifications with its lock released, on the thread that changed
// the window; `PumpInput` runs on a thread with windows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/window/win_types.h"

struct Surface;

class DisplayBackend {
 public:
  virtual ~DisplayBackend();
  virtual const char* Name() const = 0;
  virtual SIZE ScreenSize() const = 0;

  // Top-level windows only.
  virtual void WindowCreated(HWND) {}
  virtual void WindowDestroyed(HWND) {}
  virtual void WindowShown(HWND, bool) {}
  virtual void WindowMoved(HWND) {}
  virtual void WindowTextChanged(HWND) {}
  // The top-level window's surface changed inside `dirty` (window coordinates).
  virtual void Present(HWND, const RECT&) {}

  // The cursor changed to a system cursor (its number; 0: an own cursor, shown as the arrow).
  virtual void CursorChanged(std::uintptr_t) {}

  // A number for a registered message shared by every program of the desktop (0: none).
  virtual unsigned int MessageNumber(const char*) { return 0; }
  // Delivers a message to the top-level windows of the desktop's other programs.
  virtual void Broadcast(UINT, WPARAM, LPARAM) {}
  // Moves waiting input of the display into the window queues (on a thread with windows).
  virtual void PumpInput() {}
  // Makes the calling thread wake when the display has input (joins the thread's wait).
  virtual void WatchInput() {}

  // Reads the window's pixels back from the display (false where the back-end keeps none of
  // its own, as the headless one).
  virtual bool ReadBack(HWND, Surface&) { return false; }

  // The in-process clipboard text (the headless one; X keeps its own selection).
  virtual bool SetClipboardText(const std::string& text) {
    clipboard_ = text;
    return true;
  }
  virtual std::string ClipboardText() { return clipboard_; }
  // Offers the clipboard's contents to the desktop's other programs, by X target name
  // ("UTF8_STRING", "text/html", "image/png"); without a desktop clipboard only the text is kept.
  virtual void OfferClipboard(const std::map<std::string, std::string>& contents) {
    auto text = contents.find("UTF8_STRING");
    SetClipboardText(text == contents.end() ? std::string() : text->second);
  }
  // Whether another program has taken the desktop's clipboard since this one last offered.
  virtual bool ClipboardTakenByOther() { return false; }
  // The other program's content for the target name (nothing when it has none).
  virtual std::optional<std::string> ForeignClipboard(const std::string&) { return std::nullopt; }

 private:
  std::string clipboard_;
};

// The back-end in use, chosen at first use (see above). Throws Xmsg when KS_DISPLAY names an
// unknown back-end or the X display cannot be opened.
DisplayBackend& Backend();
// Replaces the back-end (tests; before any window exists).
void UseBackend(std::unique_ptr<DisplayBackend> backend);
// Lets go of the back-end without closing it: a forked child must not touch the display
// connection it shares with its parent.
void AbandonBackend();
std::unique_ptr<DisplayBackend> MakeHeadlessBackend(SIZE screen);
// Null when the display cannot be opened.
std::unique_ptr<DisplayBackend> MakeX11Backend(const char* displayName);
// The top-level window's composed surface (null for child windows).
Surface* WindowSurface(HWND window);
