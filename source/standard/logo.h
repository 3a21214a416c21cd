// Busy logos: the registry between a thread's message loop and the logos that show that the
// thread is working.
//
// A logo (the display's logo gadget) derives from `LogoBase`, calls `LogoBase::Add` when it is
// made and `LogoBase::Remove` when it goes. The thread's `LogoContainer`, made on the first
// `Add`, registers `LogoBase::Activity` with the thread's message loop; each activity the loop
// counts starts the animation of every logo registered on that thread, in the order of
// registration. The container goes with the `Remove` that takes out its last logo, or with its
// thread.
//
// Everything is per thread: a logo is added, animated and removed on one thread. The container
// does not own its logos. Nothing throws.
#pragma once

#include <vector>

class LogoBase {
 public:
  virtual void StartAnimation() = 0;
  virtual void StopAnimation() = 0;

  // Appends the logo to the calling thread's container (made on first use); a logo added
  // twice is registered twice.
  static void Add(LogoBase& logo);
  // Takes out the first entry of the logo (stopping it once); then deletes the container when
  // it holds no logo any more. A logo that was never added is not touched.
  static void Remove(LogoBase& logo);
  // The activity callback: `data` names the container (0: none); the count is not used.
  static void Activity(unsigned int data, unsigned int count);

 protected:
  LogoBase() = default;
  ~LogoBase() = default;
};

class LogoContainer {
 public:
  // Registers the activity callback with the calling thread's message loop.
  LogoContainer();
  // Removes the registration; the logos are left alone.
  virtual ~LogoContainer();
  LogoContainer(const LogoContainer&) = delete;
  LogoContainer& operator=(const LogoContainer&) = delete;

  // The calling thread's container, or null; makes nothing.
  static LogoContainer* OfThisThread();

  // The logos in the order of registration (not owned).
  std::vector<LogoBase*> logos;

 private:
  friend class LogoBase;
  // The callback's data word names the container: the loop's data words are 32 bits, too
  // narrow for an address, so each container has a number of its own (never 0).
  unsigned int token_;
};
