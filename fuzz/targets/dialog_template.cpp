// Dialog templates, plain and extended, as they come from resources: read, written again and
// read back, which must give the same template.
//
// Input: the template's bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/window/dialog_template.h"

namespace {

bool SameName(const TemplateName& a, const TemplateName& b) {
  return a.isOrdinal == b.isOrdinal && (a.isOrdinal ? a.ordinal == b.ordinal : a.text == b.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  DialogTemplate read;
  if (!fuzz::Read([&] { read = ReadDialogTemplate(data, size); })) return 0;
  // Strings read stop at their first 0 unit, and unit 0xFFFF starts an ordinal: both come back.
  const std::vector<std::uint8_t> written = WriteDialogTemplate(read);
  DialogTemplate again;
  if (!fuzz::Read([&] { again = ReadDialogTemplate(written.data(), written.size()); }))
    fuzz::Finding("a dialog template written by the writer could not be read back");
  if (again.items.size() != read.items.size() || again.caption != read.caption || again.style != read.style ||
      !SameName(again.menu, read.menu) || !SameName(again.windowClass, read.windowClass) ||
      again.typeface != read.typeface)
    fuzz::Finding("a dialog template read back differs from the one written");
  for (std::size_t i = 0; i < read.items.size(); ++i) {
    if (again.items[i].id != read.items[i].id || again.items[i].extra != read.items[i].extra ||
        !SameName(again.items[i].text, read.items[i].text) || !SameName(again.items[i].windowClass, read.items[i].windowClass))
      fuzz::Finding("a dialog item read back differs from the one written");
  }
  return 0;
}
