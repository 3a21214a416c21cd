#include "network/openssl_wrapper.h"

#include <gtest/gtest.h>

#include <string>

#include "network/ssl_context.h"
#include "support/debug_log_capture.h"

namespace {

// Each test leaves the binding as the next one expects: default names, started on demand.
class OpenSSLWrapperTest : public ::testing::Test {
 protected:
  void TearDown() override {
    OpenSSLWrapper::StopOpenSSL();
    OpenSSLWrapper::SetLibraryNames("libcrypto.so.3", "libssl.so.3");
  }
  DebugLogCapture log_;
};

TEST_F(OpenSSLWrapperTest, StartsOnceOnFirstUse) {
  OpenSSLWrapper::StopOpenSSL();
  EXPECT_FALSE(OpenSSLWrapper::Started());
  OpenSSLWrapper& first = OpenSSLWrapper::Instance();
  EXPECT_TRUE(OpenSSLWrapper::Started());
  EXPECT_EQ(&OpenSSLWrapper::Instance(), &first);
  OpenSSLWrapper::StartOpenSSL();
  EXPECT_EQ(&OpenSSLWrapper::Instance(), &first);
  EXPECT_NE(first.TLS_method(), nullptr);
  OpenSSLWrapper::StopOpenSSL();
  EXPECT_FALSE(OpenSSLWrapper::Started());
}

TEST_F(OpenSSLWrapperTest, MissingLibraryFailsEveryUseUntilItIsThere) {
  OpenSSLWrapper::StopOpenSSL();
  OpenSSLWrapper::SetLibraryNames("libcrypto-missing.so.3", "libssl.so.3");
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      SSLContext context(SSLContext::negotiated, "", "", false, false);
      ADD_FAILURE() << "made a context without OpenSSL";
    } catch (const Xfatal& error) {
      ADD_FAILURE() << error.why().c_str();
    } catch (const Xmsg& error) {
      EXPECT_EQ(std::string(error.why().c_str()).rfind("Failed to load module libcrypto-missing.so.3. Error: ", 0), 0u)
          << error.why().c_str();
    }
    EXPECT_FALSE(OpenSSLWrapper::Started());
  }
  EXPECT_EQ(log_.Lines("OpenSSLWrapper::StartOpenSSL: Exception: Failed to load module libcrypto-missing.so.3").size(),
            2u);
  EXPECT_EQ(log_.Lines("SSLContext: Exception: Failed to load module").size(), 2u);

  OpenSSLWrapper::SetLibraryNames("libcrypto.so.3", "libssl.so.3");
  SSLContext context(SSLContext::negotiated, "", "", false, false);
  EXPECT_TRUE(OpenSSLWrapper::Started());
}

TEST_F(OpenSSLWrapperTest, LibraryWithoutAnEntryCannotStart) {
  OpenSSLWrapper::StopOpenSSL();
  // zlib loads, but holds none of the TLS entries: the first one is named.
  OpenSSLWrapper::SetLibraryNames("libcrypto.so.3", "libz.so.1");
  try {
    OpenSSLWrapper::Instance();
    ADD_FAILURE() << "started without the TLS library";
  } catch (const Xfatal& error) {
    EXPECT_NE(std::string(error.why().c_str()).find("__TLS_method != NULL"), std::string::npos) << error.why().c_str();
  }
  EXPECT_FALSE(OpenSSLWrapper::Started());
  EXPECT_TRUE(log_.Contains("OpenSSLWrapper::StartOpenSSL: Exception: "));
}

}  // namespace
