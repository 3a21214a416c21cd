// Replication packages of the login data store: the package's stream form is read, and its
// packets are applied to a replica twice: to one that follows a loaded store (adds, modifies,
// removes, validations against it) and to a fresh one that is loading.
//
// Input: the XDR stream of a package (version, buffer count, buffers).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "server/lds/client_lds_wrapper.h"
#include "server/lds/lds_replication.h"
#include "standard/memory_stream.h"

namespace {

// A replica that has completed one load of a small store (packets 1 to 4).
void LoadSmallStore(ClientLDSWrapper& replica) {
  using namespace lds_replication;
  LoginServerData::Institution inst;
  inst.ObjectId(OID_Institution(1));
  LoginServerData::Course course;
  course.ObjectId(OID_Course(2));
  course.InstitutionOID(OID_Institution(1));
  LoginServerData::User user;
  user.ObjectId(OID_User(3));
  user.InstitutionOID(OID_Institution(1));
  user.Login("ann");
  const MemBuffer packets[] = {ClearPacket(1), ChangePacket(opAdd, inst, 2), ChangePacket(opAdd, course, 3),
                               ChangePacket(opAdd, user, 4), EndPacket()};
  CoreLDS::Package package;
  for (const MemBuffer& packet : packets) package.AddRef(packet);
  replica.UpdatePackage(package);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  XDROutStream stream;
  stream.Store(data, static_cast<unsigned int>(size));
  CoreLDS::Package package;
  if (!fuzz::Read([&] { stream >> package; })) return 0;
  ClientLDSWrapper following;
  LoadSmallStore(following);
  following.UpdatePackage(package);
  ClientLDSWrapper loading;
  loading.UpdatePackage(package);
  // What was applied can be scanned and digested.
  for (ClientLDSWrapper* replica : {&following, &loading}) {
    LoginServerData::Course course;
    replica->Find(OID_Course(2), course);
  }
  return 0;
}
