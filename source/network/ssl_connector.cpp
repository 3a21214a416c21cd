#include "network/ssl_connector.h"

#include <cstdint>

#include "network/openssl_wrapper.h"
#include "network/ssl_context.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\network\\sslconnector"

namespace {

constexpr int kReadArea = 17000;
constexpr int kWriteArea = 32384;
constexpr int kVerifyDepth = 5;

void LogTLS(const LString& text, int line) { DebugString(text, kSourcePath, line); }

}  // namespace

SSLConnector::SSLConnector(SSLContext& context, const bool& isServer, const bool& verifyPeer)
    : pendingReads(std::make_unique<MemoryBufferList>()),
      pendingWrites(std::make_unique<MemoryBufferList>()),
      isServer(isServer),
      verifyPeer(verifyPeer) {
  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  connection = ssl.SSL_new(context);
  if (connection == nullptr) ThrowXmsg("SSLConnector::SSLConnector: Error: SSL_new failed");
  try {
    readBIO = ssl.BIO_new(ssl.BIO_s_mem());
    writeBIO = ssl.BIO_new(ssl.BIO_s_mem());
    // The connection owns the BIOs from here on.
    ssl.SSL_set_bio(connection, readBIO, writeBIO);
    if (readBIO == nullptr || writeBIO == nullptr) ThrowXmsg("SSLConnector::SSLConnector: Error: BIO_new failed");
    if (isServer)
      ssl.SSL_set_accept_state(connection);
    else
      ssl.SSL_set_connect_state(connection);
    if (isServer && verifyPeer)
      LogTLS("SSLConnector::SSLConnector: Warning: isServer && verifyPeer - are you sure you really want to do that?",
          __LINE__);
    // A client always checks its peer; a server asked to fails the check in VerifyPeer.
    if (verifyPeer || !isServer) VerifyPeer(true);
  } catch (...) {
    ssl.SSL_free(connection);
    throw;
  }
}

SSLConnector::~SSLConnector() {
  if (connection != nullptr) OpenSSLWrapper::Instance().SSL_free(connection);
  connection = nullptr;
  pendingReads.reset();
  pendingWrites.reset();
}

void SSLConnector::VerifyPeer(const bool& tf) {
  KS_REQUIRE(!tf || !isServer);
  KS_REQUIRE(connection != NULL);
  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  verifyPeer = tf;
  if (!tf) {
    ssl.SSL_set_verify(connection, SSL_VERIFY_NONE, nullptr);
    return;
  }
  ssl.SSL_set_verify(connection, SSL_VERIFY_PEER, &SSLConnector::VerifyCallback);
  ssl.SSL_set_verify_depth(connection, kVerifyDepth);
  ApplyHostName();
}

void SSLConnector::ApplyHostName() {
  if (verifyHostName.length() == 0) return;
  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  X509_VERIFY_PARAM* parameters = ssl.SSL_get0_param(connection);
  // A peer known by its address must carry that address; any other text is a host name.
  if (ssl.X509_VERIFY_PARAM_set1_ip_asc(parameters, verifyHostName.c_str()) == 1) return;
  ssl.X509_VERIFY_PARAM_set_hostflags(parameters, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  ssl.X509_VERIFY_PARAM_set1_host(parameters, verifyHostName.c_str(), 0);
}

void SSLConnector::HostNameForVerify(const LString& host) {
  KS_REQUIRE(!isServer);
  verifyHostName = host;
  VerifyPeer(true);
}

int SSLConnector::VerifyCallback(int verdict, x509_store_ctx_st*) { return verdict; }

void SSLConnector::CheckPeerName() const {
  if (isServer || !verifyPeer || verifyHostName.length() > 0) return;
  const LString text = "SSLConnector: Error: no host name to verify the peer against";
  LogTLS(text, __LINE__);
  ThrowXmsg(text);
}

void SSLConnector::LoadSSLReadBuffer(const MemoryBuffer& buffer) {
  KS_REQUIRE(pendingReads != NULL);
  CheckPeerName();
  pendingReads->push_back(std::make_unique<MemoryBuffer>(buffer));
  RunSSL();
}

void SSLConnector::LoadSSLWriteBuffer(const MemoryBuffer& buffer) {
  KS_REQUIRE(pendingWrites != NULL);
  CheckPeerName();
  pendingWrites->push_back(std::make_unique<MemoryBuffer>(buffer));
  RunSSL();
}

void SSLConnector::RunSSL() {
  KS_REQUIRE(pendingReads != NULL && pendingWrites != NULL);
  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  while (!pendingReads->empty() || (!waitingForRead && !pendingWrites->empty())) {
    // A buffer is taken off its queue while it is worked on and put back when bytes remain,
    // so a failure drops exactly the buffer at hand.
    if (!pendingReads->empty()) {
      std::unique_ptr<MemoryBuffer> buffer = std::move(pendingReads->front());
      pendingReads->pop_front();
      DecryptReadBuffer(*buffer);
      if (buffer->Len() > 0) pendingReads->push_front(std::move(buffer));
    }
    if (!waitingForRead && !pendingWrites->empty()) {
      std::unique_ptr<MemoryBuffer> buffer = std::move(pendingWrites->front());
      pendingWrites->pop_front();
      EncryptWriteBuffer(*buffer);
      if (buffer->Len() > 0) pendingWrites->push_front(std::move(buffer));
    }
    if (ssl.BIO_ctrl_pending(writeBIO) != 0) SendPendingData();
  }
}

void SSLConnector::DecryptReadBuffer(MemoryBuffer& buffer) {
  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  waitingForRead = false;
  const unsigned int originalLen = buffer.Len();
  const int written = originalLen > 0 ? ssl.BIO_write(readBIO, buffer.DataPtr(), static_cast<int>(originalLen)) : 0;
  const unsigned int bytesUsed = written > 0 ? static_cast<unsigned int>(written) : 0;
  if (bytesUsed != 0) {
    KS_ASSERT(bytesUsed <= originalLen);
    buffer.Release(bytesUsed);
  }
  if (bytesUsed < originalLen)
    LogTLS("SSLConnector::DecryptReadBuffer: Warning: bytesUsed < originalLen, bytesUsed=" + DWord2Str(bytesUsed) +
            ", originalLen=" + DWord2Str(originalLen),
        __LINE__);
  char area[kReadArea];
  int r;
  do {
    r = ssl.SSL_read(connection, area, kReadArea);
    if (r > 0)
      DoReadData(MemoryBuffer(area, static_cast<unsigned int>(r)));
    else
      HandleError(r, true);
  } while (r > 0);
}

void SSLConnector::EncryptWriteBuffer(MemoryBuffer& buffer) {
  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  const unsigned int originalLen = buffer.Len();
  const int r = ssl.SSL_write(connection, buffer.DataPtr(), static_cast<int>(originalLen));
  if (r > 0) {
    const unsigned int bytesUsed = static_cast<unsigned int>(r);
    KS_ASSERT(bytesUsed <= originalLen);
    buffer.Release(bytesUsed);
  } else {
    HandleError(r, true);
  }
  if (ssl.SSL_want(connection) == SSL_READING) waitingForRead = true;
}

bool SSLConnector::SendPendingData() {
  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  char area[kWriteArea];
  while (ssl.BIO_ctrl_pending(writeBIO) != 0) {
    const int r = ssl.BIO_read(writeBIO, area, kWriteArea);
    if (r > 0)
      DoWriteData(MemoryBuffer(area, static_cast<unsigned int>(r)));
    else if (ssl.BIO_test_flags(writeBIO, BIO_FLAGS_SHOULD_RETRY) == 0)
      HandleError(r, true);
  }
  return false;
}

void SSLConnector::HandleError(int ret, const bool& throwIt) {
  if (ret > 0) return;
  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  unsigned long code = static_cast<unsigned long>(ssl.SSL_get_error(connection, ret));
  if (code == SSL_ERROR_NONE || code == SSL_ERROR_WANT_READ || code == SSL_ERROR_ZERO_RETURN) return;
  // The first line carries the classification itself, each further one an error of the
  // thread's queue, which is left empty.
  do {
    char text[256];
    ssl.ERR_error_string_n(code, text, sizeof text);
    const std::int32_t shown = static_cast<std::int32_t>(code);
    LogTLS(LString("SSLConnector::HandleError: error=") + std::to_string(shown).c_str() + ", " + text, __LINE__);
    code = ssl.ERR_get_error();
  } while (code != 0);
  if (throwIt) ThrowXmsg("SSLConnector::HandleError: Drop out to LocalDispatch");
}

bool SSLConnector::ForceSSLHandshake() {
  KS_REQUIRE(connection != NULL);
  CheckPeerName();
  const int r = OpenSSLWrapper::Instance().SSL_connect(connection);
  if (r == 1) {
    SendPendingData();
    return true;
  }
  if (r == 0) {
    HandleError(0, false);
    return false;
  }
  if (r > 0) return false;
  bool result = true;
  try {
    HandleError(r, false);
  } catch (const Xmsg& error) {
    LogTLS("SSLConnector::ForceSSLHandshake: Exception: " + error.why(), __LINE__);
    result = false;
  } catch (...) {
    LogTLS("SSLConnector::ForceSSLHandshake: Unknown Exception", __LINE__);
    result = false;
  }
  SendPendingData();
  return result;
}

// SSLConnector2.

SSLConnector2::SSLConnector2(SSLConnectorNotifier& notifier, SSLContext& context, const bool& isServer,
                             const bool& verifyPeer)
    : SSLConnector(context, isServer, verifyPeer), notifier(notifier) {}
