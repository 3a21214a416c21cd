// SSLConnector: one TLS connection, client or server, that works purely on memory.
//
// Its user feeds it the encrypted bytes received from the peer (`LoadSSLReadBuffer`) and the
// plain bytes to send (`LoadSSLWriteBuffer`), in any order; the connector hands back, within
// the same call, the plain bytes the peer sent (`DoReadData`, pieces of at most 17000 bytes)
// and the encrypted bytes to put on the wire (`DoWriteData`, pieces of at most 32384 bytes).
// Queued input is always processed first; a write that needs the peer's answer (during the
// handshake) stays queued, in order, until input has been fed. The buffers handed to the
// virtual operations live only for the call. The connector touches no socket, thread or timer.
//
// Peers are verified: a client checks the server's chain (depth 5) against its context's
// trusted authorities and the host name given with `HostNameForVerify` (a DNS name, or an
// address for a peer known by address); a client without a host name refuses to start. Only
// an explicit `VerifyPeer(false)` switches a client's checks off. A server never verifies its
// peer ("!tf || !isServer").
//
// An unrecoverable TLS failure logs OpenSSL's errors and throws `Xmsg` "SSLConnector::
// HandleError: Drop out to LocalDispatch"; the buffer being worked on is dropped, the rest of
// both queues stays. The peer's close notification and incomplete records are no failure.
// No lock: one thread at a time. The context must outlive the connector.
//
// `SSLConnector2` forwards both kinds of output to an `SSLConnectorNotifier` that outlives it.
#pragma once

#include <deque>
#include <memory>

#include "standard/lstring.h"
#include "standard/mem_buffer.h"

class SSLContext;
struct ssl_st;
struct bio_st;
struct x509_store_ctx_st;

class SSLConnector {
 public:
  // Received or queued buffers, oldest first; each a heap copy owned by the list.
  using MemoryBufferList = std::deque<std::unique_ptr<MemoryBuffer>>;

  SSLConnector(SSLContext& context, const bool& isServer, const bool& verifyPeer);
  virtual ~SSLConnector();
  SSLConnector(const SSLConnector&) = delete;
  SSLConnector& operator=(const SSLConnector&) = delete;

  // Encrypted bytes from the peer.
  void LoadSSLReadBuffer(const MemoryBuffer& buffer);
  // Plain bytes for the peer.
  void LoadSSLWriteBuffer(const MemoryBuffer& buffer);
  // Drives a client's handshake one step and sends what it made; false when it was refused.
  bool ForceSSLHandshake();
  void VerifyPeer(const bool& tf);
  // The name (or address) the server's certificate must carry; switches verification on.
  void HostNameForVerify(const LString& host);
  // OpenSSL's verdict, unchanged.
  static int VerifyCallback(int verdict, x509_store_ctx_st* store);

 protected:
  virtual void DoReadData(const MemoryBuffer& plain) = 0;
  virtual void DoWriteData(const MemoryBuffer& encrypted) = 0;

 private:
  void RunSSL();
  void DecryptReadBuffer(MemoryBuffer& buffer);
  void EncryptWriteBuffer(MemoryBuffer& buffer);
  bool SendPendingData();
  void HandleError(int ret, const bool& throwIt);
  // A verifying client must know whom it talks to.
  void CheckPeerName() const;
  void ApplyHostName();

  bool waitingForRead = false;
  ssl_st* connection = nullptr;
  bio_st* readBIO = nullptr;
  bio_st* writeBIO = nullptr;
  std::unique_ptr<MemoryBufferList> pendingReads;
  std::unique_ptr<MemoryBufferList> pendingWrites;
  bool isServer;
  bool verifyPeer;
  LString verifyHostName;
};

class SSLConnectorNotifier {
 public:
  SSLConnectorNotifier() = default;
  virtual void DoReadData(const MemoryBuffer& plain) = 0;
  virtual void DoWriteData(const MemoryBuffer& encrypted) = 0;

 protected:
  // Not virtual: notifiers are never deleted through this base.
  ~SSLConnectorNotifier() = default;
};

class SSLConnector2 : public SSLConnector {
 public:
  SSLConnector2(SSLConnectorNotifier& notifier, SSLContext& context, const bool& isServer, const bool& verifyPeer);

 protected:
  void DoReadData(const MemoryBuffer& plain) override { notifier.DoReadData(plain); }
  void DoWriteData(const MemoryBuffer& encrypted) override { notifier.DoWriteData(encrypted); }

 private:
  SSLConnectorNotifier& notifier;
};
