// OpenSSLWrapper: the foundation library's only way to OpenSSL.
//
// OpenSSL 3 is not linked: the first TLS context, connector or data-block cipher of the process
// loads "libcrypto.so.3", then "libssl.so.3", by name, binds the entry points listed in
// openssl_wrapper.cpp, hands OpenSSL the tracked heap (when OpenSSL has not allocated yet) and
// initialises it; the library's unload releases the binding. Every entry is reached through a
// forwarding member of the same name that passes its arguments and result unchanged.
//
// A missing library raises `Xmsg` ("Failed to load module <name>. Error: <reason>"), a missing
// entry the fatal check "__<entry> != NULL"; either is logged as "OpenSSLWrapper::StartOpenSSL:
// Exception: <text>" and leaves the process without a binding, so the next use tries again.
// OpenSSL 3 is thread-safe on its own (no lock table); the start is serialised, and the binding
// is read-only once published, so any thread may use it.
//
// Include only where OpenSSL is called: this header brings OpenSSL's own declarations.
#pragma once

#ifndef OPENSSL_API_COMPAT
#define OPENSSL_API_COMPAT 10002
#endif
#ifndef OPENSSL_SUPPRESS_DEPRECATED
#define OPENSSL_SUPPRESS_DEPRECATED
#endif
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/dh.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <utility>

#include "standard/lstring.h"

// The entry points, in binding order, each with the library it comes from.
#define KS_OPENSSL_ENTRIES(X)                    \
  X(ssl, TLS_method)                             \
  X(ssl, TLSv1_method)                           \
  X(ssl, TLSv1_1_method)                         \
  X(ssl, TLSv1_2_method)                         \
  X(ssl, DTLSv1_method)                          \
  X(ssl, SSL_CTX_new)                            \
  X(ssl, SSL_CTX_free)                           \
  X(ssl, SSL_CTX_use_certificate_chain_file)     \
  X(ssl, SSL_CTX_use_PrivateKey_file)            \
  X(ssl, SSL_CTX_load_verify_locations)          \
  X(ssl, SSL_CTX_set_default_verify_paths)       \
  X(ssl, SSL_CTX_ctrl)                           \
  X(ssl, SSL_CTX_set_options)                    \
  X(ssl, SSL_CTX_set_cipher_list)                \
  X(ssl, SSL_new)                                \
  X(crypto, BIO_new)                             \
  X(crypto, BIO_s_mem)                           \
  X(ssl, SSL_set_bio)                            \
  X(ssl, SSL_connect)                            \
  X(ssl, SSL_set_connect_state)                  \
  X(ssl, SSL_set_accept_state)                   \
  X(ssl, SSL_free)                               \
  X(ssl, SSL_read)                               \
  X(ssl, SSL_write)                              \
  X(ssl, SSL_set_verify)                         \
  X(ssl, SSL_set_verify_depth)                   \
  X(ssl, SSL_set_cipher_list)                    \
  X(ssl, SSL_get0_param)                         \
  X(crypto, X509_VERIFY_PARAM_set_hostflags)     \
  X(crypto, X509_VERIFY_PARAM_set1_host)         \
  X(crypto, X509_VERIFY_PARAM_set1_ip_asc)       \
  X(crypto, BIO_read)                            \
  X(crypto, BIO_write)                           \
  X(crypto, BIO_ctrl_pending)                    \
  X(crypto, BIO_test_flags)                      \
  X(ssl, SSL_want)                               \
  X(ssl, SSL_get_error)                          \
  X(crypto, ERR_error_string_n)                  \
  X(crypto, ERR_get_error)                       \
  X(crypto, CRYPTO_set_mem_functions)            \
  X(ssl, OPENSSL_init_ssl)                       \
  X(ssl, SSL_state_string_long)                  \
  X(crypto, PEM_read_bio_DHparams)               \
  X(crypto, PEM_read_DHparams)                   \
  X(crypto, BN_bin2bn)                           \
  X(crypto, BN_free)                             \
  X(crypto, DH_new)                              \
  X(crypto, DH_set0_pqg)                         \
  X(crypto, DH_free)                             \
  X(crypto, EVP_CIPHER_CTX_new)                  \
  X(crypto, EVP_CIPHER_CTX_free)                 \
  X(crypto, EVP_CIPHER_CTX_ctrl)                 \
  X(crypto, EVP_aes_256_gcm)                     \
  X(crypto, EVP_EncryptInit_ex)                  \
  X(crypto, EVP_EncryptUpdate)                   \
  X(crypto, EVP_EncryptFinal_ex)                 \
  X(crypto, EVP_sha256)                          \
  X(crypto, PKCS5_PBKDF2_HMAC)

class OpenSSLWrapper {
 public:
  virtual ~OpenSSLWrapper();
  OpenSSLWrapper(const OpenSSLWrapper&) = delete;
  OpenSSLWrapper& operator=(const OpenSSLWrapper&) = delete;

  // Creates the binding when there is none.
  static void StartOpenSSL();
  // Starts OpenSSL when needed and returns the binding (fatal check "openSSLWrapper != NULL").
  static OpenSSLWrapper& Instance();
  // Releases the binding (the library's exit).
  static void StopOpenSSL();
  // Whether a binding exists.
  static bool Started();

  // The names the libraries are loaded by (tests point them elsewhere); effective at the next
  // start.
  static void SetLibraryNames(const LString& cryptoLibrary, const LString& sslLibrary);

#define KS_OPENSSL_FORWARD(library, name)                                \
  template <class... Arguments>                                          \
  auto name(Arguments&&... arguments) const {                            \
    return name##_(std::forward<Arguments>(arguments)...);               \
  }
  KS_OPENSSL_ENTRIES(KS_OPENSSL_FORWARD)
#undef KS_OPENSSL_FORWARD

 private:
  class Library;
  OpenSSLWrapper();
  void Bind();

  Library* crypto_ = nullptr;
  Library* ssl_ = nullptr;
#define KS_OPENSSL_POINTER(library, name) decltype(&::name) name##_ = nullptr;
  KS_OPENSSL_ENTRIES(KS_OPENSSL_POINTER)
#undef KS_OPENSSL_POINTER
};
