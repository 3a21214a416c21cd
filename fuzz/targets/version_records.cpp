// Versions as peers and files send them: a version text, and the stream forms of a version, a
// version list, a program file's local version and the list of them that a client sends with
// its upgrade check. Accepted values are formatted, compared, turned into named values and
// written back.
//
// Input: one byte choosing the form (the byte % 5: version text, VersionInfo, VersionInfoList,
// LocalVersion, LocalVersionList) and the encoding (the byte / 16: XDR, flat text, structured
// text), then the text or the stream bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exercise.h"
#include "fuzz_support.h"
#include "standard/local_version.h"
#include "standard/version_info.h"

namespace {

void UseVersion(const VersionInfo& version) {
  (void)version.Formatted();
  (void)version.FolderName();
  (void)version.Valid();
  const VersionInfo other(6, 84, 10, 15);
  (void)(version == other);
  (void)(version < other);
  (void)(version > other);
  (void)version.Compare(other);
  // The folder name is how an installation names the version's folder: it reads back.
  fuzz::Read([&] { (void)VersionInfo(version.FolderName()); });
}

void UseList(const VersionInfoList& list) {
  for (unsigned int i = 0; i < list.Count(); ++i) UseVersion(list[i]);
  fuzz::NamedValuesOf(list);
}

void UseLocal(const LocalVersion& entry) {
  (void)entry.LogicalName().length();
  UseVersion(entry.Version());
  fuzz::NamedValuesOf(entry);
}

void UseLocalList(const LocalVersionList& list) {
  for (unsigned int i = 0; i < list.Count(); ++i) UseLocal(list[i]);
  (void)LocalVersionListStr(list);
  LocalVersionList copy(list);
  if (copy.Count() > 0) copy.Remove(0);
  fuzz::NamedValuesOf(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.Byte();
  const fuzz::Encoding encoding = fuzz::EncodingOf(choice >> 4);
  const std::string bytes = input.Rest();
  switch ((choice & 0x0F) % 5) {
    case 0: {
      VersionInfo version;
      if (fuzz::Read([&] { version = fuzz::Text(bytes); })) UseVersion(version);
      break;
    }
    case 1:
      fuzz::ReadRecord<VersionInfo>(encoding, bytes, [](const VersionInfo& version) {
        UseVersion(version);
        fuzz::NamedValuesOf(version);
      });
      break;
    case 2:
      fuzz::ReadRecord<VersionInfoList>(encoding, bytes, UseList);
      break;
    case 3:
      fuzz::ReadRecord<LocalVersion>(encoding, bytes, UseLocal);
      break;
    default:
      fuzz::ReadRecord<LocalVersionList>(encoding, bytes, UseLocalList);
      break;
  }
  return 0;
}
