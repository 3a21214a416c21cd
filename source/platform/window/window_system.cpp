#include "platform/window/window_system.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/os.h"
#include "platform/window/backend.h"
#include "platform/window/gdi.h"
#include "platform/window/icons.h"
#include "platform/window/surface.h"
#include "platform/window/window_internal.h"
#include "system/message_queue.h"
#include "system/wait_manager.h"

// Handles are numbers in a range no user-space pointer reaches, never reused, so a message
// left in a queue for a destroyed window can never reach a newer one, and the kernel's own
// message targets (plain pointers) in the same queue are told apart from windows.

namespace {

constexpr std::uintptr_t kHandleBase = 0xFFFFA00000000000ull;
constexpr std::uintptr_t kHandleStep = 16;
constexpr int kUseDefault = static_cast<int>(0x80000000u);

struct WindowClassRecord {
  std::string name;
  WNDCLASS info;
  std::string menuName;
};

struct WindowRecord {
  HWND handle = nullptr;
  std::shared_ptr<WindowClassRecord> windowClass;
  HWND parent = nullptr;  // null for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, topmost first
  DWORD style = 0, exStyle = 0;
  LONG_PTR id = 0;
  RECT rect;  // in the parent's client coordinates (the screen's for top-level windows)
  std::string text;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  DWORD thread = 0;
  LONG_PTR userData = 0;
  std::vector<std::uint8_t> extra;
  PixelRegion invalid;
  bool erase = false;
  std::unique_ptr<Surface> surface;  // top-level windows
};

struct SendReply;
struct ThreadQueue;

struct SentItem {
  MSG message;
  std::shared_ptr<SendReply> reply;
};

struct SendReply {
  std::shared_ptr<ThreadQueue> sender;
  LRESULT result = 0;
  bool done = false;
};

struct Timer {
  HWND window;
  std::uintptr_t id;
  UINT interval;
  TIMERPROC proc;
  std::uint64_t due;
};

struct ThreadQueue {
  DWORD thread = 0;
  MessageQueue* posted = nullptr;  // the kernel's queue of the thread, which outlives this
  std::mutex lock;
  std::condition_variable changed;  // a reply or a sent message arrived
  std::deque<SentItem> sent;
  std::deque<MSG> input;
  bool quit = false;
  int quitCode = 0;
  // Per-thread state, under the tree lock.
  HWND focus = nullptr, active = nullptr, capture = nullptr;
  std::vector<Timer> timers;

  ~ThreadQueue();
  void Wake() {
    changed.notify_all();
    posted->Signal();
  }
};

struct WindowState {
  std::recursive_mutex tree;
  std::unordered_map<std::uintptr_t, std::unique_ptr<WindowRecord>> windows;
  std::uintptr_t nextHandle = kHandleBase + kHandleStep;
  std::vector<HWND> topLevels;  // z-order, topmost first
  std::map<std::string, std::shared_ptr<WindowClassRecord>> classes;  // lower-case names
  std::map<DWORD, std::weak_ptr<ThreadQueue>> queues;
  std::uintptr_t nextTimerId = 0x7FFF;
  HWND foreground = nullptr;
  std::mutex clockLock;
  std::function<std::uint64_t()> clock;
  HCURSOR cursor = nullptr;
  POINT cursorPos;
};

// Never destroyed: windows of threads still running at exit keep valid state.
WindowState& State() {
  static WindowState* state = new WindowState;
  return *state;
}

thread_local std::shared_ptr<ThreadQueue> currentQueue;

ThreadQueue::~ThreadQueue() {
  // Senders still waiting for this thread get 0.
  for (SentItem& item : sent) {
    std::lock_guard<std::mutex> guard(item.reply->sender->lock);
    item.reply->done = true;
    item.reply->sender->changed.notify_all();
  }
}

ThreadQueue& MyQueue() {
  if (!currentQueue) {
    auto queue = std::make_shared<ThreadQueue>();
    queue->thread = platform::CurrentThreadId();
    queue->posted = &MessageQueue::Current();
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    state.queues[queue->thread] = queue;
    currentQueue = queue;
  }
  return *currentQueue;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD thread) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  auto found = state.queues.find(thread);
  return found == state.queues.end() ? nullptr : found->second.lock();
}

std::string Lower(const char* text) {
  std::string result(text ? text : "");
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// Under the tree lock.
WindowRecord* Find(HWND window) {
  auto& windows = State().windows;
  auto found = windows.find(reinterpret_cast<std::uintptr_t>(window));
  return found == windows.end() ? nullptr : found->second.get();
}

std::uint64_t Now() {
  WindowState& state = State();
  std::lock_guard<std::mutex> guard(state.clockLock);
  if (state.clock) return state.clock();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

std::vector<HWND>& SiblingList(WindowRecord& record) {
  if (record.parent) return Find(record.parent)->children;
  return State().topLevels;
}

bool IsVisibleLocked(WindowRecord* record) {
  for (; record; record = record->parent ? Find(record->parent) : nullptr)
    if (!(record->style & WS_VISIBLE)) return false;
  return true;
}

// The window's rectangle in its top-level window's coordinates, and that top-level window.
RECT RectInTopLevel(WindowRecord* record, HWND& topLevel) {
  RECT rect{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
  while (record->parent) {
    OffsetRect(rect, record->rect.left, record->rect.top);
    record = Find(record->parent);
  }
  topLevel = record->handle;
  return rect;
}

POINT ScreenOrigin(WindowRecord* record) {
  POINT origin;
  for (; record; record = record->parent ? Find(record->parent) : nullptr) {
    origin.x += record->rect.left;
    origin.y += record->rect.top;
  }
  return origin;
}

bool MatchesFilter(HWND filter, UINT first, UINT last, HWND window, UINT message) {
  if (filter == reinterpret_cast<HWND>(-1)) {
    if (window) return false;
  } else if (filter && filter != window) {
    return false;
  }
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

LRESULT CallProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return 0;
    proc = record->proc;
  }
  return proc ? proc(window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

void Reply(SentItem& item, LRESULT result) {
  std::lock_guard<std::mutex> guard(item.reply->sender->lock);
  item.reply->result = result;
  item.reply->done = true;
  item.reply->sender->Wake();
}

// Serves the messages other threads sent to this one; true when it served any.
bool ServeSent(ThreadQueue& queue) {
  bool served = false;
  for (;;) {
    SentItem item;
    {
      std::lock_guard<std::mutex> guard(queue.lock);
      if (queue.sent.empty()) return served;
      item = std::move(queue.sent.front());
      queue.sent.pop_front();
    }
    Reply(item, CallProc(item.message.hwnd, item.message.message, item.message.wParam, item.message.lParam));
    served = true;
  }
}

LRESULT SendAcross(HWND window, DWORD thread, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> target = QueueOf(thread);
  if (!target) return 0;
  ThreadQueue& mine = MyQueue();
  auto reply = std::make_shared<SendReply>();
  reply->sender = currentQueue;
  {
    std::lock_guard<std::mutex> guard(target->lock);
    MSG sent;
    sent.hwnd = window;
    sent.message = message;
    sent.wParam = wParam;
    sent.lParam = lParam;
    target->sent.push_back(SentItem{sent, reply});
    target->Wake();
  }
  // While it waits, the thread serves what others send to it, so two threads sending to each
  // other both get through.
  for (;;) {
    {
      std::unique_lock<std::mutex> guard(mine.lock);
      mine.changed.wait(guard, [&] { return reply->done || !mine.sent.empty(); });
      if (reply->done) return reply->result;
    }
    ServeSent(mine);
  }
}

void ForEachDescendant(HWND window, const std::function<void(HWND)>& each) {
  WindowRecord* record = Find(window);
  if (!record) return;
  const std::vector<HWND> children = record->children;
  for (HWND child : children) {
    each(child);
    ForEachDescendant(child, each);
  }
}

void InvalidateArea(WindowRecord* record, const PixelRegion& area, bool erase) {
  if (area.Empty()) return;
  record->invalid |= area;
  record->erase = record->erase || erase;
  if (record->thread != platform::CurrentThreadId())
    if (auto queue = QueueOf(record->thread)) queue->Wake();
}

// Invalidates the window and its descendants where they overlap `rect` (client coordinates).
void InvalidateTree(WindowRecord* record, const RECT& rect) {
  InvalidateArea(record, PixelRegion(rect), true);
  for (HWND child : record->children) {
    WindowRecord* c = Find(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECT inChild = rect;
    OffsetRect(inChild, -c->rect.left, -c->rect.top);
    RECT clipped;
    if (IntersectRect(clipped, inChild, RECT{0, 0, c->rect.right - c->rect.left, c->rect.bottom - c->rect.top}))
      InvalidateTree(c, clipped);
  }
}

RECT ClientRectOf(const WindowRecord* record) {
  return RECT{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
}

// After a child moved or hid: its old area in the parent shows the parent again.
void ExposeInParent(WindowRecord* record, const RECT& area) {
  if (!record->parent) return;
  if (WindowRecord* parent = Find(record->parent)) InvalidateTree(parent, area);
}

HWND FirstPaintWindow(HWND filter, UINT first, UINT last, DWORD thread, const std::vector<HWND>& list) {
  for (HWND window : list) {
    WindowRecord* record = Find(window);
    if (!record || !(record->style & WS_VISIBLE)) continue;
    if (record->thread == thread && !record->invalid.Empty() && MatchesFilter(filter, first, last, window, WM_PAINT))
      return window;
    if (HWND child = FirstPaintWindow(filter, first, last, thread, record->children)) return child;
  }
  return nullptr;
}

void Notify(const std::function<void(DisplayBackend&)>& call) { call(Backend()); }

}  // namespace

// ---- Classes ----

WORD RegisterClass(const WNDCLASS& windowClass) {
  const std::string key = Lower(windowClass.lpszClassName);
  if (key.empty()) return 0;
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  if (state.classes.count(key)) return 0;
  auto record = std::make_shared<WindowClassRecord>();
  record->name = windowClass.lpszClassName;
  record->info = windowClass;
  record->info.lpszClassName = nullptr;
  if (windowClass.lpszMenuName && reinterpret_cast<std::uintptr_t>(windowClass.lpszMenuName) > 0xFFFF)
    record->menuName = windowClass.lpszMenuName;
  state.classes[key] = record;
  return static_cast<WORD>(0xC000 + state.classes.size());
}

bool UnregisterClass(const char* className, HINSTANCE) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  return state.classes.erase(Lower(className)) > 0;
}

bool GetClassInfo(HINSTANCE, const char* className, WNDCLASS& windowClass) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  auto found = state.classes.find(Lower(className));
  if (found == state.classes.end()) return false;
  windowClass = found->second->info;
  windowClass.lpszClassName = found->second->name.c_str();
  if (!found->second->menuName.empty()) windowClass.lpszMenuName = found->second->menuName.c_str();
  return true;
}

std::string GetClassName(HWND window) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  return record ? record->windowClass->name : std::string();
}

int GetClassName(HWND window, char* buffer, int size) {
  const std::string name = GetClassName(window);
  if (!buffer || size <= 0) return 0;
  const int count = std::min<int>(static_cast<int>(name.size()), size - 1);
  std::memcpy(buffer, name.data(), static_cast<std::size_t>(count));
  buffer[count] = '\0';
  return count;
}

LONG_PTR GetClassLongPtr(HWND window, int index) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return 0;
  if (index == GCL_HBRBACKGROUND) return reinterpret_cast<LONG_PTR>(record->windowClass->info.hbrBackground);
  if (index == GCL_STYLE) return record->windowClass->info.style;
  return 0;
}

LONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return 0;
  WNDCLASS& info = record->windowClass->info;
  LONG_PTR old = 0;
  if (index == GCL_HBRBACKGROUND) {
    old = reinterpret_cast<LONG_PTR>(info.hbrBackground);
    info.hbrBackground = reinterpret_cast<HBRUSH>(value);
  } else if (index == GCL_STYLE) {
    old = info.style;
    info.style = static_cast<UINT>(value);
  }
  return old;
}

// ---- Windows ----

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  WindowState& state = State();
  ThreadQueue& queue = MyQueue();
  HWND handle;
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    auto found = state.classes.find(Lower(className));
    if (found == state.classes.end()) return nullptr;
    if (parent == HWND_MESSAGE) parent = nullptr;
    WindowRecord* parentRecord = parent ? Find(parent) : nullptr;
    if (parent && !parentRecord) return nullptr;
    if ((style & WS_CHILD) && !parentRecord) return nullptr;
    auto record = std::make_unique<WindowRecord>();
    handle = reinterpret_cast<HWND>(state.nextHandle);
    state.nextHandle += kHandleStep;
    record->handle = handle;
    record->windowClass = found->second;
    record->style = style & ~WS_VISIBLE;
    record->exStyle = exStyle;
    record->proc = found->second->info.lpfnWndProc;
    record->instance = instance;
    record->thread = queue.thread;
    record->extra.assign(static_cast<std::size_t>(std::max(0, found->second->info.cbWndExtra)), 0);
    const SIZE screen = Backend().ScreenSize();
    if (x == kUseDefault) x = y = 0;
    if (width == kUseDefault) {
      width = screen.cx / 2;
      height = screen.cy / 2;
    }
    record->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    if (style & WS_CHILD) {
      record->parent = parent;
      record->id = reinterpret_cast<LONG_PTR>(menuOrId);
      parentRecord->children.push_back(handle);  // creation order is z-order, first on top
    } else {
      record->owner = parentRecord ? GetTopLevel(parent) : nullptr;
      record->surface = std::make_unique<Surface>(std::max(0, width), std::max(0, height));
      state.topLevels.insert(state.topLevels.begin(), handle);
    }
    state.windows[reinterpret_cast<std::uintptr_t>(handle)] = std::move(record);
  }
  const bool topLevel = !(style & WS_CHILD);
  if (topLevel) Notify([&](DisplayBackend& backend) { backend.WindowCreated(handle); });
  CREATESTRUCT create;
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menuOrId;
  create.hwndParent = parent;
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  if (!CallProc(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
      CallProc(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;
  if (topLevel) Notify([&](DisplayBackend& backend) { backend.WindowTextChanged(handle); });
  CallProc(handle, WM_SIZE, 0, MAKELPARAM(width, height));
  CallProc(handle, WM_MOVE, 0, MAKELPARAM(x, y));
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

bool DestroyWindow(HWND window) {
  WindowState& state = State();
  std::vector<HWND> order;  // the window, then its descendants, parents before children
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record || record->thread != platform::CurrentThreadId()) return false;
    order.push_back(window);
    ForEachDescendant(window, [&](HWND child) { order.push_back(child); });
  }
  // Owned top-level windows go first.
  std::vector<HWND> owned;
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    for (HWND top : state.topLevels)
      if (WindowRecord* r = Find(top); r && r->owner == window) owned.push_back(top);
  }
  for (HWND each : owned) DestroyWindow(each);
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    ThreadQueue& queue = MyQueue();
    for (HWND each : order) {
      if (queue.focus == each) queue.focus = nullptr;
      if (queue.active == each) queue.active = nullptr;
      if (queue.capture == each) queue.capture = nullptr;
      if (state.foreground == each) state.foreground = nullptr;
    }
  }
  for (HWND each : order) CallProc(each, WM_DESTROY, 0, 0);
  for (auto it = order.rbegin(); it != order.rend(); ++it) CallProc(*it, WM_NCDESTROY, 0, 0);
  bool topLevel;
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return true;  // destroyed inside its own handlers
    topLevel = !record->parent;
    if (record->style & WS_VISIBLE) ExposeInParent(record, record->rect);
    std::vector<HWND>& siblings = SiblingList(*record);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    ThreadQueue& queue = MyQueue();
    std::erase_if(queue.timers, [&](const Timer& t) { return std::find(order.begin(), order.end(), t.window) != order.end(); });
  }
  if (topLevel) Notify([&](DisplayBackend& backend) { backend.WindowDestroyed(window); });
  std::vector<SentItem> orphans;
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    for (HWND each : order) state.windows.erase(reinterpret_cast<std::uintptr_t>(each));
    ThreadQueue& queue = MyQueue();
    std::lock_guard<std::mutex> queueGuard(queue.lock);
    for (auto it = queue.sent.begin(); it != queue.sent.end();) {
      if (std::find(order.begin(), order.end(), it->message.hwnd) != order.end()) {
        orphans.push_back(std::move(*it));
        it = queue.sent.erase(it);
      } else {
        ++it;
      }
    }
    std::erase_if(queue.input, [&](const MSG& m) { return std::find(order.begin(), order.end(), m.hwnd) != order.end(); });
  }
  for (SentItem& item : orphans) Reply(item, 0);
  return true;
}

bool IsWindow(HWND window) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  return Find(window) != nullptr;
}

bool IsChild(HWND parent, HWND window) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  for (WindowRecord* record = Find(window); record && record->parent; record = Find(record->parent))
    if (record->parent == parent) return true;
  return false;
}

HWND GetParent(HWND window) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return nullptr;
  return record->parent ? record->parent : record->owner;
}

HWND SetParent(HWND window, HWND parent) {
  WindowState& state = State();
  HWND old;
  bool wasTopLevel;
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    WindowRecord* newParent = parent ? Find(parent) : nullptr;
    // A window moves under another window (a top-level window becomes a child); a child is
    // not made top-level here.
    if (!record || !newParent || window == parent || IsChild(window, parent)) return nullptr;
    wasTopLevel = !record->parent;
    old = record->parent ? record->parent : GetDesktopWindow();
    std::vector<HWND>& siblings = SiblingList(*record);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    if (record->style & WS_VISIBLE) ExposeInParent(record, record->rect);
    record->parent = parent;
    record->owner = nullptr;
    record->surface.reset();
    newParent->children.insert(newParent->children.begin(), window);
    if (record->style & WS_VISIBLE) InvalidateTree(record, ClientRectOf(record));
  }
  if (wasTopLevel) Notify([&](DisplayBackend& backend) { backend.WindowDestroyed(window); });
  return old;
}

HWND GetWindow(HWND window, UINT relation) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return nullptr;
  if (relation == GW_CHILD) return record->children.empty() ? nullptr : record->children.front();
  if (relation == GW_OWNER) return record->owner;
  const std::vector<HWND>& siblings = SiblingList(*record);
  auto at = std::find(siblings.begin(), siblings.end(), window);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV: return at == siblings.begin() ? nullptr : *(at - 1);
  }
  return nullptr;
}

HWND GetDlgItem(HWND parent, int id) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(parent);
  if (!record) return nullptr;
  for (HWND child : record->children)
    if (WindowRecord* c = Find(child); c && c->id == id) return child;
  return nullptr;
}

HWND GetDesktopWindow() { return reinterpret_cast<HWND>(kHandleBase); }

HWND GetTopLevel(HWND window) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  while (record && record->parent) record = Find(record->parent);
  return record ? record->handle : nullptr;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* process) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (process) *process = record ? platform::CurrentProcessId() : 0;
  return record ? record->thread : 0;
}

void EnumChildren(HWND parent, const std::function<bool(HWND)>& each) {
  std::vector<HWND> list;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    if (!parent) {
      list = state.topLevels;
    } else if (WindowRecord* record = Find(parent)) {
      list = record->children;
    }
  }
  for (HWND window : list)
    if (IsWindow(window) && !each(window)) return;
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(record->style);
    case GWL_EXSTYLE: return static_cast<LONG>(record->exStyle);
    case GWL_ID: return record->id;
    case GWL_USERDATA: return record->userData;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(record->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(record->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(record->parent ? record->parent : record->owner);
  }
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > record->extra.size()) {
    if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG) <= record->extra.size()) {
      LONG value;
      std::memcpy(&value, record->extra.data() + index, sizeof value);
      return value;
    }
    return 0;
  }
  LONG_PTR value;
  std::memcpy(&value, record->extra.data() + index, sizeof value);
  return value;
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  WindowState& state = State();
  LONG_PTR old = 0;
  bool styleChanged = false;
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return 0;
    switch (index) {
      case GWL_STYLE: {
        old = static_cast<LONG>(record->style);
        // Visibility changes only through ShowWindow, which tells the back-end.
        const DWORD visible = record->style & WS_VISIBLE;
        record->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | visible;
        styleChanged = true;
        break;
      }
      case GWL_EXSTYLE:
        old = static_cast<LONG>(record->exStyle);
        record->exStyle = static_cast<DWORD>(value);
        styleChanged = true;
        break;
      case GWL_ID: old = record->id; record->id = value; break;
      case GWL_USERDATA: old = record->userData; record->userData = value; break;
      case GWL_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(record->proc);
        record->proc = reinterpret_cast<WNDPROC>(value);
        break;
      default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= record->extra.size()) {
          std::memcpy(&old, record->extra.data() + index, sizeof old);
          std::memcpy(record->extra.data() + index, &value, sizeof value);
        } else if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG) <= record->extra.size()) {
          LONG small;
          std::memcpy(&small, record->extra.data() + index, sizeof small);
          old = small;
          small = static_cast<LONG>(value);
          std::memcpy(record->extra.data() + index, &small, sizeof small);
        }
    }
  }
  if (styleChanged) CallProc(window, WM_STYLECHANGED, static_cast<WPARAM>(index), 0);
  return old;
}

LONG GetWindowLong(HWND window, int index) { return static_cast<LONG>(GetWindowLongPtr(window, index)); }
LONG SetWindowLong(HWND window, int index, LONG value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE)
    return static_cast<LONG>(SetWindowLongPtr(window, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  return static_cast<LONG>(SetWindowLongPtr(window, index, value));
}

bool SetWindowText(HWND window, const char* text) {
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND window, char* buffer, int size) {
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) { return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }

bool ShowWindow(HWND window, int command) {
  WindowState& state = State();
  bool wasVisible, topLevel;
  const bool show = command != SW_HIDE;
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return false;
    wasVisible = record->style & WS_VISIBLE;
    topLevel = !record->parent;
    if (wasVisible == show) return wasVisible;
  }
  CallProc(window, WM_SHOWWINDOW, show, 0);
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return wasVisible;
    if (show) {
      record->style |= WS_VISIBLE;
      InvalidateTree(record, ClientRectOf(record));
    } else {
      record->style &= ~WS_VISIBLE;
      ExposeInParent(record, record->rect);
    }
  }
  if (topLevel) Notify([&](DisplayBackend& backend) { backend.WindowShown(window, show); });
  if (show && topLevel && command != SW_SHOWNA) SetActiveWindow(window);
  return wasVisible;
}

bool IsWindowVisible(HWND window) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  return record && IsVisibleLocked(record);
}

bool EnableWindow(HWND window, bool enable) {
  bool wasDisabled;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return false;
    wasDisabled = record->style & WS_DISABLED;
    if (wasDisabled == !enable) return wasDisabled;
    if (enable)
      record->style &= ~WS_DISABLED;
    else
      record->style |= WS_DISABLED;
  }
  if (!enable && GetFocus() == window) SetFocus(nullptr);
  CallProc(window, WM_ENABLE, enable, 0);
  return wasDisabled;
}

bool IsWindowEnabled(HWND window) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  return record && !(record->style & WS_DISABLED);
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowState& state = State();
  RECT old, now;
  bool topLevel;
  {
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return false;
    topLevel = !record->parent;
    old = record->rect;
    now = old;
    if (!(flags & SWP_NOMOVE)) OffsetRect(now, x - old.left, y - old.top);
    if (!(flags & SWP_NOSIZE)) {
      now.right = now.left + std::max(0, width);
      now.bottom = now.top + std::max(0, height);
    }
    if (!(flags & SWP_NOZORDER)) {
      std::vector<HWND>& siblings = SiblingList(*record);
      siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
      if (insertAfter == HWND_TOP) {
        siblings.insert(siblings.begin(), window);
      } else if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(window);
      } else {
        auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
        siblings.insert(at == siblings.end() ? siblings.end() : at + 1, window);
      }
    }
    record->rect = now;
    if (record->surface) record->surface->Resize(now.right - now.left, now.bottom - now.top);
    if ((record->style & WS_VISIBLE) && !(flags & SWP_NOREDRAW)) {
      ExposeInParent(record, old);
      InvalidateTree(record, ClientRectOf(record));
    }
  }
  const bool moved = old.left != now.left || old.top != now.top;
  const bool sized = old.right - old.left != now.right - now.left || old.bottom - old.top != now.bottom - now.top;
  if (sized) CallProc(window, WM_SIZE, 0, MAKELPARAM(now.right - now.left, now.bottom - now.top));
  if (moved) CallProc(window, WM_MOVE, 0, MAKELPARAM(now.left, now.top));
  if (topLevel && (moved || sized || !(flags & SWP_NOZORDER)))
    Notify([&](DisplayBackend& backend) { backend.WindowMoved(window); });
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool GetWindowRect(HWND window, RECT& rect) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return false;
  const POINT origin = ScreenOrigin(record);
  rect = RECT{origin.x, origin.y, origin.x + record->rect.right - record->rect.left,
              origin.y + record->rect.bottom - record->rect.top};
  return true;
}

bool GetClientRect(HWND window, RECT& rect) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return false;
  rect = ClientRectOf(record);
  return true;
}

bool ClientToScreen(HWND window, POINT& point) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return false;
  const POINT origin = ScreenOrigin(record);
  point.x += origin.x;
  point.y += origin.y;
  return true;
}

bool ScreenToClient(HWND window, POINT& point) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return false;
  const POINT origin = ScreenOrigin(record);
  point.x -= origin.x;
  point.y -= origin.y;
  return true;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT origin;
  if (from) ClientToScreen(from, origin);
  POINT target;
  if (to) ClientToScreen(to, target);
  const LONG dx = origin.x - target.x, dy = origin.y - target.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>((dx & 0xFFFF) | ((dy & 0xFFFF) << 16));
}

namespace {

// Transparent windows (WS_EX_TRANSPARENT: a group box's frame round other controls) are hit
// only where no window below them is.
HWND DeepestAt(const std::vector<HWND>& list, POINT point) {
  for (bool transparent : {false, true}) {
    for (HWND window : list) {
      WindowRecord* record = Find(window);
      if (!record || !(record->style & WS_VISIBLE)) continue;
      if (((record->exStyle & WS_EX_TRANSPARENT) != 0) != transparent) continue;
      if (!PtInRect(record->rect, point)) continue;
      POINT inside{point.x - record->rect.left, point.y - record->rect.top};
      if (HWND child = DeepestAt(record->children, inside)) return child;
      return window;
    }
  }
  return nullptr;
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  return DeepestAt(state.topLevels, point);
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(parent);
  if (!record || !PtInRect(ClientRectOf(record), clientPoint)) return nullptr;
  for (HWND child : record->children)
    if (WindowRecord* c = Find(child); c && PtInRect(c->rect, clientPoint)) return child;
  return parent;
}

bool GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  if (!placement) return false;
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return false;
  placement->flags = 0;
  placement->showCmd = (record->style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  placement->rcNormalPosition = record->rect;
  return true;
}

bool SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  if (!placement || !IsWindow(window)) return false;
  const RECT& r = placement->rcNormalPosition;
  SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window, static_cast<int>(placement->showCmd));
  return true;
}

// ---- Messages ----

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    std::vector<HWND> tops;
    EnumChildren(nullptr, [&](HWND top) {
      tops.push_back(top);
      return true;
    });
    for (HWND top : tops) SendMessage(top, message, wParam, lParam);
    return 0;
  }
  DWORD thread;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return 0;
    thread = record->thread;
  }
  if (thread == platform::CurrentThreadId()) return CallProc(window, message, wParam, lParam);
  return SendAcross(window, thread, message, wParam, lParam);
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    BroadcastSystemMessage(BSF_POSTMESSAGE, nullptr, message, wParam, lParam);
    return true;
  }
  if (!window) return PostThreadMessage(platform::CurrentThreadId(), message, wParam, lParam);
  DWORD thread;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return false;
    thread = record->thread;
  }
  MyQueue();
  std::shared_ptr<MessageQueue> queue = MessageQueue::OfThread(thread);
  return queue && queue->Post(Message{window, message, wParam, lParam});
}

void PostQuitMessage(int exitCode) {
  ThreadQueue& queue = MyQueue();
  std::lock_guard<std::mutex> guard(queue.lock);
  queue.quit = true;
  queue.quitCode = exitCode;
  queue.posted->Signal();
}

bool PeekMessage(MSG& out, HWND window, UINT first, UINT last, UINT remove) {
  ThreadQueue& queue = MyQueue();
  const bool take = remove & PM_REMOVE;
  ServeSent(queue);
  Backend().PumpInput();
  const std::uint64_t now = Now();
  auto fill = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    out = MSG{};
    out.hwnd = hwnd;
    out.message = message;
    out.wParam = wParam;
    out.lParam = lParam;
    out.time = static_cast<DWORD>(now);
    out.pt = State().cursorPos;
  };
  // Posted messages; those left for destroyed windows are dropped on the way. (The kernel
  // queue's lock comes after the tree lock, so the window check runs outside the search.)
  for (;;) {
    Message posted;
    if (!queue.posted->FindFirst(
            [&](const Message& m) { return MatchesFilter(window, first, last, static_cast<HWND>(m.window), m.message); },
            posted, false))
      break;
    auto same = [&](const Message& m) {
      return m.window == posted.window && m.message == posted.message && m.wParam == posted.wParam && m.lParam == posted.lParam;
    };
    if (window_internal::IsWindowHandleValue(posted.window) && !IsWindow(static_cast<HWND>(posted.window))) {
      queue.posted->FindFirst(same, posted, true);
      continue;
    }
    if (take) queue.posted->FindFirst(same, posted, true);
    fill(static_cast<HWND>(posted.window), posted.message, posted.wParam, posted.lParam);
    return true;
  }
  {
    std::lock_guard<std::mutex> guard(queue.lock);
    for (auto it = queue.input.begin(); it != queue.input.end(); ++it) {
      if (!MatchesFilter(window, first, last, it->hwnd, it->message)) continue;
      out = *it;
      if (take) queue.input.erase(it);
      return true;
    }
    if (queue.quit) {
      fill(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
      if (take) queue.quit = false;
      return true;
    }
  }
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    if (HWND paint = FirstPaintWindow(window, first, last, queue.thread, state.topLevels)) {
      fill(paint, WM_PAINT, 0, 0);
      return true;
    }
    for (Timer& timer : queue.timers) {
      if (timer.due > now || !MatchesFilter(window, first, last, timer.window, WM_TIMER)) continue;
      fill(timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc));
      if (take) timer.due = now + std::max<UINT>(timer.interval, 1);
      return true;
    }
  }
  // Nothing: the thread's descriptor stops being readable unless a message is on its way.
  std::lock_guard<std::mutex> guard(queue.lock);
  if (queue.sent.empty() && queue.input.empty() && !queue.quit) queue.posted->ResetHandleIfEmpty();
  return false;
}

namespace {

// How long the thread may wait before its next timer is due (at most a second per wait).
unsigned int WaitLimit(ThreadQueue& queue) {
  WindowState& state = State();
  const std::uint64_t now = Now();
  std::uint64_t limit = 1000;
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  for (const Timer& timer : queue.timers) limit = std::min(limit, timer.due > now ? timer.due - now : 0);
  return static_cast<unsigned int>(limit);
}

}  // namespace

bool WaitMessage() {
  ThreadQueue& queue = MyQueue();
  MSG ignored;
  if (PeekMessage(ignored, nullptr, 0, 0, PM_NOREMOVE)) return true;
  Backend().WatchInput();
  WaitObjectManager::GetInstance().WaitForEvents(WaitLimit(queue), true);
  return true;
}

bool GetMessage(MSG& message, HWND window, UINT first, UINT last) {
  ThreadQueue& queue = MyQueue();
  Backend().WatchInput();
  while (!PeekMessage(message, window, first, last, PM_REMOVE))
    WaitObjectManager::GetInstance().WaitForEvents(WaitLimit(queue), true);
  return message.message != WM_QUIT;
}

bool HasQueuedWork() {
  MSG ignored;
  return PeekMessage(ignored, nullptr, 0, 0, PM_NOREMOVE);
}

void QueueInput(const MSG& message) {
  DWORD thread;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(message.hwnd);
    if (!record) return;
    thread = record->thread;
  }
  std::shared_ptr<ThreadQueue> queue = thread == platform::CurrentThreadId() ? (MyQueue(), currentQueue) : QueueOf(thread);
  if (!queue) return;
  std::lock_guard<std::mutex> guard(queue->lock);
  MSG stamped = message;
  stamped.time = static_cast<DWORD>(Now());
  queue->input.push_back(stamped);
  queue->Wake();
}

LRESULT DispatchMessage(const MSG& message) {
  if (message.message == WM_TIMER && message.lParam) {
    reinterpret_cast<TIMERPROC>(message.lParam)(message.hwnd, WM_TIMER, message.wParam, message.time);
    return 0;
  }
  if (message.hwnd && !window_internal::IsWindowHandleValue(message.hwnd)) {
    // A kernel message target in the same queue.
    if (MessageWindow* target = FindMessageWindow(message.hwnd)) {
      target->WindowProc(Message{message.hwnd, message.message, message.wParam, message.lParam});
      return 0;
    }
    return 0;
  }
  if (!message.hwnd) return 0;
  if (message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN || message.message == WM_MBUTTONDOWN) {
    HWND top = GetTopLevel(message.hwnd);
    if (top && GetActiveWindow() != top &&
        SendMessage(message.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), message.message << 16) != MA_NOACTIVATE)
      SetActiveWindow(top);
  }
  return CallProc(message.hwnd, message.message, message.wParam, message.lParam);
}

bool TranslateMessage(const MSG& message) {
  // Back-ends queue WM_CHAR themselves: key symbols already carry their characters.
  return message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (create && create->lpszName) {
        WindowState& state = State();
        std::lock_guard<std::recursive_mutex> guard(state.tree);
        if (WindowRecord* record = Find(window)) record->text = create->lpszName;
      }
      return 1;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SETTEXT: {
      bool topLevel;
      {
        WindowState& state = State();
        std::lock_guard<std::recursive_mutex> guard(state.tree);
        WindowRecord* record = Find(window);
        if (!record) return 0;
        record->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        topLevel = !record->parent;
      }
      if (topLevel) Notify([&](DisplayBackend& backend) { backend.WindowTextChanged(window); });
      return 1;
    }
    case WM_GETTEXT: {
      WindowState& state = State();
      std::lock_guard<std::recursive_mutex> guard(state.tree);
      WindowRecord* record = Find(window);
      char* buffer = reinterpret_cast<char*>(lParam);
      if (!record || !buffer || wParam == 0) return 0;
      const std::size_t count = std::min(record->text.size(), static_cast<std::size_t>(wParam - 1));
      std::memcpy(buffer, record->text.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: {
      WindowState& state = State();
      std::lock_guard<std::recursive_mutex> guard(state.tree);
      WindowRecord* record = Find(window);
      return record ? static_cast<LRESULT>(record->text.size()) : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = window_internal::ClassBrush(window);
      if (!brush) return 0;
      RECT client;
      GetClientRect(window, client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        HWND focus = GetFocus();
        if (!focus || GetTopLevel(focus) != window) SetFocus(window);
      }
      return 0;
  }
  return 0;
}

static std::array<std::atomic<bool>, 256>& InputKeysDown() {
  static std::array<std::atomic<bool>, 256> down{};
  return down;
}

short GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= 256) return 0;
  return InputKeysDown()[static_cast<std::size_t>(virtualKey)] ? static_cast<short>(0x8000) : 0;
}

long BroadcastSystemMessage(DWORD, DWORD*, UINT message, WPARAM wParam, LPARAM lParam) {
  EnumChildren(nullptr, [&](HWND top) {
    PostMessage(top, message, wParam, lParam);
    return true;
  });
  Backend().Broadcast(message, wParam, lParam);
  return 1;
}

// ---- Painting ----

bool InvalidateRect(HWND window, const RECT* rect, bool erase) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  if (!window) {
    for (HWND top : state.topLevels)
      if (WindowRecord* record = Find(top)) InvalidateTree(record, ClientRectOf(record));
    return true;
  }
  WindowRecord* record = Find(window);
  if (!record) return false;
  RECT area = rect ? *rect : ClientRectOf(record);
  IntersectRect(area, area, ClientRectOf(record));
  InvalidateArea(record, PixelRegion(area), erase);
  return true;
}

bool ValidateRect(HWND window, const RECT* rect) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return false;
  if (rect)
    record->invalid -= PixelRegion(*rect);
  else
    record->invalid = PixelRegion();
  if (record->invalid.Empty()) record->erase = false;
  return true;
}

bool GetUpdateRect(HWND window, RECT* rect, bool) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return false;
  if (rect) *rect = record->invalid.Box();
  return !record->invalid.Empty();
}

bool UpdateWindow(HWND window) {
  bool pending;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return false;
    pending = !record->invalid.Empty() && IsVisibleLocked(record);
  }
  if (pending) CallProc(window, WM_PAINT, 0, 0);
  return true;
}

bool RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags) {
  if (flags & RDW_INVALIDATE) {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* record = Find(window);
    if (!record) return false;
    RECT area = rect ? *rect : ClientRectOf(record);
    if (flags & RDW_ALLCHILDREN)
      InvalidateTree(record, area);
    else
      InvalidateArea(record, PixelRegion(area), flags & RDW_ERASE);
  }
  if (flags & RDW_UPDATENOW) {
    UpdateWindow(window);
    std::vector<HWND> descendants;
    {
      WindowState& state = State();
      std::lock_guard<std::recursive_mutex> guard(state.tree);
      ForEachDescendant(window, [&](HWND child) { descendants.push_back(child); });
    }
    for (HWND child : descendants) UpdateWindow(child);
  }
  return true;
}

// ---- Timers ----

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapseMs, TIMERPROC proc) {
  WindowState& state = State();
  ThreadQueue& queue = MyQueue();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  if (window && !Find(window)) return 0;
  if (!window) id = ++state.nextTimerId;
  const std::uint64_t due = Now() + std::max<UINT>(elapseMs, 1);
  for (Timer& timer : queue.timers) {
    if (timer.window == window && timer.id == id) {
      timer.interval = elapseMs;
      timer.proc = proc;
      timer.due = due;
      return id ? id : 1;
    }
  }
  queue.timers.push_back(Timer{window, id, elapseMs, proc, due});
  return id ? id : 1;
}

bool KillTimer(HWND window, std::uintptr_t id) {
  WindowState& state = State();
  ThreadQueue& queue = MyQueue();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  return std::erase_if(queue.timers, [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

DWORD GetTickCountOfWindows() { return static_cast<DWORD>(Now()); }

void SetWindowClock(std::function<std::uint64_t()> clock) {
  WindowState& state = State();
  std::lock_guard<std::mutex> guard(state.clockLock);
  state.clock = std::move(clock);
}

// ---- Focus, activation, capture ----

HWND SetFocus(HWND window) {
  ThreadQueue& queue = MyQueue();
  HWND old;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    if (window) {
      WindowRecord* record = Find(window);
      if (!record || record->thread != queue.thread || (record->style & WS_DISABLED)) return nullptr;
    }
    old = queue.focus;
    if (old == window) return old;
    queue.focus = window;
  }
  if (window) {
    HWND top = GetTopLevel(window);
    if (GetActiveWindow() != top) {
      WindowState& state = State();
      std::lock_guard<std::recursive_mutex> guard(state.tree);
      queue.active = top;
      state.foreground = top;
    }
  }
  if (old) CallProc(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window && GetFocus() == window) CallProc(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  return MyQueue().focus;
}

HWND SetActiveWindow(HWND window) {
  ThreadQueue& queue = MyQueue();
  HWND old;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    if (window && !Find(window)) return nullptr;
    old = queue.active;
    if (old == window) return old;
    queue.active = window;
    if (window) state.foreground = window;
  }
  if (old) CallProc(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  if (window) CallProc(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  return old;
}

HWND GetActiveWindow() {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  return MyQueue().active;
}

bool SetForegroundWindow(HWND window) { return IsWindow(window) && (SetActiveWindow(window), true); }

HWND GetForegroundWindow() {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  return state.foreground;
}

HWND SetCapture(HWND window) {
  ThreadQueue& queue = MyQueue();
  HWND old;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    old = queue.capture;
    queue.capture = window;
  }
  if (old && old != window) CallProc(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

bool ReleaseCapture() {
  HWND old = SetCapture(nullptr);
  return old != nullptr || true;
}

HWND GetCapture() {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  return MyQueue().capture;
}

bool LockWindowUpdate(HWND) { return true; }

bool GetCursorPos(POINT& point) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  point = state.cursorPos;
  return true;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    old = state.cursor;
    state.cursor = cursor;
  }
  if (old != cursor) Backend().CursorChanged(SystemCursorId(cursor));
  return old;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return Backend().ScreenSize().cx;
    case SM_CYSCREEN: return Backend().ScreenSize().cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
  }
  return 0;
}

// ---- For the drawing layer, back-ends and the driver ----

Surface* WindowSurface(HWND window) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  return record ? record->surface.get() : nullptr;
}

namespace window_internal {

bool HasSentMessages() {
  ThreadQueue& queue = MyQueue();
  std::lock_guard<std::mutex> guard(queue.lock);
  return !queue.sent.empty();
}

bool IsWindowHandleValue(const void* value) {
  const auto number = reinterpret_cast<std::uintptr_t>(value);
  return number >= kHandleBase && (number - kHandleBase) % kHandleStep == 0;
}

bool TargetOf(HWND window, bool clipChildren, DrawTarget& target) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return false;
  HWND top;
  RECT rect = RectInTopLevel(record, top);
  WindowRecord* topRecord = Find(top);
  target.topLevel = top;
  target.surface = topRecord->surface.get();
  target.origin = POINT{rect.left, rect.top};
  PixelRegion visible(rect);
  if (clipChildren)
    for (HWND child : record->children)
      if (WindowRecord* c = Find(child); c && (c->style & WS_VISIBLE)) {
        RECT area = c->rect;
        OffsetRect(area, rect.left, rect.top);
        visible -= PixelRegion(area);
      }
  // Up the tree: each ancestor cuts the area, and the visible siblings above each level cover it.
  for (WindowRecord* level = record; level->parent; level = Find(level->parent)) {
    WindowRecord* parent = Find(level->parent);
    HWND ignored;
    RECT parentRect = RectInTopLevel(parent, ignored);
    visible &= PixelRegion(parentRect);
    for (HWND sibling : parent->children) {
      if (sibling == level->handle) break;
      WindowRecord* s = Find(sibling);
      // Transparent siblings cover nothing: the windows below them draw through.
      if (!s || !(s->style & WS_VISIBLE) || (s->exStyle & WS_EX_TRANSPARENT)) continue;
      RECT area = s->rect;
      OffsetRect(area, parentRect.left, parentRect.top);
      visible -= PixelRegion(area);
    }
  }
  visible &= PixelRegion(RECT{0, 0, topRecord->surface->width, topRecord->surface->height});
  target.visible = std::move(visible);
  return true;
}

PixelRegion TakeUpdate(HWND window, bool& erase) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  if (!record) return PixelRegion();
  PixelRegion update = std::move(record->invalid);
  record->invalid = PixelRegion();
  erase = record->erase;
  record->erase = false;
  return update;
}

void Changed(HWND topLevel, const RECT& dirty) {
  if (!IsRectEmpty(dirty)) Backend().Present(topLevel, dirty);
}

HBRUSH ClassBrush(HWND window) {
  WindowState& state = State();
  std::lock_guard<std::recursive_mutex> guard(state.tree);
  WindowRecord* record = Find(window);
  return record ? record->windowClass->info.hbrBackground : nullptr;
}

HWND InjectMouse(UINT message, POINT screen, WPARAM keys) {
  HWND target;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    state.cursorPos = screen;
    target = nullptr;
    // The capture of any thread takes the mouse.
    for (auto& [thread, weak] : state.queues)
      if (auto queue = weak.lock(); queue && queue->capture) target = queue->capture;
    if (!target) target = DeepestAt(state.topLevels, screen);
    // Disabled windows pass nothing on.
    if (target && !IsWindowEnabled(target)) return nullptr;
  }
  if (!target) return nullptr;
  POINT client = screen;
  ScreenToClient(target, client);
  MSG input;
  input.hwnd = target;
  input.message = message;
  input.wParam = keys;
  input.lParam = message == WM_MOUSEWHEEL ? MAKELPARAM(screen.x, screen.y) : MAKELPARAM(client.x, client.y);
  input.pt = screen;
  QueueInput(input);
  return target;
}

HWND InjectKey(UINT message, WPARAM key, LPARAM data) {
  if (key < 256 && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) InputKeysDown()[key] = true;
  if (key < 256 && (message == WM_KEYUP || message == WM_SYSKEYUP)) InputKeysDown()[key] = false;
  HWND target = nullptr;
  {
    WindowState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.tree);
    WindowRecord* active = Find(state.foreground);
    if (active) {
      auto queue = state.queues.count(active->thread) ? state.queues[active->thread].lock() : nullptr;
      if (queue) target = queue->focus ? queue->focus : queue->active;
    }
  }
  if (!target) return nullptr;
  MSG input;
  input.hwnd = target;
  input.message = message;
  input.wParam = key;
  input.lParam = data;
  QueueInput(input);
  return target;
}

}  // namespace window_internal
