#include "server/lds/lds_replication.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "collect/containers/string_hash.h"
#include "server/lds/client_lds.h"
#include "standard/exceptions.h"

namespace {

using namespace lds_replication;

std::string Bytes(const MemBuffer& buffer) { return std::string(buffer.DataPtr(), buffer.Len()); }

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

// Applies one packet as the replica wrapper does: the operation word, then the rest.
bool Apply(ClientLDS2& replica, const MemBuffer& packet) {
  XDROutStream stream(packet);
  unsigned int op = 0;
  stream >> op;
  return replica.StreamItem(stream, op);
}

// The whole item stream of a store.
std::string ItemStream(const CoreLDS& store) {
  CoreLDS::Scanner scanner(store);
  std::string all;
  while (scanner.MoreToCome()) all += Bytes(scanner.Next());
  return all;
}

// A full load: a clear, then every scanned item as an add.
void FullLoad(const CoreLDS& server, ClientLDS2& replica, DWORD& id) {
  Apply(replica, ClearPacket(++id));
  CoreLDS::Scanner scanner(server);
  while (scanner.MoreToCome()) {
    const MemBuffer body = scanner.Next();
    if (body.Len() == 0) break;  // the scan ended on empty kinds
    Apply(replica, ItemPacket(opAdd, scanner.ItemTag(), body, ++id));
  }
  EXPECT_TRUE(Apply(replica, EndPacket()));
}

LoginServerData::User MakeUser(DWORD id, DWORD inst, const std::string& login) {
  LoginServerData::User user;
  user.ObjectId(OID_User(id));
  user.InstitutionOID(OID_Institution(inst));
  user.Login(login.c_str());
  user.Password(MD5Hash(LString(login.c_str())));
  user.TextPassword("clear-text-secret");
  return user;
}

LoginServerData::Course MakeCourse(DWORD id, DWORD inst, const std::string& name) {
  LoginServerData::Course course;
  course.ObjectId(OID_Course(id));
  course.InstitutionOID(OID_Institution(inst));
  course.CourseName(name.c_str());
  course.OAuthSharedSecret("oauth-secret");
  course.StudentPassword("student");
  return course;
}

TEST(LdsReplication, TagCodesAreHashesOfTheTagWords) {
  EXPECT_EQ(StringHash(LString("user")), 0xE4CAE6EAu);
  EXPECT_EQ(TagCode(kTagUser), 0xE4CAE6EAu);
  EXPECT_EQ(TagCode(kTagTransferLoc), StringHash(LString("tranferloc")));
  std::vector<DWORD> seen;
  for (int tag = FirstTag(); tag != kTagDone; tag = NextTag(tag)) {
    for (const DWORD code : seen) EXPECT_NE(code, TagCode(tag)) << TagName(tag).c_str();
    seen.push_back(TagCode(tag));
    EXPECT_EQ(TagOfCode(TagCode(tag)), tag);
  }
  EXPECT_EQ(NextTag(kTagUserCourse), kTagUserGameFirm);
  EXPECT_EQ(OpName(opValidation), LString("opValidation"));
  EXPECT_EQ(OpName(7), LString(" unknown 7"));
}

TEST(LdsReplication, PacketFraming) {
  EXPECT_EQ(Hex(Bytes(EndPacket())), "0000889e");
  EXPECT_EQ(Hex(Bytes(MoreToComePacket())), "0000889d");
  EXPECT_EQ(Hex(Bytes(ClearPacket(5))), "0000889c00000005");
  EXPECT_EQ(Hex(Bytes(RemovePacket(kTagUser, {7}, 9))), "0000889ae4cae6ea0000000700000009");
  const LoginCourseUser link(OID_Course(3), OID_User(2), 8);
  EXPECT_EQ(Hex(Bytes(ChangePacket(opAdd, link, 4))).substr(16), "00000002000000030000000800000004");
}

TEST(LdsReplication, SecretsStayOutOfPackets) {
  TransferLocation location;
  location.Password("ftp-secret");
  location.AdminPassword("ftp-admin-secret");
  const std::string packets = Bytes(ChangePacket(opAdd, MakeUser(1, 1, "ann"), 1)) +
                              Bytes(ChangePacket(opAdd, MakeCourse(1, 1, "c"), 2)) +
                              Bytes(ChangePacket(opAdd, location, 3));
  for (const char* secret : {"clear-text-secret", "oauth-secret", "ftp-secret", "ftp-admin-secret"})
    EXPECT_EQ(packets.find(secret), std::string::npos) << secret;
  // The replica's login check needs the student password.
  EXPECT_NE(packets.find("student"), std::string::npos);
}

TEST(LdsReplication, PackageStreamsAndMovesItsBuffers) {
  CoreLDS::Package empty;
  XDRInOutStream stream;
  stream << empty;
  EXPECT_EQ(Hex(Bytes(static_cast<const XDRInStream&>(stream))), "0000ff000000000100000000");
  CoreLDS::Package back;
  stream >> back;
  EXPECT_EQ(back.Count(), 0u);

  const MemBuffer end = EndPacket();
  const MemBuffer clear = ClearPacket(1);
  CoreLDS::Package a;
  a.AddRef(clear);
  a.AddRef(end);
  CoreLDS::Package b(a);
  EXPECT_EQ(a.Count(), 0u);
  ASSERT_EQ(b.Count(), 2u);
  EXPECT_EQ(Bytes(b[1]), Bytes(end));
  CoreLDS::Package c;
  c.AddRef(end);
  b.ForceLoadVersion(7);
  b = c;
  EXPECT_EQ(b.Count(), 1u);
  EXPECT_EQ(c.Count(), 0u);
  EXPECT_EQ(b.GetLoadVersion().Number(), 7u);
}

TEST(LdsReplication, DamagedPackageKeepsWhatWasRead) {
  struct Case {
    const char* name;
    std::string tail;  // after the version and the count of five
    unsigned int kept;
  };
  const std::string word4 = std::string("\0\0\0\x04", 4);
  const std::string buffer = word4 + std::string("\0\0\x88\x9e", 4);
  const Case cases[] = {
      {"ends after two", buffer + buffer, 2},
      {"zero-length third", buffer + buffer + std::string(4, '\0') + buffer, 2},
      {"truncated first", word4 + std::string("\0\0", 2), 0},
  };
  for (const Case& c : cases) {
    XDROutStream stream;
    const std::string head = std::string("\0\0\xff\0\0\0\0\x01\0\0\0\x05", 12) + c.tail;
    stream.Store(head.data(), static_cast<unsigned int>(head.size()));
    CoreLDS::Package package;
    EXPECT_NO_THROW(stream >> package) << c.name;
    EXPECT_EQ(package.Count(), c.kept) << c.name;
  }
}

class Replica : public ::testing::Test {
 protected:
  void SetUp() override {
    LoginServerData::Institution inst;
    inst.ObjectId(OID_Institution(1));
    server.Add(inst);
    server.Add(MakeUser(1, 1, "ann"));
    server.Add(MakeCourse(2, 1, "strategy"));
    FullLoad(server, replica, id);
  }
  ClientLDS2 server;
  ClientLDS2 replica;
  DWORD id = 0;
};

TEST_F(Replica, StreamItemRefusals) {
  struct Case {
    const char* name;
    MemBuffer packet;
    const char* message;
  };
  AdminControlItem control;
  const Case cases[] = {
      {"unknown tag", RemovePacket(12345, {1}, id + 1), "ClientLDS2::StreamItem: Unhandled item"},
      {"admincontrol removal", RemovePacket(kTagAdminControl, {}, id + 1), "ClientLDS2::StreamItem: Unhandled item"},
      {"present user added", ChangePacket(opAdd, MakeUser(1, 1, "ann"), id + 1),
       "ClientLDS2::StreamItem: item already present"},
      {"absent link modified", ChangePacket(opModify, LoginCourseUser(OID_Course(2), OID_User(1), 3), id + 1),
       "ClientLDS2::StreamItem: link not present"},
      {"link to no world", ChangePacket(opAdd, LoginUserGameFirm(OID_User(1), OID_Game(), OID_GameFirm(4), true), id + 1),
       "ClientLDS2::StreamItem: invalid link"},
  };
  for (const Case& c : cases) {
    try {
      Apply(replica, c.packet);
      ADD_FAILURE() << c.name;
    } catch (const Xmsg& error) {
      EXPECT_EQ(error.why(), LString(c.message)) << c.name;
    }
  }
  XDROutStream none;
  EXPECT_THROW(replica.StreamItem(none, 40000), Xmsg);

  ClientLDS2 empty;
  try {
    Apply(empty, EndPacket());
    ADD_FAILURE();
  } catch (const Xmsg& error) {
    EXPECT_EQ(error.why(), LString("ClientLDS2::StreamItem: Error: lastId == 0 && op == 34974"));
  }
}

TEST_F(Replica, PacketIdsMayNotGoBack) {
  const DWORD last = replica.LastId();
  Apply(replica, ChangePacket(opAdd, MakeUser(5, 1, "bob"), last));  // equal id is accepted
  EXPECT_THROW(Apply(replica, ChangePacket(opAdd, MakeUser(6, 1, "cy"), last - 1)), Xmsg);
  LoginServerData::User found;
  EXPECT_TRUE(replica.Find(OID_User(6), found));  // applied before the refusal
}

TEST_F(Replica, ModifiedGameFirmLinkFlagReplacesTheReplicasFlag) {
  Apply(replica, ChangePacket(opAdd, LoginUserGameFirm(OID_User(1), OID_Game(3), OID_GameFirm(4), false), ++id));
  Apply(replica, ChangePacket(opModify, LoginUserGameFirm(OID_User(1), OID_Game(3), OID_GameFirm(4), true), ++id));
  ASSERT_EQ(replica.UserGameFirms().Count(), 1u);
  EXPECT_TRUE(CoreLDS::UserGameFirmList::At(replica.UserGameFirms().First()).flag);
}

TEST_F(Replica, ValidationPassesForEqualStoresAndFailsForDifferentOnes) {
  EXPECT_NO_THROW(Apply(replica, ValidationPacket(server, ++id)));
  EXPECT_EQ(replica.LastId(), id);
  server.Add(MakeUser(9, 1, "zed"));
  try {
    Apply(replica, ValidationPacket(server, ++id));
    ADD_FAILURE();
  } catch (const Xmsg& error) {
    const std::string text = error.why().c_str();
    EXPECT_EQ(text.rfind("ClientLDS2::StreamItem: Error Validation FAILED - LDS is corrupt\n", 0), 0u);
  }
}

// Random changes on a server, each sent as a packet, keep the replica equal to its server.
TEST(LdsReplicationProperty, ReplicaFollowsRandomChanges) {
  for (unsigned int seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    ClientLDS2 server;
    ClientLDS2 replica;
    DWORD id = 0;
    std::vector<MemBuffer> packets;
    auto pick = [&](unsigned int n) { return static_cast<DWORD>(random() % n); };
    LoginServerData::Institution inst;
    inst.ObjectId(OID_Institution(1));
    server.Add(inst);
    bool loaded = false;
    for (int step = 0; step < 120; ++step) {
      if (step == 30) {  // the replica joins with a full load, then follows
        FullLoad(server, replica, id);
        loaded = true;
      }
      MemBuffer packet;
      const DWORD user = 1 + pick(12);
      const DWORD course = 100 + pick(5);
      LoginServerData::User found;
      switch (pick(6)) {
        case 0: {
          const LoginServerData::User item = MakeUser(user, 1, "u" + std::to_string(pick(4)));
          const bool present = server.Find(OID_User(user), found);
          present ? server.Modify(item) : server.Add(item);
          packet = ChangePacket(present ? opModify : opAdd, item, ++id);
          break;
        }
        case 1: {
          const LoginServerData::Course item = MakeCourse(course, 1, "c" + std::to_string(pick(9)));
          LoginServerData::Course was;
          const bool present = server.Find(OID_Course(course), was);
          present ? server.Modify(item) : server.Add(item);
          packet = ChangePacket(present ? opModify : opAdd, item, ++id);
          break;
        }
        case 2: {
          const bool present = server.Find(OID_User(user), OID_Course(course));
          if (present) {
            server.Remove(OID_User(user), OID_Course(course));
            packet = RemovePacket(kTagUserCourse, {user, course}, ++id);
          } else {
            const unsigned int status = pick(16);
            server.Add(OID_User(user), OID_Course(course), status);
            packet = ChangePacket(opAdd, LoginCourseUser(OID_Course(course), OID_User(user), status), ++id);
          }
          break;
        }
        case 3: {
          const LoginUserGameFirm link(OID_User(user), OID_Game(7), OID_GameFirm(1 + pick(3)), pick(2) == 1);
          server.Add(link.user, link.game, link.gameFirm, link.flag);
          packet = ChangePacket(opModify, link, ++id);
          break;
        }
        case 4: {
          if (!server.Find(OID_User(user), found)) continue;
          server.Remove(OID_User(user));
          packet = RemovePacket(kTagUser, {user}, ++id);
          break;
        }
        default: {
          const OID_GameFirm firm(1 + pick(3));
          server.Remove(OID_User(user), OID_Game(7), firm);
          packet = RemovePacket(kTagUserGameFirm, {user, 7, firm.Number()}, ++id);
          break;
        }
      }
      if (loaded) Apply(replica, packet);
    }
    EXPECT_FALSE(ItemStream(server).empty());
    EXPECT_EQ(ItemStream(replica), ItemStream(server)) << "seed " << seed;
    EXPECT_NO_THROW(Apply(replica, ValidationPacket(server, ++id))) << "seed " << seed;
  }
}

}  // namespace
