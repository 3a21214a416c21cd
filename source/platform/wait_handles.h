// System handles that a thread can wait on, and the wait itself.
//
// A handle is a file descriptor: an event (eventfd in counter mode: one reset clears it, so a
// signal wakes one wait at a time when the waiter resets it), a socket, a pipe, a process
// descriptor, a directory-change descriptor. `WaitForReadable` blocks the calling thread until
// one of several handles is readable (or closed at its far end), or a time-out passes.
// All functions are callable from any thread; none throws. Failures answer false / -1 with the
// reason in errno (see `LastSystemError`).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr int kNoHandle = -1;

// A new event handle, not signalled; kNoHandle on failure.
int CreateEventHandle();
// Signals an event handle.
bool SignalEventHandle(int handle);
// Clears an event handle; true when it was signalled.
bool ResetEventHandle(int handle);

void CloseSystemHandle(int handle);

// The state of one handle after a wait.
enum class HandleState : std::uint8_t { kQuiet = 0, kReadable = 1, kInvalid = 2 };

// Waits at most `timeoutMs` (0: only look) until at least one handle is readable. Fills
// `states` (one per handle) and answers how many handles are not quiet; 0 on time-out, -1 on
// failure. An interrupted wait answers 0.
int WaitForReadable(const int* handles, std::size_t count, HandleState* states, int timeoutMs);

// A connected pair of local stream sockets.
bool CreateSocketPair(int handles[2]);
// Reads or writes bytes of a socket or pipe without blocking; -1 on failure (also when it
// would block).
long ReadHandle(int handle, void* buffer, std::size_t size);
long WriteHandle(int handle, const void* buffer, std::size_t size);

// The calling thread's last system error number.
int LastSystemError();

}  // namespace platform
