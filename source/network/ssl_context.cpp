#include "network/ssl_context.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "network/openssl_wrapper.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\network\\sslcontext"

namespace {

// The cipher list of every context, as the system has always passed it (OpenSSL drops the
// entries it no longer offers; TLS 1.3 suites are OpenSSL's own).
const char kCipherList[] =
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305:ECDHE-ECDSA-AES128-GCM-SHA256:"
    "ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "DHE-RSA-AES128-GCM-SHA256:DHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-AES128-SHA256:ECDHE-RSA-AES128-SHA256:"
    "ECDHE-ECDSA-AES128-SHA:ECDHE-RSA-AES256-SHA384:ECDHE-RSA-AES128-SHA:ECDHE-ECDSA-AES256-SHA384:"
    "ECDHE-ECDSA-AES256-SHA:ECDHE-RSA-AES256-SHA:DHE-RSA-AES128-SHA256:DHE-RSA-AES128-SHA:DHE-RSA-AES256-SHA256:"
    "DHE-RSA-AES256-SHA:ECDHE-ECDSA-DES-CBC3-SHA:ECDHE-RSA-DES-CBC3-SHA:EDH-RSA-DES-CBC3-SHA:AES128-GCM-SHA256:"
    "AES256-GCM-SHA384:AES128-SHA256:AES256-SHA256:AES128-SHA:AES256-SHA:DES-CBC3-SHA:!aNULL:!eNULL:!EXPORT:!LOW:"
    "!SSLv2:!DES:!RC4:!MD5:!PSK:!aECDH:!EDH-DSS-DES-CBC3-SHA:!EDH-RSA-DES-CBC3-SHA:!KRB5-DES-CBC3-SHA!DSS";

// No SSL 3 (SSL 2 no longer exists), the server's cipher preference, no compression. A fresh
// DH key per handshake, which the system asked for with DH parameters, is OpenSSL 3's only way.
constexpr std::uint64_t kOptions = SSL_OP_NO_SSLv3 | SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_COMPRESSION;

// RFC 7919 ffdhe2048, most significant byte first; the generator is 2.
const unsigned char kDH2048Prime[256] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAD, 0xF8, 0x54, 0x58, 0xA2, 0xBB, 0x4A, 0x9A, 0xAF, 0xDC, 0x56,
    0x20, 0x27, 0x3D, 0x3C, 0xF1, 0xD8, 0xB9, 0xC5, 0x83, 0xCE, 0x2D, 0x36, 0x95, 0xA9, 0xE1, 0x36, 0x41, 0x14, 0x64,
    0x33, 0xFB, 0xCC, 0x93, 0x9D, 0xCE, 0x24, 0x9B, 0x3E, 0xF9, 0x7D, 0x2F, 0xE3, 0x63, 0x63, 0x0C, 0x75, 0xD8, 0xF6,
    0x81, 0xB2, 0x02, 0xAE, 0xC4, 0x61, 0x7A, 0xD3, 0xDF, 0x1E, 0xD5, 0xD5, 0xFD, 0x65, 0x61, 0x24, 0x33, 0xF5, 0x1F,
    0x5F, 0x06, 0x6E, 0xD0, 0x85, 0x63, 0x65, 0x55, 0x3D, 0xED, 0x1A, 0xF3, 0xB5, 0x57, 0x13, 0x5E, 0x7F, 0x57, 0xC9,
    0x35, 0x98, 0x4F, 0x0C, 0x70, 0xE0, 0xE6, 0x8B, 0x77, 0xE2, 0xA6, 0x89, 0xDA, 0xF3, 0xEF, 0xE8, 0x72, 0x1D, 0xF1,
    0x58, 0xA1, 0x36, 0xAD, 0xE7, 0x35, 0x30, 0xAC, 0xCA, 0x4F, 0x48, 0x3A, 0x79, 0x7A, 0xBC, 0x0A, 0xB1, 0x82, 0xB3,
    0x24, 0xFB, 0x61, 0xD1, 0x08, 0xA9, 0x4B, 0xB2, 0xC8, 0xE3, 0xFB, 0xB9, 0x6A, 0xDA, 0xB7, 0x60, 0xD7, 0xF4, 0x68,
    0x1D, 0x4F, 0x42, 0xA3, 0xDE, 0x39, 0x4D, 0xF4, 0xAE, 0x56, 0xED, 0xE7, 0x63, 0x72, 0xBB, 0x19, 0x0B, 0x07, 0xA7,
    0xC8, 0xEE, 0x0A, 0x6D, 0x70, 0x9E, 0x02, 0xFC, 0xE1, 0xCD, 0xF7, 0xE2, 0xEC, 0xC0, 0x34, 0x04, 0xCD, 0x28, 0x34,
    0x2F, 0x61, 0x91, 0x72, 0xFE, 0x9C, 0xE9, 0x85, 0x83, 0xFF, 0x8E, 0x4F, 0x12, 0x32, 0xEE, 0xF2, 0x81, 0x83, 0xC3,
    0xFE, 0x3B, 0x1B, 0x4C, 0x6F, 0xAD, 0x73, 0x3B, 0xB5, 0xFC, 0xBC, 0x2E, 0xC2, 0x20, 0x05, 0xC5, 0x8E, 0xF1, 0x83,
    0x7D, 0x16, 0x83, 0xB2, 0xC6, 0xF3, 0x4A, 0x26, 0xC1, 0xB2, 0xEF, 0xFA, 0x88, 0x6B, 0x42, 0x38, 0x61, 0x28, 0x5C,
    0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const unsigned char kDH2048Generator[1] = {2};

std::mutex& FolderLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
LString& ConfiguredFolder() {
  static LString* folder = new LString;
  return *folder;
}

void LogSSLContext(const LString& text, int line) { DebugString(text, kSourcePath, line); }

[[noreturn]] void Fail(const LString& text, int line) {
  LogSSLContext(text, line);
  ThrowXmsg(text);
}

}  // namespace

void SSLContext::SetFileFolder(const LString& folder) {
  std::lock_guard<std::mutex> hold(FolderLock());
  ConfiguredFolder() = folder.length() > 0 ? AddBackSlash(folder) : LString();
}

LString SSLContext::FileFolder() {
  std::lock_guard<std::mutex> hold(FolderLock());
  return ConfiguredFolder().length() > 0 ? ConfiguredFolder() : GetExecutablePath();
}

LString SSLContext::FilePath(const LString& name) {
  if (name.length() > 0 && name[0] == '/') return name;
  return FileFolder() + name;
}

SSLContext::SSLContext(const SSLContext::SSLMethod& method, const LString& certificateChainFile,
                       const LString& privateKeyFile, const bool& loadTrustedAuthorities,
                       const bool& setDHParameters) {
  try {
    Build(method, certificateChainFile, privateKeyFile, loadTrustedAuthorities, setDHParameters);
  } catch (const Xmsg& error) {
    LogSSLContext("SSLContext: Exception: " + error.why(), __LINE__);
    if (context != nullptr) OpenSSLWrapper::Instance().SSL_CTX_free(context);
    throw;
  } catch (...) {
    LogSSLContext("SSLContext: Unknown Exception", __LINE__);
    if (context != nullptr) OpenSSLWrapper::Instance().SSL_CTX_free(context);
    throw;
  }
}

void SSLContext::Build(const SSLMethod& method, const LString& certificateChainFile, const LString& privateKeyFile,
                       const bool& loadTrustedAuthorities, const bool& setDHParameters) {
  const SSL_METHOD* sslMethod = nullptr;
  switch (method) {
    case negotiated: sslMethod = OpenSSLWrapper::Instance().TLS_method(); break;
    case tls1_0:
      LogSSLContext("SSLContext: Warning: TLS/1.0 selected. PCI DSS 3.1 prohibits the use of TLS/1.0 after 30 June 2016...",
          __LINE__);
      sslMethod = OpenSSLWrapper::Instance().TLSv1_method();
      break;
    case tls1_1:
      LogSSLContext("SSLContext: Warning: TLS/1.1 selected. PCI DSS now prohibits the use of TLS/1.1 after 30 June 2018...",
          __LINE__);
      sslMethod = OpenSSLWrapper::Instance().TLSv1_1_method();
      break;
    case tls1_2: sslMethod = OpenSSLWrapper::Instance().TLSv1_2_method(); break;
    default:
      LogSSLContext("SSLContext: Error: Unsupported SSLMethod", __LINE__);
      KS_ASSERT(false);
  }
  KS_REQUIRE(sslMethod != NULL);
  context = OpenSSLWrapper::Instance().SSL_CTX_new(sslMethod);
  KS_ENSURE(context != NULL);

  if (certificateChainFile.length() > 0 &&
      OpenSSLWrapper::Instance().SSL_CTX_use_certificate_chain_file(context, FilePath(certificateChainFile).c_str()) !=
          1)
    Fail("SSLContext::SSLContext: Error: Can't read certificate file " + certificateChainFile, __LINE__);
  if (privateKeyFile.length() > 0 &&
      OpenSSLWrapper::Instance().SSL_CTX_use_PrivateKey_file(context, FilePath(privateKeyFile).c_str(),
                                                             SSL_FILETYPE_PEM) != 1)
    Fail("SSLContext::SSLContext: Error: Can't read key file " + privateKeyFile, __LINE__);
  if (loadTrustedAuthorities) {
    const LString caFile = FilePath("cacert.pem");
    if (OpenSSLWrapper::Instance().SSL_CTX_load_verify_locations(context, caFile.c_str(), nullptr) != 1)
      Fail("SSLContext::SSLContext: Error: Can't read CAFile verify locations file " + caFile, __LINE__);
  } else if (OpenSSLWrapper::Instance().SSL_CTX_set_default_verify_paths(context) != 1) {
    LogSSLContext("SSLContext::SSLContext: Warning: the system's trusted authorities cannot be found", __LINE__);
  }

  if (setDHParameters) SetDHParameters();
  OpenSSLWrapper::Instance().SSL_CTX_set_options(context, kOptions);

  if (OpenSSLWrapper::Instance().SSL_CTX_set_cipher_list(context, kCipherList) != 1)
    Fail("SSLContext::SSLContext: Error: SSL_set_cipher_list no cipher selected", __LINE__);
}

void SSLContext::SetDHParameters() {
  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  DH* dh_2048 = nullptr;
  const LString dhFile = FilePath("qf_dh_2048.pem");
  if (std::FILE* file = std::fopen(dhFile.c_str(), "r")) {
    LogSSLContext("SSLContext::SSLContext calling PEM_read_DHparams", __LINE__);
    dh_2048 = ssl.PEM_read_DHparams(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (dh_2048 == nullptr) LogSSLContext("SSLContext::SSLContext: Error: failed to read DHparams from file", __LINE__);
  } else if (errno != ENOENT) {
    LogSSLContext("SSLContext::SSLContext: Error: failed to open DHparams file", __LINE__);
  }
  if (dh_2048 == nullptr) {
    dh_2048 = GetDH2048();
    KS_ENSURE(dh_2048 != NULL);
  }
  KS_ASSERT(dh_2048 != NULL);
  if (ssl.SSL_CTX_ctrl(context, SSL_CTRL_SET_TMP_DH, 0, dh_2048) != 1)
    LogSSLContext("SSLContext::SSLContext: Error: SSL_CTX_set_tmp_dh failed", __LINE__);
  // The context keeps its own copy; OpenSSL 3 chooses ECDH curves on its own.
  ssl.DH_free(dh_2048);
}

dh_st* SSLContext::GetDH2048() {
  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  DH* dh = ssl.DH_new();
  if (dh == nullptr) return nullptr;
  BIGNUM* prime = ssl.BN_bin2bn(kDH2048Prime, sizeof kDH2048Prime, nullptr);
  BIGNUM* generator = ssl.BN_bin2bn(kDH2048Generator, sizeof kDH2048Generator, nullptr);
  if (prime == nullptr || generator == nullptr || ssl.DH_set0_pqg(dh, prime, nullptr, generator) != 1) {
    ssl.BN_free(prime);
    ssl.BN_free(generator);
    ssl.DH_free(dh);
    return nullptr;
  }
  return dh;
}

SSLContext::~SSLContext() {
  KS_REQUIRE(context != NULL);
  OpenSSLWrapper::Instance().SSL_CTX_free(context);
  context = nullptr;
}

SSLContext::operator ssl_ctx_st*() const {
  KS_REQUIRE(context != NULL);
  return context;
}
