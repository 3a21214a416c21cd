// Test helper: the folder of throw-away TLS files (see testing/tls/make_certificates.sh),
// made at test time below the test working folder, one folder per day, shared by the test
// processes of one build (whoever makes it first wins; the others use it). Empty when the
// files cannot be made.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "support/peer_process.h"

namespace testing_support {

inline std::string TestCertificateFolder() {
  static const std::string folder = [] {
    namespace fs = std::filesystem;
    const char* work = std::getenv("KS_WORK_DIR");
    const fs::path base = work && *work ? fs::path(work) : fs::temp_directory_path();
    char day[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(day, sizeof day, "%Y%m%d", std::gmtime(&now));
    const fs::path final = base / (std::string("tls-files-") + day);
    std::error_code error;
    if (fs::exists(final / "dh_2048.pem", error)) return final.string() + "/";

    const char* sourceRoot = std::getenv("KS_SOURCE_DIR");
    const fs::path script = sourceRoot && *sourceRoot
                                ? fs::path(sourceRoot) / "testing/tls/make_certificates.sh"
                                : fs::path(__FILE__).parent_path().parent_path() / "tls/make_certificates.sh";
    const fs::path made = base / ("tls-files-new-" + std::to_string(::getpid()));
    fs::create_directories(made, error);
    int exitCode = -1;
    RunPeer({"sh", script.string(), made.string()}, "", &exitCode);
    // A folder is never replaced once it exists: a rename onto it fails and this one goes.
    if (exitCode == 0) fs::rename(made, final, error);
    fs::remove_all(made, error);
    return fs::exists(final / "dh_2048.pem", error) ? final.string() + "/" : std::string();
  }();
  return folder;
}

}  // namespace testing_support
