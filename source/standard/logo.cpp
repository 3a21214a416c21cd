#include "standard/logo.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/os.h"
#include "system/class_init.h"
#include "system/critical_section.h"
#include "system/message_loop.h"
#include "system/thread_resource.h"

#define kSourcePath "source\\standard\\logo"

namespace {

std::atomic<unsigned int> nextToken{1};

unsigned int NewToken() {
  unsigned int token = nextToken.fetch_add(1);
  while (token == 0) token = nextToken.fetch_add(1);
  return token;
}

// The per-thread item "LogoContainer::logos", made on first use under the table's lock.
std::atomic<ThreadResource*> resource{nullptr};

ThreadResource& LogoResource() {
  ThreadResource* held = resource.load();
  if (held == nullptr) {
    _BeginCriticalSection hold(ThreadResource::GetCriticalSection(), nullptr, kSourcePath, __LINE__);
    held = resource.load();
    if (held == nullptr) {
      held = new ThreadResource("LogoContainer", "logos");
      resource.store(held);
    }
  }
  return *held;
}

// Made when the library starts (or on an earlier first use), so that the thread-resource table
// it enters is made before the library's exit step and still exists when that step deletes it.
void MakeResource() { LogoResource(); }

void DeleteResource() {
  std::unique_ptr<ThreadResource> owned(resource.exchange(nullptr));
}

baseClassInit logoResource(&MakeResource, &DeleteResource, 1100, kSourcePath, __LINE__);

_GetThreadResourceItem<LogoContainer> factory;

}  // namespace

LogoContainer::LogoContainer() : token_(NewToken()) {
  BaseMessageLoop::GetInstance().Add(token_, &LogoBase::Activity);
}

LogoContainer::~LogoContainer() {
  if (BaseMessageLoop* loop = BaseMessageLoop::Find()) loop->Remove(token_);
  logos.clear();
}

LogoContainer* LogoContainer::OfThisThread() {
  if (resource.load() == nullptr) return nullptr;
  return static_cast<LogoContainer*>(ThreadResource::FindResource(platform::CurrentThreadId(), LogoResource()));
}

void LogoBase::Add(LogoBase& logo) {
  void* item = ThreadResource::AccessResource(platform::CurrentThreadId(), LogoResource(), factory,
                                              &_GetThreadResourceItem<LogoContainer>::Destroy);
  static_cast<LogoContainer*>(item)->logos.push_back(&logo);
}

void LogoBase::Remove(LogoBase& logo) {
  LogoContainer* container = LogoContainer::OfThisThread();
  if (container == nullptr) return;
  auto found = std::find(container->logos.begin(), container->logos.end(), &logo);
  if (found != container->logos.end()) {
    logo.StopAnimation();
    container->logos.erase(found);
  }
  if (container->logos.empty())
    ThreadResource::SetResource(platform::CurrentThreadId(), LogoResource(),
                                &_GetThreadResourceItem<LogoContainer>::Destroy, nullptr);
}

void LogoBase::Activity(unsigned int data, unsigned int) {
  if (data == 0) return;
  // A logo may add or remove logos while it starts: the list is looked at afresh each time.
  for (std::size_t i = 0;; ++i) {
    LogoContainer* container = LogoContainer::OfThisThread();
    if (container == nullptr || container->token_ != data || i >= container->logos.size()) return;
    container->logos[i]->StartAnimation();
  }
}
