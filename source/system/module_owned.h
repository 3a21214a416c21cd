// Holders for what a module's exit functions touch.
//
// The C++ runtime destroys function-local statics and namespace-scope objects with destructors
// on its own, in an order that does not follow the module's exit functions: a function-local
// static made after the module started is destroyed before the exits run, so an exit that
// touches it uses a dead object. Everything an exit function touches is therefore either
// trivially destructible (atomics, plain pointers, `std::mutex`), or held in one of these two
// holders, which are trivially destructible themselves:
//
// - `ModuleOwned<T>`: an object the exit releases. Constant-initialised; the object it holds
//   lives until `Reset()`. Define it `constinit` at namespace scope or as a static member.
// - `ProcessLifetime<T>`: an object (a lock, a registry) that exits may use and that lives until
//   the process ends; it is built on first use like any static and never destroyed.
//
// Neither locks: the caller locks where threads share the object.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
class ModuleOwned {
 public:
  constexpr ModuleOwned() = default;
  ModuleOwned(const ModuleOwned&) = delete;
  ModuleOwned& operator=(const ModuleOwned&) = delete;

  T* get() const { return object; }
  T* operator->() const { return object; }
  T& operator*() const { return *object; }
  explicit operator bool() const { return object != nullptr; }
  bool operator==(std::nullptr_t) const { return object == nullptr; }

  // Takes `replacement` and deletes what was held before.
  void Reset(std::unique_ptr<T> replacement = nullptr) {
    T* previous = object;
    object = replacement.release();
    delete previous;
  }

 private:
  T* object = nullptr;
};

template <class T>
class ProcessLifetime {
 public:
  template <class... Args>
  explicit ProcessLifetime(Args&&... args) {
    new (storage) T(std::forward<Args>(args)...);
  }
  ProcessLifetime(const ProcessLifetime&) = delete;
  ProcessLifetime& operator=(const ProcessLifetime&) = delete;

  T& get() { return *std::launder(reinterpret_cast<T*>(storage)); }
  T* operator->() { return &get(); }

 private:
  alignas(T) unsigned char storage[sizeof(T)];
};

static_assert(std::is_trivially_destructible_v<ModuleOwned<int>>);
static_assert(std::is_trivially_destructible_v<ProcessLifetime<int>>);
