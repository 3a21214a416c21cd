// SSLContext: the TLS settings that many connections share.
//
// A context holds the protocol method, the certificate chain and private key (PEM) of a
// server, the trusted authorities of a client and the DH parameters. Method 0 negotiates the
// highest version both sides allow (TLS 1.3 included); 1, 2 and 3 fix TLS 1.0, 1.1 and 1.2
// (1.0 and 1.1 log a warning, and OpenSSL 3's default security level refuses their
// handshakes). Every context sets the system's cipher list for TLS 1.2 and below, the options
// "no SSL 3, server's cipher preference, no compression", and fresh DH keys per handshake.
//
// Files are read by absolute path: names without a leading "/" are looked for in the TLS file
// folder (`SetFileFolder`; by default the program's own folder), never in the current folder.
// The trusted authorities are "cacert.pem" there when asked for, otherwise the system's trust
// store. DH parameters come from "qf_dh_2048.pem" there when it exists, else from a built-in
// 2048-bit group (RFC 7919 ffdhe2048).
//
// Construction throws `Xmsg` (logged as "SSLContext: Exception: <text>"): an unreadable
// certificate, key or authorities file, a cipher list that selects nothing, or OpenSSL that
// cannot be loaded. A method outside 0..3 fails the fatal assertion "false". A context is not
// changed after construction and may be shared by connectors on different threads; it must
// outlive them.
#pragma once

#include "standard/lstring.h"

struct ssl_ctx_st;
struct dh_st;

class SSLContext {
 public:
  enum SSLMethod : int { negotiated = 0, tls1_0 = 1, tls1_1 = 2, tls1_2 = 3 };

  SSLContext(const SSLContext::SSLMethod& method, const LString& certificateChainFile,
             const LString& privateKeyFile, const bool& loadTrustedAuthorities, const bool& setDHParameters);
  virtual ~SSLContext();
  SSLContext(const SSLContext&) = delete;
  SSLContext& operator=(const SSLContext&) = delete;

  // Fatal check "context != NULL".
  operator ssl_ctx_st*() const;

  // The folder relative file names are read from (with a trailing "/"); process-wide.
  static void SetFileFolder(const LString& folder);
  static LString FileFolder();
  // A file name as read: absolute names stay, others are placed in the file folder.
  static LString FilePath(const LString& name);

  // The built-in DH parameters (the caller frees them), or null when they cannot be made.
  static dh_st* GetDH2048();

 private:
  void Build(const SSLMethod& method, const LString& certificateChainFile, const LString& privateKeyFile,
             const bool& loadTrustedAuthorities, const bool& setDHParameters);
  void SetDHParameters();

  ssl_ctx_st* context = nullptr;
};
