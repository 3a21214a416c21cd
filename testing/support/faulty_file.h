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
//
// Power loss: once `ArmPowerLoss` is called, every write is also remembered until the next
// `SyncData`, with what the disk held before it. `CutPower` then leaves the file as a disk that
// lost its power leaves it: each 512-byte sector holds its content at the last sync plus a
// random number of its later writes, in their order (so a write over several sectors may be
// torn at any sector boundary); the file ends after the last sector that kept anything (or
// where it ended at the last sync). The writer is stopped, as by `stop`.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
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

  // The plan and the counts of one writer; files made with the same state (one process's
  // files) meet one plan together: their writes count as one sequence and stop together.
  struct Writer {
    Plan plan;
    bool armed = false;
    bool faulty = false;
    bool stopped = false;
    std::uint64_t bytes = 0;
    std::vector<DWORD> writeLengths;
    // Power loss for every file of the writer (`ArmPowerLossOfAll`), also those made later.
    bool powerLoss = false;
    std::uint32_t seed = 0;
    std::vector<FaultyFile*> files;  // those alive
  };

  FaultyFile() : FaultyFile(std::make_shared<Writer>()) {}
  explicit FaultyFile(std::shared_ptr<Writer> writer) : writer_(std::move(writer)) {
    writer_->files.push_back(this);
  }
  ~FaultyFile() override { std::erase(writer_->files, this); }
  const std::shared_ptr<Writer>& SharedWriter() const { return writer_; }

  // Power loss over all files of the writer: each one is armed at its next write (with its own
  // pattern), and `CutPowerOfAll` cuts every open one.
  static void ArmPowerLossOfAll(Writer& writer, std::uint32_t seed) {
    writer.powerLoss = true;
    writer.seed = seed;
  }
  static void CutPowerOfAll(Writer& writer) {
    for (FaultyFile* file : writer.files)
      if (file->IsOpen() && file->powerLoss_) file->CutPower();
    writer.powerLoss = false;
    writer.stopped = true;
  }

  // Counts from here; without a plan nothing fails.
  void Arm() { writer_->armed = true; }
  void Arm(const Plan& plan) {
    writer_->plan = plan;
    writer_->faulty = true;
    writer_->armed = true;
  }

  void ArmPowerLoss(std::uint32_t seed) {
    powerLoss_ = true;
    seed_ = seed;
    sectors_.clear();
    syncedLength_ = IsOpen() ? Length() : 0;
  }

  void CutPower() {
    std::mt19937 random(seed_);
    std::uint64_t end = syncedLength_;
    std::map<std::uint64_t, std::vector<unsigned char>> image;
    for (auto& [sector, state] : sectors_) {
      std::vector<unsigned char> bytes = state.before;
      const size_t kept = random() % (state.writes.size() + 1);
      for (size_t i = 0; i < kept; ++i) {
        const Piece& piece = state.writes[i];
        std::memcpy(bytes.data() + piece.offset, piece.bytes.data(), piece.bytes.size());
        end = std::max<std::uint64_t>(end, sector * kSector + piece.offset + piece.bytes.size());
      }
      image[sector] = std::move(bytes);
    }
    for (const auto& [sector, bytes] : image) {
      if (sector * kSector >= end) continue;
      const DWORD count = static_cast<DWORD>(std::min<std::uint64_t>(kSector, end - sector * kSector));
      PhysicalFile::Position(static_cast<DWORD>(sector * kSector));
      PhysicalFile::Write(bytes.data(), count);
    }
    // `Truncate` cuts the file after its position.
    if (end != 0 && end < Length()) {
      PhysicalFile::Position(static_cast<DWORD>(end - 1));
      Truncate();
    }
    sectors_.clear();
    powerLoss_ = false;
    writer_->stopped = true;
  }

  bool SyncData() override {
    if (writer_->stopped) return false;
    if (powerLoss_) {
      sectors_.clear();
      syncedLength_ = Length();
    }
    return PhysicalFile::SyncData();
  }

  DWORD Write(const void* data, const DWORD& length) override {
    Writer& w = *writer_;
    if (w.stopped) throw WriterStopped{};
    if (w.powerLoss && !powerLoss_) ArmPowerLoss(w.seed + static_cast<std::uint32_t>(w.writeLengths.size()));
    if (powerLoss_) Remember(Position(), static_cast<const unsigned char*>(data), length);
    if (!w.armed) return PhysicalFile::Write(data, length);
    if (w.faulty && (w.writeLengths.size() >= w.plan.writes || w.bytes + length > w.plan.bytes)) {
      w.faulty = false;
      const std::uint64_t room = w.plan.bytes > w.bytes ? w.plan.bytes - w.bytes : 0;
      const DWORD prefix = w.writeLengths.size() >= w.plan.writes ? 0 : static_cast<DWORD>(room < length ? room : length);
      if (prefix != 0) PhysicalFile::Write(data, prefix);
      if (w.plan.fault == Fault::stop) {
        w.stopped = true;
        throw WriterStopped{};
      }
      ThrowXmsg("injected write failure");
    }
    const DWORD written = PhysicalFile::Write(data, length);
    w.writeLengths.push_back(length);
    w.bytes += length;
    return written;
  }

  // Positioned writes take the seek-and-write road, so that they meet the plan too.
  DWORD WriteAt(DWORD position, const void* data, DWORD length) override {
    return FileBase::WriteAt(position, data, length);
  }

  // The lengths of the writes that went through whole since `Arm`, in order.
  const std::vector<DWORD>& WriteLengths() const { return writer_->writeLengths; }
  bool Stopped() const { return writer_->stopped; }

 private:
  static constexpr std::uint64_t kSector = 512;
  struct Piece {
    DWORD offset;
    std::vector<unsigned char> bytes;
  };
  struct Sector {
    std::vector<unsigned char> before;  // at the last sync (zeros past the end)
    std::vector<Piece> writes;
  };

  void Remember(DWORD position, const unsigned char* data, DWORD length) {
    const DWORD fileLength = Length();
    for (std::uint64_t at = position; at < std::uint64_t{position} + length;) {
      const std::uint64_t sector = at / kSector;
      const std::uint64_t upTo = std::min<std::uint64_t>((sector + 1) * kSector, std::uint64_t{position} + length);
      auto [entry, fresh] = sectors_.try_emplace(sector);
      if (fresh) {
        entry->second.before.assign(kSector, 0);
        const std::uint64_t start = sector * kSector;
        if (start < fileLength) {
          const DWORD present = static_cast<DWORD>(std::min<std::uint64_t>(kSector, fileLength - start));
          ReadAt(static_cast<DWORD>(start), entry->second.before.data(), present);
        }
      }
      entry->second.writes.push_back(
          {static_cast<DWORD>(at - sector * kSector), std::vector<unsigned char>(data + (at - position), data + (upTo - position))});
      at = upTo;
    }
  }

  bool powerLoss_ = false;
  std::uint32_t seed_ = 0;
  std::uint64_t syncedLength_ = 0;
  std::map<std::uint64_t, Sector> sectors_;
  std::shared_ptr<Writer> writer_;
};

}  // namespace testing_support
