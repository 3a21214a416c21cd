#include "platform/window/classlib/window.h"

#include <map>

#include "platform/window/controls.h"
#include "system/message_loop.h"

// Windows of the library share one procedure per class; the procedure finds the object by
// handle. During CreateWindowEx the handle is not yet known to the object, so the object being
// created on the thread binds to the first message's handle.

namespace {

thread_local TWindow* creating = nullptr;
thread_local std::map<HWND, TWindow*>* objects = nullptr;

std::map<HWND, TWindow*>& Objects() {
  if (!objects) objects = new std::map<HWND, TWindow*>;
  return *objects;
}

}  // namespace

LRESULT TWindowProcedure(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindow* window = TWindow::FromHandle(handle);
  if (!window && creating) {
    window = std::exchange(creating, nullptr);
    window->Bind(handle);
  }
  if (!window) return DefWindowProc(handle, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // A predefined class's procedure frees what it keeps for the window here.
    const LRESULT result = window->defaultProc_ ? CallWindowProc(window->defaultProc_, handle, msg, wParam, lParam)
                                                : DefWindowProc(handle, msg, wParam, lParam);
    Objects().erase(handle);
    window->handle_ = nullptr;
    window->ClearFlag(wfFullyCreated);
    // An object handling a message of its own further up the stack goes when that returns.
    if (window->IsFlagSet(wfDeleteOnClose)) {
      if (window->current_.empty())
        delete window;
      else
        window->deletePending_ = true;
    }
    return result;
  }
  return window->WindowProc(msg, wParam, lParam);
}

// ---- TEventHandler ----

TEventHandler::~TEventHandler() = default;

bool TEventHandler::Find(TEventInfo&) { return false; }

bool TEventHandler::SearchEntries(const TResponseTableEntry* entries, TEventInfo& info) {
  for (const TResponseTableEntry* entry = entries; entry->Dispatcher; ++entry) {
    if (entry->Msg != info.Msg) continue;
    const bool keyed = entry->Msg == WM_COMMAND || entry->Msg == kChildCommandNotify || entry->Msg == kChildNotify ||
                       entry->Msg == kCommandEnable;
    if (keyed && entry->Id != info.Id) continue;
    info.Entry = entry;
    return true;
  }
  return false;
}

// ---- TWindow ----

DEFINE_RESPONSE_TABLE1(TWindow, TEventHandler)
  EV_WM_PAINT,
  EV_WM_CLOSE,
  EV_WM_DESTROY,
  EV_WM_SIZE,
END_RESPONSE_TABLE;

TWindow::TWindow(TWindow* parent, const char* title) : Title(title ? title : ""), parent_(parent) {
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    Attr.W = Attr.H = static_cast<int>(0x80000000u);  // the system's default size
  }
}

void TWindow::Init(TWindow* parent, const char* title) {
  if (title) Title = title;
  if (parent == parent_ || handle_) return;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    Attr.Style = WS_CHILD | WS_VISIBLE;
    Attr.W = Attr.H = 0;
  }
}

TWindow::~TWindow() {
  if (handle_) {
    ClearFlag(wfDeleteOnClose);
    DestroyWindow(handle_);
  }
  for (TWindow* child : std::vector<TWindow*>(children_)) child->parent_ = nullptr;
  if (parent_) std::erase(parent_->children_, this);
}

TWindow* TWindow::FromHandle(HWND window) {
  auto found = Objects().find(window);
  return found == Objects().end() ? nullptr : found->second;
}

TWindow* TWindow::ChildWithId(int id) const {
  for (TWindow* child : children_)
    if (child->Attr.Id == id) return child;
  return nullptr;
}

void TWindow::Bind(HWND handle) {
  handle_ = handle;
  Objects()[handle] = this;
}

const char* TWindow::GetClassName() { return "OWL_Window"; }

void TWindow::GetWindowClass(WNDCLASS& windowClass) {
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = TWindowProcedure;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = GetClassName();
}

bool TWindow::Create() {
  if (handle_) return true;
  const char* className = GetClassName();
  WNDCLASS existing;
  if (!GetClassInfo(nullptr, className, existing)) {
    WNDCLASS windowClass;
    GetWindowClass(windowClass);
    windowClass.lpszClassName = className;
    if (!RegisterClass(windowClass) && !GetClassInfo(nullptr, className, existing)) return false;
  } else if (existing.lpfnWndProc != TWindowProcedure) {
    // A class of the system or another library: its procedure does the default processing.
    defaultProc_ = existing.lpfnWndProc;
    SetFlag(wfPredefinedClass);
  }
  HWND parentHandle = parent_ ? parent_->handle_ : nullptr;
  TWindow* outer = std::exchange(creating, this);
  HWND handle = CreateWindowEx(Attr.ExStyle, className, Title.c_str(), Attr.Style & ~WS_VISIBLE, Attr.X, Attr.Y, Attr.W,
                               Attr.H, parentHandle, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(Attr.Id)), nullptr,
                               Attr.Param);
  creating = outer;
  if (!handle) return false;
  if (!handle_) {
    // A predefined class's procedure never came through ours: bind and route it here.
    Bind(handle);
    defaultProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtr(handle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(TWindowProcedure)));
  }
  SetupWindow();
  SetFlag(wfFullyCreated);
  if (Attr.Style & WS_VISIBLE) ShowWindow(handle_, SW_SHOW);
  return true;
}

void TWindow::SetupWindow() {
  for (TWindow* child : children_) {
    if (child->handle_) continue;
    // Children from a template already have their windows: they are found by id.
    if (child->IsFlagSet(wfFromResource)) {
      if (HWND item = GetDlgItem(handle_, child->Attr.Id)) child->Attach(item);
    } else if (child->IsFlagSet(wfAutoCreate)) {
      child->Create();
    }
  }
}

bool TWindow::Attach(HWND handle) {
  if (handle_ || !IsWindow(handle)) return false;
  Bind(handle);
  defaultProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtr(handle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(TWindowProcedure)));
  SetupWindow();
  SetFlag(wfFullyCreated);
  return true;
}

void TWindow::CleanupWindow() {}

void TWindow::Destroy(int) {
  if (!handle_) return;
  DestroyWindow(handle_);
}

bool TWindow::CanClose() {
  for (TWindow* child : children_)
    if (child->handle_ && !child->CanClose()) return false;
  return true;
}

void TWindow::CloseWindow(int result) {
  if (CanClose()) Destroy(result);
}

LRESULT TWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; OfferToChild(msg, wParam, lParam, answer)) return answer;
  return OwnProcessing(msg, wParam, lParam);
}

LRESULT TWindow::OwnProcessing(UINT msg, WPARAM wParam, LPARAM lParam) {
  current_.push_back(Current{msg, wParam, lParam});
  LRESULT result;
  TEventInfo info(msg, msg == WM_COMMAND ? LOWORD(wParam) : 0);
  if (Find(info))
    result = Dispatch(info, wParam, lParam);
  else if (TWindow* bar = ScrollingChild(msg, lParam))
    result = bar->WindowProc(msg, wParam, lParam);
  else
    result = DefaultProcessing();
  current_.pop_back();
  if (current_.empty() && deletePending_) delete this;
  return result;
}

TWindow* TWindow::ScrollingChild(UINT msg, LPARAM lParam) const {
  if ((msg != WM_HSCROLL && msg != WM_VSCROLL) || !lParam) return nullptr;
  TWindow* child = FromHandle(reinterpret_cast<HWND>(lParam));
  return child != this ? child : nullptr;
}

bool TWindow::OfferToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
  HWND from = nullptr;
  UINT key = 0, code = 0;
  if (msg == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    from = header->hwndFrom;
    key = kChildNotify;
    code = header->code;
  } else if (msg == WM_COMMAND && lParam) {
    from = reinterpret_cast<HWND>(lParam);
    key = kChildCommandNotify;
    code = HIWORD(wParam);
  } else {
    return false;
  }
  TWindow* child = FromHandle(from);
  if (!child || child == this) return false;
  TEventInfo info(key, code);
  if (!child->Find(info)) return false;
  child->current_.push_back(Current{msg, wParam, lParam, this});
  answer = child->Dispatch(info, wParam, lParam);
  child->current_.pop_back();
  if (child->current_.empty() && child->deletePending_) delete child;
  return true;
}

LRESULT TWindow::DefaultProcessing() {
  if (current_.empty()) return 0;
  const Current& now = current_.back();
  if (now.notifiedParent) return now.notifiedParent->OwnProcessing(now.msg, now.wParam, now.lParam);
  return CallWindowProc(defaultProc_, handle_, now.msg, now.wParam, now.lParam);
}

TRect TWindow::GetClientRect() const {
  RECT rect{};
  ::GetClientRect(handle_, rect);
  return rect;
}

TRect TWindow::GetWindowRect() const {
  RECT rect{};
  ::GetWindowRect(handle_, rect);
  return rect;
}

void TWindow::SetCaption(const char* title) {
  Title = title ? title : "";
  if (handle_) SetWindowText(handle_, Title.c_str());
}

std::string TWindow::GetWindowText() const {
  if (!handle_) return Title;
  std::string text(static_cast<std::size_t>(GetWindowTextLength(handle_)) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowText(handle_, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool TWindow::ModifyStyle(DWORD remove, DWORD add) {
  const DWORD old = handle_ ? GetStyle() : Attr.Style;
  const DWORD style = (old & ~remove) | add;
  if (style == old) return false;
  SetStyle(style);
  return true;
}

void TWindow::Paint(TDC&, bool, TRect&) {}

void TWindow::EvPaint() {
  if (IsFlagSet(wfPredefinedClass)) {
    DefaultProcessing();
    return;
  }
  TPaintDC dc(handle_);
  TRect rect(dc.Ps.rcPaint);
  Paint(dc, dc.Ps.fErase != 0, rect);
}

void TWindow::EvClose() {
  if (IsFlagSet(wfMainWindow)) {
    // Closing the main window ends the application when it agrees.
    if (CanClose()) DestroyWindow(handle_);
    return;
  }
  CloseWindow();
}

void TWindow::EvDestroy() {
  CleanupWindow();
  if (IsFlagSet(wfMainWindow)) PostQuitMessage(0);
  DefaultProcessing();
}

void TWindow::EvSize(UINT, const TSize&) { DefaultProcessing(); }

// ---- TApplication ----

class TApplication::Loop : public WindowMessageLoop {
 public:
  explicit Loop(TApplication& application) : application_(application) {}
  bool IdleAction(long count) override { return application_.IdleAction(count); }

 private:
  TApplication& application_;
};

TApplication::TApplication(const char* name) : Name(name ? name : ""), loop_(std::make_unique<Loop>(*this)) {}

TApplication::~TApplication() = default;

void TApplication::SetMainWindow(TWindow* window) {
  if (mainWindow_) mainWindow_->ClearFlag(wfMainWindow);
  mainWindow_ = window;
  if (mainWindow_) mainWindow_->SetFlag(wfMainWindow);
}

int TApplication::Run() {
  if (!mainWindow_) InitMainWindow();
  if (mainWindow_) {
    if (!mainWindow_->Create()) return -1;
    mainWindow_->Show(SW_SHOW);
  }
  return MessageLoop();
}

int TApplication::MessageLoop() { return BaseMessageLoop::GetInstance().MainMessageLoop(); }

bool TApplication::IdleAction(long) { return false; }

bool TApplication::CanClose() { return !mainWindow_ || mainWindow_->CanClose(); }

int TApplication::BeginModal(TWindow* window, int flags) {
  modalHandles_.push_back(0);
  const int result = BaseMessageLoop::GetInstance().StartModal(modalHandles_.back(), window, flags);
  modalHandles_.pop_back();
  return result;
}

void TApplication::EndModal(int result) {
  if (!modalHandles_.empty()) BaseMessageLoop::GetInstance().FinishModal(modalHandles_.back(), result);
}
