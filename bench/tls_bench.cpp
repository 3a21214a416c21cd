// TLS bulk throughput through the system's memory-buffer sessions (SSLConnector2 client and
// server, OpenSSL reached through the run-time binding) against a direct OpenSSL pair over
// memory BIOs in the same run: the gap is the cost of the connector's queues, copies and
// work areas. Both sides negotiate TLS 1.3 with OpenSSL's default suite.
//
// Run: build/lib/tls_bench (makes throw-away certificates below $KS_WORK_DIR or /tmp).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "network/ssl_connector.h"
#include "network/ssl_context.h"
#include "support/direct_tls.h"
#include "support/test_certificates.h"

namespace {

using testing_support::DirectTLS;

class Sink : public SSLConnectorNotifier {
 public:
  void DoReadData(const MemoryBuffer& plain) override { received += plain.Len(); }
  void DoWriteData(const MemoryBuffer& encrypted) override { wire.append(encrypted.DataPtr(), encrypted.Len()); }
  std::string Take() {
    std::string taken;
    taken.swap(wire);
    return taken;
  }
  std::size_t received = 0;
  std::string wire;
};

MemoryBuffer Buffer(const std::string& bytes) { return MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())); }

// A connected client and server of the system.
struct SystemPair {
  explicit SystemPair(const std::string& folder) {
    SSLContext::SetFileFolder(folder.c_str());
    serverContext = std::make_unique<SSLContext>(SSLContext::negotiated, "ssl_cert.pem", "ssl_key.pem", false, true);
    clientContext = std::make_unique<SSLContext>(SSLContext::negotiated, "", "", true, true);
    server = std::make_unique<SSLConnector2>(serverSide, *serverContext, true, false);
    client = std::make_unique<SSLConnector2>(clientSide, *clientContext, false, true);
    client->HostNameForVerify("localhost");
    client->ForceSSLHandshake();
    Exchange();
  }
  void Exchange() {
    for (;;) {
      const std::string fromClient = clientSide.Take(), fromServer = serverSide.Take();
      if (fromClient.empty() && fromServer.empty()) return;
      if (!fromClient.empty()) server->LoadSSLReadBuffer(Buffer(fromClient));
      if (!fromServer.empty()) client->LoadSSLReadBuffer(Buffer(fromServer));
    }
  }
  std::unique_ptr<SSLContext> serverContext, clientContext;
  Sink serverSide, clientSide;
  std::unique_ptr<SSLConnector2> server, client;
};

struct DirectPair {
  explicit DirectPair(const std::string& folder)
      : server(DirectTLS::Server(folder + "ssl_cert.pem", folder + "ssl_key.pem")),
        client(DirectTLS::Client(folder + "cacert.pem", "localhost")) {
    client.Read();
    for (int round = 0; round < 8; ++round) {
      server.Feed(client.Take());
      server.Read();
      client.Feed(server.Take());
      client.Read();
    }
  }
  DirectTLS server, client;
};

void BM_SystemSessions(benchmark::State& state) {
  const std::string folder = testing_support::TestCertificateFolder();
  if (folder.empty()) {
    state.SkipWithError("no certificates");
    return;
  }
  SystemPair pair(folder);
  const MemoryBuffer chunk = Buffer(std::string(static_cast<std::size_t>(state.range(0)), 'x'));
  for (auto _ : state) {
    pair.client->LoadSSLWriteBuffer(chunk);
    pair.server->LoadSSLReadBuffer(Buffer(pair.clientSide.Take()));
  }
  if (pair.serverSide.received != static_cast<std::size_t>(state.iterations() * state.range(0)))
    state.SkipWithError("lost data");
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_DirectOpenSSL(benchmark::State& state) {
  const std::string folder = testing_support::TestCertificateFolder();
  if (folder.empty()) {
    state.SkipWithError("no certificates");
    return;
  }
  DirectPair pair(folder);
  const std::string chunk(static_cast<std::size_t>(state.range(0)), 'x');
  std::size_t received = 0;
  for (auto _ : state) {
    pair.client.Write(chunk);
    pair.server.Feed(pair.client.Take());
    received += pair.server.Read().size();
  }
  if (received != static_cast<std::size_t>(state.iterations() * state.range(0))) state.SkipWithError("lost data");
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SystemSessions)->Arg(1024)->Arg(16 * 1024)->Arg(1024 * 1024);
BENCHMARK(BM_DirectOpenSSL)->Arg(1024)->Arg(16 * 1024)->Arg(1024 * 1024);

}  // namespace
