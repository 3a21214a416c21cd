// Test helper: a TLS endpoint made directly with OpenSSL (linked, not through the system's
// binding) over two memory BIOs: the reference peer of the TLS tests and benchmarks.
#pragma once

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <string>

namespace testing_support {

class DirectTLS {
 public:
  // A server with the certificate and key, or a client that trusts the authority file and
  // checks `host` (no checks when `caFile` is empty).
  static DirectTLS Server(const std::string& certificate, const std::string& key, const char* ciphers = nullptr) {
    DirectTLS tls(true);
    SSL_CTX_use_certificate_chain_file(tls.context_, certificate.c_str());
    SSL_CTX_use_PrivateKey_file(tls.context_, key.c_str(), SSL_FILETYPE_PEM);
    if (ciphers) SSL_CTX_set_cipher_list(tls.context_, ciphers);
    tls.Begin();
    return tls;
  }
  static DirectTLS Client(const std::string& caFile, const std::string& host) {
    DirectTLS tls(false);
    if (!caFile.empty()) {
      SSL_CTX_load_verify_locations(tls.context_, caFile.c_str(), nullptr);
      SSL_CTX_set_verify(tls.context_, SSL_VERIFY_PEER, nullptr);
    }
    tls.Begin();
    if (!host.empty()) SSL_set1_host(tls.ssl_, host.c_str());
    return tls;
  }
  DirectTLS(DirectTLS&& other) noexcept : server_(other.server_), context_(other.context_), ssl_(other.ssl_) {
    other.context_ = nullptr;
    other.ssl_ = nullptr;
  }
  ~DirectTLS() {
    SSL_free(ssl_);
    SSL_CTX_free(context_);
  }

  // Encrypted bytes from the peer.
  void Feed(const std::string& bytes) {
    if (!bytes.empty()) BIO_write(SSL_get_rbio(ssl_), bytes.data(), static_cast<int>(bytes.size()));
  }
  // Encrypted bytes for the peer.
  std::string Take() {
    std::string bytes;
    char buffer[16384];
    int n;
    while ((n = BIO_read(SSL_get_wbio(ssl_), buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }
  // Drives the handshake and reads what plain data has arrived.
  std::string Read() {
    std::string plain;
    char buffer[16384];
    int n;
    while ((n = SSL_read(ssl_, buffer, sizeof buffer)) > 0) plain.append(buffer, static_cast<std::size_t>(n));
    lastError_ = SSL_get_error(ssl_, n);
    return plain;
  }
  bool Write(const std::string& plain) { return SSL_write(ssl_, plain.data(), static_cast<int>(plain.size())) > 0; }
  void Shutdown() { SSL_shutdown(ssl_); }
  bool HandshakeDone() const { return SSL_is_init_finished(ssl_) == 1; }
  int LastError() const { return lastError_; }
  SSL* Handle() const { return ssl_; }

 private:
  explicit DirectTLS(bool server) : server_(server) {
    context_ = SSL_CTX_new(TLS_method());
  }
  void Begin() {
    ssl_ = SSL_new(context_);
    SSL_set_bio(ssl_, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    if (server_)
      SSL_set_accept_state(ssl_);
    else
      SSL_set_connect_state(ssl_);
  }

  bool server_;
  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
  int lastError_ = 0;
};

}  // namespace testing_support
