#include "system/sync_event.h"

#include "platform/file_system.h"
#include "standard/debug_log.h"
#include "standard/file_base.h"
#include "system/class_init.h"
#include "system/message_loop.h"
#include "system/yield.h"

#define kSourcePath "source\\system\\syncevnt"

SyncEvent::SyncEvent() : timer_(this, Timer::once), alive_(std::make_shared<bool>(true)) {
  event_.AddWaitNotifier(*this, &SyncEvent::EventSet);
}

SyncEvent::~SyncEvent() {
  *alive_ = false;
  if (running_) EndBlock();
}

bool SyncEvent::BeforeRun() { return true; }

void SyncEvent::AfterRun() {}

bool SyncEvent::Run(const unsigned int& milliseconds) {
  completed_ = timedOut_ = aborted_ = false;
  if (!BeforeRun()) return false;
  const std::shared_ptr<bool> alive = alive_;
  running_ = true;
  event_.AsyncWait(true);
  timer_.SetTimer(milliseconds);
  timer_.StartTimer();
  const bool ran = BaseMessageLoop::GetInstance().StartBlock(block_);
  if (!*alive) {
    DebugString("Warning: SyncEvent has been stopped (destroyed) - returning", kSourcePath, __LINE__);
    return false;
  }
  running_ = false;
  block_ = 0;
  timer_.StopTimer();
  event_.CancelAsyncWait();
  if (!ran && !completed_ && !timedOut_) aborted_ = true;  // the loop was broken off or could not run
  if (Ok()) AfterRun();
  return Ok();
}

void SyncEvent::Complete() {
  if (timedOut_ || aborted_) return;
  completed_ = true;
  if (running_) EndBlock();
}

void SyncEvent::Abort() {
  if (completed_ || timedOut_) return;
  aborted_ = true;
  if (running_) EndBlock();
}

void SyncEvent::TimeOut(Timer&) {
  if (completed_ || aborted_) return;
  timedOut_ = true;
  EndBlock();
}

void SyncEvent::EventSet(WaitableObject&) { Complete(); }

void SyncEvent::EndBlock() {
  if (block_ != 0) BaseMessageLoop::GetInstance().FinishBlock(block_);
}

namespace {

// The wait between two attempts to open a file: a SyncEvent wait, so the thread's messages,
// timers and other waits keep being handled, when the thread runs a message loop and may
// yield; a plain sleep otherwise.
void WaitKeepingTheLoopRunning(unsigned int milliseconds) {
  if (BaseMessageLoop::Find() && !StopYield::Active()) {
    SyncEvent wait;
    wait.Run(milliseconds);
    return;
  }
  platform::SleepMilliseconds(milliseconds);
}

FileBase::RetryWait previousRetryWait = nullptr;

void InstallRetryWait() { previousRetryWait = FileBase::SetRetryWait(&WaitKeepingTheLoopRunning); }
void RemoveRetryWait() { FileBase::SetRetryWait(previousRetryWait); }

baseClassInit retryWaitRegistration(InstallRetryWait, RemoveRetryWait, 1000, kSourcePath, __LINE__);

}  // namespace
