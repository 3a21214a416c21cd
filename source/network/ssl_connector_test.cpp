#include "network/ssl_connector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "collect_testing/expect_fatal.h"
#include "network/ssl_context.h"
#include "standard/path_tools.h"
#include "support/debug_log_capture.h"
#include "support/direct_tls.h"
#include "support/peer_process.h"
#include "support/scratch_folder.h"
#include "support/test_certificates.h"

namespace {

using testing_support::DirectTLS;
using testing_support::LoopbackListener;
using testing_support::LoopbackStream;
using testing_support::PeerProcess;

MemoryBuffer Buffer(const std::string& bytes) { return MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())); }

// Collects what a connector hands out.
class Endpoint : public SSLConnectorNotifier {
 public:
  void DoReadData(const MemoryBuffer& plain) override {
    received.append(plain.DataPtr(), plain.Len());
    largestRead = std::max(largestRead, plain.Len());
    ++reads;
  }
  void DoWriteData(const MemoryBuffer& encrypted) override {
    wire.append(encrypted.DataPtr(), encrypted.Len());
    largestWrite = std::max(largestWrite, encrypted.Len());
    ++writes;
  }
  std::string TakeWire() {
    std::string taken;
    taken.swap(wire);
    return taken;
  }

  std::string received, wire;
  unsigned int largestRead = 0, largestWrite = 0;
  int reads = 0, writes = 0;
};

// Carries the bytes between two connectors until neither has anything to send.
void Exchange(SSLConnector& a, Endpoint& aSide, SSLConnector& b, Endpoint& bSide) {
  for (int round = 0; round < 32; ++round) {
    const std::string fromA = aSide.TakeWire(), fromB = bSide.TakeWire();
    if (fromA.empty() && fromB.empty()) return;
    if (!fromA.empty()) b.LoadSSLReadBuffer(Buffer(fromA));
    if (!fromB.empty()) a.LoadSSLReadBuffer(Buffer(fromB));
  }
}

// Runs the handshake of a direct OpenSSL client with a server of the system.
void Handshake(DirectTLS& client, SSLConnector& server, Endpoint& serverSide) {
  client.Read();
  for (int round = 0; round < 8; ++round) {
    const std::string bytes = client.Take();
    if (!bytes.empty()) server.LoadSSLReadBuffer(Buffer(bytes));
    const std::string answer = serverSide.TakeWire();
    if (bytes.empty() && answer.empty()) break;
    client.Feed(answer);
    client.Read();
  }
}

class TLSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::TestCertificateFolder();
    if (folder_.empty()) GTEST_SKIP() << "the openssl command cannot make test certificates";
    SSLContext::SetFileFolder(folder_.c_str());
  }
  void TearDown() override { SSLContext::SetFileFolder(""); }

  static SSLContext ServerContext() { return SSLContext(SSLContext::negotiated, "ssl_cert.pem", "ssl_key.pem", false, true); }

  std::string folder_;
  DebugLogCapture log_;
};

// A verifying client and a server of the system, talking only through memory.
struct Pair {
  explicit Pair(const char* host, SSLContext::SSLMethod clientMethod = SSLContext::negotiated)
      : serverContext(SSLContext::negotiated, "ssl_cert.pem", "ssl_key.pem", false, true),
        clientContext(clientMethod, "", "", true, true),
        server(serverSide, serverContext, true, false),
        client(clientSide, clientContext, false, true) {
    if (host) client.HostNameForVerify(host);
  }
  void Exchange() { ::Exchange(client, clientSide, server, serverSide); }

  SSLContext serverContext, clientContext;
  Endpoint serverSide, clientSide;
  SSLConnector2 server, client;
};

TEST_F(TLSTest, ClientAndServerTalkThroughMemory) {
  Pair pair("localhost");
  // The client's first write starts the handshake: its hello leaves during the call, the data
  // waits for the server's answer.
  pair.client.LoadSSLWriteBuffer(Buffer("hello server"));
  ASSERT_FALSE(pair.clientSide.wire.empty());
  pair.server.LoadSSLReadBuffer(Buffer(pair.clientSide.TakeWire()));
  EXPECT_EQ(pair.serverSide.received, "");
  pair.Exchange();
  EXPECT_EQ(pair.serverSide.received, "hello server");

  // Bulk data comes out in pieces of at most 17000 plain and 32384 encrypted bytes, in order.
  std::string bulk(100000, '\0');
  for (std::size_t i = 0; i < bulk.size(); ++i) bulk[i] = static_cast<char>(i * 7 + i / 251);
  pair.server.LoadSSLWriteBuffer(Buffer(bulk));
  EXPECT_LE(pair.serverSide.largestWrite, 32384u);
  EXPECT_GT(pair.serverSide.writes, 3);
  pair.Exchange();
  EXPECT_EQ(pair.clientSide.received, bulk);
  EXPECT_LE(pair.clientSide.largestRead, 17000u);
  EXPECT_GT(pair.clientSide.reads, 5);
  EXPECT_TRUE(log_.Lines("SSLConnector::HandleError").empty());
}

TEST_F(TLSTest, PeersAreCheckedByNameAndAddress) {
  struct Case {
    const char* host;
    bool accepted;
  };
  for (const Case& c : {Case{"localhost", true}, Case{"127.0.0.1", true}, Case{"otherhost.example", false},
                        Case{"127.0.0.2", false}, Case{"LOCALHOST", true}}) {
    Pair pair(c.host);
    bool refused = false;
    try {
      pair.client.LoadSSLWriteBuffer(Buffer("ping"));
      pair.Exchange();
    } catch (const Xmsg& error) {
      refused = true;
      EXPECT_STREQ(error.why().c_str(), "SSLConnector::HandleError: Drop out to LocalDispatch");
    }
    EXPECT_EQ(refused, !c.accepted) << c.host;
    EXPECT_EQ(pair.serverSide.received, c.accepted ? "ping" : "") << c.host;
  }
  EXPECT_TRUE(log_.Contains("certificate verify failed"));
}

TEST_F(TLSTest, AClientChecksItsPeerUnlessToldNotTo) {
  // Without a host name there is nothing to check the certificate against.
  {
    Pair pair(nullptr);
    EXPECT_XMSG(pair.client.LoadSSLWriteBuffer(Buffer("x")), "SSLConnector: Error: no host name to verify the peer against");
  }
  // A client asked not to verify still verifies; the system's trust store does not know the
  // test authority.
  {
    SSLContext serverContext = ServerContext();
    SSLContext clientContext(SSLContext::negotiated, "", "", false, false);
    Endpoint serverSide, clientSide;
    SSLConnector2 server(serverSide, serverContext, true, false);
    SSLConnector2 client(clientSide, clientContext, false, false);
    client.HostNameForVerify("localhost");
    EXPECT_XMSG((client.LoadSSLWriteBuffer(Buffer("x")), Exchange(client, clientSide, server, serverSide)),
                "SSLConnector::HandleError: Drop out to LocalDispatch");
  }
  // Only an explicit switch turns the checks off.
  {
    SSLContext serverContext = ServerContext();
    SSLContext clientContext(SSLContext::negotiated, "", "", false, false);
    Endpoint serverSide, clientSide;
    SSLConnector2 server(serverSide, serverContext, true, false);
    SSLConnector2 client(clientSide, clientContext, false, false);
    client.VerifyPeer(false);
    client.LoadSSLWriteBuffer(Buffer("unchecked"));
    Exchange(client, clientSide, server, serverSide);
    EXPECT_EQ(serverSide.received, "unchecked");
  }
  // A server never verifies its peer.
  SSLContext serverContext = ServerContext();
  Endpoint side;
  EXPECT_FATAL(SSLConnector2(side, serverContext, true, true), "!tf || !isServer");
  EXPECT_TRUE(log_.Contains("SSLConnector::SSLConnector: Warning: isServer && verifyPeer - are you sure"));
  SSLConnector2 server(side, serverContext, true, false);
  EXPECT_FATAL(server.HostNameForVerify("localhost"), "!isServer");
}

TEST_F(TLSTest, CorruptedRecordIsRefused) {
  Pair pair("localhost");
  pair.client.LoadSSLWriteBuffer(Buffer("first"));
  pair.Exchange();
  ASSERT_EQ(pair.serverSide.received, "first");
  pair.client.LoadSSLWriteBuffer(Buffer("secret message"));
  std::string record = pair.clientSide.TakeWire();
  ASSERT_GT(record.size(), 20u);
  record[record.size() - 3] ^= 0x40;
  EXPECT_XMSG(pair.server.LoadSSLReadBuffer(Buffer(record)), "SSLConnector::HandleError: Drop out to LocalDispatch");
  EXPECT_EQ(pair.serverSide.received, "first");
  const auto lines = log_.Lines("SSLConnector::HandleError: error=");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 36), "SSLConnector::HandleError: error=1, ");
  EXPECT_TRUE(log_.Contains("bad record mac") || log_.Contains("decryption failed")) << log_.Text();
}

TEST_F(TLSTest, RecordSplitAcrossReadsWaitsForItsEnd) {
  Pair pair("localhost");
  pair.client.LoadSSLWriteBuffer(Buffer("first"));
  pair.Exchange();
  pair.client.LoadSSLWriteBuffer(Buffer("split across two reads"));
  const std::string record = pair.clientSide.TakeWire();
  const int readsBefore = pair.serverSide.reads;
  pair.server.LoadSSLReadBuffer(Buffer(record.substr(0, 3)));
  pair.server.LoadSSLReadBuffer(Buffer(record.substr(3, 10)));
  EXPECT_EQ(pair.serverSide.reads, readsBefore);
  pair.server.LoadSSLReadBuffer(Buffer(record.substr(13)));
  EXPECT_EQ(pair.serverSide.received, "firstsplit across two reads");
  EXPECT_TRUE(log_.Lines("SSLConnector::HandleError").empty());
}

TEST_F(TLSTest, PeersCloseNotificationIsNoFailure) {
  SSLContext serverContext = ServerContext();
  Endpoint serverSide;
  SSLConnector2 server(serverSide, serverContext, true, false);
  DirectTLS client = DirectTLS::Client(folder_ + "cacert.pem", "localhost");
  Handshake(client, server, serverSide);
  ASSERT_TRUE(client.HandshakeDone());
  ASSERT_TRUE(client.Write("over"));
  server.LoadSSLReadBuffer(Buffer(client.Take()));
  EXPECT_EQ(serverSide.received, "over");
  client.Shutdown();
  server.LoadSSLReadBuffer(Buffer(client.Take()));
  EXPECT_TRUE(log_.Lines("SSLConnector::HandleError").empty());
}

TEST_F(TLSTest, ForcedHandshake) {
  Pair pair("localhost");
  EXPECT_TRUE(pair.client.ForceSSLHandshake());
  EXPECT_FALSE(pair.clientSide.wire.empty()) << "the client hello left at once";
  pair.Exchange();
  EXPECT_TRUE(pair.client.ForceSSLHandshake()) << "a completed handshake";
  pair.client.LoadSSLWriteBuffer(Buffer("after"));
  pair.Exchange();
  EXPECT_EQ(pair.serverSide.received, "after");
}

TEST_F(TLSTest, ProtocolMethods) {
  {
    Pair pair("localhost", SSLContext::tls1_2);
    pair.client.LoadSSLWriteBuffer(Buffer("twelve"));
    pair.Exchange();
    EXPECT_EQ(pair.serverSide.received, "twelve");
  }
  // TLS 1.0 and 1.1 are named with a warning and refused by OpenSSL 3's security level.
  for (SSLContext::SSLMethod method : {SSLContext::tls1_0, SSLContext::tls1_1}) {
    Pair pair("localhost", method);
    EXPECT_XMSG((pair.client.LoadSSLWriteBuffer(Buffer("old")), pair.Exchange()),
                "SSLConnector::HandleError: Drop out to LocalDispatch");
  }
  EXPECT_EQ(log_.Lines("SSLContext: Warning: TLS/1.0 selected.").size(), 1u);
  EXPECT_EQ(log_.Lines("SSLContext: Warning: TLS/1.1 selected.").size(), 1u);
  EXPECT_FATAL(SSLContext(static_cast<SSLContext::SSLMethod>(4), "", "", false, false), "false");
  EXPECT_TRUE(log_.Contains("SSLContext: Error: Unsupported SSLMethod"));
}

TEST_F(TLSTest, ContextFilesAreReadFromTheFileFolder) {
  EXPECT_EQ(SSLContext::FilePath("ssl_cert.pem"), LString((folder_ + "ssl_cert.pem").c_str()));
  EXPECT_EQ(SSLContext::FilePath("/etc/ssl/x.pem"), "/etc/ssl/x.pem");
  testing_support::ScratchFolder empty;
  SSLContext::SetFileFolder(empty.Path());
  EXPECT_XMSG(SSLContext(SSLContext::negotiated, "ssl_cert.pem", "", false, false),
              "SSLContext::SSLContext: Error: Can't read certificate file ssl_cert.pem");
  EXPECT_TRUE(log_.Contains("SSLContext: Exception: SSLContext::SSLContext: Error: Can't read certificate file"));
  SSLContext::SetFileFolder(folder_.c_str());
  EXPECT_XMSG(SSLContext(SSLContext::negotiated, "ssl_cert.pem", "no_key.pem", false, false),
              "SSLContext::SSLContext: Error: Can't read key file no_key.pem");
  SSLContext::SetFileFolder(empty.Path());
  EXPECT_XMSG(SSLContext(SSLContext::negotiated, "", "", true, false),
              ("SSLContext::SSLContext: Error: Can't read CAFile verify locations file " + empty.Native("cacert.pem")).c_str());
  SSLContext::SetFileFolder("");
  EXPECT_EQ(SSLContext::FileFolder(), GetExecutablePath());
}

// DHE key exchange (TLS 1.2 with an RSA certificate) with the built-in group, then with the
// group of "qf_dh_2048.pem".
TEST_F(TLSTest, DiffieHellmanParameters) {
  testing_support::ScratchFolder files;
  for (const char* name : {"rsa_cert.pem", "rsa_key.pem", "cacert.pem"})
    std::filesystem::copy_file(folder_ + name, files.Native(name));
  SSLContext::SetFileFolder(files.Path());
  const auto handshake = [&] {
    SSLContext context(SSLContext::negotiated, "rsa_cert.pem", "rsa_key.pem", false, true);
    Endpoint serverSide;
    SSLConnector2 server(serverSide, context, true, false);
    DirectTLS client = DirectTLS::Client(files.Native("cacert.pem"), "localhost");
    SSL_set_max_proto_version(client.Handle(), TLS1_2_VERSION);
    SSL_set_cipher_list(client.Handle(), "DHE-RSA-AES128-GCM-SHA256");
    Handshake(client, server, serverSide);
    EXPECT_TRUE(client.Write("dh"));
    server.LoadSSLReadBuffer(Buffer(client.Take()));
    EXPECT_EQ(serverSide.received, "dh");
    EVP_PKEY* key = nullptr;
    EXPECT_EQ(SSL_get_peer_tmp_key(client.Handle(), &key), 1);
    const int bits = key ? EVP_PKEY_get_bits(key) : 0;
    EVP_PKEY_free(key);
    return bits;
  };
  EXPECT_EQ(handshake(), 2048);
  EXPECT_TRUE(log_.Lines("SSLContext").empty()) << "the built-in group is used without a line";

  files.Put("qf_dh_2048.pem", "not parameters");
  EXPECT_EQ(handshake(), 2048);
  EXPECT_TRUE(log_.Contains("SSLContext::SSLContext: Error: failed to read DHparams from file"));

  std::filesystem::remove(files.Native("qf_dh_2048.pem"));
  std::filesystem::copy_file(folder_ + "dh_2048.pem", files.Native("qf_dh_2048.pem"));
  const std::size_t linesBefore = log_.Lines("SSLContext").size();
  EXPECT_EQ(handshake(), 2048);
  const auto lines = log_.Lines("SSLContext");
  ASSERT_EQ(lines.size(), linesBefore + 1);
  EXPECT_EQ(lines.back(), "SSLContext::SSLContext calling PEM_read_DHparams");
}

// The system's client against `openssl s_server` on loopback.
TEST_F(TLSTest, ClientAgainstOpenSSLServer) {
  PeerProcess server({"openssl", "s_server", "-accept", "127.0.0.1:0", "-naccept", "1", "-cert", folder_ + "ssl_cert.pem",
                      "-key", folder_ + "ssl_key.pem", "-www"});
  ASSERT_TRUE(server.Started());
  ASSERT_TRUE(server.ReadUntil("ACCEPT", 10000)) << server.Output();
  ASSERT_TRUE(server.ReadUntil("\n", 1000));
  const std::string& banner = server.Output();
  const int port = std::stoi(banner.substr(banner.rfind(':') + 1));
  LoopbackStream stream = LoopbackStream::Connect(port);
  ASSERT_TRUE(stream.Valid());

  SSLContext context(SSLContext::negotiated, "", "", true, true);
  Endpoint side;
  SSLConnector2 client(side, context, false, true);
  client.HostNameForVerify("localhost");
  client.LoadSSLWriteBuffer(Buffer("GET / HTTP/1.0\r\n\r\n"));
  bool closed = false;
  while (!closed && side.received.find("</HTML>") == std::string::npos) {
    ASSERT_TRUE(stream.Send(side.TakeWire()));
    const std::string bytes = stream.Receive(10000, closed);
    if (bytes.empty() && !closed) FAIL() << "no answer from s_server";
    if (!bytes.empty()) client.LoadSSLReadBuffer(Buffer(bytes));
  }
  EXPECT_EQ(side.received.substr(0, 15), "HTTP/1.0 200 ok");
  EXPECT_NE(side.received.find("TLSv1.3"), std::string::npos) << side.received;
  EXPECT_TRUE(log_.Lines("SSLConnector::HandleError").empty());
}

// The system's server against `openssl s_client`, which checks the certificate and name.
TEST_F(TLSTest, ServerAgainstOpenSSLClient) {
  LoopbackListener listener;
  PeerProcess client({"openssl", "s_client", "-connect", "127.0.0.1:" + std::to_string(listener.Port()), "-CAfile",
                      folder_ + "cacert.pem", "-verify_return_error", "-verify_hostname", "localhost", "-brief"});
  ASSERT_TRUE(client.Started());
  LoopbackStream stream = listener.Accept(10000);
  ASSERT_TRUE(stream.Valid());

  SSLContext context = ServerContext();
  Endpoint side;
  SSLConnector2 server(side, context, true, false);
  bool closed = false, answered = false, sentPing = false;
  for (int round = 0; round < 200 && !closed; ++round) {
    const std::string bytes = stream.Receive(100, closed);
    if (!bytes.empty()) server.LoadSSLReadBuffer(Buffer(bytes));
    if (!answered && side.received.find("ping\n") != std::string::npos) {
      server.LoadSSLWriteBuffer(Buffer("pong from the system\n"));
      answered = true;
    }
    ASSERT_TRUE(stream.Send(side.TakeWire()));
    if (!sentPing && client.Output().find("CONNECTION ESTABLISHED") != std::string::npos) {
      client.Write("ping\n");
      sentPing = true;
    }
    while (client.ReadAvailable(10)) {
    }
    // At the end of its input s_client closes the connection with a close notification.
    if (answered && client.Output().find("pong from the system") != std::string::npos) client.CloseInput();
  }
  EXPECT_TRUE(closed);
  EXPECT_NE(client.Output().find("Verification: OK"), std::string::npos) << client.Output();
  EXPECT_NE(client.Output().find("pong from the system"), std::string::npos) << client.Output();
  EXPECT_EQ(client.Wait(5000), 0);
  EXPECT_TRUE(log_.Lines("SSLConnector::HandleError").empty()) << log_.Text();
}

}  // namespace
