#include "network/openssl_wrapper.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/dynamic_library.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/instance_heap.h"
#include "system/class_init.h"
#include "system/module_owned.h"

// What changed against the OpenSSL 1.0.2 interface the system was written for:
// - SSLv2_method and SSLv3_method are gone; SSLv23_method became TLS_method.
// - SSL_library_init and SSL_load_error_strings became OPENSSL_init_ssl; ERR_free_strings,
//   CRYPTO_num_locks and CRYPTO_set_locking_callback are gone (OpenSSL cleans up and locks on
//   its own), and so is SSL_state. Context options are set with SSL_CTX_set_options.
// - BIOs and DH parameters are opaque: BIO_test_flags tests for a retry, DH_set0_pqg sets the
//   prime and generator (BN_free releases numbers it did not take).
// - X509_VERIFY_PARAM_set1_ip_asc checks a peer known by address; SSL_CTX_set_default_verify_paths
//   gives clients the system's trust store; the EVP entries serve the data-block cipher.
// - There is no applink on this platform: program and library share one C library, so the DH
//   readers always work.

#define kSourcePath "source\\network\\openssl"

// A loaded library, released when destroyed.
class OpenSSLWrapper::Library {
 public:
  explicit Library(const LString& name) : name_(name) {
    std::string error;
    handle_ = platform::OpenLibrary(name.c_str(), error);
    if (handle_ == nullptr) ThrowXmsg("Failed to load module " + name + ". Error: " + error.c_str());
  }
  ~Library() { platform::CloseLibrary(handle_); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  void* Entry(const char* name) const { return platform::LibrarySymbol(handle_, name); }

 private:
  LString name_;
  void* handle_;
};

namespace {

// The names of the libraries; changed by tests only, before a start. Never destroyed.
struct LibraryNames {
  LString crypto = "libcrypto.so.3";
  LString ssl = "libssl.so.3";
};

// Serialises starts and the stop; trivially destructible, so the library's exit may take it.
std::mutex g_startLock;

LibraryNames& Names() {
  static LibraryNames* names = new LibraryNames;
  return *names;
}

constinit ModuleOwned<OpenSSLWrapper> g_binding;
std::atomic<OpenSSLWrapper*> g_published{nullptr};

baseClassInit g_openSSLExit(nullptr, &OpenSSLWrapper::StopOpenSSL, 1000, kSourcePath, __LINE__);

// OpenSSL's allocations go to the tracked heap, recorded under the caller in OpenSSL.
void* Malloc(std::size_t size, const char*, int) {
  return _InstanceCreate(size, reinterpret_cast<HeapCaller>(__builtin_return_address(0)));
}
void* Realloc(void* block, std::size_t size, const char*, int) {
  return _InstanceRealloc(block, size, reinterpret_cast<HeapCaller>(__builtin_return_address(0)));
}
void Free(void* block, const char*, int) {
  if (block != nullptr) _InstanceDestroy(block);
}

}  // namespace

OpenSSLWrapper::OpenSSLWrapper() {
  try {
    crypto_ = new Library(Names().crypto);
    ssl_ = new Library(Names().ssl);
    Bind();
  } catch (...) {
    delete ssl_;
    delete crypto_;
    throw;
  }
}

OpenSSLWrapper::~OpenSSLWrapper() {
  delete ssl_;
  delete crypto_;
}

void OpenSSLWrapper::Bind() {
#define KS_OPENSSL_BIND(library, name)                                                            \
  name##_ = reinterpret_cast<decltype(name##_)>(library##_->Entry(#name));                        \
  ::CheckCondition(name##_ == nullptr, kSourcePath, __LINE__, "__" #name " != NULL", kPreCondition, true);
  KS_OPENSSL_ENTRIES(KS_OPENSSL_BIND)
#undef KS_OPENSSL_BIND
}

void OpenSSLWrapper::StartOpenSSL() {
  if (g_published.load(std::memory_order_acquire) != nullptr) return;
  std::lock_guard<std::mutex> hold(g_startLock);
  if (g_binding) return;
  try {
    std::unique_ptr<OpenSSLWrapper> binding(new OpenSSLWrapper());
    // Possible only before OpenSSL's first allocation in this process.
    if (binding->CRYPTO_set_mem_functions(&Malloc, &Realloc, &Free) == 0)
      DebugString("OpenSSLWrapper::StartOpenSSL: Warning: OpenSSL allocated before the start; it keeps its own heap",
                  kSourcePath, __LINE__);
    binding->OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    g_binding.Reset(std::move(binding));
    g_published.store(g_binding.get(), std::memory_order_release);
  } catch (const Xmsg& error) {
    DebugString("OpenSSLWrapper::StartOpenSSL: Exception: " + error.why(), kSourcePath, __LINE__);
    throw;
  } catch (...) {
    DebugString("OpenSSLWrapper::StartOpenSSL: Unknown Exception", kSourcePath, __LINE__);
    throw;
  }
}

OpenSSLWrapper& OpenSSLWrapper::Instance() {
  StartOpenSSL();
  OpenSSLWrapper* openSSLWrapper = g_published.load(std::memory_order_acquire);
  KS_REQUIRE(openSSLWrapper != NULL);
  return *openSSLWrapper;
}

void OpenSSLWrapper::StopOpenSSL() {
  std::lock_guard<std::mutex> hold(g_startLock);
  g_published.store(nullptr, std::memory_order_release);
  // OpenSSL frees its own state at process exit; releasing the libraries here keeps them
  // loaded while anyone else in the process holds them.
  g_binding.Reset();
}

bool OpenSSLWrapper::Started() { return g_published.load(std::memory_order_acquire) != nullptr; }

void OpenSSLWrapper::SetLibraryNames(const LString& cryptoLibrary, const LString& sslLibrary) {
  std::lock_guard<std::mutex> hold(g_startLock);
  Names().crypto = cryptoLibrary;
  Names().ssl = sslLibrary;
}
