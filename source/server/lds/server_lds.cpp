// The server store's packet collector: recording changes, full loads, packages and clean-up.
#include "server/lds/server_lds.h"

#include <string>

#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

namespace {

constexpr const char* kCollectorSource = "source\\server\\baselds";

void CollectorLog(const LString& text) { DebugString(text, kCollectorSource, __LINE__); }


void CollectorCheck(bool holds, const char* text, int line) {
  ::CheckCondition(!holds, kCollectorSource, line, text, ::kPreCondition, true);
}

DateTime PacketExpiry() { return DateTime::Now() + Duration(ServerLDS_Collector::kPacketLifetime); }

std::shared_ptr<const MemBuffer> SingleWordPacket(DWORD op) {
  auto stream = std::make_shared<XDRInOutStream>();
  static_cast<InStream&>(*stream) << static_cast<unsigned int>(op);
  return stream;
}

}  // namespace

// ---- collector

ServerLDS_Collector::ServerLDS_Collector(ServerLDS& owner)
    : Timer(Timer::once),
      parent(owner),
      endPacket(SingleWordPacket(lds_replication::opEnd)),
      moreToComePacket(SingleWordPacket(lds_replication::opMoreToCome)) {}

ServerLDS_Collector::~ServerLDS_Collector() = default;

void ServerLDS_Collector::RestartValidationTimer() {
  if (kValidationEvery == 0) return;
  SetTimer(kValidationInterval * 1000);
  StartTimer();
}

void ServerLDS_Collector::Started() {
  _BeginCriticalSection hold(parent.GetCriticalSection(), this, __FILE__, __LINE__);
  if (packets.empty()) {
    fullPacket = nextId;
    LoadTree();
    if (fullPacket == nextId) fullPacket = 0;
  }
  RestartValidationTimer();
}

void ServerLDS_Collector::File(DWORD id, std::unique_ptr<XDRInOutStream>& stream, const DateTime& expires,
                               bool fullLoad) {
  CollectorCheck(id != 0, "id != DWord(0)", __LINE__);
  stream->Pack();
  Packet packet;
  packet.fullLoad = fullLoad;
  packet.id = id;
  packet.expires = expires;
  packet.buffer = std::shared_ptr<const MemBuffer>(std::move(stream));
  packets[id] = std::move(packet);
}

void ServerLDS_Collector::LoadTree() {
  using namespace lds_replication;
  const DateTime expiry = PacketExpiry();
  CollectorLog("ServerLDS::LoadCollectorTree called, nextId=" + UHugeInt2Str(nextId));
  validationEnabled = false;
  try {
    CoreLDS::Scanner scanner(parent);
    auto stream = std::make_unique<XDRInOutStream>();
    static_cast<InStream&>(*stream) << static_cast<unsigned int>(opClear) << static_cast<unsigned int>(nextId);
    File(nextId++, stream, expiry, true);
    while (scanner.MoreToCome()) {
      const MemBuffer item = scanner.Next();
      if (item.Len() == 0) continue;
      stream = std::make_unique<XDRInOutStream>();
      InStream& sink = *stream;
      sink << static_cast<unsigned int>(opAdd) << static_cast<unsigned int>(TagCode(scanner.ItemTag()));
      stream->Store(item);
      sink << static_cast<unsigned int>(nextId);
      File(nextId++, stream, expiry, true);
    }
  } catch (...) {
    validationEnabled = true;
    throw;
  }
  validationEnabled = true;
  if (kValidationEvery != 0) CreateValidation();
  CollectorLog("ServerLDS::LoadCollectorTree done, nextId=" + UHugeInt2Str(nextId));
}

XDRInOutStream& ServerLDS_Collector::StartPacket(XDRInOutStream& stream, DWORD op, DWORD tagCode) {
  _BeginCriticalSection hold(parent.GetCriticalSection(), this, __FILE__, __LINE__);
  static_cast<InStream&>(stream) << static_cast<unsigned int>(op) << static_cast<unsigned int>(tagCode);
  return stream;
}

void ServerLDS_Collector::PostPacket(std::unique_ptr<XDRInOutStream>& stream, const DateTime& expires) {
  _BeginCriticalSection hold(parent.GetCriticalSection(), this, __FILE__, __LINE__);
  static_cast<InStream&>(*stream) << static_cast<unsigned int>(nextId);
  File(nextId++, stream, expires, false);
  if (nextId == 0xFFFFFFFFu) {
    CollectorLog("ServerLDS_Collector::PostPacket: Warning: nextId == DWORD_MAX, resetting");
    nextId = 1;
    packets.clear();
    fullPacket = nextId;
    LoadTree();
    if (fullPacket == nextId) fullPacket = 0;
  } else if (kValidationEvery > 1 && nextId % kValidationEvery == 0) {
    CreateValidation();
  }
}

CoreLDS::Package ServerLDS_Collector::Extract(DWORD trans) {
  _BeginCriticalSection hold(parent.GetCriticalSection(), this, __FILE__, __LINE__);
  unsigned int count = parent.itemsPerPackage;
  std::uint64_t size = 0;
  const DateTime now = DateTime::Now();
  const DateTime keep = now + Duration(kPacketLifetime);
  CollectorCheck(count > 0 && parent.maxPackageDataSize > 0, "count > 0 && parent.maxPackageDataSize > 0", __LINE__);

  const DWORD first = packets.empty() ? 0 : packets.begin()->first;
  const DWORD start = (trans != 0 && first != 0 && first - 1 == trans) ? first : trans;
  auto current = packets.find(start);
  bool incremental = true;
  if (current != packets.end()) {
    incremental = !current->second.fullLoad;
    if (start == trans) ++current;
  } else {
    const bool upToDate = trans != 0 && nextId != 0 && nextId - 1 == trans;
    if (!upToDate) {
      if (fullPacket == 0) {
        CollectorLog("ServerLDS_Collector::Extract: full load required, calling LoadCollectorTree, trans=" +
                     UHugeInt2Str(trans));
        fullPacket = nextId;
        LoadTree();
      } else {
        CollectorLog("ServerLDS_Collector::Extract: full load required, using existing fullPacket, trans=" +
                     UHugeInt2Str(trans));
      }
      incremental = false;
      current = packets.find(fullPacket);
      CollectorCheck(current != packets.end(), "p != NULL", __LINE__);
    }
  }

  CoreLDS::Package package;
  CollectorCheck(count > 0, "count > 0", __LINE__);
  while (current != packets.end() && count > 0 && parent.maxPackageDataSize > size) {
    Packet& packet = current->second;
    bool take = true;
    if (incremental) {
      take = !packet.fullLoad;
    } else if (!packet.fullLoad) {
      incremental = true;
    }
    if (take) {
      packet.expires = keep;
      CollectorCheck(packet.buffer != nullptr, "stream != NULL", __LINE__);
      CollectorCheck(packet.buffer->Len() > 0, "buff.Len() > 0", __LINE__);
      size += packet.buffer->Len();
      package.AddShared(packet.buffer);
      --count;
    }
    ++current;
  }
  if (size >= parent.maxPackageDataSize)
    CollectorLog("ServerLDS_Collector::Extract: Warning: exceeded maxPackageDataSize, size=" + UHugeInt2Str(size) +
                 ", count=" + UHugeInt2Str(package.Count()));
  package.AddShared(current != packets.end() ? moreToComePacket : endPacket);

  unsigned int removed = 0;
  DWORD lastRemoved = 0;
  while (!packets.empty() && removed < kMaxCleanupPerExtract && packets.begin()->second.expires < now) {
    const DWORD id = packets.begin()->first;
    if (id == fullPacket) {
      CollectorLog("ServerLDS_Collector::Extract removing fullPacket=" + UHugeInt2Str(id));
      fullPacket = 0;
    }
    packets.erase(packets.begin());
    lastRemoved = id;
    ++removed;
  }
  if (removed > 0)
    CollectorLog("ServerLDS_Collector::Extract cleanup removed X packets: " + UHugeInt2Str(removed) +
                 ", lastRemovedId=" + UHugeInt2Str(lastRemoved));
  return package;
}

void ServerLDS_Collector::TimeOut() {
  _BeginCriticalSection hold(parent.GetCriticalSection(), this, __FILE__, __LINE__);
  CreateValidation();
}

void ServerLDS_Collector::CreateValidation() {
  _BeginCriticalSection hold(parent.GetCriticalSection(), this, __FILE__, __LINE__);
  if (!validationEnabled) return;
  CollectorLog("ServerLDS_Collector::CreateValidation start");
  StopTimer();
  MD5Hash digest;
  CoreLDS::Scanner scanner(parent);
  scanner.Digest(digest);
  DropInValidation(digest, scanner);
  if (kValidationEvery > 1) RestartValidationTimer();
  CollectorLog("ServerLDS_Collector::CreateValidation end");
}

void ServerLDS_Collector::DropInValidation(const MD5Hash& digest, const CoreLDS::Scanner& scanner) {
  if (!validationEnabled) return;
  try {
    auto stream = std::make_unique<XDRInOutStream>();
    InStream& sink = *stream;
    sink << static_cast<unsigned int>(lds_replication::opValidation) << digest.Readable()
         << static_cast<unsigned int>(nextId) << static_cast<unsigned int>(scanner.Collected().size());
    LString line = "ServerLDS_Collector::DropInValidation: Generated: " + digest.Readable() + " -> ";
    for (const auto& pair : scanner.Collected()) {
      sink << pair.name << pair.digest;
      line += pair.name + "=" + pair.digest + ", ";
    }
    CollectorLog(line);
    File(nextId++, stream, PacketExpiry(), false);
  } catch (...) {
    CollectorLog("ServerLDS_Collector::DropInValidation: Unknown Exception");
    throw;
  }
}

void ServerLDS_Collector::EmptyMembers() {
  _BeginCriticalSection hold(parent.GetCriticalSection(), this, __FILE__, __LINE__);
  StopTimer();
  packets.clear();
  fullPacket = 0;
  if (kValidationEvery > 1) RestartValidationTimer();
}

// ---- the server store

ServerLDS::ServerLDS()
    : usedKnownServerOIDs(std::make_unique<UsedOIDs>(86400, 7776000, 1000000, 2000000000)), tickSource(&platform::TickCount) {}

ServerLDS::~ServerLDS() {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  ServerLDS::EmptyMembers();
  collector.reset();
  if (!usedKnownServerOIDsFileName.empty()) {
    try {
      usedKnownServerOIDs->SaveToDisk(usedKnownServerOIDsFileName);
    } catch (const Xmsg& error) {
      CollectorLog("ServerLDS::~ServerLDS: Error - " + error.why());
    }
  }
}

void ServerLDS::SetItemsPerPackage(const unsigned int& count) {
  itemsPerPackage = count;
  CollectorLog("ServerLDS::SetItemsPerPackage: " + UHugeInt2Str(count));
}

void ServerLDS::MaxPackageDataSize(const unsigned int& bytes) {
  maxPackageDataSize = bytes;
  CollectorLog("ServerLDS::MaxPackageDataSize: " + UHugeInt2Str(bytes));
}

void ServerLDS::Started() {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  if (collector) return;
  collector = std::make_unique<ServerLDS_Collector>(*this);
  collector->Started();
}

bool ServerLDS::HasCollector() const {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  return collector != nullptr;
}

ServerLDS_Collector* ServerLDS::GetCollector() {
  CollectorCheck(collector != nullptr, "collector != NULL", __LINE__);
  return collector.get();
}

CoreLDS::Package ServerLDS::Extract(const unsigned long& trans) const {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  if (!collector) {
    CollectorLog("ServerLDS::Extract done: Error: NO collector");
    return CoreLDS::Package();
  }
  return collector->Extract(static_cast<DWORD>(trans));
}

void ServerLDS::LoadCollectorTree() {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  CollectorCheck(collector != nullptr, "collector != NULL", __LINE__);
  collector->LoadTree();
}

void ServerLDS::EmptyMembers() {
  _BeginCriticalSection hold(GetCriticalSection(), this, __FILE__, __LINE__);
  if (collector) collector->EmptyMembers();
  CoreLDS::EmptyMembers();
}

// ---- change packets

LdsPendingPacket::LdsPendingPacket(CoreLDS& store, DWORD op, int tag) : store_(store) {
  if (!store.HasCollector()) return;
  stream_ = std::make_unique<XDRInOutStream>();
  store.GetCollector()->StartPacket(*stream_, op, lds_replication::TagCode(tag));
}

LdsPendingPacket::~LdsPendingPacket() = default;

void LdsPendingPacket::Post() {
  if (!stream_) return;
  store_.GetCollector()->PostPacket(stream_, PacketExpiry());
  stream_.reset();
}
