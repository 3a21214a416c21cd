#include "network/data_block_cipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "collect/containers/var_array.h"
#include "standard/compressor.h"
#include "standard/memory_stream.h"
#include "standard/profile.h"
#include "standard/registry.h"
#include "support/registry_folder.h"

namespace {

// base64url without padding (RFC 4648 section 5), decoded by hand.
std::string FromBase64Url(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string bytes;
  unsigned int bits = 0, count = 0;
  for (char c : text) {
    const std::size_t value = alphabet.find(c);
    if (value == std::string::npos) return "<not base64url>";
    bits = (bits << 6) | static_cast<unsigned int>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

// Opens a data block with OpenSSL directly, as the receiving web site does (see the layout in
// data_block_cipher.cpp); false when the key is wrong or the text was changed.
bool Decrypt(const std::string& text, const std::string& key, VarArray& values) {
  const std::string bytes = FromBase64Url(text);
  if (bytes.size() < 29 + 16 || bytes[0] != 1) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  unsigned char derived[32];
  PKCS5_PBKDF2_HMAC(key.data(), static_cast<int>(key.size()), data + 1, 16, 100000, EVP_sha256(), 32, derived);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  const int cipherLength = static_cast<int>(bytes.size()) - 29 - 16;
  std::string plain(static_cast<std::size_t>(cipherLength), '\0');
  int length = 0, finalLength = 0;
  EVP_DecryptInit_ex(context, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
  EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr);
  EVP_DecryptInit_ex(context, nullptr, nullptr, derived, data + 17);
  EVP_DecryptUpdate(context, nullptr, &length, data, 29);
  EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(plain.data()), &length, data + 29, cipherLength);
  EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, 16, const_cast<unsigned char*>(data + 29 + cipherLength));
  const bool authentic = EVP_DecryptFinal_ex(context, reinterpret_cast<unsigned char*>(plain.data()) + length,
                                             &finalLength) == 1;
  EVP_CIPHER_CTX_free(context);
  if (!authentic) return false;

  MemBufferOut block;
  block.Store(plain.data(), static_cast<unsigned int>(plain.size()));
  XDRInOutStream stream;
  Compressor::Decompress(block, stream);
  stream >> values;
  return true;
}

VarArray Sample() {
  VarArray values;
  values.Append(Variable("bv"), Variable("1"));
  values.Append(Variable("uname"), Variable("Ann & Bob = 100%"));
  values.Append(Variable("coid"), Variable("4294967295"));
  return values;
}

TEST(DataBlockCipher, OpensWithTheKeyAndOnlyWithIt) {
  const LString text = EncryptDataBlock(Sample(), "course key");
  const std::string plain = text.c_str();
  EXPECT_EQ(plain.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos)
      << "a URL query carries the text unchanged";
  VarArray back;
  ASSERT_TRUE(Decrypt(plain, "course key", back));
  EXPECT_TRUE(back == Sample());
  EXPECT_FALSE(Decrypt(plain, "other key", back));

  std::string changed = plain;
  changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(Decrypt(changed, "course key", back));
  // A fresh salt and nonce every time.
  EXPECT_NE(EncryptDataBlock(Sample(), "course key"), text);
}

TEST(DataBlockCipher, EmptyKeySelectsTheDefaultKey) {
  TestRegistryFolder registry;
  EXPECT_EQ(DataBlockDefaultKey(), "Orbweave data block key 1");
  VarArray back;
  EXPECT_TRUE(Decrypt(EncryptDataBlock(Sample(), "").c_str(), "Orbweave data block key 1", back));

  _Registry(4, Profile::CompanySection()).SetString("DataBlockKey", "site key");
  EXPECT_EQ(DataBlockDefaultKey(), "site key");
  EXPECT_TRUE(Decrypt(EncryptDataBlock(Sample(), "").c_str(), "site key", back));
  EXPECT_TRUE(back == Sample());
}

}  // namespace
