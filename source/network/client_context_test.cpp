#include "network/client_context.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "standard/formatters.h"
#include "standard/serial_number.h"
#include "standard/memory_stream.h"
#include "standard/version_info.h"
#include "support/debug_log_capture.h"

namespace {

const DWORD kProductKind = 0x10000002;  // a multi-player client of a product
const DWORD kSystemServer = 0x00010002;
const DWORD kApplicationServer = 0x0FFF0001;

ClientContext UserContext(DWORD prodType, DWORD user) {
  ClientContext context;
  if (prodType) context.SetProdType(prodType);
  context.UserOID(OId(user));
  return context;
}

LString Digest(const char* text) { return GenerateSerialNoFromText(text); }

// Column i (from 0) of a CSV row whose fields hold no commas.
std::string CsvField(const LString& row, int i) {
  std::string s = row.c_str();
  std::size_t start = 0;
  for (int k = 0; k < i; ++k) start = s.find(',', start) + 1;
  return s.substr(start, s.find(',', start) - start);
}

}  // namespace

TEST(ClientContext, GettersGiveDefaultsForAbsentPairs) {
  ClientContext c;
  EXPECT_EQ(c.DummyPacketSize(), 0xFFFFFFFFu);
  EXPECT_EQ(c.UserPrivilegeLevel(), 1u);
  EXPECT_EQ(c.GetProdType(), 0u);
  EXPECT_FALSE(c.IsSuperUser());
  EXPECT_FALSE(Valid(c.UserOID()));
  EXPECT_TRUE(c.WhenCreated().IsNull());
  EXPECT_EQ(c.Login(), "");
  // A value that does not convert also gives the default.
  c += TwoTuple("userprivilegelevel", LString("not a number"));
  EXPECT_EQ(c.UserPrivilegeLevel(), 1u);
}

TEST(ClientContext, SettersReplaceThePairOfTheirName) {
  ClientContext c;
  c.Login("first");
  c.Login("second");
  EXPECT_EQ(c.Count(), 1u);
  EXPECT_EQ(c.Login(), "second");
  c.CourseProdType(0x1000);
  EXPECT_NE(c.Find("CourseProdType"), nullptr);
  c.SecsSinceLastSend(1.5);
  EXPECT_DOUBLE_EQ(c.SecsSinceLastSend(), 1.5);
  c.SetWhenDestroyedNow();
  EXPECT_FALSE(c.WhenDestroyed().IsNull());
  ClientContext copy(c);
  copy.Login("third");
  EXPECT_EQ(c.Login(), "second");
  TwoTupleList plain = c;
  EXPECT_EQ(ClientContext(plain).Login(), "second");
  EXPECT_EQ(ClientContext(TwoTuple("0", plain)).Login(), "second");
  EXPECT_THROW(ClientContext(TwoTuple("0", LString("text"))), Xmsg);
}

TEST(AccessHash, ExamplesWithAKey) {
  SetServerAccessKey("Secret");
  // A user of a product kind: the digest of the user number followed by the key.
  ClientContext user = UserContext(kProductKind, 42);
  EXPECT_EQ(GenerateAccessHash(user, false), Digest("42Secret"));
  EXPECT_EQ(GenerateAccessHash(UserContext(kProductKind, 0), false), "");
  // Server kinds: the digest of the key, whatever else the context holds.
  EXPECT_EQ(GenerateAccessHash(UserContext(kSystemServer, 7), false), Digest("Secret"));
  EXPECT_EQ(GenerateAccessHash(UserContext(kApplicationServer, 0), true), Digest("Secret"));
  // No kind: nothing for the client's default context, a user hash for the login store.
  ClientContext noKind = UserContext(0, 42);
  EXPECT_EQ(GenerateAccessHash(noKind, false), "");
  EXPECT_EQ(GenerateAccessHash(noKind, true), Digest("42Secret"));

  user.AccessHash(GenerateAccessHash(user, false));
  EXPECT_TRUE(CheckAuthentication(user));
  noKind.AccessHash(GenerateAccessHash(noKind, true));
  EXPECT_FALSE(CheckAuthentication(noKind));
  ClientContext server = UserContext(kApplicationServer, 0);
  server.AccessHash(GenerateAccessHash(server, false));
  EXPECT_TRUE(CheckAuthentication(server));

  // One character in another case, another user, no hash: refused.
  ClientContext changed = user;
  LString digits = user.AccessHash();
  for (unsigned int i = 0; i < digits.length(); ++i)
    if (digits[i] >= 'A' && digits[i] <= 'F') {
      digits[i] = char(digits[i] + 32);
      break;
    }
  changed.AccessHash(digits);
  EXPECT_FALSE(CheckAuthentication(changed));
  changed.AccessHash(user.AccessHash() + "0");  // longer, or a prefix: refused
  EXPECT_FALSE(CheckAuthentication(changed));
  changed.AccessHash(user.AccessHash().substr(0, 31));
  EXPECT_FALSE(CheckAuthentication(changed));
  ClientContext other = user;
  other.UserOID(OId(43u));
  EXPECT_FALSE(CheckAuthentication(other));
  ClientContext none = UserContext(kProductKind, 42);
  EXPECT_FALSE(CheckAuthentication(none));

  EXPECT_THROW(SetServerAccessKey(""), Xfatal);
  EXPECT_EQ(GenerateAccessHash(UserContext(kSystemServer, 0), false), Digest("Secret"));  // key kept
  EXPECT_THROW(AddAccessKey("more"), Xfatal);
}

// The kind's product type comes from the application-kind table: a number that only looks like
// a server's (its high half 1 or 4095) but names no kind is neither a server nor a user kind.
TEST(AccessHash, KindsComeFromTheApplicationKindTable) {
  SetServerAccessKey("Secret");
  for (DWORD unknown : {0x00010099u, 0x0FFF0077u, 0x10000099u}) {
    SCOPED_TRACE(unknown);
    ClientContext context = UserContext(unknown, 42);
    EXPECT_FALSE(IsServerContext(context));
    EXPECT_EQ(GenerateAccessHash(context, false), "");
    context.AccessHash(Digest("Secret"));
    EXPECT_FALSE(CheckAuthentication(context));
    context.AccessHash(Digest("42Secret"));
    EXPECT_FALSE(CheckAuthentication(context));
  }
  EXPECT_TRUE(IsServerContext(UserContext(kSystemServer, 0)));
  EXPECT_TRUE(IsServerContext(UserContext(kApplicationServer, 0)));
  EXPECT_FALSE(IsServerContext(UserContext(0x00020001, 0)));  // the administrator's client
  EXPECT_FALSE(IsServerContext(UserContext(kProductKind, 0)));
}

TEST(ClientContext, ClientVersionIsStoredAsTheDisplayText) {
  ClientContext c;
  EXPECT_FALSE(c.ClientVersion().Valid());
  c.ClientVersion(VersionInfo(6, 5, 10, 15));
  EXPECT_EQ(c.Find("clientversion")->Value().operator LString(), LString("6.05.10.15"));
  EXPECT_EQ(c.ClientVersion().Compare(VersionInfo(6, 5, 10, 15)), 0);
  c += TwoTuple("clientversion", LString("not a version"));
  EXPECT_FALSE(c.ClientVersion().Valid());
}

// Without a key nothing is authenticated, even a context whose hash anyone could compute.
TEST(AccessHash, NoKeyAuthenticatesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ClientContext server = UserContext(kSystemServer, 0);
        ClientContext user = UserContext(kProductKind, 42);
        bool serverHashEmpty = GenerateAccessHash(server, false).empty();
        bool userHashIsNumberAlone = GenerateAccessHash(user, false) == Digest("42");
        user.AccessHash(Digest("42"));
        bool refused = !CheckAuthentication(user);
        std::exit(serverHashEmpty && userHashIsNumberAlone && refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ClientContext, RowsAndHeaders) {
  EXPECT_EQ(ClientContext::CSVStaticFields(),
            "WhenCreated,WhenDestroyed,ServerName,InstitutionName,CourseName,Login,UserName,InternalName,"
            "ClientVersion,AppName,AppAttachToName,IsSuperUser,IsInternalUser,IsCourseAdmin,UserPrivilegeLevel,"
            "ProdType,UserOID,InstitutionOID,CourseOID,AppOID,AppAttachToOID,AppAddress,Authenticated,Address,"
            "AccessHash,SystemClientId,ServerClientId,SecsSinceLastSend,SecsSinceLastReceive,TotalMBytesSent,"
            "TotalMBytesReceived");
  EXPECT_EQ(ClientContext::LoginLogCSVStaticFields(),
            "WhenCreated,Success,InstitutionName,CourseName,Login,UserName,IsCourseAdmin,AppName,AppAttachToName,"
            "ServerName,InternalName,ClientVersion,Address,InstitutionOID,CourseOID,UserOID,AppOID,AppAttachToOID,"
            "AppScenarioProdType");

  ClientContext c;
  c.WhenCreated(DateTime(Date(5, 3, 2024), Time(9, 7, 3)));
  c.SetProdType(kProductKind);
  c.CourseProdType(4096);
  LString row = c.AsCSVString("");
  EXPECT_EQ(CsvField(row, 0), "2024-03-05 09:07:03");
  EXPECT_EQ(CsvField(row, 1), "");
  EXPECT_EQ(CsvField(row, 2 + 13), "\"" + std::string(DWord2Str(kProductKind).c_str()) + "\"");  // ProdType
  for (int i = 2; i < 31; ++i)
    if (i != 15) {
      EXPECT_EQ(CsvField(row, i), "") << i;
    }
  EXPECT_EQ(CsvField(row, 31), "\"CourseProdType=4096\"");

  // Line breaks and quotes in values; the access hash never appears; the server name argument.
  ClientContext d;
  d.Login(LString("a\r\nb\"c\\d"));
  d.AccessHash("HASH");
  d += TwoTuple("extra", LString("x"));
  LString drow = d.AsCSVString("Server1");
  EXPECT_EQ(CsvField(drow, 2), "\"Server1\"");
  EXPECT_EQ(CsvField(drow, 5), "\"a\\\\nb'c\\\\d\"");
  EXPECT_EQ(std::string(drow.c_str()).find("HASH"), std::string::npos);
  EXPECT_EQ(CsvField(drow, 31), "\"extra=x\"");
  EXPECT_EQ(d.AsString(), "\"login=a\\\\nb'c\\\\d\",\"extra=x\"");
  EXPECT_EQ(ClientContext().AsString(), "");
}

TEST(ClientContext, LoginRows) {
  ClientContext failed;
  failed.Login("someone");
  LString row = failed.LoginLogAsCSVString("");
  EXPECT_EQ(CsvField(row, 1), "N");
  EXPECT_EQ(CsvField(row, 4), "\"someone\"");
  EXPECT_EQ(CsvField(row, 0).size(), 19u);  // stamped now
  ClientContext user = UserContext(kProductKind, 42);
  EXPECT_EQ(CsvField(user.LoginLogAsCSVString("S"), 1), "Y");
  EXPECT_EQ(CsvField(user.LoginLogAsCSVString("S"), 9), "\"S\"");
  EXPECT_EQ(CsvField(user.LoginLogAsCSVString("S"), 15), "\"42\"");
  failed += TwoTuple("Success", true);
  EXPECT_EQ(CsvField(failed.LoginLogAsCSVString(""), 1), "Y");
}

TEST(SystemClientId, CountsFromTheStart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        try {
          GetSystemClientId();
        } catch (const Xfatal&) {
          std::exit(3);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_THROW(SetSystemClientIdStart(0), Xfatal);
  SetSystemClientIdStart(1);
  EXPECT_EQ(GetSystemClientId(), 2u);
  EXPECT_EQ(GetSystemClientId(), 3u);
  DebugLogCapture log;
  SetSystemClientIdStart(100);
  EXPECT_TRUE(log.Contains("SetSystemClientIdStart: Warning: nextSystemClientID != 0 && nextSystemClientID != 1"));
  EXPECT_EQ(GetSystemClientId(), 101u);
}

// A context and a plain list with the same pairs are the same on the wire.
TEST(ClientContext, StreamsAsAPlainList) {
  ClientContext context = UserContext(kProductKind, 42);
  context.Login("bob");
  TwoTupleList plain = context;
  XDRInStream fromContext, fromList;
  fromContext << context;
  fromList << plain;
  ASSERT_EQ(fromContext.Len(), fromList.Len());
  EXPECT_EQ(std::string(fromContext.DataPtr(), fromContext.Len()), std::string(fromList.DataPtr(), fromList.Len()));
  ClientContext back;
  XDROutStream source(fromList);
  source >> back;
  EXPECT_EQ(back.Login(), "bob");
  EXPECT_EQ(back.UserOID().Number(), 42u);
  EXPECT_EQ(back.GetProdType(), kProductKind);
}
