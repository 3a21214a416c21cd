// A library's per-thread data systems: one object of the library's data-system class per
// thread, kept by a thread resource of the runtime kernel under the library's class and
// instance names, made on the thread's first call and deleted when the thread is dropped from
// the thread resources or when the library releases them at its exit.
//
// `ThreadDataSystems<T>` is the holder: define it `constinit` at namespace scope (it is
// trivially destructible, so a library exit may release it). The thread resource itself is
// made once, under the thread resources' lock, on the first call in the process.
//
// `ThreadOwnedDataSystemShut<T>` is the access table's shut for such a library: a `T` belongs
// to its thread, so it is closed and the caller's handle cleared, never deleted; any other data
// system is shut (and deleted) by the database core.
#pragma once

#include <atomic>
#include <memory>

#include "collect/database/data_system.h"
#include "platform/os.h"
#include "standard/check.h"
#include "system/critical_section.h"
#include "system/module_owned.h"
#include "system/thread_resource.h"

template <class T>
class ThreadDataSystems {
 public:
  constexpr ThreadDataSystems(const char* className, const char* instanceName)
      : className(className), instanceName(instanceName) {}
  ThreadDataSystems(const ThreadDataSystems&) = delete;
  ThreadDataSystems& operator=(const ThreadDataSystems&) = delete;

  // The calling thread's object; `made` tells whether this call made it.
  T* Get(bool& made) {
    ThreadResource& threads = Resource();
    const DWORD thread = platform::CurrentThreadId();
    made = ThreadResource::FindResource(thread, threads) == nullptr;
    const GetThreadResourceItem0<T> maker;
    void* item = ThreadResource::AccessResource(thread, threads, maker, &GetThreadResourceItem::Create,
                                                &GetThreadResourceItem0<T>::Destroy, 9999);
    CheckCondition(item == nullptr, kThreadDataSystemsPath, __LINE__, "item != NULL", kPreCondition, true);
    return static_cast<T*>(item);
  }

  // Releases the thread resource and every thread's object with it.
  void Release() {
    seen.store(nullptr, std::memory_order_release);
    resource.Reset();
  }

 private:
  static constexpr const char* kThreadDataSystemsPath = "source\\collect\\database\\thread_data_system";

  ThreadResource& Resource() {
    if (ThreadResource* known = seen.load(std::memory_order_acquire)) return *known;
    _BeginCriticalSection guard(ThreadResource::GetCriticalSection(), nullptr, kThreadDataSystemsPath, __LINE__);
    if (!resource) resource.Reset(std::make_unique<ThreadResource>(className, instanceName));
    seen.store(resource.get(), std::memory_order_release);
    return *resource;
  }

  const char* className;
  const char* instanceName;
  ModuleOwned<ThreadResource> resource;
  std::atomic<ThreadResource*> seen{nullptr};
};

template <class T>
int ThreadOwnedDataSystemShut(DataSystem** place) {
  if (place == nullptr || *place == nullptr) return 0;
  if (dynamic_cast<T*>(*place) == nullptr) return DataSystemShut(place);
  if ((*place)->IsOpen()) DataSystemClose(*place);
  *place = nullptr;
  return 1;
}
