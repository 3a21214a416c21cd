#include "system/message_queue.h"

#include <atomic>
#include <map>
#include <vector>

#include "platform/os.h"
#include "platform/wait_handles.h"
#include "system/wait_manager.h"

namespace {

constexpr unsigned int kFirstRegistered = 0xC000;
constexpr unsigned int kLastRegistered = 0xFFFF;

struct Registry {
  std::mutex lock;
  std::map<DWORD, std::weak_ptr<MessageQueue>> queues;
  struct Target {
    DWORD thread;
    MessageWindow* handler;
  };
  std::map<void*, Target> targets;
  std::vector<LString> registeredNames;  // index = number - 0xC000
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

thread_local std::shared_ptr<MessageQueue> threadQueue;

std::atomic<MessageNumberSource> messageNumberSource{nullptr};

}  // namespace

unsigned int RegisterWindowMessage(const LString& name) {
  if (name.empty()) return 0;
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  for (std::size_t i = 0; i < registry.registeredNames.size(); ++i)
    if (registry.registeredNames[i].icompare(name) == 0) return kFirstRegistered + static_cast<unsigned int>(i);
  // A desktop-wide number: the local table grows to it, holes keep empty names (which no
  // lookup matches, the empty name being refused above).
  if (MessageNumberSource source = messageNumberSource.load()) {
    const unsigned int number = source(name);
    if (number >= kFirstRegistered && number <= kLastRegistered) {
      const std::size_t index = number - kFirstRegistered;
      if (index >= registry.registeredNames.size()) registry.registeredNames.resize(index + 1);
      if (registry.registeredNames[index].empty()) {
        registry.registeredNames[index] = name;
        return number;
      }
    }
  }
  if (kFirstRegistered + registry.registeredNames.size() > kLastRegistered) return 0;
  registry.registeredNames.push_back(name);
  return kFirstRegistered + static_cast<unsigned int>(registry.registeredNames.size() - 1);
}

void SetMessageNumberSource(MessageNumberSource source) { messageNumberSource.store(source); }

LString RegisteredMessageName(unsigned int message) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  if (message < kFirstRegistered || message - kFirstRegistered >= registry.registeredNames.size()) return LString();
  return registry.registeredNames[message - kFirstRegistered];
}

bool PostThreadMessage(DWORD threadId, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) {
  std::shared_ptr<MessageQueue> queue = MessageQueue::OfThread(threadId);
  return queue && queue->Post(Message{nullptr, message, wParam, lParam});
}

bool PostMessage(void* window, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) {
  DWORD thread = platform::CurrentThreadId();
  {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    auto found = registry.targets.find(window);
    if (found != registry.targets.end()) thread = found->second.thread;
  }
  if (thread == platform::CurrentThreadId()) return MessageQueue::Current().Post(Message{window, message, wParam, lParam});
  std::shared_ptr<MessageQueue> queue = MessageQueue::OfThread(thread);
  return queue && queue->Post(Message{window, message, wParam, lParam});
}

void BindMessageTarget(void* target, DWORD threadId, MessageWindow* handler) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  registry.targets[target] = Registry::Target{threadId, handler};
}

void UnbindMessageTarget(void* target) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  registry.targets.erase(target);
}

MessageWindow* FindMessageWindow(void* target) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  auto found = registry.targets.find(target);
  if (found == registry.targets.end() || found->second.thread != platform::CurrentThreadId()) return nullptr;
  return found->second.handler;
}

MessageWindow::MessageWindow() { BindMessageTarget(this, platform::CurrentThreadId(), this); }

MessageWindow::~MessageWindow() { UnbindMessageTarget(this); }

// ---- MessageQueue ----

MessageQueue& MessageQueue::Current() {
  if (!threadQueue) {
    // The wait manager first, so that it outlives the queue at the thread's end.
    WaitObjectManager& manager = WaitObjectManager::GetInstance();
    const DWORD thread = platform::CurrentThreadId();
    threadQueue = std::make_shared<MessageQueue>(thread);
    {
      Registry& registry = TheRegistry();
      std::lock_guard<std::mutex> lock(registry.lock);
      registry.queues[thread] = threadQueue;
    }
    manager.SetInputHandle(threadQueue->Handle());
  }
  return *threadQueue;
}

std::shared_ptr<MessageQueue> MessageQueue::OfThread(DWORD threadId) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  auto found = registry.queues.find(threadId);
  return found == registry.queues.end() ? nullptr : found->second.lock();
}

MessageQueue::MessageQueue(DWORD threadId) : thread_(threadId), handle_(platform::CreateEventHandle()) {}

MessageQueue::~MessageQueue() {
  {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    auto found = registry.queues.find(thread_);
    if (found != registry.queues.end() && found->second.expired()) registry.queues.erase(found);
  }
  platform::CloseSystemHandle(handle_);
}

bool MessageQueue::Post(const Message& message) {
  std::lock_guard<std::mutex> lock(lock_);
  messages_.push_back(message);
  if (messages_.size() == 1) platform::SignalEventHandle(handle_);
  return true;
}

bool MessageQueue::Take(Message& message) {
  std::lock_guard<std::mutex> lock(lock_);
  if (messages_.empty()) return false;
  message = messages_.front();
  messages_.pop_front();
  if (messages_.empty()) platform::ResetEventHandle(handle_);
  return true;
}

bool MessageQueue::TakeMessage(unsigned int number, Message& message) {
  std::lock_guard<std::mutex> lock(lock_);
  for (auto it = messages_.begin(); it != messages_.end(); ++it) {
    if (it->message != number) continue;
    message = *it;
    messages_.erase(it);
    if (messages_.empty()) platform::ResetEventHandle(handle_);
    return true;
  }
  return false;
}

bool MessageQueue::FindFirst(const std::function<bool(const Message&)>& match, Message& message, bool remove) {
  std::lock_guard<std::mutex> lock(lock_);
  for (auto it = messages_.begin(); it != messages_.end(); ++it) {
    if (!match(*it)) continue;
    message = *it;
    if (remove) {
      messages_.erase(it);
      if (messages_.empty()) platform::ResetEventHandle(handle_);
    }
    return true;
  }
  return false;
}

void MessageQueue::Signal() {
  std::lock_guard<std::mutex> lock(lock_);
  platform::SignalEventHandle(handle_);
}

void MessageQueue::ResetHandleIfEmpty() {
  std::lock_guard<std::mutex> lock(lock_);
  if (messages_.empty()) platform::ResetEventHandle(handle_);
}

bool MessageQueue::Empty() const {
  std::lock_guard<std::mutex> lock(lock_);
  return messages_.empty();
}

std::size_t MessageQueue::Count() const {
  std::lock_guard<std::mutex> lock(lock_);
  return messages_.size();
}
