// Icons, cursors and image lists. An icon is a colour image with a monochrome mask: drawing
// ANDs the mask onto the destination and then XORs the colour image, so white mask pixels
// with black colour leave the destination as it was. A cursor is an icon with a hot spot;
// the system's cursors are named by their numbers. An image list keeps images of one size in
// a row with their masks. Objects belong to their creator until destroyed; one thread at a time.
#pragma once

#include "platform/window/gdi.h"

struct tagICONINFO {
  BOOL fIcon = 1;
  DWORD xHotspot = 0, yHotspot = 0;
  HBITMAP hbmMask = nullptr;
  HBITMAP hbmColor = nullptr;
};
using ICONINFO = tagICONINFO;

// The system cursors.
inline constexpr std::uintptr_t IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515,
                                IDC_SIZEWE = 32644, IDC_SIZENS = 32645, IDC_SIZEALL = 32646, IDC_NO = 32648,
                                IDC_HAND = 32649, IDC_APPSTARTING = 32650;

HICON CreateIconIndirect(const ICONINFO* info);
bool GetIconInfo(HICON icon, ICONINFO* info);
HICON CopyIcon(HICON icon);
bool DestroyIcon(HICON icon);
bool DrawIcon(HDC dc, int x, int y, HICON icon);
// Draws stretched to width x height (0: the icon's own size).
bool DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker, UINT flags);
// A system cursor by number (the module is ignored for those); null for other numbers.
HCURSOR LoadCursor(HINSTANCE module, std::uintptr_t id);
// The system cursor number of a cursor (0: an own cursor).
std::uintptr_t SystemCursorId(HCURSOR cursor);

struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;
inline constexpr UINT ILC_MASK = 0x0001, ILC_COLOR32 = 0x0020;
inline constexpr UINT ILD_NORMAL = 0x0000, ILD_TRANSPARENT = 0x0001;
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
bool ImageList_Destroy(HIMAGELIST list);
// Adds the images of a bitmap as wide as a number of images; answers the first index, -1 on
// a bitmap of another height.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The mask is made from the pixels of `maskColor`, which are drawn transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
bool ImageList_Remove(HIMAGELIST list, int index);  // -1: all
int ImageList_GetImageCount(HIMAGELIST list);
bool ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
bool ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
