// A fixed-robot profile as a robot plug-in or a stored game hands it over: a settings text whose
// values may be ranged values ("400:range:380:420:dp:0"). Every value of every section is read
// both as a plain value and by the ranged-value grammar; a refusal is fine, a fatal check or a
// crash a finding.
//
// Input: the profile's settings text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collect/containers/string_list.h"
#include "fuzz_support.h"
#include "robot/ranged_value.h"
#include "standard/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::Read([&] {
    const Profile profile(bytes.data(), static_cast<unsigned int>(bytes.size()));
    // The sections are named by the input's own "[...]" lines (at most a few hundred).
    std::size_t start = 0;
    for (int sections = 0; start < bytes.size() && sections < 256;) {
      std::size_t end = bytes.find('\n', start);
      if (end == std::string::npos) end = bytes.size();
      const std::string line = bytes.substr(start, end - start);
      start = end + 1;
      const std::size_t close = line.find(']');
      if (line.empty() || line[0] != '[' || close == std::string::npos) continue;
      ++sections;
      const LString section = fuzz::Text(line.substr(1, close - 1));
      const StringList items = profile.GetList(section);
      for (DWORD i = 0; i < items.Count(); ++i) {
        const LString value = profile.GetString(section, items[i]);
        (void)RangedValuePlainText(value);
        fuzz::Read([&] { (void)ReadRangedValue(value); });
      }
    }
  });
  // The whole input as one value.
  fuzz::Read([&] { (void)ReadRangedValue(fuzz::Text(bytes)); });
  return 0;
}
