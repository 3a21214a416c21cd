// Test helper: a file on disk whose writes stop, fail or are cut short on purpose, to test
// what a writer leaves behind when it is killed or its disk fails part-way.
//
// Until `Arm` it is a plain `PhysicalFile`. Once armed it counts writes and bytes; the write
// that would pass the plan's write count or byte count meets the fault:
// - stop: the bytes up to the byte count are written (none when the write count ends it) and
//   `WriterStopped` is thrown; every later write throws it too and writes nothing, as if the
//   process had been killed in that write;
// - fail: the same bytes are written and `Xmsg` "injected write failure" is thrown; later
//   writes go through, as after a disk that failed once.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "standard/exceptions.h"
#include "standard/file_base.h"

namespace testing_support {

// What a stopped writer throws: nothing in the code under test is meant to catch it.
struct WriterStopped {};

class FaultyFile : public PhysicalFile {
 public:
  enum class Fault { stop, fail };
  struct Plan {
    Fault fault = Fault::stop;
    std::uint64_t writes = std::numeric_limits<std::uint64_t>::max();  // writes that go through whole
    std::uint64_t bytes = std::numeric_limits<std::uint64_t>::max();   // bytes that go through
  };

  // Counts from here; without a plan nothing fails.
  void Arm() { armed_ = true; }
  void Arm(const Plan& plan) {
    plan_ = plan;
    faulty_ = true;
    armed_ = true;
  }

  DWORD Write(const void* data, const DWORD& length) override {
    if (stopped_) throw WriterStopped{};
    if (!armed_) return PhysicalFile::Write(data, length);
    if (faulty_ && (writeLengths_.size() >= plan_.writes || bytes_ + length > plan_.bytes)) {
      faulty_ = false;
      const std::uint64_t room = plan_.bytes > bytes_ ? plan_.bytes - bytes_ : 0;
      const DWORD prefix = writeLengths_.size() >= plan_.writes ? 0 : static_cast<DWORD>(room < length ? room : length);
      if (prefix != 0) PhysicalFile::Write(data, prefix);
      if (plan_.fault == Fault::stop) {
        stopped_ = true;
        throw WriterStopped{};
      }
      ThrowXmsg("injected write failure");
    }
    const DWORD written = PhysicalFile::Write(data, length);
    writeLengths_.push_back(length);
    bytes_ += length;
    return written;
  }

  // Positioned writes take the seek-and-write road, so that they meet the plan too.
  DWORD WriteAt(DWORD position, const void* data, DWORD length) override {
    return FileBase::WriteAt(position, data, length);
  }

  // The lengths of the writes that went through whole since `Arm`, in order.
  const std::vector<DWORD>& WriteLengths() const { return writeLengths_; }
  bool Stopped() const { return stopped_; }

 private:
  Plan plan_;
  bool armed_ = false;
  bool faulty_ = false;
  bool stopped_ = false;
  std::uint64_t bytes_ = 0;
  std::vector<DWORD> writeLengths_;
};

}  // namespace testing_support
