// The seed inputs of the login store's replication packages, built with the store's own
// writers (apart from seeds.cpp, whose headers clash with the store's).
#pragma once

#include <string>
#include <utility>
#include <vector>

// (file name, bytes) of each seed of the "lds_package" target.
std::vector<std::pair<std::string, std::string>> LdsPackageSeedBytes();
