// The common controls the display code uses beside the standard ones: the header control
// ("SysHeader32"), the list view in report mode ("SysListView32"), the tree view
// ("SysTreeView32"), the tab control ("SysTabControl32"), the trackbar
// ("msctls_trackbar32"), the up-down arrows ("msctls_updown32") and the progress bar
// ("msctls_progress32"), with the published message numbers, structures and notifications the
// display code speaks. Both tell their parent
// what happened by WM_NOTIFY, whose LPARAM points at a structure that begins with NMHDR.
//
// The list view keeps the columns, the rows (texts per sub-item, image, item data, state) and
// a header child window. Texts given as LPSTR_TEXTCALLBACK and images as I_IMAGECALLBACK are
// asked of the parent by LVN_GETDISPINFO each time they are needed (only the visible rows when
// painting). Painting honours NM_CUSTOMDRAW (prepaint, item prepaint, post-paint). Selection
// changes are announced by LVN_ITEMCHANGING (a non-zero answer vetoes) and LVN_ITEMCHANGED;
// removals by LVN_DELETEITEM, or once by LVN_DELETEALLITEMS when the parent answers it with
// TRUE. A click on a header item gives LVN_COLUMNCLICK unless LVS_NOSORTHEADER is set.
#pragma once

#include <cstdint>

#include "platform/window/controls.h"
#include "platform/window/gdi.h"
#include "platform/window/icons.h"
#include "platform/window/win_types.h"

// ---- shared notifications

inline constexpr UINT NM_CLICK = static_cast<UINT>(-2), NM_DBLCLK = static_cast<UINT>(-3),
                      NM_RCLICK = static_cast<UINT>(-5), NM_SETFOCUS = static_cast<UINT>(-7),
                      NM_KILLFOCUS = static_cast<UINT>(-8), NM_CUSTOMDRAW = static_cast<UINT>(-12);

// Custom draw stages and answers.
inline constexpr DWORD CDDS_PREPAINT = 0x1, CDDS_POSTPAINT = 0x2, CDDS_PREERASE = 0x3, CDDS_POSTERASE = 0x4,
                       CDDS_ITEM = 0x10000, CDDS_ITEMPREPAINT = 0x10001, CDDS_ITEMPOSTPAINT = 0x10002,
                       CDDS_SUBITEM = 0x20000;
inline constexpr LRESULT CDRF_DODEFAULT = 0x0, CDRF_NEWFONT = 0x2, CDRF_SKIPDEFAULT = 0x4,
                         CDRF_NOTIFYPOSTPAINT = 0x10, CDRF_NOTIFYITEMDRAW = 0x20, CDRF_NOTIFYSUBITEMDRAW = 0x20,
                         CDRF_NOTIFYPOSTERASE = 0x40;
inline constexpr UINT CDIS_SELECTED = 0x1, CDIS_FOCUS = 0x10;

struct tagNMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage = 0;
  HDC hdc = nullptr;
  RECT rc;
  std::uintptr_t dwItemSpec = 0;
  UINT uItemState = 0;
  LPARAM lItemlParam = 0;
};
using NMCUSTOMDRAW = tagNMCUSTOMDRAW;

struct tagNMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText = 0;
  COLORREF clrTextBk = 0;
  int iSubItem = 0;
};
using NMLVCUSTOMDRAW = tagNMLVCUSTOMDRAW;


// ---- header control

inline constexpr const char* WC_HEADER = "SysHeader32";
inline constexpr DWORD HDS_HORZ = 0x0, HDS_BUTTONS = 0x2, HDS_HIDDEN = 0x8;
inline constexpr UINT HDI_WIDTH = 0x1, HDI_TEXT = 0x2, HDI_FORMAT = 0x4, HDI_LPARAM = 0x8, HDI_BITMAP = 0x10,
                      HDI_IMAGE = 0x20, HDI_ORDER = 0x80;
inline constexpr int HDF_LEFT = 0x0, HDF_RIGHT = 0x1, HDF_CENTER = 0x2, HDF_JUSTIFYMASK = 0x3, HDF_IMAGE = 0x800,
                     HDF_BITMAP_ON_RIGHT = 0x1000, HDF_BITMAP = 0x2000, HDF_STRING = 0x4000;
inline constexpr UINT HDM_GETITEMCOUNT = 0x1200, HDM_INSERTITEMA = 0x1201, HDM_DELETEITEM = 0x1202,
                      HDM_GETITEMA = 0x1203, HDM_SETITEMA = 0x1204, HDM_GETITEMRECT = 0x1207,
                      HDM_SETIMAGELIST = 0x1208, HDM_GETIMAGELIST = 0x1209;
inline constexpr UINT HDN_ITEMCLICKA = static_cast<UINT>(-302);

struct tagHDITEMA {
  UINT mask = 0;
  int cxy = 0;
  char* pszText = nullptr;
  HBITMAP hbm = nullptr;
  int cchTextMax = 0;
  int fmt = 0;
  LPARAM lParam = 0;
  int iImage = 0;
  int iOrder = 0;
};
using HDITEM = tagHDITEMA;

struct tagNMHEADERA {
  NMHDR hdr;
  int iItem = 0;
  int iButton = 0;
  HDITEM* pitem = nullptr;
};
using NMHEADER = tagNMHEADERA;

// ---- list view

inline constexpr const char* WC_LISTVIEW = "SysListView32";
inline constexpr DWORD LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SMALLICON = 0x2, LVS_LIST = 0x3, LVS_TYPEMASK = 0x3,
                       LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_SORTASCENDING = 0x10,
                       LVS_SORTDESCENDING = 0x20, LVS_SHAREIMAGELISTS = 0x40, LVS_EDITLABELS = 0x200,
                       LVS_NOCOLUMNHEADER = 0x4000, LVS_NOSORTHEADER = 0x8000;
inline constexpr DWORD LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20;

inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2, LVM_SETIMAGELIST = LVM_FIRST + 3,
                      LVM_GETITEMCOUNT = LVM_FIRST + 4, LVM_GETITEMA = LVM_FIRST + 5, LVM_SETITEMA = LVM_FIRST + 6,
                      LVM_INSERTITEMA = LVM_FIRST + 7, LVM_DELETEITEM = LVM_FIRST + 8,
                      LVM_DELETEALLITEMS = LVM_FIRST + 9, LVM_GETNEXTITEM = LVM_FIRST + 12,
                      LVM_GETITEMRECT = LVM_FIRST + 14, LVM_HITTEST = LVM_FIRST + 18,
                      LVM_ENSUREVISIBLE = LVM_FIRST + 19, LVM_SCROLL = LVM_FIRST + 20,
                      LVM_REDRAWITEMS = LVM_FIRST + 21, LVM_GETCOLUMNA = LVM_FIRST + 25,
                      LVM_SETCOLUMNA = LVM_FIRST + 26, LVM_INSERTCOLUMNA = LVM_FIRST + 27,
                      LVM_DELETECOLUMN = LVM_FIRST + 28, LVM_GETCOLUMNWIDTH = LVM_FIRST + 29,
                      LVM_SETCOLUMNWIDTH = LVM_FIRST + 30, LVM_GETHEADER = LVM_FIRST + 31,
                      LVM_GETTOPINDEX = LVM_FIRST + 39, LVM_GETCOUNTPERPAGE = LVM_FIRST + 40,
                      LVM_SETITEMSTATE = LVM_FIRST + 43, LVM_GETITEMSTATE = LVM_FIRST + 44,
                      LVM_GETITEMTEXTA = LVM_FIRST + 45, LVM_SETITEMTEXTA = LVM_FIRST + 46,
                      LVM_SETITEMCOUNT = LVM_FIRST + 47, LVM_SORTITEMS = LVM_FIRST + 48,
                      LVM_GETSELECTEDCOUNT = LVM_FIRST + 50, LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54,
                      LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;

inline constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
inline constexpr UINT LVN_ITEMCHANGING = LVN_FIRST, LVN_ITEMCHANGED = LVN_FIRST - 1, LVN_INSERTITEM = LVN_FIRST - 2,
                      LVN_DELETEITEM = LVN_FIRST - 3, LVN_DELETEALLITEMS = LVN_FIRST - 4,
                      LVN_COLUMNCLICK = LVN_FIRST - 8, LVN_GETDISPINFOA = LVN_FIRST - 50,
                      LVN_SETDISPINFOA = LVN_FIRST - 51;

inline constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8, LVIF_DI_SETITEM = 0x1000;
inline constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2;
inline constexpr UINT LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2, LVNI_BELOW = 0x200;
inline constexpr UINT LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4, LVCF_SUBITEM = 0x8, LVCF_IMAGE = 0x10;
inline constexpr int LVCFMT_LEFT = 0x0, LVCFMT_RIGHT = 0x1, LVCFMT_CENTER = 0x2, LVCFMT_JUSTIFYMASK = 0x3,
                     LVCFMT_IMAGE = 0x800, LVCFMT_BITMAP_ON_RIGHT = 0x1000, LVCFMT_COL_HAS_IMAGES = 0x8000;
inline constexpr WPARAM LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2;
inline constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2;
inline constexpr UINT LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4, LVHT_ONITEM = 0xE;
inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(-1);
inline constexpr int I_IMAGECALLBACK = -1;

struct tagLVCOLUMNA {
  UINT mask = 0;
  int fmt = 0;
  int cx = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
  int iImage = 0;
  int iOrder = 0;
};
using LVCOLUMN = tagLVCOLUMNA;

struct tagLVITEMA {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
  int iIndent = 0;
};
using LVITEM = tagLVITEMA;

struct tagNMLISTVIEW {
  NMHDR hdr;
  int iItem = 0;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};
using NMLISTVIEW = tagNMLISTVIEW;

struct tagLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};
using NMLVDISPINFO = tagLVDISPINFO;

struct tagLVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};
using LVHITTESTINFO = tagLVHITTESTINFO;

// Compares two rows by their item data; the third argument is the one given to LVM_SORTITEMS.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// ---- tree view
//
// Items with a text, images, item data and a state under a root, each with ordered children;
// expanded items show their children indented below them, with lines and +/- buttons as the
// style asks. Selection changes are asked by TVN_SELCHANGING (non-zero refuses) and told by
// TVN_SELCHANGED; expansion by TVN_ITEMEXPANDING / TVN_ITEMEXPANDED; removals by TVN_DELETEITEM.
// Texts given as LPSTR_TEXTCALLBACK are asked of the parent by TVN_GETDISPINFO.

struct TreeItem__;
using HTREEITEM = TreeItem__*;

inline constexpr const char* WC_TREEVIEW = "SysTreeView32";
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(-0x10000);
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(-0xFFFF);
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(-0xFFFE);
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(-0xFFFD);
inline constexpr DWORD TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4, TVS_EDITLABELS = 0x8,
                       TVS_DISABLEDRAGDROP = 0x10, TVS_SHOWSELALWAYS = 0x20;
inline constexpr UINT TV_FIRST = 0x1100;
inline constexpr UINT TVM_INSERTITEMA = TV_FIRST + 0, TVM_DELETEITEM = TV_FIRST + 1, TVM_EXPAND = TV_FIRST + 2,
                      TVM_GETITEMRECT = TV_FIRST + 4, TVM_GETCOUNT = TV_FIRST + 5, TVM_GETINDENT = TV_FIRST + 6,
                      TVM_SETINDENT = TV_FIRST + 7, TVM_GETIMAGELIST = TV_FIRST + 8, TVM_SETIMAGELIST = TV_FIRST + 9,
                      TVM_GETNEXTITEM = TV_FIRST + 10, TVM_SELECTITEM = TV_FIRST + 11, TVM_GETITEMA = TV_FIRST + 12,
                      TVM_SETITEMA = TV_FIRST + 13, TVM_GETVISIBLECOUNT = TV_FIRST + 16, TVM_HITTEST = TV_FIRST + 17,
                      TVM_SORTCHILDREN = TV_FIRST + 19, TVM_ENSUREVISIBLE = TV_FIRST + 20,
                      TVM_SETBKCOLOR = TV_FIRST + 29, TVM_SETTEXTCOLOR = TV_FIRST + 30,
                      TVM_GETBKCOLOR = TV_FIRST + 31, TVM_GETTEXTCOLOR = TV_FIRST + 32;
inline constexpr WPARAM TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3, TVGN_CHILD = 0x4,
                        TVGN_FIRSTVISIBLE = 0x5, TVGN_NEXTVISIBLE = 0x6, TVGN_PREVIOUSVISIBLE = 0x7,
                        TVGN_DROPHILITE = 0x8, TVGN_CARET = 0x9;
inline constexpr WPARAM TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3;
inline constexpr WPARAM TVSIL_NORMAL = 0, TVSIL_STATE = 2;
inline constexpr UINT TVIF_TEXT = 0x1, TVIF_IMAGE = 0x2, TVIF_PARAM = 0x4, TVIF_STATE = 0x8, TVIF_HANDLE = 0x10,
                      TVIF_SELECTEDIMAGE = 0x20, TVIF_CHILDREN = 0x40;
inline constexpr UINT TVIS_SELECTED = 0x2, TVIS_BOLD = 0x10, TVIS_EXPANDED = 0x20;
inline constexpr UINT TVC_UNKNOWN = 0x0, TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2;
inline constexpr UINT TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4, TVHT_ONITEMBUTTON = 0x10,
                      TVHT_ONITEM = 0x46;
inline constexpr UINT TVN_SELCHANGINGA = static_cast<UINT>(-401), TVN_SELCHANGEDA = static_cast<UINT>(-402),
                      TVN_GETDISPINFOA = static_cast<UINT>(-403), TVN_ITEMEXPANDINGA = static_cast<UINT>(-405),
                      TVN_ITEMEXPANDEDA = static_cast<UINT>(-406), TVN_DELETEITEMA = static_cast<UINT>(-409);
inline constexpr COLORREF CLR_NONE_COLOUR = 0xFFFFFFFF;

struct tagTVITEMA {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;
  LPARAM lParam = 0;
};
using TVITEM = tagTVITEMA;

struct tagTVINSERTSTRUCTA {
  HTREEITEM hParent = nullptr;
  HTREEITEM hInsertAfter = nullptr;
  TVITEM item;
};
using TVINSERTSTRUCT = tagTVINSERTSTRUCTA;

struct tagNMTREEVIEWA {
  NMHDR hdr;
  UINT action = 0;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};
using NMTREEVIEW = tagNMTREEVIEWA;

struct tagTVDISPINFOA {
  NMHDR hdr;
  TVITEM item;
};
using NMTVDISPINFO = tagTVDISPINFOA;

struct tagTVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  HTREEITEM hItem = nullptr;
};
using TVHITTESTINFO = tagTVHITTESTINFO;

// ---- tab control
//
// One row of tabs, each with a text, an image and item data, over a display area. A click on a
// tab (or the left and right arrow keys) asks the parent by TCN_SELCHANGING (a non-zero answer
// keeps the current tab) and tells it by TCN_SELCHANGE; TCM_SETCURSEL changes the selection
// without notices.

inline constexpr const char* WC_TABCONTROL = "SysTabControl32";
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2, TCM_SETIMAGELIST = TCM_FIRST + 3,
                      TCM_GETITEMCOUNT = TCM_FIRST + 4, TCM_GETITEMA = TCM_FIRST + 5, TCM_SETITEMA = TCM_FIRST + 6,
                      TCM_INSERTITEMA = TCM_FIRST + 7, TCM_DELETEITEM = TCM_FIRST + 8,
                      TCM_DELETEALLITEMS = TCM_FIRST + 9, TCM_GETITEMRECT = TCM_FIRST + 10,
                      TCM_GETCURSEL = TCM_FIRST + 11, TCM_SETCURSEL = TCM_FIRST + 12, TCM_HITTEST = TCM_FIRST + 13,
                      TCM_ADJUSTRECT = TCM_FIRST + 40, TCM_SETPADDING = TCM_FIRST + 43,
                      TCM_GETROWCOUNT = TCM_FIRST + 44, TCM_GETCURFOCUS = TCM_FIRST + 47;
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551), TCN_SELCHANGING = static_cast<UINT>(-552);
inline constexpr UINT TCIF_TEXT = 0x1, TCIF_IMAGE = 0x2, TCIF_PARAM = 0x8;

struct tagTCITEMA {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};
using TCITEM = tagTCITEMA;

// ---- tooltip
//
// A pop-up that shows a tool's text when the mouse rests over the tool. The owner relays the
// tool's mouse messages (TTM_RELAYEVENT); after the initial delay the tip shows beside the
// pointer and goes when the mouse leaves the tool, a button goes down or the pop-up delay ends.
// TTS_ALWAYSTIP shows tips also for windows that are not active.

inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";
inline constexpr DWORD TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2;
inline constexpr UINT TTF_IDISHWND = 0x1, TTF_CENTERTIP = 0x2, TTF_SUBCLASS = 0x10;
inline constexpr UINT TTM_ACTIVATE = 0x0401, TTM_SETDELAYTIME = 0x0403, TTM_ADDTOOLA = 0x0404,
                      TTM_DELTOOLA = 0x0405, TTM_RELAYEVENT = 0x0407, TTM_GETTEXTA = 0x040B,
                      TTM_UPDATETIPTEXTA = 0x040C, TTM_GETTOOLCOUNT = 0x040D, TTM_POP = 0x041C;
inline constexpr WPARAM TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3;

struct tagTOOLINFOA {
  UINT cbSize = sizeof(tagTOOLINFOA);
  UINT uFlags = 0;
  HWND hwnd = nullptr;           // the owner of the tool
  std::uintptr_t uId = 0;        // the tool's window (TTF_IDISHWND) or an id within the owner
  RECT rect;                     // the tool's area in the owner, when the id is no window
  void* hinst = nullptr;
  char* lpszText = nullptr;
  LPARAM lParam = 0;
};
using TOOLINFO = tagTOOLINFOA;

// ---- trackbar
//
// A thumb on a horizontal (or TBS_VERT vertical) track over an integer range. The user's moves
// (arrow keys, page keys, clicks beside the thumb, dragging) reach the parent as WM_HSCROLL (or
// WM_VSCROLL) with a TB_ code and the trackbar as LPARAM, then TB_ENDTRACK; moves by message are
// not told.

inline constexpr const char* TRACKBAR_CLASS = "msctls_trackbar32";
inline constexpr DWORD TBS_AUTOTICKS = 0x1, TBS_VERT = 0x2, TBS_HORZ = 0x0, TBS_NOTICKS = 0x10;
inline constexpr UINT TBM_GETPOS = 0x0400, TBM_GETRANGEMIN = 0x0401, TBM_GETRANGEMAX = 0x0402, TBM_GETTIC = 0x0403,
                      TBM_SETTIC = 0x0404, TBM_SETPOS = 0x0405, TBM_SETRANGE = 0x0406, TBM_SETRANGEMIN = 0x0407,
                      TBM_SETRANGEMAX = 0x0408, TBM_CLEARTICS = 0x0409, TBM_GETNUMTICS = 0x0410,
                      TBM_SETTICFREQ = 0x0414, TBM_SETPAGESIZE = 0x0415, TBM_GETPAGESIZE = 0x0416,
                      TBM_SETLINESIZE = 0x0417, TBM_GETLINESIZE = 0x0418;
inline constexpr WORD TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4,
                      TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8;

// ---- up-down
//
// Two arrows beside a buddy window. A click or an arrow key asks the parent by UDN_DELTAPOS
// (a non-zero answer refuses the step), moves the position within the range (wrapping with
// UDS_WRAP), writes it into the buddy with UDS_SETBUDDYINT and tells the parent by WM_VSCROLL
// (WM_HSCROLL with UDS_HORZ) SB_THUMBPOSITION. The range may run backwards (lower above upper):
// the up arrow then lowers the value. A new up-down's range is 100 down to 0.

inline constexpr const char* UPDOWN_CLASS = "msctls_updown32";
inline constexpr DWORD UDS_WRAP = 0x1, UDS_SETBUDDYINT = 0x2, UDS_ALIGNRIGHT = 0x4, UDS_ALIGNLEFT = 0x8,
                       UDS_AUTOBUDDY = 0x10, UDS_ARROWKEYS = 0x20, UDS_HORZ = 0x40, UDS_NOTHOUSANDS = 0x80;
inline constexpr UINT UDM_SETRANGE = 0x0465, UDM_GETRANGE = 0x0466, UDM_SETPOS = 0x0467, UDM_GETPOS = 0x0468,
                      UDM_SETBUDDY = 0x0469, UDM_GETBUDDY = 0x046A, UDM_SETRANGE32 = 0x046F,
                      UDM_GETRANGE32 = 0x0470;
inline constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

struct tagNMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};
using NMUPDOWN = tagNMUPDOWN;

// ---- progress bar

inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";
inline constexpr DWORD PBS_SMOOTH = 0x1, PBS_VERTICAL = 0x4;
inline constexpr UINT PBM_SETRANGE = 0x0401, PBM_SETPOS = 0x0402, PBM_DELTAPOS = 0x0403, PBM_SETSTEP = 0x0404,
                      PBM_STEPIT = 0x0405, PBM_SETRANGE32 = 0x0406, PBM_GETRANGE = 0x0407, PBM_GETPOS = 0x0408,
                      PBM_SETBARCOLOR = 0x0409;

// Registers the common control classes above (once; any thread).
void InitCommonControls();
