// A forked copy of the running process that runs one function, with a two-way byte channel
// to its parent. Used where behaviour between two processes must be shown (file sharing).
//
// The child runs `body` and ends with its result as exit status, without running the
// parent's static destructors or exit handlers. Fork only where no other thread holds a lock
// the child needs. The object waits for the child when it is destroyed.
#pragma once

#include <functional>

namespace platform {

class ChildProcess;

// The child's end of the channel.
class ParentChannel {
 public:
  // Sends one byte to the parent; false when the parent is gone.
  bool Send(char byte);
  // Waits for one byte from the parent; false when the parent closed its end.
  bool Receive(char& byte);

 private:
  friend class ChildProcess;
  int in_ = -1, out_ = -1;
};

class ChildProcess {
 public:
  explicit ChildProcess(const std::function<int(ParentChannel&)>& body);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether the fork succeeded.
  bool Started() const { return pid_ > 0; }
  bool Send(char byte);
  // Waits for one byte from the child; false when the child ended first.
  bool Receive(char& byte);
  // Waits for the child to end: its exit status, or -1 when it did not end normally.
  int Wait();

 private:
  int pid_ = -1;
  int in_ = -1, out_ = -1;
  int status_ = -1;
};

}  // namespace platform
