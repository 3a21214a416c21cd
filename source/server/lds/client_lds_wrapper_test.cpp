#include "server/lds/client_lds_wrapper.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "standard/exceptions.h"

namespace {

using namespace lds_replication;

LoginServerData::User WrapperUser(DWORD id, const char* login) {
  LoginServerData::User user;
  user.ObjectId(OID_User(id));
  user.InstitutionOID(OID_Institution(1));
  user.Login(login);
  user.Password(MD5Hash(LString(login)));
  return user;
}

LoginServerData::Course WrapperCourse(DWORD id) {
  LoginServerData::Course course;
  course.ObjectId(OID_Course(id));
  course.InstitutionOID(OID_Institution(1));
  course.CourseName(LString("course ") + LString(std::to_string(id).c_str()));
  return course;
}

// Packages over packets the test keeps alive.
class Packages {
 public:
  CoreLDS::Package Make(std::vector<MemBuffer> packets) {
    CoreLDS::Package package;
    for (MemBuffer& packet : packets) {
      MemBuffer* owned = new MemBuffer(packet);
      package.AddOwned(owned);
    }
    return package;
  }
};

// The full load of a server store cut into packages of at most `per` items: a clear first, then
// the items; all packages but the last close with more-to-come, the last with the end.
std::vector<CoreLDS::Package> FullLoadPackages(const CoreLDS& server, DWORD& id, unsigned int per) {
  std::vector<std::vector<MemBuffer>> parts(1);
  parts.back().push_back(ClearPacket(++id));
  CoreLDS::Scanner scanner(server);
  while (scanner.MoreToCome()) {
    const MemBuffer body = scanner.Next();
    if (body.Len() == 0) break;
    if (parts.back().size() >= per) parts.emplace_back();
    parts.back().push_back(ItemPacket(opAdd, scanner.ItemTag(), body, ++id));
  }
  std::vector<CoreLDS::Package> packages;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i].push_back(i + 1 < parts.size() ? MoreToComePacket() : EndPacket());
    packages.push_back(Packages().Make(parts[i]));
  }
  return packages;
}

class Wrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    LoginServerData::Institution inst;
    inst.ObjectId(OID_Institution(1));
    server.Add(inst);
    for (DWORD c = 1; c <= 4; ++c) server.Add(WrapperCourse(c));
    server.Add(WrapperUser(1, "ann"));
  }
  ClientLDS2 server;
  ClientLDSWrapper wrapper;
  DWORD id = 0;
};

TEST_F(Wrapper, EmptyPackageChangesNothing) {
  EXPECT_FALSE(wrapper.UpdatePackage(CoreLDS::Package()));
  EXPECT_EQ(wrapper.LastId(), 0u);
  EXPECT_FALSE(wrapper.ValidatedOnce());
}

TEST_F(Wrapper, LoginsWaitForTheFirstLoad) {
  TwoTupleList result;
  wrapper.IsPasswordCorrect5(result, "ann", MD5Hash(LString("ann")), ClientLDS2::kAnyClient);
  ASSERT_EQ(result.Count(), 1u);
  const TwoTupleList* contexts = result[0].Value().ListValue();
  ASSERT_NE(contexts, nullptr);
  ASSERT_EQ(contexts->Count(), 1u);
  EXPECT_EQ((*contexts)[0].Name(), LString("0"));
  ClientContext context;
  const TwoTupleList* values = (*contexts)[0].Value().ListValue();
  ASSERT_NE(values, nullptr);
  static_cast<TwoTupleList&>(context) = *values;
  EXPECT_EQ(context.LoginErrorMsg(), LString(ClientLDSWrapper::kReloadingMessage));
}

TEST_F(Wrapper, CopiesSwapOnlyWhenALoadCompletes) {
  std::vector<CoreLDS::Package> packages = FullLoadPackages(server, id, 3);
  ASSERT_EQ(packages.size(), 3u);
  LoginServerData::Course course;
  EXPECT_TRUE(wrapper.UpdatePackage(packages[0]));
  EXPECT_TRUE(wrapper.UpdatePackage(packages[1]));
  EXPECT_GT(wrapper.LastId(), 0u);  // the update copy's
  EXPECT_FALSE(wrapper.Find(OID_Course(1), course));  // the read copy is still empty
  EXPECT_FALSE(wrapper.ValidatedOnce());
  EXPECT_FALSE(wrapper.UpdatePackage(packages[2]));
  EXPECT_TRUE(wrapper.ValidatedOnce());
  EXPECT_TRUE(wrapper.Find(OID_Course(4), course));
  EXPECT_EQ(wrapper.LastId(), id);

  // Following: a change goes to the read copy at once.
  server.Remove(OID_Course(4));
  EXPECT_FALSE(wrapper.UpdatePackage(Packages().Make({RemovePacket(kTagCourse, {4}, ++id), EndPacket()})));
  EXPECT_FALSE(wrapper.Find(OID_Course(4), course));

  // A forced reload: the old read copy answers until the new load ends.
  server.Add(WrapperCourse(9));
  std::vector<CoreLDS::Package> reload = FullLoadPackages(server, id, 2);
  EXPECT_TRUE(wrapper.UpdatePackage(reload[0]));
  EXPECT_TRUE(wrapper.Find(OID_Course(1), course));
  EXPECT_FALSE(wrapper.Find(OID_Course(9), course));
  for (std::size_t i = 1; i < reload.size(); ++i) wrapper.UpdatePackage(reload[i]);
  EXPECT_TRUE(wrapper.Find(OID_Course(9), course));
}

TEST_F(Wrapper, FailedValidationStartsAReloadAndKeepsTheReadCopy) {
  for (CoreLDS::Package& package : FullLoadPackages(server, id, 100)) wrapper.UpdatePackage(package);
  ASSERT_TRUE(wrapper.ValidatedOnce());
  server.Add(WrapperCourse(7));  // a change the replica never heard of
  const DWORD before = id;
  EXPECT_FALSE(wrapper.UpdatePackage(Packages().Make(
      {ChangePacket(opAdd, WrapperCourse(8), ++id), ValidationPacket(server, ++id), EndPacket()})));
  EXPECT_EQ(wrapper.LastId(), 0u);
  LoginServerData::Course course;
  EXPECT_TRUE(wrapper.Find(OID_Course(8), course));  // applied before the failure
  EXPECT_TRUE(wrapper.Find(OID_Course(1), course));
  EXPECT_GT(id, before);
}

// A replica fed by packages of random changes reaches its server's contents.
TEST(WrapperProperty, PackagesOfRandomChangesReachTheServersContents) {
  for (unsigned int seed = 1; seed <= 10; ++seed) {
    std::mt19937 random(seed);
    ClientLDS2 server;
    ClientLDSWrapper wrapper;
    DWORD id = 0;
    LoginServerData::Institution inst;
    inst.ObjectId(OID_Institution(1));
    server.Add(inst);
    for (DWORD c = 1; c <= 3; ++c) server.Add(WrapperCourse(c));
    for (CoreLDS::Package& package : FullLoadPackages(server, id, 1 + seed % 3)) wrapper.UpdatePackage(package);
    ASSERT_TRUE(wrapper.ValidatedOnce());
    for (int round = 0; round < 10; ++round) {
      std::vector<MemBuffer> packets;
      const unsigned int changes = random() % 6;
      for (unsigned int i = 0; i < changes; ++i) {
        const DWORD course = 1 + random() % 8;
        LoginServerData::Course was;
        if (server.Find(OID_Course(course), was) && random() % 2 == 0) {
          server.Remove(OID_Course(course));
          packets.push_back(RemovePacket(kTagCourse, {course}, ++id));
        } else {
          LoginServerData::Course item = WrapperCourse(course);
          item.CourseName(LString("renamed ") + LString(std::to_string(random() % 100).c_str()));
          const bool present = server.Find(OID_Course(course), was);
          present ? server.Modify(item) : server.Add(item);
          packets.push_back(ChangePacket(present ? opModify : opAdd, item, ++id));
        }
      }
      packets.push_back(ValidationPacket(server, ++id));
      packets.push_back(EndPacket());
      EXPECT_FALSE(wrapper.UpdatePackage(Packages().Make(packets)));
      EXPECT_EQ(wrapper.LastId(), id) << "seed " << seed;  // validation passed: no reload
    }
    for (DWORD course = 1; course <= 8; ++course) {
      LoginServerData::Course a;
      LoginServerData::Course b;
      const bool onServer = server.Find(OID_Course(course), a);
      EXPECT_EQ(wrapper.Find(OID_Course(course), b), onServer);
      if (onServer) {
        EXPECT_EQ(a.CourseName(), b.CourseName());
      }
    }
  }
}

}  // namespace
