#include "platform/window/icons.h"

#include <algorithm>
#include <vector>

#include "platform/window/gdi_objects.h"

struct HICON__ {
  Surface color;
  Surface mask;  // 0xFFFFFF: the destination shows through
  bool icon = true;
  POINT hotSpot;
  std::uintptr_t systemId = 0;
};

struct HIMAGELIST__ {
  int width = 0, height = 0;
  bool masked = false;
  std::vector<Surface> images, masks;
};

namespace {

constexpr std::uint32_t kWhitePixel = 0xFFFFFF;

// Draws colour and mask surfaces as an icon: AND with the mask, XOR with the colour.
void DrawMasked(HDC dc, int x, int y, int width, int height, const Surface& color, const Surface& mask) {
  HBITMAP maskBitmap = CreateBitmap(mask.width, mask.height, 1, 1, nullptr);
  maskBitmap->pixels = mask;
  HBITMAP colorBitmap = CreateBitmap(color.width, color.height, 1, 32, nullptr);
  colorBitmap->pixels = color;
  HDC memory = CreateCompatibleDC(dc);
  const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF background = SetBkColor(dc, RGB(255, 255, 255));
  SelectObject(memory, maskBitmap);
  StretchBlt(dc, x, y, width, height, memory, 0, 0, mask.width, mask.height, SRCAND);
  SelectObject(memory, colorBitmap);
  StretchBlt(dc, x, y, width, height, memory, 0, 0, color.width, color.height, SRCINVERT);
  SetTextColor(dc, text);
  SetBkColor(dc, background);
  DeleteDC(memory);
  DeleteObject(maskBitmap);
  DeleteObject(colorBitmap);
}

HICON SystemCursor(std::uintptr_t id) {
  static HICON__* cursors[16] = {};
  const std::uintptr_t known[] = {IDC_ARROW, IDC_IBEAM,  IDC_WAIT, IDC_CROSS, IDC_SIZEWE,
                                  IDC_SIZENS, IDC_SIZEALL, IDC_NO,  IDC_HAND,  IDC_APPSTARTING};
  for (std::size_t i = 0; i < std::size(known); ++i) {
    if (known[i] != id) continue;
    if (!cursors[i]) {
      // The shape is the display's own; here the cursor is a 32 x 32 transparent image.
      auto* cursor = new HICON__;
      cursor->icon = false;
      cursor->systemId = id;
      cursor->color = Surface(32, 32, 0);
      cursor->mask = Surface(32, 32, kWhitePixel);
      cursors[i] = cursor;
    }
    return cursors[i];
  }
  return nullptr;
}

}  // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info || !info->hbmMask) return nullptr;
  auto* icon = new HICON__;
  icon->icon = info->fIcon != 0;
  icon->hotSpot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  icon->mask = info->hbmMask->pixels;
  if (info->hbmColor) {
    icon->color = info->hbmColor->pixels;
  } else {
    // A monochrome icon: the mask bitmap holds the AND mask over the XOR image.
    const LONG half = icon->mask.height / 2;
    icon->color = Surface(icon->mask.width, half, 0);
    for (LONG y = 0; y < half; ++y)
      for (LONG x = 0; x < icon->mask.width; ++x) icon->color.At(x, y) = icon->mask.At(x, y + half);
    icon->mask.Resize(icon->mask.width, half);
  }
  return icon;
}

bool GetIconInfo(HICON icon, ICONINFO* info) {
  if (!icon || !info) return false;
  info->fIcon = icon->icon;
  info->xHotspot = static_cast<DWORD>(icon->hotSpot.x);
  info->yHotspot = static_cast<DWORD>(icon->hotSpot.y);
  info->hbmMask = CreateBitmap(icon->mask.width, icon->mask.height, 1, 1, nullptr);
  info->hbmMask->pixels = icon->mask;
  info->hbmColor = CreateBitmap(icon->color.width, icon->color.height, 1, 32, nullptr);
  info->hbmColor->pixels = icon->color;
  return true;
}

HICON CopyIcon(HICON icon) { return icon ? new HICON__(*icon) : nullptr; }

bool DestroyIcon(HICON icon) {
  if (!icon || icon->systemId) return icon != nullptr;
  delete icon;
  return true;
}

bool DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, 0); }

bool DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
  if (!dc || !icon) return false;
  DrawMasked(dc, x - (icon->icon ? 0 : icon->hotSpot.x), y - (icon->icon ? 0 : icon->hotSpot.y),
             width ? width : icon->color.width, height ? height : icon->color.height, icon->color, icon->mask);
  return true;
}

HCURSOR LoadCursor(HINSTANCE, std::uintptr_t id) { return SystemCursor(id); }

std::uintptr_t SystemCursorId(HCURSOR cursor) { return cursor ? cursor->systemId : 0; }

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* list = new HIMAGELIST__;
  list->width = width;
  list->height = height;
  list->masked = flags & ILC_MASK;
  return list;
}

bool ImageList_Destroy(HIMAGELIST list) {
  delete list;
  return list != nullptr;
}

namespace {

int AddImages(HIMAGELIST list, const Surface& image, const Surface* mask) {
  if (!list || image.height != list->height || image.width < list->width) return -1;
  const int first = static_cast<int>(list->images.size());
  for (LONG left = 0; left + list->width <= image.width; left += list->width) {
    Surface one(list->width, list->height, 0), oneMask(list->width, list->height, 0);
    for (LONG y = 0; y < list->height; ++y)
      for (LONG x = 0; x < list->width; ++x) {
        one.At(x, y) = image.At(left + x, y);
        if (mask && list->masked && mask->Inside(left + x, y)) oneMask.At(x, y) = mask->At(left + x, y);
      }
    // Where the mask is set the image itself is black, so that the XOR leaves the destination.
    for (std::size_t i = 0; i < one.pixels.size(); ++i)
      if (oneMask.pixels[i]) one.pixels[i] = 0;
    list->images.push_back(std::move(one));
    list->masks.push_back(std::move(oneMask));
  }
  return first;
}

}  // namespace

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  if (!image) return -1;
  return AddImages(list, image->pixels, mask ? &mask->pixels : nullptr);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
  if (!image) return -1;
  Surface mask(image->pixels.width, image->pixels.height, 0);
  const std::uint32_t key = PixelFromColor(maskColor);
  for (std::size_t i = 0; i < mask.pixels.size(); ++i) mask.pixels[i] = image->pixels.pixels[i] == key ? kWhitePixel : 0;
  return AddImages(list, image->pixels, &mask);
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) {
  if (!list || !icon) return -1;
  Surface color(list->width, list->height, 0), mask(list->width, list->height, kWhitePixel);
  for (LONG y = 0; y < list->height; ++y)
    for (LONG x = 0; x < list->width; ++x)
      if (icon->color.Inside(x, y)) {
        color.At(x, y) = icon->color.At(x, y);
        mask.At(x, y) = icon->mask.At(x, y);
      }
  const bool masked = list->masked;
  list->masked = true;
  const int index = AddImages(list, color, &mask);
  list->masked = masked;
  return index;
}

bool ImageList_Remove(HIMAGELIST list, int index) {
  if (!list) return false;
  if (index == -1) {
    list->images.clear();
    list->masks.clear();
    return true;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) return false;
  list->images.erase(list->images.begin() + index);
  list->masks.erase(list->masks.begin() + index);
  return true;
}

int ImageList_GetImageCount(HIMAGELIST list) { return list ? static_cast<int>(list->images.size()) : 0; }

bool ImageList_GetIconSize(HIMAGELIST list, int* width, int* height) {
  if (!list || !width || !height) return false;
  *width = list->width;
  *height = list->height;
  return true;
}

bool ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  if (!list || !dc || index < 0 || index >= static_cast<int>(list->images.size())) return false;
  const Surface& image = list->images[static_cast<std::size_t>(index)];
  if ((style & ILD_TRANSPARENT) || list->masked) {
    DrawMasked(dc, x, y, list->width, list->height, image, list->masks[static_cast<std::size_t>(index)]);
  } else {
    DrawMasked(dc, x, y, list->width, list->height, image, Surface(list->width, list->height, 0));
  }
  return true;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
  if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return nullptr;
  auto* icon = new HICON__;
  icon->color = list->images[static_cast<std::size_t>(index)];
  icon->mask = list->masks[static_cast<std::size_t>(index)];
  return icon;
}
