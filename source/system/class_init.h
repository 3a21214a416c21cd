// Ordered static initialisers of a module.
//
// A `baseClassInit` object, defined at namespace scope, enters an (init, exit, priority) triple
// into the table of the module it is compiled into; every module carries its own table (at most
// 1024 entries). When the module starts, after all its static constructors ran, the init
// functions run once in ascending priority compared as unsigned 32-bit numbers (so -2 runs just
// before -1, after every non-negative priority), equal priorities in registration order. When
// the module stops, the exit functions run in exactly the reverse order.
//
// An init or exit function that throws is logged and the others still run. A registration made
// after the module started is a failed fatal check.
#pragma once

class baseClassInit {
 public:
  using Function = void (*)();
  baseClassInit(Function init, Function exit, unsigned int priority, const char* sourcePath, int line);
  ~baseClassInit() = default;
  baseClassInit(const baseClassInit&) = delete;
  baseClassInit& operator=(const baseClassInit&) = delete;
};

// The most registrations one module may make.
inline constexpr unsigned int kMaxClassInits = 1024;
