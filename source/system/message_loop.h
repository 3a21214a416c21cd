// The per-thread message loop service and its loop implementations.
//
// `BaseMessageLoop` (one per thread, made on first use) keeps the stack of the loops running on
// its thread: the main loop, nested modal loops, blocks (nested loops that wait for something,
// as `SyncEvent` does) and pump passes. Each running loop has a `LoopStackEntry` on that stack;
// an entry marked done makes its loop end, and when a loop ends onto an entry that is already
// done, the service asks for termination so that loop ends too, until a live entry is reached
// (there the request is withdrawn). `BreakModal` marks every nested loop done and, once the
// unwinding reached the outer loop, delivers a stored message.
//
// The loops themselves are run by the service's implementation, a `MessageLoopImp`: the kernel
// supplies `HeadlessMessageLoop` (wait on the thread's wait manager, pump the thread's message
// queue) for every thread; an application binds its own `AppMessageLoop` derivative in its
// place (the display does), and unbinding restores the headless one.
//
// Threads: everything here runs on the service's own thread (the fatal check
// "threadId == ::GetCurrentThreadId()"), except `TerminateThread`, which any thread may call.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "standard/lstring.h"
#include "standard/widths.h"
#include "system/message_queue.h"

class BaseMessageLoop;

// The implementation side of a thread's loops.
class MessageLoopImp {
 public:
  // What a pump pass handles: kind 2 paint messages only; kind 4 (any other) everything.
  enum PumpType : int { pumpAll = 0, pumpPaint = 2, pumpRemoveAll = 4 };

  virtual ~MessageLoopImp();
  BaseMessageLoop& Parent() const { return parent_; }

  // The kernel's slots.
  virtual void EnableUserInput(bool enable) = 0;
  virtual void EndMessageLoop(int code) = 0;
  virtual void InternalFinishModal(int result, void* window) = 0;
  virtual int MsgBox(unsigned int owner, const char* text, const char* caption, int flags) = 0;
  virtual int Loop() = 0;
  virtual int StartModal(void* window, int flags) = 0;
  virtual void FinishModal(int result) = 0;
  virtual bool PumpMessages(PumpType kind) = 0;
  virtual bool WindowsMessage(const Message& message) = 0;

 protected:
  explicit MessageLoopImp(BaseMessageLoop& parent) : parent_(parent) {}

 private:
  BaseMessageLoop& parent_;
};

// The base of loop implementations: a break flag and result of its own, the kernel's pump and
// message handling. Binds itself to its thread's service on construction (unbinds on
// destruction).
class AppMessageLoop : public MessageLoopImp {
 public:
  AppMessageLoop();
  ~AppMessageLoop() override;

  // Sets the break flag and the result.
  void EndMessageLoop(int code) override;
  // True on a break, a terminating service, a finished innermost loop or a failed background
  // check.
  virtual bool CheckTermination();
  // The kernel's pump (see the .cpp); answers whether a message other than paint, mouse move,
  // non-client mouse move, timer or system timer was seen.
  bool PumpMessages(PumpType kind) override;
  // WM_QUIT ends the loop; the kernel's internal messages are handled; the rest goes to
  // WindowsMessage.
  virtual void ProcessMessage(const Message& message);
  // Thread messages (no target) are offered here first; true when handled.
  virtual bool HandleThreadMessage(const Message& message);
  // The background check of every pass; false ends the loop.
  virtual bool ProcessBackgroundTasks();
  bool PostMessage(void* window, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);
  void InternalFinishModal(int result, void* window) override;

  int Result() const { return result_; }

 protected:
  // For the kernel's own default implementation, which its service owns.
  struct Unbound {};
  AppMessageLoop(BaseMessageLoop& parent, Unbound);
  bool breakFlag_ = false;
  int result_ = 0;

 private:
  bool bound_;
};

// The loop of threads without a user interface (servers, workers, tests): each pass waits up
// to 100 ms on the wait manager (waking for messages) and pumps the queue; a modal run is a
// nested loop; message boxes go to the log and answer Cancel; messages for a `MessageWindow`
// go to its handler.
class HeadlessMessageLoop : public AppMessageLoop {
 public:
  void EnableUserInput(bool) override {}
  int MsgBox(unsigned int owner, const char* text, const char* caption, int flags) override;
  int Loop() override;
  int StartModal(void* window, int flags) override;
  void FinishModal(int result) override;
  bool WindowsMessage(const Message& message) override;

 private:
  friend class BaseMessageLoop;
  explicit HeadlessMessageLoop(BaseMessageLoop& parent);
};

// One entry of a loop stack; made on the stack of the code that runs a loop. Construction
// pushes it (`BeginLoop`), destruction pops it (`EndLoop`).
class LoopStackEntry {
 public:
  enum Kind : int { pumping = 0, blocking = 1, modal = 2, mainLoop = 3 };

  virtual ~LoopStackEntry();
  // Marks the entry done (the end operation).
  virtual void End(MessageLoopImp* imp);
  // The kind-specific operation; every kind answers 0.
  virtual int KindOperation() const { return 0; }

  Kind kind;
  bool done = false;
  int result = -10;  // -10: no result
  LoopStackEntry* previous = nullptr;
  BaseMessageLoop& owner;
  unsigned int handle;

 protected:
  LoopStackEntry(BaseMessageLoop& loop, Kind kind);
  LoopStackEntry(const LoopStackEntry&) = delete;
  LoopStackEntry& operator=(const LoopStackEntry&) = delete;
};

class PumpStackEntry : public LoopStackEntry {
 public:
  explicit PumpStackEntry(BaseMessageLoop& loop) : LoopStackEntry(loop, pumping) {}
};

class BlockStackEntry : public LoopStackEntry {
 public:
  explicit BlockStackEntry(BaseMessageLoop& loop) : LoopStackEntry(loop, blocking) {}
  virtual const char* Blocking() const { return "Blocking"; }
};

class ModalStackEntry : public LoopStackEntry {
 public:
  ModalStackEntry(BaseMessageLoop& loop, void* window) : LoopStackEntry(loop, modal), window_(window) {}
  // Marks the entry done and ends its modal run: InternalFinishModal(-10, window) without a
  // result, FinishModal(result) with one.
  void End(MessageLoopImp* imp) override;

 private:
  void* window_;
};

class MainLoopEntry : public LoopStackEntry {
 public:
  explicit MainLoopEntry(BaseMessageLoop& loop) : LoopStackEntry(loop, mainLoop) {}
};

class BaseMessageLoop {
 public:
  using ActivityCallback = void (*)(unsigned int data, unsigned int count);

  // The calling thread's service, made on first use.
  static BaseMessageLoop& GetInstance();
  // The calling thread's service when it has one; null otherwise.
  static BaseMessageLoop* Find();
  // Asks the loops of a thread to end (as ShouldTerminate(true, true)) and wakes it; false
  // when the thread has no service. Any thread.
  static bool TerminateThread(DWORD threadId);

  ~BaseMessageLoop();
  BaseMessageLoop(const BaseMessageLoop&) = delete;
  BaseMessageLoop& operator=(const BaseMessageLoop&) = delete;

  DWORD ThreadId() const { return threadId_; }
  // The bound implementation, or the headless one; never null.
  MessageLoopImp* Implementation() const { return imp_; }
  // Binds an implementation (null: back to the headless one).
  void SetImplementation(MessageLoopImp* imp);

  // Runs the implementation's loop as the main loop.
  int MainMessageLoop();
  // Runs it as a nested loop; -10 while terminating.
  int CallLoop();

  // Records that the loops are to end and whether a quit message is to be posted.
  void ShouldTerminate(const bool& terminate, const bool& quit);
  // True once the service is terminating.
  bool ShouldTerminate() const { return shouldTerminate_.load(); }

  // Activity callbacks: newest first; removal takes the first match.
  void Add(const unsigned int& data, ActivityCallback callback);
  void Remove(const unsigned int& data);
  void Remove(ActivityCallback callback);
  // Counts activity (skipping 0 when the count wraps) and calls every callback.
  void IncActivity();
  unsigned int ActivityCount() const { return activity_; }

  // The loop stack.
  void BeginLoop(LoopStackEntry& entry);
  // Pops the entry; the one under it becomes the top (see above for what follows).
  void EndLoop(LoopStackEntry& entry);
  LoopStackEntry* Top() const { return top_; }
  unsigned int NestedLoops() const { return nested_; }

  // Runs a nested block until FinishBlock(handle) (the handle is set before the block runs);
  // true when FinishBlock ended it, false when it could not run or was broken off.
  bool StartBlock(unsigned int& handle);
  bool BeginBlock(unsigned int& handle) { return StartBlock(handle); }
  void FinishBlock(const unsigned int& handle);

  // A modal run of `window` (see the .cpp); the handle is set (0 first) before it runs.
  int StartModal(unsigned int& handle, void* window, const int& flags);
  void FinishModal(const unsigned int& handle, const int& result);
  // Ends every nested loop and, once they unwound, delivers the message to the window.
  bool BreakModal(void* window, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);

  // One pass over the thread's waiting messages.
  bool Pump(const MessageLoopImp::PumpType& kind);
  // One pass over waiting messages, signalled objects and due timers (a yield).
  void PumpOnce();

  int MsgBox(unsigned int owner, const char* text, const char* caption, int flags);

  // "pumping", "blocking", "modal", "mainLoop", "unknown".
  static const char* KindName(int kind);

  // The kernel's internal registered messages.
  static unsigned int WMU_SENDBREAKMODALMSG();
  static unsigned int WMU_STOPBLOCK();
  static unsigned int WMU_SHUTAPP();

  // Delivers the message stored by BreakModal (the internal message's handler).
  void DeliverBreakMessage();

 private:
  BaseMessageLoop();
  void CheckThread(int line) const;
  LoopStackEntry* FindEntry(unsigned int handle) const;

  const DWORD threadId_;
  std::unique_ptr<HeadlessMessageLoop> headless_;
  MessageLoopImp* imp_;  // never null once constructed
  LoopStackEntry* top_ = nullptr;
  unsigned int nested_ = 0;
  unsigned int nextHandle_ = 1;
  std::atomic<bool> shouldTerminate_{false};
  std::atomic<bool> quit_{false};
  std::atomic<bool> terminationByLoopStack_{false};
  struct Activity {
    unsigned int data;
    ActivityCallback callback;
  };
  std::vector<Activity> activities_;
  unsigned int activity_ = 0;
  bool breakPending_ = false;
  Message breakMessage_;
};
