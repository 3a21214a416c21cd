// Menu and accelerator resources as modules carry them: the first byte chooses the reader, the
// rest are the resource's bytes. A menu read must hold only valid sub-menus at every level.
//
// Input: one byte (even: menu, odd: accelerator table), then the resource.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/window/menu.h"

namespace {

int CheckedItems(HMENU menu, int depth) {
  const int count = GetMenuItemCount(menu);
  if (count < 0) fuzz::Finding("a sub-menu read from a menu resource is not a menu");
  int total = count;
  for (int i = 0; i < count; ++i)
    if (HMENU sub = GetSubMenu(menu, i)) total += CheckedItems(sub, depth + 1);
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  if (size == 0) return 0;
  const bool menu = (data[0] & 1) == 0;
  if (menu) {
    HMENU read = nullptr;
    if (!fuzz::Read([&] { read = LoadMenuIndirect(data + 1, size - 1); })) return 0;
    CheckedItems(read, 0);
    if (!DestroyMenu(read)) fuzz::Finding("a menu read from a resource could not be destroyed");
  } else {
    HACCEL read = nullptr;
    if (!fuzz::Read([&] { read = LoadAcceleratorsIndirect(data + 1, size - 1); })) return 0;
    if (CopyAcceleratorTable(read, nullptr, 0) * 8 > static_cast<int>(size))
      fuzz::Finding("an accelerator table holds more entries than its bytes give");
    DestroyAcceleratorTable(read);
  }
  return 0;
}
