#include "network/data_block_cipher.h"

#include <cstring>
#include <memory>

#include "collect/containers/var_array.h"
#include "network/base64.h"
#include "network/openssl_wrapper.h"
#include "platform/os.h"
#include "standard/compressor.h"
#include "standard/exceptions.h"
#include "standard/memory_stream.h"
#include "standard/profile.h"
#include "standard/registry.h"
#include "standard/string_tools.h"

// The enciphered bytes, before the base64url text form:
//
//   offset   width  field
//   0        1      format version, 1
//   1        16     PBKDF2 salt (random)
//   17       12     AES-GCM nonce (random)
//   29       n      AES-256-GCM ciphertext of the compressed block
//   29 + n   16     GCM tag over bytes 0..28 (associated data) and the ciphertext
//
// The key is PBKDF2-HMAC-SHA256 of the key text with the salt, 100000 iterations, 32 bytes.

namespace {

constexpr unsigned char kFormatVersion = 1;
constexpr int kSaltSize = 16;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kKeySize = 32;
constexpr int kHeaderSize = 1 + kSaltSize + kNonceSize;
constexpr int kIterations = 100000;

const char kBuiltInKey[] = "Orbweave data block key 1";

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { OpenSSLWrapper::Instance().EVP_CIPHER_CTX_free(context); }
};

[[noreturn]] void Failed(const char* step) { ThrowXmsg(LString("EncryptDataBlock: Error: ") + step + " failed"); }

}  // namespace

LString DataBlockDefaultKey() {
  LString key;
  if (_Registry(4, Profile::CompanySection()).GetString("DataBlockKey", key) && key.length() > 0) return key;
  return kBuiltInKey;
}

LString EncryptDataBlock(const VarArray& values, const LString& key) {
  XDRInOutStream streamed;
  streamed << values;
  XDRInOutStream compressed;
  Compressor::Compress(streamed, compressed, "ZL", Compressor::Level2);

  const LString keyText = key.length() > 0 ? key : DataBlockDefaultKey();
  unsigned char header[kHeaderSize];
  header[0] = kFormatVersion;
  platform::CryptoRandom(header + 1, kSaltSize + kNonceSize);
  const unsigned char* salt = header + 1;
  const unsigned char* nonce = header + 1 + kSaltSize;

  OpenSSLWrapper& ssl = OpenSSLWrapper::Instance();
  unsigned char derived[kKeySize];
  if (ssl.PKCS5_PBKDF2_HMAC(keyText.c_str(), static_cast<int>(keyText.length()), salt, kSaltSize, kIterations,
                            ssl.EVP_sha256(), kKeySize, derived) != 1)
    Failed("key derivation");
  struct Wipe {
    unsigned char* key;
    ~Wipe() { ::explicit_bzero(key, kKeySize); }
  } wipe{derived};

  std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(ssl.EVP_CIPHER_CTX_new());
  if (!context) Failed("cipher context");
  const int plainLength = static_cast<int>(compressed.Len());
  std::unique_ptr<unsigned char[]> out(new unsigned char[kHeaderSize + plainLength + kTagSize]);
  std::copy(header, header + kHeaderSize, out.get());
  unsigned char* cipherText = out.get() + kHeaderSize;
  int length = 0, finalLength = 0;
  if (ssl.EVP_EncryptInit_ex(context.get(), ssl.EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      ssl.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
      ssl.EVP_EncryptInit_ex(context.get(), nullptr, nullptr, derived, nonce) != 1 ||
      ssl.EVP_EncryptUpdate(context.get(), nullptr, &length, header, kHeaderSize) != 1 ||
      ssl.EVP_EncryptUpdate(context.get(), cipherText, &length,
                            reinterpret_cast<const unsigned char*>(compressed.DataPtr()), plainLength) != 1 ||
      ssl.EVP_EncryptFinal_ex(context.get(), cipherText + length, &finalLength) != 1 ||
      ssl.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipherText + length + finalLength) != 1)
    Failed("enciphering");
  const int total = kHeaderSize + length + finalLength + kTagSize;

  Base64String text;
  text.Encode(out.get(), static_cast<unsigned int>(total));
  return RemoveCharacter(Substitute(text.Base64Str(), "+/", "-_"), '=');
}
