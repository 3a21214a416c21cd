#include "lds_seeds.h"

#include "server/lds/client_lds.h"
#include "server/lds/lds_replication.h"
#include "server/lds/server_lds.h"

std::vector<std::pair<std::string, std::string>> LdsPackageSeedBytes() {
  using namespace lds_replication;
  ClientLDS2 server;
  LoginServerData::Institution inst;
  inst.ObjectId(OID_Institution(1));
  server.Add(inst);
  LoginServerData::Course course;
  course.ObjectId(OID_Course(2));
  course.InstitutionOID(OID_Institution(1));
  server.Add(course);
  LoginServerData::User user;
  user.ObjectId(OID_User(5));
  user.InstitutionOID(OID_Institution(1));
  user.Login("bob");
  server.Add(user);
  server.Add(OID_User(5), OID_Course(2), 8u);
  std::vector<std::pair<std::string, std::string>> seeds;
  const auto seed = [&seeds](const char* name, const std::vector<MemBuffer>& packets) {
    CoreLDS::Package package;
    for (const MemBuffer& packet : packets) package.AddRef(packet);
    XDRInOutStream sink;
    sink << package;
    const MemBuffer& bytes = static_cast<const XDRInStream&>(sink);
    seeds.emplace_back(name, std::string(bytes.DataPtr(), bytes.Len()));
  };
  std::vector<MemBuffer> load{ClearPacket(1)};
  DWORD id = 1;
  {
    _BeginCriticalSection hold(server.GetCriticalSection(), &server, __FILE__, __LINE__);
    CoreLDS::Scanner scanner(server);
    while (scanner.MoreToCome()) {
      const MemBuffer body = scanner.Next();
      if (body.Len() > 0) load.push_back(ItemPacket(opAdd, scanner.ItemTag(), body, ++id));
    }
  }
  load.push_back(EndPacket());
  seed("full_load", load);
  user.Login("bobby");
  seed("changes", {ChangePacket(opAdd, user, 10), ChangePacket(opModify, LoginCourseUser(OID_Course(2), OID_User(5), 3), 11),
                   RemovePacket(kTagUserCourse, {3, 2}, 12), ValidationPacket(server, 13), MoreToComePacket()});
  // A started server store's full load and changes: known servers and web sites travel too.
  ServerLDS master;
  ServerRegistrationData registration(ServerRegistrationData::sctServerManager);
  registration.AppListeningAddress("tcp:alpha:4000");
  master.ServerAdd(registration, OID_KnownServer(1000001));
  WebSiteItem site;
  site.LogicalName("Shop");
  master.ServerAdd(site);
  master.Started();
  registration.AppListeningAddress("tcp:beta:4000");
  master.ServerAdd(registration, OID_KnownServer(1000002));
  site.Append(Variable("url"), Variable("https://shop.example"));
  master.ServerAdd(site);
  master.ServerRemove(registration);
  {
    const CoreLDS::Package package = master.Extract(0);
    XDRInOutStream sink;
    sink << package;
    const MemBuffer& bytes = static_cast<const XDRInStream&>(sink);
    seeds.emplace_back("servers_and_sites", std::string(bytes.DataPtr(), bytes.Len()));
  }
  return seeds;
}
