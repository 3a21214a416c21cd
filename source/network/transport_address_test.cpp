#include "network/transport_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/local_db_address.h"
#include "network/transport_system.h"

namespace {

// A stand-in family: "test:<word>" parses, keeping the word; every parse is recorded.
class WordAddress : public TransportAddressImp {
 public:
  explicit WordAddress(const LString& word, AddressFamily::Type family = AddressFamily::socks)
      : TransportAddressImp(family, AddressType::socks5), word(word) {}
  bool operator==(const TransportAddressImp& other) const override {
    if (!TransportAddressImp::operator==(other)) return false;
    auto* w = dynamic_cast<const WordAddress*>(&other);
    return w && w->word == word;
  }
  std::unique_ptr<TransportAddressImp> Clone() const override { return std::make_unique<WordAddress>(*this); }
  LString word;
};

class WordSystem : public TransportSystem {
 public:
  explicit WordSystem(const char* tag, std::vector<std::string>* asked = nullptr)
      : TransportSystem(AddressFamily::socks), tag_(tag), asked_(asked) {}
  std::unique_ptr<TransportAddressImp> CreateTransportAddress(const LString& text) const override {
    if (asked_) asked_->push_back(tag_);
    std::string s = text.c_str();
    if (s.rfind("test:", 0) != 0) return nullptr;
    return std::make_unique<WordAddress>(s.substr(5).c_str());
  }
  std::unique_ptr<TransportAddressImp> CreateFreeAddress(const TransportAddressImp& a, const DWORD&) const override {
    return a.Clone();
  }
  std::unique_ptr<TransportAddressImp> CreateBroadcastAddress(const TransportAddressImp&) const override {
    return nullptr;
  }
  LString AddressToString(const TransportAddressImp& a) const override {
    return LString("test:") + tag_ + "/" + dynamic_cast<const WordAddress&>(a).word;
  }
  DWORD GetTimeOut() const override { return 90; }
  TransportImp* CreateTransport(const TransportDescriptor&, TransportImpNotifier*) const override { return nullptr; }

 private:
  const char* tag_;
  std::vector<std::string>* asked_;
};

TransportSystemManager& Registry() { return TransportSystemManager::GetInstance(); }

}  // namespace

TEST(TransportAddress, InvalidAddresses) {
  TransportAddress none;
  EXPECT_FALSE(none.Valid());
  EXPECT_EQ(LString(none), "<NULL>");
  TransportAddress empty("");
  TransportAddress angled("<NOT ADDRESS>");
  TransportAddress unknown("nosuchfamily:x");
  for (const TransportAddress* a : {&empty, &angled, &unknown}) {
    EXPECT_FALSE(a->Valid());
    EXPECT_EQ(LString(*a), "<NULL>");
    EXPECT_TRUE(*a == none);  // invalid addresses are equal whatever their texts
  }
  EXPECT_THROW(none.Family(), Xmsg);
  EXPECT_THROW(none.Type(AddressType::stream), Xmsg);
  try {
    const TransportAddressImp& imp = none;
    FAIL() << imp.Family();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "Invalid transport address");
  }
  TransportDescriptor d = none;
  EXPECT_EQ(d.Family(), AddressFamily::none);
  EXPECT_EQ(d.Type(), AddressType::none);
}

TEST(TransportAddress, LocalDatabaseTextsParseCaseFreeAndPrintLowerCase) {
  struct Case {
    const char* text;
    const char* printed;
  } const cases[] = {
      {"LOCALDB:MyGame", "localdb:mygame"},
      {"localdb:game", "localdb:game"},
      {"LocalDB", "localdb:"},  // no colon: empty name
      {"localdb:name:more:stuff", "localdb:name"},
  };
  for (const Case& c : cases) {
    TransportAddress a(c.text);
    ASSERT_TRUE(a.Valid()) << c.text;
    EXPECT_EQ(LString(a), c.printed) << c.text;
    EXPECT_EQ(a.Family(), AddressFamily::localdb);
    EXPECT_EQ(a.Type(), AddressType::none);
  }
  EXPECT_TRUE(TransportAddress("LOCALDB:Game") == TransportAddress("localdb:game"));
  EXPECT_FALSE(TransportAddress("localdb:a") == TransportAddress("localdb:b"));
  EXPECT_FALSE(TransportAddress("localdb:a") == TransportAddress());
}

TEST(TransportAddress, CopiesCloneAndRecomputeTheText) {
  TransportAddress a("localdb:one");
  TransportAddress b(a);
  EXPECT_TRUE(a == b);
  b = TransportAddress("localdb:two");
  EXPECT_EQ(LString(a), "localdb:one");
  EXPECT_EQ(LString(b), "localdb:two");
  b = b;  // self-assignment changes nothing
  EXPECT_EQ(LString(b), "localdb:two");
  b = LString("localdb:three");
  EXPECT_EQ(LString(b), "localdb:three");
  LocalDBAddress imp(AddressFamily::localdb, AddressType::none);
  imp.Name("Direct");
  b = imp;
  EXPECT_EQ(LString(b), "localdb:Direct");  // a name set directly keeps its case
  b = TransportAddress();
  EXPECT_FALSE(b.Valid());
}

TEST(TransportAddress, FamilyWithoutSystemPrintsNotAddress) {
  TransportAddress direct(std::make_unique<WordAddress>("x", AddressFamily::routed));
  EXPECT_TRUE(direct.Valid());
  EXPECT_EQ(LString(direct), "<NOT ADDRESS>");
  TransportAddress copy(direct);
  EXPECT_EQ(LString(copy), "<NOT ADDRESS>");
}

TEST(TransportAddress, ChangingFamilyKeepsCachedText) {
  TransportAddress a("localdb:game");
  EXPECT_EQ(LString(a), "localdb:game");
  a.Family(AddressFamily::inet);
  EXPECT_EQ(a.Family(), AddressFamily::inet);
  EXPECT_EQ(LString(a), "localdb:game");
  EXPECT_FALSE(a == TransportAddress("localdb:game"));
}

TEST(TransportSystemManager, RegistrationFollowsTheSystemsLife) {
  DWORD before = Registry().Count();
  {
    WordSystem system("a");
    EXPECT_EQ(Registry().Count(), before + 1);
    Registry().AddTransportSystem(system);  // the same object is registered once
    EXPECT_EQ(Registry().Count(), before + 1);
    EXPECT_EQ(&Registry()[before], &system);
    Registry().RemoveTransportSystem(system);
    Registry().RemoveTransportSystem(system);  // not registered: nothing happens
    EXPECT_EQ(Registry().Count(), before);
    Registry().AddTransportSystem(system);
  }
  EXPECT_EQ(Registry().Count(), before);
  EXPECT_EQ(Registry().Find(AddressFamily::socks), nullptr);
}

TEST(TransportSystemManager, FirstRegisteredOfAFamilyWinsAndAllAreAsked) {
  std::vector<std::string> asked;
  WordSystem first("first", &asked), second("second", &asked);
  EXPECT_EQ(Registry().Find(AddressFamily::socks), &first);
  TransportAddress a("test:w");
  ASSERT_TRUE(a.Valid());
  EXPECT_EQ(LString(a), "test:first/w");
  // Parsing asks the systems in registration order until one answers.
  asked.clear();
  TransportAddress none("nothing:here");
  EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));
  asked.clear();
  TransportAddress empty("<NULL>");
  EXPECT_TRUE(asked.empty());
  // Free addresses come from the family's system; a family without one gives none.
  EXPECT_NE(Registry().CreateFreeAddress(static_cast<const TransportAddressImp&>(a)), nullptr);
  WordAddress routed("r", AddressFamily::routed);
  EXPECT_EQ(Registry().CreateFreeAddress(routed), nullptr);
}

TEST(TransportSystemManager, CreateTransportAddress2IsOnlyForFamiliesThatOfferIt) {
  const TransportSystem* local = Registry().Find(AddressFamily::localdb);
  ASSERT_NE(local, nullptr);
  LocalDBAddress a(AddressFamily::localdb, AddressType::none);
  EXPECT_THROW(local->CreateTransportAddress2(a, 80), Xfatal);
}

// The local-database address class itself.
TEST(LocalDBAddress, Equality) {
  auto make = [](AddressFamily::Type f, AddressType::Type t, const char* name) {
    LocalDBAddress a(f, t);
    a.Name(name);
    return a;
  };
  const auto local = AddressFamily::localdb;
  const auto none = AddressType::none;
  EXPECT_FALSE(make(local, none, "Game") == make(local, none, "game"));
  EXPECT_FALSE(make(local, none, "g") == make(AddressFamily::inet, none, "g"));
  EXPECT_FALSE(make(local, none, "g") == make(local, AddressType::stream, "g"));
  EXPECT_TRUE(make(local, none, "") == make(local, none, ""));
  WordAddress other("g", local);
  other.Type(none);
  EXPECT_FALSE(make(local, none, "g").operator==(other));
}

TEST(LocalDBAddress, CloneIsEqualAndIndependent) {
  LocalDBAddress a(AddressFamily::localdb, AddressType::none);
  a.Name("game");
  std::unique_ptr<TransportAddressImp> clone = a.Clone();
  EXPECT_TRUE(*clone == a);
  static_cast<LocalDBAddress&>(*clone).Name("other");
  EXPECT_EQ(a.Name(), "game");
}

TEST(LocaDBTransportSystem, RegisteredForFamily7WhileItLives) {
  TransportSystem* local = Registry().Find(AddressFamily::localdb);
  ASSERT_NE(local, nullptr);  // the library's own instance
  EXPECT_EQ(local->GetFamily(), 7u);
  EXPECT_EQ(local->GetTimeOut(), 0u);
  LocalDBAddress a(AddressFamily::localdb, AddressType::none);
  EXPECT_EQ(local->CreateFreeAddress(a, 0), nullptr);
  EXPECT_EQ(local->CreateBroadcastAddress(a), nullptr);
  EXPECT_EQ(local->CreateTransport(a, nullptr), nullptr);
  WordAddress foreign("x", AddressFamily::localdb);
  EXPECT_THROW(local->AddressToString(foreign), Xfatal);
  DWORD before = Registry().Count();
  {
    LocaDBTransportSystem second;
    EXPECT_EQ(Registry().Count(), before + 1);
    EXPECT_EQ(Registry().Find(AddressFamily::localdb), local);  // the first registered wins
  }
  EXPECT_EQ(Registry().Count(), before);
}
