// Settings texts: loading a large text into a profile and reading typed values from it,
// against a plain parse into a std::map of lower-cased "section\nitem" keys (the least any
// settings reader must do). Large settings files (server lists, schema definitions) are read
// this way at start-up.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "standard/lstring.h"
#include "standard/profile.h"

namespace {

std::string LargeText(int sections, int items) {
  std::string text;
  for (int s = 0; s < sections; ++s) {
    text += "[Section " + std::to_string(s) + "]\n";
    for (int i = 0; i < items; ++i)
      text += "Item" + std::to_string(i) + " = " + std::to_string(s * 1000 + i) + "  // note\n";
    text += "\n";
  }
  return text;
}

void ProfileLoadAndRead(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  const std::string text = LargeText(sections, 10);
  for (auto _ : state) {
    Profile profile(text.data(), static_cast<unsigned>(text.size()));
    DWORD sum = 0;
    for (int s = 0; s < sections; s += 7) sum += profile.GetWord("section " + LString(std::to_string(s).c_str()), "ITEM3", 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void StdMapLoadAndRead(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  const std::string text = LargeText(sections, 10);
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  auto trim = [](const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  for (auto _ : state) {
    std::map<std::string, std::string> values;
    std::string section;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = trim(text.substr(start, end - start));
      start = end + 1;
      if (line.empty()) continue;
      if (line[0] == '[') {
        section = lower(trim(line.substr(1, line.find(']') - 1)));
        continue;
      }
      std::size_t comment = line.find("//");
      if (comment != std::string::npos) line = trim(line.substr(0, comment));
      std::size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      values.emplace(section + "\n" + lower(trim(line.substr(0, equals))), trim(line.substr(equals + 1)));
    }
    unsigned long sum = 0;
    for (int s = 0; s < sections; s += 7) sum += std::stoul(values["section " + std::to_string(s) + "\nitem3"]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(ProfileLoadAndRead)->Arg(100)->Arg(5000);
BENCHMARK(StdMapLoadAndRead)->Arg(100)->Arg(5000);
