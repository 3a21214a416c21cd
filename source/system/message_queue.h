// Thread message queues, message targets and registered messages.
//
// Every thread that runs a message loop has a queue of `Message`s, first in first out, with a
// handle that is readable while the queue holds messages (the wait manager wakes on it). Other
// threads post to it by thread id (`PostThreadMessage`) or by target (`PostMessage`: the target
// goes to the thread it was bound to with `BindMessageTarget`, the calling thread when it is
// not bound). Registered messages get numbers from 0xC000 on, one per name (names compared
// ignoring case), for the life of the process.
//
// `MessageWindow` is a target with its own handler, for headless programs and tests (the
// display layer binds its windows itself). All functions are thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <deque>
#include <functional>

#include "standard/lstring.h"
#include "standard/widths.h"

struct Message {
  void* window = nullptr;        // the target; null for a thread message
  unsigned int message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

// Message numbers of the platform that the kernel handles itself.
inline constexpr unsigned int WM_CLOSE = 0x0010;
inline constexpr unsigned int WM_PAINT = 0x000F;
inline constexpr unsigned int WM_QUIT = 0x0012;
inline constexpr unsigned int WM_NCMOUSEMOVE = 0x00A0;
inline constexpr unsigned int WM_TIMER = 0x0113;
inline constexpr unsigned int WM_SYSTIMER = 0x0118;
inline constexpr unsigned int WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned int WM_USER = 0x0400;

// The number of a registered message (0xC000 and up); the same name always gets the same one.
// 0 for the empty name or when the 16384 numbers are used up.
unsigned int RegisterWindowMessage(const LString& name);
// The name of a registered message number; empty when none.
LString RegisteredMessageName(unsigned int message);
// Where numbers of names not registered yet come from once a desktop shares them between
// processes (the window layer installs one at start): a number of 0xC000 and up, 0 when the
// source cannot give one (the process then numbers the name itself). Null: process-local.
using MessageNumberSource = unsigned int (*)(const LString& name);
void SetMessageNumberSource(MessageNumberSource source);

// Posts a message to a thread's queue; false when the thread has no queue.
bool PostThreadMessage(DWORD threadId, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);
// Posts a message for a target to the queue of the thread the target is bound to.
bool PostMessage(void* window, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);

class MessageWindow;
// Binds a target to a thread (and, for a MessageWindow, its handler); unbinding forgets it.
void BindMessageTarget(void* target, DWORD threadId, MessageWindow* handler);
void UnbindMessageTarget(void* target);
// The handler of a target bound on the calling thread; null otherwise.
MessageWindow* FindMessageWindow(void* target);

// A message target with a handler, bound to the thread that made it.
class MessageWindow {
 public:
  MessageWindow();
  virtual ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  virtual void WindowProc(const Message& message) = 0;
  bool Post(unsigned int message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return PostMessage(this, message, wParam, lParam);
  }
};

// The queue of one thread.
class MessageQueue {
 public:
  // The calling thread's queue, made on first use (and joined to its wait manager's input).
  static MessageQueue& Current();
  // The queue of a thread, when it has one.
  static std::shared_ptr<MessageQueue> OfThread(DWORD threadId);

  explicit MessageQueue(DWORD threadId);
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  bool Post(const Message& message);
  // Takes the oldest message; false when empty.
  bool Take(Message& message);
  // Takes the oldest message with this number; false when there is none.
  bool TakeMessage(unsigned int number, Message& message);
  // Finds the oldest message `match` accepts and copies it out, removing it when `remove`;
  // false when none matches.
  bool FindFirst(const std::function<bool(const Message&)>& match, Message& message, bool remove);
  // Makes the handle readable (a waiter looks at the thread's other input kinds).
  void Signal();
  // Makes the handle unreadable when no message waits (atomically with posting).
  void ResetHandleIfEmpty();
  bool Empty() const;
  std::size_t Count() const;
  // Readable while messages wait.
  int Handle() const { return handle_; }
  DWORD ThreadId() const { return thread_; }

 private:
  const DWORD thread_;
  const int handle_;
  mutable std::mutex lock_;
  std::deque<Message> messages_;
};
