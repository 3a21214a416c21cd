#include "system/message_loop.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "system/message_box.h"
#include "system/wait_manager.h"

#define kSourcePath "source\\system\\msgloop"

namespace {

constexpr int kNoResult = -10;
constexpr unsigned int kMostMessagesPerPump = 50;
constexpr unsigned int kMostPaintsPerPump = 21;
constexpr unsigned int kWaitPerPassMs = 100;

// The services by thread, for termination requests from other threads.
std::mutex& ServicesLock() {
  static std::mutex lock;
  return lock;
}
std::map<DWORD, BaseMessageLoop*>& Services() {
  static std::map<DWORD, BaseMessageLoop*> services;
  return services;
}

thread_local std::unique_ptr<BaseMessageLoop> threadLoop;

bool IsBackgroundMessage(unsigned int message) {
  return message == WM_PAINT || message == WM_NCMOUSEMOVE || message == WM_TIMER || message == WM_SYSTIMER ||
         message == WM_MOUSEMOVE;
}

}  // namespace

// ---- MessageLoopImp, AppMessageLoop ----

MessageLoopImp::~MessageLoopImp() = default;

AppMessageLoop::AppMessageLoop() : MessageLoopImp(BaseMessageLoop::GetInstance()), bound_(true) {
  Parent().SetImplementation(this);
}

AppMessageLoop::AppMessageLoop(BaseMessageLoop& parent, Unbound) : MessageLoopImp(parent), bound_(false) {}

AppMessageLoop::~AppMessageLoop() {
  if (bound_ && Parent().Implementation() == this) Parent().SetImplementation(nullptr);
}

void AppMessageLoop::EndMessageLoop(int code) {
  breakFlag_ = true;
  result_ = code;
}

bool AppMessageLoop::CheckTermination() {
  const LoopStackEntry* top = Parent().Top();
  return breakFlag_ || Parent().ShouldTerminate() || (top && top->done) || !ProcessBackgroundTasks();
}

bool AppMessageLoop::ProcessBackgroundTasks() { return true; }

bool AppMessageLoop::HandleThreadMessage(const Message&) { return false; }

bool AppMessageLoop::PostMessage(void* window, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) {
  return ::PostMessage(window, message, wParam, lParam);
}

void AppMessageLoop::InternalFinishModal(int result, void*) { FinishModal(result); }

bool AppMessageLoop::PumpMessages(PumpType kind) {
  MessageQueue& queue = MessageQueue::Current();
  Message message;
  if (kind == pumpPaint) {
    for (unsigned int i = 0; i < kMostPaintsPerPump && queue.TakeMessage(WM_PAINT, message); ++i)
      WindowsMessage(message);
    return false;
  }
  unsigned int count = 0;
  bool significant = false;
  while (queue.Take(message)) {
    if (message.window || !HandleThreadMessage(message)) ProcessMessage(message);
    if (!IsBackgroundMessage(message.message)) significant = true;
    if (++count > kMostMessagesPerPump || CheckTermination()) break;
  }
  if (significant) Parent().IncActivity();
  return significant;
}

void AppMessageLoop::ProcessMessage(const Message& message) {
  if (message.message == WM_QUIT) {
    // Every loop of the stack ends: the outer ones see the message again.
    if (Parent().NestedLoops() > 1) PostThreadMessage(Parent().ThreadId(), WM_QUIT, message.wParam, message.lParam);
    EndMessageLoop(static_cast<int>(message.wParam));
    return;
  }
  if (message.message == BaseMessageLoop::WMU_SENDBREAKMODALMSG()) {
    Parent().DeliverBreakMessage();
    return;
  }
  if (message.message == BaseMessageLoop::WMU_STOPBLOCK()) {
    Parent().FinishBlock(static_cast<unsigned int>(message.wParam));
    return;
  }
  WindowsMessage(message);
}

// ---- HeadlessMessageLoop ----

HeadlessMessageLoop::HeadlessMessageLoop(BaseMessageLoop& parent) : AppMessageLoop(parent, Unbound{}) {}

int HeadlessMessageLoop::MsgBox(unsigned int, const char* text, const char* caption, int) {
  DebugString(LString(caption) + ": " + text, kSourcePath, __LINE__);
  return IDCANCEL;
}

int HeadlessMessageLoop::Loop() {
  result_ = 0;
  if (Parent().ShouldTerminate()) return 0;
  while (!CheckTermination()) {
    if (WaitObjectManager::GetInstance().WaitForEvents(kWaitPerPassMs, true) == WaitObjectManager::kCannotWait) {
      DebugString("HeadlessMessageLoop::Loop: wait error", kSourcePath, __LINE__);
      EndMessageLoop(0);
      break;
    }
    PumpMessages(pumpRemoveAll);
  }
  breakFlag_ = false;
  return result_;
}

int HeadlessMessageLoop::StartModal(void*, int) { return Parent().CallLoop(); }

void HeadlessMessageLoop::FinishModal(int result) { EndMessageLoop(result); }

bool HeadlessMessageLoop::WindowsMessage(const Message& message) {
  MessageWindow* window = FindMessageWindow(message.window);
  if (!window) return false;
  window->WindowProc(message);
  return true;
}

// ---- Loop stack entries ----

LoopStackEntry::LoopStackEntry(BaseMessageLoop& loop, Kind k) : kind(k), owner(loop), handle(0) {
  owner.BeginLoop(*this);
}

LoopStackEntry::~LoopStackEntry() { owner.EndLoop(*this); }

void LoopStackEntry::End(MessageLoopImp*) { done = true; }

void ModalStackEntry::End(MessageLoopImp* imp) {
  done = true;
  if (!imp) return;
  if (result == kNoResult)
    imp->InternalFinishModal(kNoResult, window_);
  else
    imp->FinishModal(result);
}

// ---- BaseMessageLoop ----

BaseMessageLoop::BaseMessageLoop() : threadId_(platform::CurrentThreadId()), imp_(nullptr) {
  MessageQueue::Current();  // the queue (and the wait manager) outlive the service
  headless_.reset(new HeadlessMessageLoop(*this));
  imp_ = headless_.get();
  std::lock_guard<std::mutex> lock(ServicesLock());
  Services()[threadId_] = this;
}

BaseMessageLoop::~BaseMessageLoop() {
  std::lock_guard<std::mutex> lock(ServicesLock());
  auto found = Services().find(threadId_);
  if (found != Services().end() && found->second == this) Services().erase(found);
}

BaseMessageLoop& BaseMessageLoop::GetInstance() {
  if (!threadLoop) threadLoop.reset(new BaseMessageLoop());
  return *threadLoop;
}

BaseMessageLoop* BaseMessageLoop::Find() { return threadLoop.get(); }

bool BaseMessageLoop::TerminateThread(DWORD threadId) {
  std::lock_guard<std::mutex> lock(ServicesLock());
  auto found = Services().find(threadId);
  if (found == Services().end()) return false;
  found->second->ShouldTerminate(true, true);
  return true;
}

void BaseMessageLoop::SetImplementation(MessageLoopImp* imp) { imp_ = imp ? imp : headless_.get(); }

void BaseMessageLoop::CheckThread(int line) const {
  CheckCondition(platform::CurrentThreadId() != threadId_, kSourcePath, line, "threadId == ::GetCurrentThreadId()",
                 kPreCondition, true);
}

int BaseMessageLoop::MainMessageLoop() {
  CheckThread(__LINE__);
  MainLoopEntry entry(*this);
  return imp_->Loop();
}

int BaseMessageLoop::CallLoop() {
  CheckThread(__LINE__);
  if (shouldTerminate_) return kNoResult;
  return imp_->Loop();
}

void BaseMessageLoop::ShouldTerminate(const bool& terminate, const bool& quit) {
  shouldTerminate_ = terminate;
  quit_ = quit;
  terminationByLoopStack_ = false;
  if (terminate && quit) PostThreadMessage(threadId_, WM_QUIT, 0, 0);
  WaitObjectManager::WakeThread(threadId_);
}

void BaseMessageLoop::Add(const unsigned int& data, ActivityCallback callback) {
  activities_.insert(activities_.begin(), Activity{data, callback});
}

void BaseMessageLoop::Remove(const unsigned int& data) {
  auto found = std::find_if(activities_.begin(), activities_.end(), [&](const Activity& a) { return a.data == data; });
  if (found != activities_.end()) activities_.erase(found);
}

void BaseMessageLoop::Remove(ActivityCallback callback) {
  auto found = std::find_if(activities_.begin(), activities_.end(),
                            [&](const Activity& a) { return a.callback == callback; });
  if (found != activities_.end()) activities_.erase(found);
}

void BaseMessageLoop::IncActivity() {
  if (++activity_ == 0) activity_ = 1;
  const std::vector<Activity> callbacks = activities_;  // a callback may add or remove
  for (const Activity& activity : callbacks) activity.callback(activity.data, activity_);
}

void BaseMessageLoop::BeginLoop(LoopStackEntry& entry) {
  entry.previous = top_;
  entry.handle = nextHandle_++;
  if (nextHandle_ == 0) nextHandle_ = 1;
  top_ = &entry;
  if (entry.kind != LoopStackEntry::pumping) ++nested_;
}

void BaseMessageLoop::EndLoop(LoopStackEntry& entry) {
  if (entry.kind != LoopStackEntry::pumping && nested_ > 0) --nested_;
  if (top_ != &entry) {
    // Popped out of order: take it out of the chain where it is.
    DebugString("BaseMessageLoop::EndLoop: Warning - loop stack entry is not the top entry", kSourcePath, __LINE__);
    for (LoopStackEntry* above = top_; above; above = above->previous)
      if (above->previous == &entry) above->previous = entry.previous;
    return;
  }
  top_ = entry.previous;
  if (top_ && top_->done) {
    // The loop below has been finished as well: have it end too.
    shouldTerminate_ = true;
    terminationByLoopStack_ = true;
    return;
  }
  if (terminationByLoopStack_) {
    shouldTerminate_ = false;
    terminationByLoopStack_ = false;
  }
  if (breakPending_) {
    for (const LoopStackEntry* e = top_; e; e = e->previous)
      if (e->done) return;
    breakPending_ = false;
    PostThreadMessage(threadId_, WMU_SENDBREAKMODALMSG(), 0, 0);
  }
}

LoopStackEntry* BaseMessageLoop::FindEntry(unsigned int handle) const {
  for (LoopStackEntry* entry = top_; entry; entry = entry->previous)
    if (entry->handle == handle) return entry;
  return nullptr;
}

bool BaseMessageLoop::StartBlock(unsigned int& handle) {
  handle = 0;
  CheckThread(__LINE__);
  if (shouldTerminate_) return false;
  BlockStackEntry entry(*this);
  handle = entry.handle;
  imp_->Loop();
  return entry.done && entry.result == 0;
}

void BaseMessageLoop::FinishBlock(const unsigned int& handle) {
  CheckThread(__LINE__);
  LoopStackEntry* entry = FindEntry(handle);
  if (!entry || entry->kind != LoopStackEntry::blocking) return;
  entry->result = 0;
  entry->End(imp_);
}

int BaseMessageLoop::StartModal(unsigned int& handle, void* window, const int& flags) {
  handle = 0;
  CheckThread(__LINE__);
  if (shouldTerminate_ && terminationByLoopStack_) {
    DebugString("BaseMessageLoop::StartModal: Warning - shouldTerminate && shouldTerminateSetByLoopStackTermination - "
                "should be OK - resetting shouldTerminate",
                kSourcePath, __LINE__);
    shouldTerminate_ = false;
    terminationByLoopStack_ = false;
  }
  Message stale;
  while (MessageQueue::Current().TakeMessage(WMU_SENDBREAKMODALMSG(), stale))
    DebugString("BaseMessageLoop::StartModal: Warning - had WMU_SENDBREAKMODALMSG in message queue - removed",
                kSourcePath, __LINE__);
  if (shouldTerminate_) return kNoResult;
  ModalStackEntry entry(*this, window);
  handle = entry.handle;
  imp_->StartModal(window, flags);
  return entry.result;
}

void BaseMessageLoop::FinishModal(const unsigned int& handle, const int& result) {
  CheckThread(__LINE__);
  LoopStackEntry* entry = FindEntry(handle);
  if (!entry || entry->kind != LoopStackEntry::modal) return;
  entry->result = result;
  if (entry == top_)
    entry->End(imp_);
  else
    entry->done = true;  // it ends when the loops above it have unwound
}

bool BaseMessageLoop::BreakModal(void* window, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) {
  CheckThread(__LINE__);
  breakMessage_ = Message{window, message, wParam, lParam};
  breakPending_ = true;
  imp_->EnableUserInput(false);
  bool nested = false;
  for (LoopStackEntry* entry = top_; entry; entry = entry->previous) {
    if (entry->kind != LoopStackEntry::blocking && entry->kind != LoopStackEntry::modal) continue;
    nested = true;
    if (entry == top_)
      entry->End(imp_);
    else
      entry->done = true;
  }
  if (!nested) {
    breakPending_ = false;
    PostThreadMessage(threadId_, WMU_SENDBREAKMODALMSG(), 0, 0);
  }
  WaitObjectManager::GetInstance().Wake();
  return true;
}

void BaseMessageLoop::DeliverBreakMessage() {
  ::PostMessage(breakMessage_.window, breakMessage_.message, breakMessage_.wParam, breakMessage_.lParam);
}

bool BaseMessageLoop::Pump(const MessageLoopImp::PumpType& kind) {
  CheckThread(__LINE__);
  PumpStackEntry entry(*this);
  return imp_->PumpMessages(kind);
}

void BaseMessageLoop::PumpOnce() {
  PumpStackEntry entry(*this);
  WaitObjectManager::GetInstance().WaitForEvents(0, true);
  imp_->PumpMessages(MessageLoopImp::pumpRemoveAll);
}

int BaseMessageLoop::MsgBox(unsigned int owner, const char* text, const char* caption, int flags) {
  CheckThread(__LINE__);
  return imp_->MsgBox(owner, text, caption, flags);
}

const char* BaseMessageLoop::KindName(int kind) {
  switch (kind) {
    case LoopStackEntry::pumping: return "pumping";
    case LoopStackEntry::blocking: return "blocking";
    case LoopStackEntry::modal: return "modal";
    case LoopStackEntry::mainLoop: return "mainLoop";
    default: return "unknown";
  }
}

unsigned int BaseMessageLoop::WMU_SENDBREAKMODALMSG() {
  static const unsigned int number = RegisterWindowMessage("WMU_SENDBREAKMODALMSG");
  return number;
}

unsigned int BaseMessageLoop::WMU_STOPBLOCK() {
  static const unsigned int number = RegisterWindowMessage("WMU_STOPBLOCK");
  return number;
}

unsigned int BaseMessageLoop::WMU_SHUTAPP() {
  static const unsigned int number = RegisterWindowMessage("WMU_SHUTAPP");
  return number;
}
