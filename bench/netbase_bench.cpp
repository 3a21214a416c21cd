// Network base: Base64 throughput against OpenSSL's encoder, and remote-function look-ups.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "network/base64.h"
#include "network/rpc_table.h"

namespace {

std::vector<unsigned char> Bytes(std::size_t n) {
  std::vector<unsigned char> bytes(n);
  unsigned seed = 1;
  for (auto& b : bytes) b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 16);
  return bytes;
}

void Base64Encode(benchmark::State& state) {
  auto bytes = Bytes(state.range(0));
  Base64String b64;
  for (auto _ : state) {
    b64.Encode(bytes.data(), static_cast<unsigned int>(bytes.size()));
    benchmark::DoNotOptimize(b64.Base64Str().c_str());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Base64Encode)->Arg(1 << 20);

void OpenSSLEncodeBlock(benchmark::State& state) {
  auto bytes = Bytes(state.range(0));
  std::vector<unsigned char> out(bytes.size() / 3 * 4 + 8);
  for (auto _ : state) {
    benchmark::DoNotOptimize(EVP_EncodeBlock(out.data(), bytes.data(), static_cast<int>(bytes.size())));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OpenSSLEncodeBlock)->Arg(1 << 20);

void Base64Decode(benchmark::State& state) {
  auto bytes = Bytes(state.range(0));
  Base64String b64;
  b64.Encode(bytes.data(), static_cast<unsigned int>(bytes.size()));
  for (auto _ : state) {
    unsigned int length = 0;
    bool failed = false;
    benchmark::DoNotOptimize(b64.Decode(length, failed));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Base64Decode)->Arg(1 << 20);

void Nothing() {}

void LocateRemoteFunction(benchmark::State& state) {
  static std::vector<std::string> names;
  static std::vector<std::unique_ptr<_CreateRPC>> registrations;
  if (names.empty()) {
    for (int i = 0; i < 300; ++i) names.push_back("BenchFunction" + std::to_string(i));
    for (const std::string& name : names)
      registrations.push_back(std::make_unique<_CreateRPC>(name.c_str(), &Nothing, __stdPackage()));
  }
  LString name = names[150].c_str();
  for (auto _ : state) benchmark::DoNotOptimize(LocateRPC(name));
}
BENCHMARK(LocateRemoteFunction);

}  // namespace
