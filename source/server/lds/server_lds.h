// ServerLDS: the master login data store of a server program.
//
// Once `Started`, every change made through the store's operations is recorded by its collector
// as a numbered packet (ids from 1, without gaps), and `Extract` hands a replica the packets
// after the last one it applied, as a package. A replica that can no longer continue from its
// id gets a full load instead: an `opClear` packet and one `opAdd` packet per item. Packets live
// `kPacketLifetime` seconds after they were filed or last handed out; `Extract` discards expired
// ones, oldest first.
//
// Packet buffers are shared: a package handed out keeps the buffers it refers to alive even when
// the collector drops them (emptied, renumbered or destroyed) before the package is sent.
//
// Every operation runs under the store's re-entrant lock, except the two limit setters.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "server/lds/core_lds.h"
#include "server/lds/lds_replication.h"
#include "server/lds/used_oids.h"
#include "standard/date_time.h"
#include "system/timer.h"

class ServerLDS;

class ServerLDS_Collector : public Timer {
 public:
  static constexpr unsigned int kPacketLifetime = 600;  // seconds
  static constexpr unsigned int kDefaultItemsPerPackage = 5000;
  static constexpr unsigned int kDefaultMaxPackageDataSize = 5000000;
  static constexpr unsigned int kMaxCleanupPerExtract = 5000;
  // Validation packets after every N-th posted packet and on a timer; 0 switches them off.
  static constexpr unsigned int kValidationEvery = 0;
  static constexpr unsigned int kValidationInterval = 0;  // seconds

  struct Packet {
    bool fullLoad = false;
    DWORD id = 0;
    DateTime expires;
    std::shared_ptr<const MemBuffer> buffer;
  };

  explicit ServerLDS_Collector(ServerLDS& parent);
  ~ServerLDS_Collector() override;

  // Builds the first full load when nothing is held yet.
  void Started();
  void TimeOut() override;
  void CreateValidation();
  void DropInValidation(const MD5Hash& digest, const CoreLDS::Scanner& scanner);
  // The package for a replica whose last applied packet is `trans` (0: none).
  CoreLDS::Package Extract(DWORD trans);
  // Drops every packet; the numbering carries on.
  void EmptyMembers();

  // Begins a change packet: the operation word and the tag code.
  XDRInOutStream& StartPacket(XDRInOutStream& stream, DWORD op, DWORD tagCode);
  // Appends the next id to the stream and files it; takes the stream over.
  void PostPacket(std::unique_ptr<XDRInOutStream>& stream, const DateTime& expires);

  // Read access for the store and tests.
  const std::map<DWORD, Packet>& Packets() const { return packets; }
  DWORD NextId() const { return nextId; }
  DWORD FullPacket() const { return fullPacket; }

 private:
  friend class ServerLDS;
  void File(DWORD id, std::unique_ptr<XDRInOutStream>& stream, const DateTime& expires, bool fullLoad);
  // Builds a full load (used by the start and by requests that need one); as ServerLDS's.
  void LoadTree();
  void RestartValidationTimer();

  ServerLDS& parent;
  std::map<DWORD, Packet> packets;
  bool validationEnabled = false;
  DWORD fullPacket = 0;
  DWORD nextId = 1;
  std::shared_ptr<const MemBuffer> endPacket;
  std::shared_ptr<const MemBuffer> moreToComePacket;
};

// The recent known-server changes, oldest first. Appending a delta whose identifier is held
// overwrites that entry in place.
class KnownServerDeltaList {
 public:
  void Append(const KnownServerDelta& delta);
  void RemoveFirst();
  void Clear() { deltas.clear(); }
  DWORD Count() const { return static_cast<DWORD>(deltas.size()); }
  const KnownServerDelta& operator[](DWORD index) const { return deltas[index]; }
  // The position of the delta with that identifier, or -1.
  long IndexOf(DWORD deltaId) const;

 private:
  std::vector<KnownServerDelta> deltas;
};

class ServerLDS : public virtual CoreLDS {
 public:
  ServerLDS();
  ~ServerLDS() override;

  void SetItemsPerPackage(const unsigned int& count);
  void MaxPackageDataSize(const unsigned int& bytes);
  unsigned int ItemsPerPackage() const { return itemsPerPackage; }
  unsigned int MaxPackageDataSize() const { return maxPackageDataSize; }

  // Creates the collector once; from then on every change is recorded.
  void Started();
  bool HasCollector() const override;
  ServerLDS_Collector* GetCollector() override;
  // The package for a replica whose last applied packet is `trans`; an empty package (and a log
  // line) before the store was started.
  CoreLDS::Package Extract(const unsigned long& trans) const;
  // Files a full load: the `opClear` packet and one `opAdd` packet per item of the store.
  void LoadCollectorTree();
  void EmptyMembers() override;

  // Known servers: registers (or, at a known address, re-registers) a server; `oid` asks for
  // an identifier (0: one is drawn). The identifier, or 0 for a registration without address.
  DWORD ServerAdd(const ServerRegistrationData& data, const OID_KnownServer& oid);
  void ServerRemove(const ServerRegistrationData& data);
  // Web sites: adds or updates the site of the item's logical name; its identifier, or 0.
  DWORD ServerAdd(const WebSiteItem& item);
  void ServerRemove(const WebSiteItem& item);
  // The deltas after `last` (0: none seen), or the full answer: a Clear and an Add per server.
  void GetKnownServerDeltas(KnownServerDeltaTransferList& ret, const OId& last);
  void AddKnownServerDelta(const ServerRegistrationData& data, const KnownServerDeltaAction& action);
  void AddWebSiteDelta();
  void CompactKnownServerDeltas();
  void ResetKnownServerDeltas();
  OID_KnownServer UniqueKnownServerOID(const OID_KnownServer& oid);
  // Loads the identifier register from the file, which also receives it when the store goes.
  void LoadUsedKnownServerOIDs(const LString& fileName);
  DWORD LastTicker() const { return lastTicker; }
  const KnownServerDeltaList& KnownServerDeltas() const { return knownServerDeltas; }
  // The millisecond tick count the deltas are stamped with (the system's by default).
  void SetTickSource(std::uint32_t (*source)()) { tickSource = source; }

 private:
  friend class ServerLDS_Collector;
  DWORD lastTicker = 0;
  KnownServerDeltaList knownServerDeltas;
  std::unique_ptr<UsedOIDs> usedKnownServerOIDs;
  LString usedKnownServerOIDsFileName;
  std::uint32_t (*tickSource)();
  std::unique_ptr<ServerLDS_Collector> collector;
  unsigned int itemsPerPackage = ServerLDS_Collector::kDefaultItemsPerPackage;
  unsigned int maxPackageDataSize = ServerLDS_Collector::kDefaultMaxPackageDataSize;
};

// A change packet of a store operation: written before the change is made and filed with the
// collector after it, so that a failure while writing leaves the store unchanged and a refused
// change files nothing; the replicas never miss a change the store made. On a store without a
// collector it holds nothing and costs nothing.
class LdsPendingPacket {
 public:
  LdsPendingPacket(CoreLDS& store, DWORD op, int tag);
  LdsPendingPacket(LdsPendingPacket&&) = default;
  ~LdsPendingPacket();

  explicit operator bool() const { return stream_ != nullptr; }
  InStream& Body() { return *stream_; }
  // Files the packet (nothing on a store without a collector, or when already posted).
  void Post();

 private:
  CoreLDS& store_;
  std::unique_ptr<XDRInOutStream> stream_;
};
