// Test helper: the folder of throw-away TLS files (see testing/tls/make_certificates.sh),
// made at test time below the test working folder and shared by the test processes of one
// build for a day. Empty when they cannot be made.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/peer_process.h"

namespace testing_support {

inline std::string TestCertificateFolder() {
  static const std::string folder = [] {
    namespace fs = std::filesystem;
    const char* work = std::getenv("KS_WORK_DIR");
    const fs::path base = work && *work ? fs::path(work) : fs::temp_directory_path();
    const fs::path final = base / "tls-files";
    std::error_code error;
    const auto age = fs::file_time_type::clock::now() - fs::last_write_time(final / "dh_2048.pem", error);
    if (!error && age < std::chrono::hours(24)) return final.string() + "/";

    const char* sourceRoot = std::getenv("KS_SOURCE_DIR");
    const fs::path script = sourceRoot && *sourceRoot
                                ? fs::path(sourceRoot) / "testing/tls/make_certificates.sh"
                                : fs::path(__FILE__).parent_path().parent_path() / "tls/make_certificates.sh";
    const fs::path made = base / ("tls-files.new." + std::to_string(::getpid()));
    fs::create_directories(made, error);
    int exitCode = -1;
    RunPeer({"sh", script.string(), made.string()}, "", &exitCode);
    if (exitCode != 0) return std::string();
    // Whoever renames first wins; the others use its files.
    fs::remove_all(final.string() + ".old." + std::to_string(::getpid()), error);
    fs::rename(final, final.string() + ".old." + std::to_string(::getpid()), error);
    fs::rename(made, final, error);
    fs::remove_all(made, error);
    fs::remove_all(final.string() + ".old." + std::to_string(::getpid()), error);
    return final.string() + "/";
  }();
  return folder;
}

}  // namespace testing_support
