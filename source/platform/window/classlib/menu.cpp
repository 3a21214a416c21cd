#include "platform/window/classlib/menu.h"

#include <algorithm>
#include <cctype>

TMenu::TMenu(TAutoDelete autoDelete) : Handle(::CreateMenu()), ShouldDelete(autoDelete == AutoDelete) {}

TMenu::TMenu(HMENU handle, TAutoDelete autoDelete) : Handle(handle), ShouldDelete(autoDelete == AutoDelete) {}

TMenu::TMenu(const TMenu& original, TAutoDelete autoDelete)
    : Handle(::CreateMenu()), ShouldDelete(autoDelete == AutoDelete) {
  DeepCopy(*this, original);
}

TMenu::TMenu(HINSTANCE module, const ResId& name) : Handle(::LoadMenu(module, name)), ShouldDelete(true) {}

TMenu::~TMenu() {
  if (ShouldDelete && Handle) ::DestroyMenu(Handle);
}

HMENU TMenu::Release() {
  ShouldDelete = false;
  return Handle;
}

void TMenu::CopyItem(TMenu& destination, const TMenu& source, int position, int at) {
  const UINT where = static_cast<UINT>(position);
  const UINT state = source.GetMenuState(where, MF_BYPOSITION);
  if (state == kMenuFailed) return;
  const std::string text = source.GetMenuString(where, MF_BYPOSITION);
  auto put = [&](UINT flags, std::uintptr_t item) {
    if (at < 0)
      destination.AppendMenu(flags, item, text.c_str());
    else
      destination.InsertMenu(static_cast<UINT>(at), flags | MF_BYPOSITION, item, text.c_str());
  };
  if (HMENU sub = source.GetSubMenu(position)) {
    TMenu copy(TMenu(sub), NoAutoDelete);
    put((state & 0xFF) | MF_POPUP, reinterpret_cast<std::uintptr_t>(copy.GetHandle()));
  } else {
    put(state & 0xFFFF, source.GetMenuItemID(position));
  }
}

void TMenu::DeepCopy(TMenu& destination, const TMenu& source, int offset, int count) {
  const int total = source.GetMenuItemCount();
  const int end = count < 0 ? total : std::min(total, offset + count);
  for (int i = std::max(offset, 0); i < end; ++i) CopyItem(destination, source, i);
}

TPopupMenu::TPopupMenu(TAutoDelete autoDelete) : TMenu(::CreatePopupMenu(), autoDelete) {}

TSystemMenu::TSystemMenu(HWND window, bool revert) : TMenu(::GetSystemMenu(window, revert), NoAutoDelete) {}

// ---- TMenuDescr ----

namespace {

std::string MenuDescrName(const std::string& text) {
  std::string name;
  for (char c : text)
    if (c != '&') name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return name;
}

}  // namespace

TMenuDescr::TMenuDescr() : TMenu(AutoDelete) { std::fill(std::begin(GroupCount), std::end(GroupCount), 0); }

TMenuDescr::TMenuDescr(const ResId& name, int fg, int eg, int cg, int og, int wg, int hg, HINSTANCE module)
    : TMenu(module, name) {
  const int counts[NumGroups] = {fg, eg, cg, og, wg, hg};
  for (int g = 0; g < NumGroups; ++g) SetGroupCount(g, counts[g]);
}

TMenuDescr::TMenuDescr(const ResId& name, HINSTANCE module) : TMenuDescr(name, 0, 0, 0, 0, 0, 0, module) {}

TMenuDescr::TMenuDescr(HMENU menu, int fg, int eg, int cg, int og, int wg, int hg)
    : TMenu(TMenu(menu), AutoDelete) {
  const int counts[NumGroups] = {fg, eg, cg, og, wg, hg};
  for (int g = 0; g < NumGroups; ++g) SetGroupCount(g, counts[g]);
}

TMenuDescr::TMenuDescr(const TMenuDescr& original) : TMenu(original, AutoDelete) {
  std::copy(std::begin(original.GroupCount), std::end(original.GroupCount), std::begin(GroupCount));
}

TMenuDescr& TMenuDescr::operator=(const TMenuDescr& original) {
  if (this == &original) return *this;
  HMENU copy = ::CreateMenu();
  TMenu made(copy, NoAutoDelete);
  DeepCopy(made, original);
  if (ShouldDelete && Handle) ::DestroyMenu(Handle);
  Handle = copy;
  ShouldDelete = true;
  std::copy(std::begin(original.GroupCount), std::end(original.GroupCount), std::begin(GroupCount));
  return *this;
}

void TMenuDescr::SetGroupCount(int group, int count) {
  if (group >= 0 && group < NumGroups) GroupCount[group] = std::max(count, 0);
}

bool TMenuDescr::HasGroups() const {
  return std::any_of(std::begin(GroupCount), std::end(GroupCount), [](int c) { return c > 0; });
}

bool TMenuDescr::Merge(const TMenuDescr& source, TMenu& destination) const {
  if (!IsOK() || !source.IsOK() || !destination.IsOK()) return false;
  if (!source.HasGroups()) {
    DeepCopy(destination, *this);
    const int count = source.GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
      const std::string name = MenuDescrName(source.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION));
      int match = -1;
      const int have = destination.GetMenuItemCount();
      for (int k = 0; k < have && !name.empty(); ++k)
        if (MenuDescrName(destination.GetMenuString(static_cast<UINT>(k), MF_BYPOSITION)) == name) {
          match = k;
          break;
        }
      if (match < 0) {
        CopyItem(destination, source, i);
      } else {
        destination.DeleteMenu(static_cast<UINT>(match), MF_BYPOSITION);
        CopyItem(destination, source, i, match);
      }
    }
    return true;
  }
  // Items past the counted groups (or all of an ungrouped target) stay after the groups.
  int mine = 0, theirs = 0;
  for (int g = 0; g < NumGroups; ++g) {
    const TMenuDescr& from = source.GroupCount[g] > 0 ? source : *this;
    const int start = source.GroupCount[g] > 0 ? theirs : mine;
    DeepCopy(destination, from, start, from.GroupCount[g]);
    mine += GroupCount[g];
    theirs += source.GroupCount[g];
  }
  DeepCopy(destination, *this, mine);
  return true;
}

bool TMenuDescr::Merge(const TMenuDescr& source) {
  TMenu merged(AutoDelete);
  if (!Merge(source, merged)) return false;
  int counts[NumGroups];
  for (int g = 0; g < NumGroups; ++g)
    counts[g] = source.HasGroups() ? (source.GroupCount[g] > 0 ? source.GroupCount[g] : GroupCount[g]) : GroupCount[g];
  if (ShouldDelete && Handle) ::DestroyMenu(Handle);
  Handle = merged.Release();
  ShouldDelete = true;
  std::copy(std::begin(counts), std::end(counts), std::begin(GroupCount));
  return true;
}
