#include "server/lds/server_lds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "server/lds/client_lds.h"
#include "standard/exceptions.h"

namespace {

using namespace lds_replication;

DWORD OpOf(const MemBuffer& packet) {
  XDROutStream stream(packet);
  unsigned int op = 0;
  stream >> op;
  return op;
}

std::vector<DWORD> OpsOf(const CoreLDS::Package& package) {
  std::vector<DWORD> ops;
  for (unsigned int i = 0; i < package.Count(); ++i) ops.push_back(OpOf(package[i]));
  return ops;
}

// Applies a package as a replica does; answers whether it ended the replica's catching up.
bool ApplyPackage(ClientLDS2& replica, const CoreLDS::Package& package) {
  bool ended = false;
  for (unsigned int i = 0; i < package.Count(); ++i) {
    XDROutStream stream(package[i]);
    unsigned int op = 0;
    stream >> op;
    ended = replica.StreamItem(stream, op);
  }
  return ended;
}

// Asks until the server says the replica is up to date.
void CatchUp(const ServerLDS& server, ClientLDS2& replica) {
  for (int round = 0; round < 1000; ++round)
    if (ApplyPackage(replica, server.Extract(replica.LastId()))) return;
  ADD_FAILURE() << "the replica never caught up";
}

std::string StoreStream(const CoreLDS& store) {
  _BeginCriticalSection hold(store.GetCriticalSection());
  CoreLDS::Scanner scanner(store);
  std::string all;
  while (scanner.MoreToCome()) {
    const MemBuffer item = scanner.Next();
    all.append(item.DataPtr(), item.Len());
  }
  return all;
}

LoginServerData::User ServerUser(DWORD id, const std::string& login) {
  LoginServerData::User user;
  user.ObjectId(OID_User(id));
  user.InstitutionOID(OID_Institution(1));
  user.Login(login.c_str());
  user.Password(MD5Hash(LString(login.c_str())));
  user.TextPassword("kept-on-the-server");
  return user;
}

LoginServerData::Course ServerCourse(DWORD id, const std::string& name) {
  LoginServerData::Course course;
  course.ObjectId(OID_Course(id));
  course.InstitutionOID(OID_Institution(1));
  course.CourseName(name.c_str());
  return course;
}

// A started server with an institution, two users and a course (a full load of five packets).
class Collector : public ::testing::Test {
 protected:
  void SetUp() override {
    LoginServerData::Institution inst;
    inst.ObjectId(OID_Institution(1));
    server.Add(inst);
    server.Add(ServerUser(1, "ann"));
    server.Add(ServerUser(2, "bob"));
    server.Add(ServerCourse(10, "strategy"));
    server.Started();
  }
  DWORD NextId() { return server.GetCollector()->NextId(); }
  ServerLDS server;
};

TEST_F(Collector, FullLoadThenIncrementalPackages) {
  EXPECT_EQ(NextId(), 6u);  // opClear and four items
  EXPECT_EQ(server.GetCollector()->FullPacket(), 1u);
  EXPECT_EQ(OpsOf(server.Extract(0)), (std::vector<DWORD>{opClear, opAdd, opAdd, opAdd, opAdd, opEnd}));

  ClientLDS2 replica;
  CatchUp(server, replica);
  EXPECT_EQ(replica.LastId(), 5u);
  EXPECT_EQ(StoreStream(replica), StoreStream(server));

  // Up to date: only the end.
  EXPECT_EQ(OpsOf(server.Extract(5)), (std::vector<DWORD>{opEnd}));

  server.Add(ServerUser(3, "cy"));
  server.Add(OID_User(3), OID_Course(10), 2u);
  EXPECT_EQ(OpsOf(server.Extract(5)), (std::vector<DWORD>{opAdd, opAdd, opEnd}));
  CatchUp(server, replica);
  EXPECT_EQ(StoreStream(replica), StoreStream(server));

  // A replica in the middle of the full load continues it, then follows the changes.
  EXPECT_EQ(OpsOf(server.Extract(3)), (std::vector<DWORD>{opAdd, opAdd, opAdd, opAdd, opEnd}));
}

TEST_F(Collector, PacketsFiledPerChange) {
  struct Case {
    const char* name;
    void (*change)(ServerLDS&);
    std::vector<DWORD> ops;
  };
  const Case cases[] = {
      {"modified user", [](ServerLDS& s) { s.Modify(ServerUser(1, "anne")); }, {opRemove, opAdd, opModify}},
      {"new user through modify", [](ServerLDS& s) { s.Modify(ServerUser(7, "dee")); }, {opAdd, opModify}},
      {"absent course modified", [](ServerLDS& s) { s.Modify(ServerCourse(99, "none")); }, {}},
      {"absent user removed", [](ServerLDS& s) { s.Remove(OID_User(99)); }, {}},
      {"link flag unchanged",
       [](ServerLDS& s) {
         s.Add(OID_User(1), OID_Game(5), OID_GameFirm(6), true);
         s.Add(OID_User(1), OID_Game(5), OID_GameFirm(6), true);
         s.Add(OID_User(1), OID_Game(5), OID_GameFirm(6), false);
       },
       {opAdd, opModify}},
      {"admin control twice",
       [](ServerLDS& s) {
         s.Add(AdminControlItem());
         s.Add(AdminControlItem());
       },
       {opModify, opModify}},
      {"world with three firms removed",
       [](ServerLDS& s) {
         ServerInfo world;
         world.OID(OID_Game(5));
         s.Add(world);
         for (DWORD id = 1; id <= 3; ++id) {
           Firm_Data firm;
           firm.GameFirmOID(OID_GameFirm(id));
           firm.GameOID(OID_Game(5));
           s.Add(firm);
         }
         s.Remove(OID_Game(5));
       },
       {opAdd, opAdd, opAdd, opAdd, opRemove}},
  };
  for (const Case& c : cases) {
    ServerLDS store;
    LoginServerData::Institution inst;
    inst.ObjectId(OID_Institution(1));
    store.Add(inst);
    store.Add(ServerUser(1, "ann"));
    store.Started();
    const DWORD before = store.GetCollector()->NextId();
    c.change(store);
    std::vector<DWORD> ops = OpsOf(store.Extract(before - 1));
    ops.pop_back();  // the closing opEnd
    EXPECT_EQ(ops, c.ops) << c.name;
    EXPECT_EQ(store.GetCollector()->NextId(), before + c.ops.size()) << c.name;
  }
}

TEST_F(Collector, RefusedChangeFilesNothing) {
  const DWORD before = NextId();
  EXPECT_THROW(server.Add(ServerUser(1, "again")), Xfatal);
  EXPECT_THROW(server.Modify(OID_User(2), OID_Course(10), 1u), Xfatal);  // no such link
  EXPECT_EQ(NextId(), before);
  LoginServerData::User stored;
  ASSERT_TRUE(server.Find(OID_User(1), stored));
  EXPECT_EQ(stored.Login(), LString("ann"));
}

TEST_F(Collector, PackageLimits) {
  for (DWORD id = 20; id < 30; ++id) server.Add(ServerUser(id, "u" + std::to_string(id)));
  const DWORD last = NextId() - 11;  // the replica has everything but the ten users

  server.SetItemsPerPackage(3);
  EXPECT_EQ(OpsOf(server.Extract(last)), (std::vector<DWORD>{opAdd, opAdd, opAdd, opMoreToCome}));

  // The size limit is checked before each packet, so the packet that crosses it still goes.
  server.SetItemsPerPackage(100);
  const unsigned int one = server.Extract(last)[0].Len();
  server.MaxPackageDataSize(one + 1);
  EXPECT_EQ(OpsOf(server.Extract(last)), (std::vector<DWORD>{opAdd, opAdd, opMoreToCome}));

  server.SetItemsPerPackage(0);
  EXPECT_THROW(server.Extract(last), Xfatal);
}

TEST_F(Collector, EmptiedCollectorSendsAFreshFullLoad) {
  ClientLDS2 replica;
  CatchUp(server, replica);
  server.Add(ServerUser(3, "cy"));
  {
    _BeginCriticalSection hold(server.GetCriticalSection());
    server.GetCollector()->EmptyMembers();
  }
  EXPECT_EQ(server.GetCollector()->FullPacket(), 0u);
  // Up to date by its id although the packet is gone.
  EXPECT_EQ(OpsOf(server.Extract(NextId() - 1)), (std::vector<DWORD>{opEnd}));
  // Behind with its packet gone: a new full load is built and sent.
  const CoreLDS::Package load = server.Extract(replica.LastId());
  EXPECT_EQ(OpsOf(load).front(), static_cast<DWORD>(opClear));
  EXPECT_NE(server.GetCollector()->FullPacket(), 0u);
  ApplyPackage(replica, load);
  CatchUp(server, replica);
  EXPECT_EQ(StoreStream(replica), StoreStream(server));
}

TEST_F(Collector, HandedOutPackageOutlivesTheCollector) {
  CoreLDS::Package package;
  {
    ServerLDS store;
    store.Add(ServerUser(1, "ann"));
    store.Started();
    package = store.Extract(0);
  }
  ASSERT_EQ(package.Count(), 3u);
  EXPECT_EQ(OpsOf(package), (std::vector<DWORD>{opClear, opAdd, opEnd}));
}

TEST(CollectorBeforeStart, ExtractsNothingAndFilesNothing) {
  ServerLDS store;
  EXPECT_FALSE(store.HasCollector());
  store.Add(ServerUser(1, "ann"));
  EXPECT_EQ(store.Extract(0).Count(), 0u);
  EXPECT_THROW(store.GetCollector(), Xfatal);
}

// Random changes on a server store reach a replica that asks for packages at random moments,
// in small packages, joining late; both end with the same contents.
TEST(CollectorProperty, ReplicaFollowsThroughPackages) {
  for (unsigned int seed = 1; seed <= 10; ++seed) {
    std::mt19937 random(seed);
    auto pick = [&](unsigned int n) { return static_cast<DWORD>(random() % n); };
    ServerLDS server;
    LoginServerData::Institution inst;
    inst.ObjectId(OID_Institution(1));
    server.Add(inst);
    server.SetItemsPerPackage(1 + pick(4));
    ClientLDS2 replica;
    for (int step = 0; step < 150; ++step) {
      if (step == 20) server.Started();
      const DWORD user = 1 + pick(10);
      const DWORD course = 100 + pick(4);
      LoginServerData::User found;
      LoginServerData::Course foundCourse;
      switch (pick(6)) {
        case 0: server.Modify(ServerUser(user, "u" + std::to_string(pick(5)))); break;
        case 1:
          if (server.Find(OID_Course(course), foundCourse)) server.Modify(ServerCourse(course, "c" + std::to_string(pick(7))));
          else server.Add(ServerCourse(course, "c"));
          break;
        case 2:
          if (server.Find(OID_User(user), OID_Course(course))) server.Remove(OID_User(user), OID_Course(course));
          else server.Add(OID_User(user), OID_Course(course), pick(8));
          break;
        case 3: server.Add(OID_User(user), OID_Game(7), OID_GameFirm(1 + pick(3)), pick(2) == 1); break;
        case 4: server.Remove(OID_User(user)); break;
        default: server.Remove(OID_User(user), OID_Game(7), OID_GameFirm(1 + pick(3))); break;
      }
      if (step > 20 && pick(5) == 0) ApplyPackage(replica, server.Extract(replica.LastId()));
    }
    CatchUp(server, replica);
    EXPECT_EQ(StoreStream(replica), StoreStream(server)) << "seed " << seed;
  }
}

}  // namespace
