#include "server/lds/used_oids.h"

#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/memory_stream.h"
#include "standard/random.h"
#include "standard/stream.h"

#define kSourcePath "source\\server\\usedoids"

namespace {

constexpr DWORD kLargeIntMax = 2147483647u;
// A register file is small; anything larger is not one.
constexpr std::size_t kMaxRegisterFileBytes = 64u << 20;

}  // namespace

void UsedOID::_Streamer(InStream* inStream, const OutStream* outStream, UsedOID& entry) {
  KS_REQUIRE((inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL));
  if (inStream != nullptr) {
    *inStream << entry.whenUsed;
    *inStream << static_cast<unsigned int>(entry.oid.Number());
    *inStream << entry.canPrune;
  } else {
    *outStream >> entry.whenUsed;
    unsigned int number = 0;
    *outStream >> number;
    entry.oid = OId(number);
    *outStream >> entry.canPrune;
  }
}

InStream& operator<<(InStream& sink, const UsedOID& entry) {
  UsedOID::_Streamer(&sink, nullptr, const_cast<UsedOID&>(entry));
  return sink;
}

const OutStream& operator>>(const OutStream& source, UsedOID& entry) {
  UsedOID::_Streamer(nullptr, &source, entry);
  return source;
}

UsedOIDs::UsedOIDs(const unsigned long& pruneInterval, const unsigned long& olderThan, const unsigned long& minId,
                   const unsigned long& maxId)
    : pruneIntervalSecs(static_cast<DWORD>(pruneInterval)),
      olderThanSecs(static_cast<DWORD>(olderThan)),
      minUniqueId(static_cast<DWORD>(minId)),
      maxUniqueId(static_cast<DWORD>(maxId)) {
  KS_REQUIRE(maxUniqueId > minUniqueId);
  KS_REQUIRE(maxUniqueId < kLargeIntMax - 1);
}

UsedOIDs::~UsedOIDs() { Clear(); }

signed char UsedOIDs::Compare(const UsedOID& a, const UsedOID& b) const {
  return CompareToKey(a, b.oid);
}

signed char UsedOIDs::CompareToKey(const UsedOID& item, const OId& key) const {
  return item.oid.Number() < key.Number() ? -1 : (item.oid.Number() > key.Number() ? 1 : 0);
}

std::string UsedOIDs::Encode() const {
  XDRInStream sink;
  const LString tag(kTag);
  sink.PutData(tag.c_str(), tag.length());
  sink << static_cast<unsigned int>(kVersion);
  sink << static_cast<int>(Count());
  // Breadth-first from the root, so that reading in file order rebuilds a balanced tree.
  std::vector<const Node*> level;
  if (Root() != nullptr) level.push_back(Root());
  while (!level.empty()) {
    std::vector<const Node*> next;
    for (const Node* node : level) {
      sink << *At(node);
      if (node->left != nullptr) next.push_back(node->left);
      if (node->right != nullptr) next.push_back(node->right);
    }
    level.swap(next);
  }
  return std::string(sink.DataPtr(), sink.Len());
}

void UsedOIDs::Decode(const std::string& bytes) {
  Clear();
  XDROutStream source;
  source.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
  LString tag;
  source.GetString(tag);
  if (tag != LString(kTag)) throw Xmsg(LString("UsedOIDs: not a register file: tag=") + tag);
  unsigned int version = 0;
  source >> version;
  if (version != kVersion) throw Xmsg(LString("UsedOIDs: unknown file version ") + DWord2Str(version));
  int count = 0;
  source >> count;
  if (count < 0 || static_cast<QWord>(count) * 16u > source.Available())
    throw Xmsg(LString("UsedOIDs: bad entry count ") + DWord2Str(static_cast<DWORD>(count)));
  for (int i = 0; i < count; ++i) {
    UsedOID entry;
    source >> entry;
    if (Find(entry.oid, EQ) != nullptr) throw Xmsg(LString("UsedOIDs: oid twice in the file: ") + OID2Str(entry.oid));
    Insert(entry);
  }
}

void UsedOIDs::LoadFromDisk(const LString& name) {
  DebugString(LString("UsedOIDs::LoadFromDisk: fileName=") + name, kSourcePath, __LINE__);
  Clear();
  fileName = name;
  std::string bytes, error;
  platform::FileStamp stamp;
  const platform::ReadFileResult read =
      platform::ReadWholeFile(name.c_str(), bytes, stamp, error, kMaxRegisterFileBytes);
  if (read == platform::ReadFileResult::missing) {
    DebugString(LString("UsedOIDs::LoadFromDisk: fileName does not exist : ") + name, kSourcePath, __LINE__);
    return;
  }
  try {
    if (read != platform::ReadFileResult::ok) throw Xmsg(LString("Can not open file for input ") + name);
    Decode(bytes);
    for (Node* node = First(); node != nullptr; node = Next(node)) static_cast<UsedOID*>(node->item)->canPrune = true;
  } catch (const Xmsg& failure) {
    DebugString(LString("UsedOIDs::LoadFromDisk: Exception: ") + failure.why(), kSourcePath, __LINE__);
    Clear();
  } catch (...) {
    DebugString("UsedOIDs::LoadFromDisk: Unknown Exception", kSourcePath, __LINE__);
    Clear();
  }
  DebugString(LString("UsedOIDs::LoadFromDisk: Done: count=") + DWord2Str(Count()), kSourcePath, __LINE__);
}

void UsedOIDs::SaveToDisk(const LString& name) const {
  DebugString(LString("UsedOIDs::SaveToDisk: fileName=") + name, kSourcePath, __LINE__);
  KS_REQUIRE(name.length() > 0);
  std::string error;
  if (!platform::ReplaceFileAtomically(name.c_str(), Encode(), error))
    throw Xmsg(LString("UsedOIDs::SaveToDisk: Error: Can not open file for output ") + name);
  DebugString("UsedOIDs::SaveToDisk: Done", kSourcePath, __LINE__);
}

void UsedOIDs::Changed() {
  if (fileName.length() > 0) SaveToDisk(fileName);
}

void UsedOIDs::AddSpecificOID(const OId& oid, const bool& update) {
  if (Node* node = Find(oid, EQ)) {
    if (!update)
      throw Xmsg(LString("UsedOIDs::AddSpecificOID: Error: oid=") + OID2Str(oid) + LString(" already exists and !update"));
    UsedOID& entry = *static_cast<UsedOID*>(node->item);
    entry.whenUsed = DateTime::GetUTCSystemDateTime();
    entry.canPrune = false;
  } else {
    Insert(UsedOID(DateTime::GetUTCSystemDateTime(), oid, false));
  }
  Changed();
}

OId UsedOIDs::NewUniqueOID() {
  auto draw = [this] { return OId(minUniqueId + static_cast<DWORD>(Random(static_cast<long>(maxUniqueId - minUniqueId)))); };
  OId candidate = draw();
  while (Find(candidate, EQ) != nullptr) {
    DebugString(LString("UsedOIDs::NewUniqueOID: Warning: Clash on uniqueOID=") + OID2Str(candidate), kSourcePath,
                __LINE__);
    candidate = draw();
  }
  KS_REQUIRE(::Valid(candidate));
  AddSpecificOID(candidate, false);
  const DateTime now = DateTime::GetUTCSystemDateTime();
  if (pruneIntervalSecs != 0 && (lastPrune.IsNull() || lastPrune + Duration(pruneIntervalSecs) < now))
    Prune(olderThanSecs);
  return candidate;
}

void UsedOIDs::Prune(const unsigned long& olderThan) {
  DebugString(LString("UsedOIDs::Prune: count=") + DWord2Str(Count()) + LString(", olderThanSecs=") +
                  DWord2Str(static_cast<DWORD>(olderThan)),
              kSourcePath, __LINE__);
  try {
    const DateTime now = DateTime::GetUTCSystemDateTime();
    lastPrune = now;
    const DateTime cutOff = now - Duration(static_cast<DWORD>(olderThan));
    DateTime oldest = now;
    DWORD removed = 0;
    for (Node* node = First(); node != nullptr;) {
      Node* next = Next(node);
      const UsedOID& entry = *At(node);
      if (entry.canPrune && entry.whenUsed < cutOff) {
        if (entry.whenUsed < oldest) oldest = entry.whenUsed;
        Remove(node);
        ++removed;
      }
      node = next;
    }
    if (removed > 0) {
      DebugString(LString("UsedOIDs::Prune: Done: nuked ") + DWord2Str(removed) + LString(" oids older than ") +
                      cutOff.AsString(false) + LString(", count=") + DWord2Str(Count()) +
                      LString(" oids, oldest nuked whenUsed=") + oldest.AsString(false),
                  kSourcePath, __LINE__);
      Changed();
    } else {
      DebugString(LString("UsedOIDs::Prune Done: count=") + DWord2Str(Count()), kSourcePath, __LINE__);
    }
  } catch (const Xmsg& failure) {
    DebugString(LString("UsedOIDs::Prune: Exception: bad things may happen now... : ") + failure.why(), kSourcePath,
                __LINE__);
    throw;
  } catch (...) {
    DebugString("UsedOIDs::Prune: Unknown Exception: bad things may happen now...", kSourcePath, __LINE__);
    throw;
  }
}
