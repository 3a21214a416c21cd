// Settings texts with their preprocessor ("#if", "#include"), item commands ("##embedded",
// "##include", "##includeiniresource", "##includefileb64") and "{section.item}" references:
// loaded, listed, read through every typed getter, written as text and in the stream form.
//
// Input: the settings text, then (after a zero byte) the text of "inc.ini", a file beside it
// that the text may include. The text is read with the scratch folder as the current folder;
// an input that names a path in an include line (a "/" or "\" there) is skipped, so that the
// fuzzer reads no file outside that folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "collect/dbbase/context.h"
#include "fuzz_support.h"
#include "standard/memory_stream.h"
#include "standard/profile.h"
#include "standard/string_stream.h"

namespace {

bool NamesAPath(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (line.find("include") != std::string::npos && line.find_first_of("/\\") != std::string::npos) return true;
    start = end + 1;
  }
  return false;
}

void ReadEverything(Profile& profile) {
  const StringList sections = profile.GetMatchingSections("");
  for (DWORD s = 0; s < sections.Count(); ++s) {
    const LString section = sections[s];
    fuzz::Read([&] { (void)profile.SubSectionNames(section); });
    const StringList items = profile.GetList(section);
    for (DWORD i = 0; i < items.Count(); ++i) {
      const LString item = items[i];
      fuzz::Read([&] { (void)profile.GetString(section, item); });
      fuzz::Read([&] { (void)profile.GetInt(section, item, 0); });
      fuzz::Read([&] { (void)profile.GetWord(section, item, 0); });
      fuzz::Read([&] { (void)profile.GetFloat(section, item, 0.0); });
      fuzz::Read([&] { (void)profile.GetBoolean(section, item, false); });
      fuzz::Read([&] {
        char buffer[64];
        (void)profile.GetBinarySize(section, item);
        (void)profile.GetBinary(section, item, buffer, sizeof buffer);
      });
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const std::string text = input.UntilZero();
  const std::string included = input.Rest();
  if (NamesAPath(text) || NamesAPath(included)) return 0;

  const LString folder = fuzz::FreshScratchFolder();
  fuzz::WriteScratchFile("inc.ini", reinterpret_cast<const std::uint8_t*>(included.data()), included.size());
  std::filesystem::current_path(folder.c_str());
  ::unsetenv("INCLUDE");

  Context conditions;
  conditions.Add("Debug", true, true);
  conditions.Add("AppType", WORD{3}, true);
  conditions.Add("Name", LString("fuzz"), false);
  Profile profile(text.data(), static_cast<unsigned int>(text.size()), conditions);
  if (!fuzz::Read([&] { ReadEverything(profile); })) return 0;
  fuzz::Read([&] { (void)profile.IniFileString(); });
  fuzz::Read([&] {
    XDRInOutStream stream;
    profile >> stream;
    Profile back("", 0u);
    back << stream;
    ReadEverything(back);
  });
  fuzz::Read([&] {
    profile.RestoreFormatChars();
    ReadEverything(profile);
  });
  return 0;
}
