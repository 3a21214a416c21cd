// An object that a module's exit function releases.
//
// The C++ runtime destroys function-local statics and namespace-scope objects with destructors
// on its own, in an order that does not follow the module's exit functions: an exit that resets
// such an object may find it already destroyed. A `ModuleOwned<T>` is constant-initialised and
// trivially destructible, so the runtime never touches it; the object it holds lives until the
// exit function calls `Reset()`, and is otherwise left to the end of the process.
//
// Define it at namespace scope (`constinit ModuleOwned<T> x;`). Not thread-safe on its own: the
// caller locks where threads share it.
#pragma once

#include <memory>
#include <type_traits>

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

  // Takes `replacement` and deletes what was held before.
  void Reset(std::unique_ptr<T> replacement = nullptr) {
    T* previous = object;
    object = replacement.release();
    delete previous;
  }

 private:
  T* object = nullptr;
};

static_assert(std::is_trivially_destructible_v<ModuleOwned<int>>);
