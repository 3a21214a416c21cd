// The class library's windows: response tables that route messages to member functions,
// `TWindow` with its creation attributes and lifecycle (construct, Create, SetupWindow for it
// and its children, CleanupWindow, Destroy), and `TApplication` with its message loop, which
// is the kernel's loop service running the window layer's loop.
//
// A response table is written in the class's source:
//   DEFINE_RESPONSE_TABLE1(TMyWindow, TWindow)
//     EV_WM_PAINT,
//     EV_COMMAND(CM_SAVE, CmSave),
//   END_RESPONSE_TABLE;
// with DECLARE_RESPONSE_TABLE(TMyWindow) in the class. Messages without an entry go to the
// window's default processing (the class's original procedure, or the system's).
//
// Windows are used on the thread that made them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window/classlib/drawing.h"
#include "platform/window/window_loop.h"
#include "platform/window/window_system.h"

class TEventHandler;

// One entry of a response table: the message, for WM_COMMAND the id, and what answers it.
struct TResponseTableEntry {
  UINT Msg;
  UINT Id;
  LRESULT (*Dispatcher)(TEventHandler& handler, WPARAM wParam, LPARAM lParam);
};

struct TEventInfo {
  TEventInfo(UINT msg, UINT id = 0) : Msg(msg), Id(id) {}
  UINT Msg;
  UINT Id;
  const TResponseTableEntry* Entry = nullptr;
};

class TEventHandler {
 public:
  virtual ~TEventHandler();
  // Finds the entry for the event in the object's tables, its class's before its bases'.
  virtual bool Find(TEventInfo& info);
  LRESULT Dispatch(TEventInfo& info, WPARAM wParam, LPARAM lParam) { return info.Entry->Dispatcher(*this, wParam, lParam); }

 protected:
  static bool SearchEntries(const TResponseTableEntry* entries, TEventInfo& info);
};

#define DECLARE_RESPONSE_TABLE(cls) \
 public:                            \
  bool Find(TEventInfo& info) override

#define DEFINE_RESPONSE_TABLE1(cls, base)     \
  bool cls::Find(TEventInfo& info) {          \
    using TThisClass = cls;                   \
    using TBaseClass = base;                  \
    static const TResponseTableEntry entries[] = {
#define END_RESPONSE_TABLE                    \
  { 0, 0, nullptr }                           \
  }                                           \
  ;                                           \
  return SearchEntries(entries, info) || TBaseClass::Find(info); \
  }                                           \
  static_assert(true)

#define KS_EV_ENTRY(msg, id, body)                                                     \
  {                                                                                    \
    msg, id, [](TEventHandler& handler, WPARAM wParam, LPARAM lParam) -> LRESULT {     \
      auto& self = dynamic_cast<TThisClass&>(handler);                                 \
      (void)self, (void)wParam, (void)lParam;                                          \
      body;                                                                            \
    }                                                                                  \
  }
#define EV_COMMAND(id, method) KS_EV_ENTRY(WM_COMMAND, id, self.method(); return 0)
// Notifications a control handles itself ("at the child"): its parent offers each WM_COMMAND
// notification that carries the control's handle, and each WM_NOTIFY, to the control object's
// table first, keyed by the notification code; what the control does not take goes to the
// parent's own table. A handler at the child gets, as its default processing, what the parent
// would have done.
inline constexpr UINT kChildCommandNotify = 0xC0DE0111;
inline constexpr UINT kChildNotify = 0xC0DE004E;
// Keyed by command id like WM_COMMAND: asks whether and how a command is available.
inline constexpr UINT kCommandEnable = 0xC0DE0117;
#define EV_NOTIFY_AT_CHILD(code, method) KS_EV_ENTRY(kChildCommandNotify, code, self.method(); return 0)
#define EV_CHILD_NOTIFY(code, method) \
  KS_EV_ENTRY(kChildNotify, code, return self.method(*reinterpret_cast<NMHDR*>(lParam)))
#define EV_MESSAGE(msg, method) KS_EV_ENTRY(msg, 0, return self.method(wParam, lParam))
#define EV_WM_PAINT KS_EV_ENTRY(WM_PAINT, 0, self.EvPaint(); return 0)
#define EV_WM_CLOSE KS_EV_ENTRY(WM_CLOSE, 0, self.EvClose(); return 0)
#define EV_WM_DESTROY KS_EV_ENTRY(WM_DESTROY, 0, self.EvDestroy(); return 0)
#define EV_WM_SIZE KS_EV_ENTRY(WM_SIZE, 0, self.EvSize(static_cast<UINT>(wParam), TSize(LOWORD(lParam), HIWORD(lParam))); return 0)
#define EV_WM_TIMER KS_EV_ENTRY(WM_TIMER, 0, self.EvTimer(static_cast<UINT>(wParam)); return 0)
#define EV_WM_SETFOCUS KS_EV_ENTRY(WM_SETFOCUS, 0, self.EvSetFocus(reinterpret_cast<HWND>(wParam)); return 0)
#define EV_WM_KILLFOCUS KS_EV_ENTRY(WM_KILLFOCUS, 0, self.EvKillFocus(reinterpret_cast<HWND>(wParam)); return 0)
#define EV_WM_CHAR \
  KS_EV_ENTRY(WM_CHAR, 0, self.EvChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0)
#define EV_WM_KEYDOWN \
  KS_EV_ENTRY(WM_KEYDOWN, 0, self.EvKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0)
#define KS_EV_MOUSE(msg, method) \
  KS_EV_ENTRY(msg, 0, self.method(static_cast<UINT>(wParam), TPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0)
#define EV_WM_LBUTTONDOWN KS_EV_MOUSE(WM_LBUTTONDOWN, EvLButtonDown)
#define EV_WM_LBUTTONUP KS_EV_MOUSE(WM_LBUTTONUP, EvLButtonUp)
#define EV_WM_MOUSEMOVE KS_EV_MOUSE(WM_MOUSEMOVE, EvMouseMove)
#define EV_WM_RBUTTONDOWN KS_EV_MOUSE(WM_RBUTTONDOWN, EvRButtonDown)

// Window flags.
enum TWindowFlag : unsigned int {
  wfAlias = 0x0001,
  wfAutoCreate = 0x0002,
  wfFromResource = 0x0004,
  wfShrinkToClient = 0x0008,
  wfMainWindow = 0x0010,
  wfFullyCreated = 0x0020,
  wfStreamTop = 0x0040,
  wfPredefinedClass = 0x0080,
  wfTransfer = 0x0100,
  wfUnHidden = 0x0200,
  wfUnDisabled = 0x0400,
  wfDeleteOnClose = 0x0800,
};

struct TWindowAttr {
  DWORD Style = WS_CHILD | WS_VISIBLE;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, W = 0, H = 0;
  int Id = 0;
  void* Param = nullptr;
};

class TApplication;

class TWindow : virtual public TEventHandler {
 public:
  // A top-level window when `parent` is null (a pop-up with a caption), a child otherwise;
  // children of a window are created with it (SetupWindow).
  explicit TWindow(TWindow* parent, const char* title = nullptr);
  ~TWindow() override;
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindowAttr Attr;
  std::string Title;

  HWND GetHandle() const { return handle_; }
  operator HWND() const { return handle_; }
  TWindow* GetParentO() const { return parent_; }
  const std::vector<TWindow*>& Children() const { return children_; }
  TWindow* ChildWithId(int id) const;
  // The object of a window handle made by this library on the calling thread (null: none).
  static TWindow* FromHandle(HWND window);

  // Makes the window from Attr (and its children); false when it could not be made.
  virtual bool Create();
  void Destroy(int result = 0);
  virtual bool CanClose();
  // Closes when CanClose agrees: destroys the window (and deletes the object with
  // wfDeleteOnClose).
  virtual void CloseWindow(int result = 0);

  void SetFlag(unsigned int flag) { flags_ |= flag; }
  void ClearFlag(unsigned int flag) { flags_ &= ~flag; }
  bool IsFlagSet(unsigned int flag) const { return (flags_ & flag) != 0; }

  virtual const char* GetClassName();
  virtual void GetWindowClass(WNDCLASS& windowClass);

  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendMessage(handle_, msg, wParam, lParam); }
  bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::PostMessage(handle_, msg, wParam, lParam); }
  // The window's handling of one message: its response table, else the default processing.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return WindowProc(msg, wParam, lParam); }
  // The default processing of the message being handled.
  LRESULT DefaultProcessing();

  void Show(int command) { ShowWindow(handle_, command); }
  void Invalidate(bool erase = true) { ::InvalidateRect(handle_, nullptr, erase); }
  void InvalidateRect(const TRect& rect, bool erase = true) { ::InvalidateRect(handle_, &rect, erase); }
  void UpdateWindow() { ::UpdateWindow(handle_); }
  TRect GetClientRect() const;
  TRect GetWindowRect() const;
  void SetCaption(const char* title);
  std::string GetWindowText() const;
  DWORD GetStyle() const { return static_cast<DWORD>(GetWindowLong(handle_, GWL_STYLE)); }
  void SetStyle(DWORD style) { handle_ ? (void)SetWindowLong(handle_, GWL_STYLE, static_cast<LONG>(style)) : (void)(Attr.Style = style); }
  bool ModifyStyle(DWORD remove, DWORD add);
  HWND SetFocus() { return ::SetFocus(handle_); }
  bool EnableWindow(bool enable) { return ::EnableWindow(handle_, enable); }
  bool IsWindowVisible() const { return ::IsWindowVisible(handle_); }
  bool MoveWindow(const TRect& rect, bool repaint = false) {
    return ::MoveWindow(handle_, rect.left, rect.top, rect.Width(), rect.Height(), repaint);
  }
  std::uintptr_t SetTimer(std::uintptr_t id, UINT milliseconds) { return ::SetTimer(handle_, id, milliseconds, nullptr); }
  bool KillTimer(std::uintptr_t id) { return ::KillTimer(handle_, id); }

  // Paints the invalid area; `erase` says whether the background was erased.
  virtual void Paint(TDC& dc, bool erase, TRect& rect);

  DECLARE_RESPONSE_TABLE(TWindow);
  void EvPaint();
  void EvClose();
  void EvDestroy();
  void EvSize(UINT sizeType, const TSize& size);

 protected:
  // For classes that share TWindow as a virtual base: the most derived class makes it with
  // this constructor and a frame class names the parent and title through Init.
  TWindow() : TWindow(nullptr, nullptr) {}

 public:
  // Names the parent and title of a window not made yet (a child's style follows the parent).
  void Init(TWindow* parent, const char* title);

 protected:
  // After the handle exists: creates the auto-created children.
  virtual void SetupWindow();
  // Before the handle goes.
  virtual void CleanupWindow();
  // Takes over a window made elsewhere (a dialog's control from its template): binds the
  // object to it and routes its messages through the object, its own procedure becoming the
  // default processing.
  bool Attach(HWND handle);

 private:
  friend LRESULT TWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  void Bind(HWND handle);
  TWindow* parent_;
  std::vector<TWindow*> children_;
  HWND handle_ = nullptr;
  unsigned int flags_ = wfAutoCreate;
  WNDPROC defaultProc_ = nullptr;
  struct Current {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    TWindow* notifiedParent = nullptr;  // set while handling a notification at the child
  };
  // Hands a child's notification to the child object's table; false when it has no entry.
  bool OfferToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& answer);
  // The window's own table, else (for a scroll message from a child with an object) the child's
  // handling, else its default processing.
  LRESULT OwnProcessing(UINT msg, WPARAM wParam, LPARAM lParam);
  TWindow* ScrollingChild(UINT msg, LPARAM lParam) const;
  std::vector<Current> current_;
  bool deletePending_ = false;
};

class TApplication {
 public:
  explicit TApplication(const char* name = nullptr);
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Makes the main window (the default makes none; applications override it).
  virtual void InitMainWindow() {}
  void SetMainWindow(TWindow* window);
  TWindow* GetMainWindow() const { return mainWindow_; }
  // InitMainWindow, the main window created and shown, the message loop; answers its status.
  virtual int Run();
  // Runs the thread's main loop until WM_QUIT (the main window's destruction posts it).
  virtual int MessageLoop();
  // Idle work between messages; true asks for more idle calls before the loop waits.
  virtual bool IdleAction(long idleCount);
  virtual bool CanClose();
  // A modal run of `window`: the thread's loop runs nested until EndModal.
  int BeginModal(TWindow* window, int flags = 0);
  void EndModal(int result);

  std::string Name;

 private:
  class Loop;
  std::unique_ptr<Loop> loop_;
  TWindow* mainWindow_ = nullptr;
  std::vector<unsigned int> modalHandles_;
};
