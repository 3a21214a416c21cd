#include "pubdata/connections/login_addresses.h"

#include <gtest/gtest.h>

#include "hex_bytes.h"
#include "pubdata/connections/process_data.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

TEST(LoginAddresses, ANewRecordAnswersEmpty) {
  const LoginAddresses login;
  for (const LString& text : {login.AppAddress(), login.RouterAddressWithProxy(), login.RouterAddressWithoutProxy(),
                              login.AdminAddress(), login.BossAddress(), login.ConfigAddress(),
                              login.ChatServerAddress(), login.LoginName(), login.Password()})
    EXPECT_EQ(text, "");
  for (const OId& id : {login.InstitutionOID(), login.CourseOID(), login.UserOID(), login.AppOID(),
                        login.AppAttachToOID()})
    EXPECT_EQ(id, OId());
  EXPECT_FALSE(login.HasAppAddress() || login.HasRouterAddressWithProxy() || login.HasRouterAddressWithoutProxy() ||
               login.HasAdminAddress() || login.HasBossAddress() || login.HasConfigAddress() ||
               login.HasChatServerAddress() || login.Connected());
  EXPECT_EQ(login.Proxy().Name(), "");
  EXPECT_EQ(login.Proxy().GetConnectType(), ConnectionItem::DIRECT);
}

TEST(LoginAddresses, OnePairPerNameAndPresenceTests) {
  LoginAddresses login;
  login.AppAddress("inet:tcp:a:1");
  login.AppAddress("inet:tcp:a:2");
  EXPECT_EQ(login.Count(), 1u);
  EXPECT_EQ(login.AppAddress(), "inet:tcp:a:2");
  login.AppAddress("");
  EXPECT_FALSE(login.HasAppAddress());  // empty counts as absent here
  login.BossAddress("");
  EXPECT_TRUE(login.HasBossAddress());  // present counts here, whatever the value
  login.UserOID(OId(DWORD{42}));
  EXPECT_EQ(login.UserOID(), OId(DWORD{42}));
  EXPECT_EQ(login[2].Name(), "UserOID");
}

TEST(LoginAddresses, ProxyTravelsAsTextAndTheFlagStaysBehind) {
  ConnectionItem proxy;
  proxy.Name("Office, 2nd floor");
  proxy.SetAddress("inet:tcp:proxy:1080");
  proxy.SetConnectType(ConnectionItem::SOCKS5);
  proxy.Socks_Login(true);
  proxy.Socks_Username("ann");
  proxy.Socks_Password("pw");
  proxy.KeepAliveInterval(30);
  proxy.UsePrimaryRouterOnly(true);

  LoginAddresses login;
  login.Proxy(proxy);
  login.Proxy(proxy);
  login.LoginName("ann");
  login.Connected(true);
  EXPECT_EQ(login.Count(), 2u);
  const ConnectionItem back = login.Proxy();
  EXPECT_EQ(back.Name(), "Office, 2nd floor");
  EXPECT_EQ(back.GetAddress(), "inet:tcp:proxy:1080");
  EXPECT_EQ(back.GetConnectType(), ConnectionItem::SOCKS5);
  EXPECT_EQ(back.Socks_Password(), "pw");
  EXPECT_EQ(back.KeepAliveInterval(), 30u);
  EXPECT_TRUE(back.UsePrimaryRouterOnly());

  XDRInOutStream stream;
  stream << login;
  XDRInOutStream asList;
  asList << static_cast<const TwoTupleList&>(login);
  EXPECT_EQ(testing_bytes::Hex(static_cast<const MemBuffer&>(stream)),
            testing_bytes::Hex(static_cast<const MemBuffer&>(asList)));
  LoginAddresses read;
  stream >> read;
  EXPECT_FALSE(read.Connected());
  EXPECT_EQ(read.LoginName(), "ann");
  EXPECT_EQ(read.Proxy().Socks_Username(), "ann");
}

TEST(ProcessData, SameFieldsBackInBinaryAndNamedForm) {
  ProcessData progress;
  progress.Name("n");
  progress.Process("Computing period 4");
  progress.Doing("Firm 3, sales");
  progress.CurrentOperation(7);
  progress.TotalOperations(12);

  XDRInOutStream binary;
  binary << progress;
  EXPECT_EQ(testing_bytes::Hex(static_cast<const MemBuffer&>(binary)).substr(0, 23), "00 00 00 01 6E 00 00 00");
  ProcessData fromBinary;
  binary >> fromBinary;
  EXPECT_EQ(binary.Len(), 0u);

  StructuredStringInStream named;
  named << progress;
  EXPECT_NE(std::string(named.Text().c_str()).find("(ProcessData)"), std::string::npos);
  StructuredStringOutStream source;
  source = named.Text();
  ProcessData fromText;
  source >> fromText;

  for (const ProcessData* back : {&fromBinary, &fromText}) {
    EXPECT_EQ(back->Name(), "n");
    EXPECT_EQ(back->Process(), "Computing period 4");
    EXPECT_EQ(back->Doing(), "Firm 3, sales");
    EXPECT_EQ(back->CurrentOperation(), 7u);
    EXPECT_EQ(back->TotalOperations(), 12u);
  }
}
