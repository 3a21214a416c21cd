// The X back-end: one X window per top-level window (owned windows are transient for their
// owner), the composed surface put on the window on expose and after painting, X input turned
// into the window system's input messages. Registered message numbers are 0xC000 plus the X
// atom of the name, which every client of the X server shares; a broadcast goes as a client
// message to every top-level X window that carries the layer's marker property, in words of
// 32 bits as on the original platform.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <map>
#include <set>
#include <mutex>

#include "platform/os.h"
#include "platform/window/backend.h"
#include "platform/window/icons.h"
#include "platform/window/surface.h"
#include "platform/window/window_internal.h"
#include "platform/window/window_system.h"
#include "platform/window/x11_clipboard.h"
#include "system/message_queue.h"
#include "system/wait_manager.h"

namespace {

constexpr unsigned int kFirstRegistered = 0xC000;

UINT VirtualKeyOf(KeySym symbol) {
  if (symbol >= XK_a && symbol <= XK_z) return static_cast<UINT>('A' + (symbol - XK_a));
  if (symbol >= XK_A && symbol <= XK_Z) return static_cast<UINT>(symbol);
  if (symbol >= XK_0 && symbol <= XK_9) return static_cast<UINT>(symbol);
  if (symbol >= XK_F1 && symbol <= XK_F12) return static_cast<UINT>(VK_F1 + (symbol - XK_F1));
  switch (symbol) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Return:
    case XK_KP_Enter: return VK_RETURN;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R: return VK_MENU;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_End: return VK_END;
    case XK_Home: return VK_HOME;
    case XK_Left: return VK_LEFT;
    case XK_Up: return VK_UP;
    case XK_Right: return VK_RIGHT;
    case XK_Down: return VK_DOWN;
    case XK_Insert: return VK_INSERT;
    case XK_Delete: return VK_DELETE;
  }
  return 0;
}

// Joins the X connection to a thread's wait, so input wakes WaitForEvents.
class InputWatch : public WaitNotifier {
 public:
  explicit InputWatch(int handle) {
    object_.SetHandle(handle, false);
    object_.AsyncWait(true);
  }

 private:
  WaitableObject object_;
};

class X11Backend : public DisplayBackend {
 public:
  explicit X11Backend(Display* display) : display_(display) {
    screen_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screen_);
    marker_ = XInternAtom(display_, "KELK_WINDOW", False);
    broadcast_ = XInternAtom(display_, "KELK_BROADCAST", False);
    protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    gc_ = XCreateGC(display_, root_, 0, nullptr);
  }
  ~X11Backend() override {
    XFreeGC(display_, gc_);
    XCloseDisplay(display_);
  }

  const char* Name() const override { return "x11"; }

  // The CLIPBOARD selection runs on a connection of its own, opened at first use.
  void OfferClipboard(const std::map<std::string, std::string>& contents) override {
    X11Clipboard* clipboard = SelectionClipboard();
    if (!clipboard) return;
    clipboard->Offer(contents);
    std::lock_guard<std::mutex> guard(selectionLock_);
    offered_ = true;
  }
  bool ClipboardTakenByOther() override {
    std::lock_guard<std::mutex> guard(selectionLock_);
    return offered_ && selection_ && !selection_->Owned();
  }
  std::optional<std::string> ForeignClipboard(const std::string& target) override {
    X11Clipboard* clipboard = SelectionClipboard();
    if (!clipboard || clipboard->Owned()) return std::nullopt;
    return clipboard->Fetch(target);
  }
  SIZE ScreenSize() const override {
    return SIZE{DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
  }

  void WindowCreated(HWND window) override {
    RECT rect;
    GetWindowRect(window, rect);
    std::lock_guard<std::mutex> guard(lock_);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.override_redirect = (GetWindowLong(window, GWL_STYLE) & WS_POPUP) && !(GetWindowLong(window, GWL_STYLE) & WS_CAPTION);
    const Window x = XCreateWindow(display_, root_, rect.left, rect.top, static_cast<unsigned>(std::max<LONG>(1, rect.right - rect.left)),
                                   static_cast<unsigned>(std::max<LONG>(1, rect.bottom - rect.top)), 0, 24, InputOutput,
                                   DefaultVisual(display_, screen_), CWBackPixmap | CWOverrideRedirect, &attributes);
    XSelectInput(display_, x, ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                                  KeyReleaseMask | StructureNotifyMask);
    const long pid = static_cast<long>(platform::CurrentProcessId());
    XChangeProperty(display_, x, marker_, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XSetWMProtocols(display_, x, &deleteWindow_, 1);
    if (HWND owner = GetWindow(window, GW_OWNER)) {
      auto found = windows_.find(owner);
      if (found != windows_.end()) XSetTransientForHint(display_, x, found->second);
    }
    XSizeHints hints{};
    hints.flags = PPosition | USPosition;
    hints.x = rect.left;
    hints.y = rect.top;
    XSetWMNormalHints(display_, x, &hints);
    windows_[window] = x;
    byX_[x] = window;
    XFlush(display_);
  }

  void WindowDestroyed(HWND window) override {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    byX_.erase(found->second);
    XDestroyWindow(display_, found->second);
    windows_.erase(found);
    XFlush(display_);
  }

  void WindowShown(HWND window, bool shown) override {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    if (shown)
      XMapRaised(display_, found->second);
    else
      XUnmapWindow(display_, found->second);
    XFlush(display_);
  }

  void WindowMoved(HWND window) override {
    RECT rect;
    GetWindowRect(window, rect);
    std::lock_guard<std::mutex> guard(lock_);
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    XMoveResizeWindow(display_, found->second, rect.left, rect.top, static_cast<unsigned>(std::max<LONG>(1, rect.right - rect.left)),
                      static_cast<unsigned>(std::max<LONG>(1, rect.bottom - rect.top)));
    XFlush(display_);
  }

  void WindowTextChanged(HWND window) override {
    char text[512];
    GetWindowText(window, text, sizeof text);
    std::lock_guard<std::mutex> guard(lock_);
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    XStoreName(display_, found->second, text);
    XFlush(display_);
  }

  void Present(HWND window, const RECT& dirty) override {
    std::lock_guard<std::mutex> guard(lock_);
    PutLocked(window, dirty);
    XFlush(display_);
  }

  void CursorChanged(std::uintptr_t id) override {
    unsigned int shape = XC_left_ptr;
    switch (id) {
      case IDC_IBEAM: shape = XC_xterm; break;
      case IDC_WAIT:
      case IDC_APPSTARTING: shape = XC_watch; break;
      case IDC_CROSS: shape = XC_crosshair; break;
      case IDC_SIZEWE: shape = XC_sb_h_double_arrow; break;
      case IDC_SIZENS: shape = XC_sb_v_double_arrow; break;
      case IDC_SIZEALL: shape = XC_fleur; break;
      case IDC_NO: shape = XC_X_cursor; break;
      case IDC_HAND: shape = XC_hand2; break;
    }
    std::lock_guard<std::mutex> guard(lock_);
    auto& cursor = cursors_[shape];
    if (!cursor) cursor = XCreateFontCursor(display_, shape);
    for (const auto& [window, x] : windows_) XDefineCursor(display_, x, cursor);
    XFlush(display_);
  }

  unsigned int MessageNumber(const char* name) override {
    std::lock_guard<std::mutex> guard(lock_);
    const Atom atom = XInternAtom(display_, name, False);
    return atom != None && atom < 0x4000 ? kFirstRegistered + static_cast<unsigned int>(atom) : 0;
  }

  void Broadcast(UINT message, WPARAM wParam, LPARAM lParam) override {
    std::lock_guard<std::mutex> guard(lock_);
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) return;
    const long self = static_cast<long>(platform::CurrentProcessId());
    std::set<long> reached;  // one message per program, which hands it to all its windows
    for (unsigned int i = 0; i < count; ++i) {
      const long owner = MarkerOf(children[i]);
      if (owner == 0 || owner == self || !reached.insert(owner).second) continue;
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = children[i];
      event.xclient.message_type = broadcast_;
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(message);
      event.xclient.data.l[1] = static_cast<long>(static_cast<std::uint32_t>(wParam));
      event.xclient.data.l[2] = static_cast<long>(static_cast<std::uint32_t>(lParam));
      XSendEvent(display_, children[i], False, NoEventMask, &event);
    }
    if (children) XFree(children);
    XFlush(display_);
  }

  bool ReadBack(HWND window, Surface& out) override {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = windows_.find(window);
    if (found == windows_.end()) return false;
    XSync(display_, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, found->second, &attributes)) return false;
    XImage* image = XGetImage(display_, found->second, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    out = Surface(attributes.width, attributes.height, 0);
    for (int y = 0; y < attributes.height; ++y)
      for (int x = 0; x < attributes.width; ++x) out.At(x, y) = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
  }

  void WatchInput() override {
    thread_local std::unique_ptr<InputWatch> watch;
    if (!watch) watch = std::make_unique<InputWatch>(ConnectionNumber(display_));
  }

  void PumpInput() override {
    std::vector<XEvent> events;
    {
      std::lock_guard<std::mutex> guard(lock_);
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == Expose) {
          auto found = byX_.find(event.xexpose.window);
          if (found != byX_.end())
            PutLocked(found->second, RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                          event.xexpose.y + event.xexpose.height});
          continue;
        }
        events.push_back(event);
      }
      XFlush(display_);
    }
    // Input goes on with the lock released: injecting takes the window system's lock.
    for (XEvent& event : events) Translate(event);
  }

 private:
  long MarkerOf(Window window) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    long owner = 0;
    if (XGetWindowProperty(display_, window, marker_, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && items == 1)
      owner = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return owner;
  }

  void PutLocked(HWND window, const RECT& dirty) {
    auto found = windows_.find(window);
    Surface* surface = WindowSurface(window);
    if (found == windows_.end() || !surface || surface->width == 0 || surface->height == 0) return;
    RECT area;
    if (!IntersectRect(area, dirty, RECT{0, 0, surface->width, surface->height})) return;
    XImage* image = XCreateImage(display_, DefaultVisual(display_, screen_), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(surface->pixels.data()), static_cast<unsigned>(surface->width),
                                 static_cast<unsigned>(surface->height), 32, surface->width * 4);
    if (!image) return;
    XPutImage(display_, found->second, gc_, image, area.left, area.top, area.left, area.top,
              static_cast<unsigned>(area.right - area.left), static_cast<unsigned>(area.bottom - area.top));
    image->data = nullptr;  // the surface owns the pixels
    XDestroyImage(image);
  }

  HWND WindowOf(Window x) {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = byX_.find(x);
    return found == byX_.end() ? nullptr : found->second;
  }

  void Translate(XEvent& event) {
    switch (event.type) {
      case ButtonPress:
      case ButtonRelease:
      case MotionNotify: {
        HWND top = WindowOf(event.xany.window);
        if (!top) return;
        RECT rect;
        GetWindowRect(top, rect);
        const int x = event.type == MotionNotify ? event.xmotion.x : event.xbutton.x;
        const int y = event.type == MotionNotify ? event.xmotion.y : event.xbutton.y;
        const unsigned state = event.type == MotionNotify ? event.xmotion.state : event.xbutton.state;
        WPARAM keys = 0;
        if (state & Button1Mask) keys |= MK_LBUTTON;
        if (state & Button3Mask) keys |= MK_RBUTTON;
        if (state & ShiftMask) keys |= MK_SHIFT;
        if (state & ControlMask) keys |= MK_CONTROL;
        UINT message = WM_MOUSEMOVE;
        if (event.type != MotionNotify) {
          const bool down = event.type == ButtonPress;
          switch (event.xbutton.button) {
            case 1: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
            case 2: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
            case 3: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
            case 4:
            case 5:
              if (!down) return;
              message = WM_MOUSEWHEEL;
              keys |= static_cast<WPARAM>(static_cast<std::uint16_t>(event.xbutton.button == 4 ? 120 : -120)) << 16;
              break;
            default: return;
          }
        }
        window_internal::InjectMouse(message, POINT{rect.left + x, rect.top + y}, keys);
        return;
      }
      case KeyPress:
      case KeyRelease: {
        char text[8] = {};
        KeySym symbol = 0;
        const int length = XLookupString(&event.xkey, text, sizeof text, &symbol, nullptr);
        const UINT key = VirtualKeyOf(symbol);
        const bool down = event.type == KeyPress;
        if (key) window_internal::InjectKey(down ? WM_KEYDOWN : WM_KEYUP, key, down ? 1 : static_cast<LPARAM>(0xC0000001u));
        // Characters of Latin-1 are the same bytes in Windows-1252.
        if (down && length == 1) window_internal::InjectKey(WM_CHAR, static_cast<unsigned char>(text[0]), 1);
        return;
      }
      case ClientMessage: {
        HWND top = WindowOf(event.xclient.window);
        if (event.xclient.message_type == broadcast_) {
          const auto message = static_cast<UINT>(event.xclient.data.l[0]);
          const auto wParam = static_cast<WPARAM>(static_cast<std::uint32_t>(event.xclient.data.l[1]));
          const auto lParam = static_cast<LPARAM>(static_cast<std::int32_t>(event.xclient.data.l[2]));
          if (top)
            EnumChildren(nullptr, [&](HWND each) {
              PostMessage(each, message, wParam, lParam);
              return true;
            });
        } else if (event.xclient.message_type == protocols_ && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_ && top) {
          PostMessage(top, WM_CLOSE, 0, 0);
        }
        return;
      }
    }
  }

  Display* display_;
  int screen_;
  Window root_;
  Atom marker_, broadcast_, protocols_, deleteWindow_;
  GC gc_;
  std::mutex lock_;
  std::map<HWND, Window> windows_;
  std::map<Window, HWND> byX_;
  std::map<unsigned int, Cursor> cursors_;

  X11Clipboard* SelectionClipboard() {
    std::lock_guard<std::mutex> guard(selectionLock_);
    if (!selection_) selection_ = X11Clipboard::Open(DisplayString(display_));
    return selection_.get();
  }
  std::mutex selectionLock_;
  std::unique_ptr<X11Clipboard> selection_;
  bool offered_ = false;
};

unsigned int DesktopMessageNumber(const LString& name) { return Backend().MessageNumber(name.c_str()); }

}  // namespace

std::unique_ptr<DisplayBackend> MakeX11Backend(const char* displayName) {
  Display* display = XOpenDisplay(displayName);
  if (!display) return nullptr;
  auto backend = std::make_unique<X11Backend>(display);
  SetMessageNumberSource(&DesktopMessageNumber);
  return backend;
}
