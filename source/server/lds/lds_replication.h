// Replication of the login data store: packages, packets and the item stream.
//
// A package is an ordered list of byte buffers, each one packet: an XDR record that begins with
// an operation word (`lds_replication::Op`) and tells a replica to add, modify or remove one
// item, to clear itself, to check itself against a digest, or that the package ends or is to be
// continued. The items travel in the item stream: for each kind (tag) of the store, in a fixed
// order, the body of each item. `CoreLDS::Scanner` produces that stream from a store (for full
// loads and digests); `ClientLDS2::StreamItem` applies one packet to a replica.
//
// Secrets stay out of packets: a user's clear-text password, the OAuth shared secrets of a
// course and the credentials of a transfer location are written empty. The digests a replica
// needs for the login check (password digest, course student password, universal password)
// travel as stored.
#pragma once

#include <memory>
#include <vector>

#include "server/lds/core_lds.h"
#include "standard/memory_stream.h"

namespace lds_replication {

// Operation words; consecutive.
enum Op : DWORD {
  opAdd = 34969,
  opRemove = 34970,
  opModify = 34971,
  opClear = 34972,
  opMoreToCome = 34973,
  opEnd = 34974,
  opValidation = 34975,
};

// Tag numbers in scan order (43679 precedes 43678); kTagDone ends the scan.
enum Tag : int {
  kTagInstitution = 43673,
  kTagCourse = 43674,
  kTagUser = 43675,
  kTagWorld = 43676,
  kTagFirm = 43677,
  kTagUserGameFirm = 43678,
  kTagUserCourse = 43679,
  kTagVersion = 43687,
  kTagUpgrade = 43688,
  kTagTransferLoc = 43689,
  kTagAdminControl = 43690,
  kTagKnownServers = 43691,
  kTagWebSites = 43692,
  kTagSchedule = 43695,
  kTagDone = -1,
};

// The first tag of a scan, and the tag after `tag` (kTagDone after the last).
int FirstTag();
int NextTag(int tag);
// "opAdd" ... "opValidation", or " unknown " + the decimal word.
LString OpName(DWORD op);
// "tag_user" and so on; empty for an unknown tag.
LString TagName(int tag);
// The tag code in packets: the string hash of the tag word.
DWORD TagCode(int tag);
// The tag of a code, or kTagDone.
int TagOfCode(DWORD code);

// Item bodies as the item stream carries them (secrets written empty).
void WriteBody(InStream& sink, const LoginServerData::Institution& item);
void WriteBody(InStream& sink, const LoginServerData::Course& item);
void WriteBody(InStream& sink, const LoginServerData::User& item);
void WriteBody(InStream& sink, const ServerInfo& item);
void WriteBody(InStream& sink, const Firm_Data& item);
void WriteBody(InStream& sink, const LoginCourseUser& item);
void WriteBody(InStream& sink, const LoginUserGameFirm& item);
void WriteBody(InStream& sink, const KnownVersionItem& item);
void WriteBody(InStream& sink, const UpgradeItem& item);
void WriteBody(InStream& sink, const TransferLocation& item);
void WriteBody(InStream& sink, const AdminControlItem& item);
void WriteBody(InStream& sink, const ScheduleInfo& item);
void WriteBody(InStream& sink, const ServerRegistrationData& item);
void WriteBody(InStream& sink, const WebSiteItem& item);

int TagOf(const LoginServerData::Institution&);
int TagOf(const LoginServerData::Course&);
int TagOf(const LoginServerData::User&);
int TagOf(const ServerInfo&);
int TagOf(const Firm_Data&);
int TagOf(const LoginCourseUser&);
int TagOf(const LoginUserGameFirm&);
int TagOf(const KnownVersionItem&);
int TagOf(const UpgradeItem&);
int TagOf(const TransferLocation&);
int TagOf(const AdminControlItem&);
int TagOf(const ScheduleInfo&);
// Packets. `op` of a change packet is opAdd or opModify.
template <class Item>
MemBuffer ChangePacket(DWORD op, const Item& item, DWORD id) {
  XDRInStream packet;
  packet << static_cast<unsigned int>(op) << static_cast<unsigned int>(TagCode(TagOf(item)));
  WriteBody(packet, item);
  packet << static_cast<unsigned int>(id);
  return packet;
}
// A removal: the tag and the key's identifiers (one, or two/three for links).
MemBuffer RemovePacket(int tag, const std::vector<DWORD>& key, DWORD id);
// An add or modify of an item whose body is already in the item-stream form (a scanner's item).
MemBuffer ItemPacket(DWORD op, int tag, const MemBuffer& body, DWORD id);
MemBuffer ClearPacket(DWORD id);
MemBuffer EndPacket();
MemBuffer MoreToComePacket();
// The store's digest and per-kind pairs, computed by `CoreLDS::Scanner::Digest`.
MemBuffer ValidationPacket(const CoreLDS& store, DWORD id);

}  // namespace lds_replication

// A replication package: the packets in order. Buffers added with `AddRef` belong to someone
// else and must outlive the package; buffers added with `AddShared` are kept alive by the
// package; buffers read from a stream belong to the package. Copying or assigning a package
// moves the buffers (the source is left without any).
class CoreLDS::Package : public NamedDefinition, public VersionedObject {
 public:
  Package();
  ~Package() override;
  Package(const Package& other);
  Package& operator=(const Package& other);

  void AddRef(const MemBuffer& buffer);
  void AddShared(std::shared_ptr<const MemBuffer> buffer);
  // Takes the buffer over; the caller's pointer becomes null.
  void AddOwned(MemBuffer*& buffer);
  unsigned int Count() const;
  // Fatal checks "data != NULL" and "buffer != NULL".
  const MemBuffer& operator[](const unsigned int& index) const;

  VersionId GetLoadVersion() const override { return version_; }
  void ForceLoadVersion(const VersionId& version) override { version_ = version; }

  // Stream form: the version, the u32 buffer count, then each buffer as XDR opaque data.
  // Reading a damaged list keeps the buffers read before the damage and logs
  // "ServerLDS_Package_Data_In: Error - ... Using partial"; it never throws.
  static void _Streamer(InStream* inStream, OutStream* outStream, Package& package);
  KS_STREAM_MEMBERS(Package)
  // The data class "CoreLDS::Package": its field table names only "version", so the conversion
  // to and from a Variable carries the version and no buffers.
  Package& operator<<(const Variable& value);
  const Package& operator>>(Variable& value) const;
  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 private:
  struct Entry {
    MemBuffer* buffer = nullptr;
    bool owned = false;
    std::shared_ptr<const MemBuffer> shared;
  };
  struct Data {
    Data() = default;
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data();
    std::vector<Entry> entries;
  };
  VersionId version_;
  mutable std::unique_ptr<Data> data_;
};

// Walks a store as its item stream (a web site travels as its u32 identifier, then the site), one item per step, kind by kind in scan order. Used only
// while the store's lock is held; the saved position is valid while the store does not change.
class CoreLDS::Scanner : public MD5Hash::Requestor {
 public:
  struct SubElements {
    LString name;
    LString digest;
  };

  explicit Scanner(const CoreLDS& store);
  ~Scanner() override;

  bool MoreToCome() override { return currentTag != lds_replication::kTagDone; }
  // Fatal check "MoreToCome()"; the next item's bytes.
  MemBuffer Next() override;
  // Produces the next item into the buffer; false when the scan is done.
  bool GetNext();
  // Digests the whole remaining scan into `digest`, collecting a (tag name, digest) pair as
  // each kind finishes: the running digest before the kind's last item.
  void Digest(MD5Hash& digest);

  const std::vector<SubElements>& Collected() const { return subElements; }
  int ItemTag() const { return itemTag; }

 private:
  const CoreLDS& store;
  XDRInOutStream buffer;
  std::vector<SubElements> subElements;
  int currentTag;
  int itemTag;
  const Node* position = nullptr;
  // The walk of the known servers (last identifier written) and web sites (next entry).
  DWORD listPosition = 0;
  bool digesting = false;
};
