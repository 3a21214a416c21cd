// The tree view: items in a tree under an invisible root, shown as the rows of the expanded
// part of the tree, each indented by its depth, with buttons and lines as the style asks, an
// image from the image list and the text. Item handles are checked against the items alive, so
// a stale handle is refused rather than followed.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <unordered_set>
#include <vector>

#include "platform/window/common_controls.h"
#include "platform/window/control_support.h"

namespace {

struct TreeNode {
  std::string text;
  bool callback = false;
  int image = 0;
  int selectedImage = 0;
  int childrenHint = 0;  // TVIF_CHILDREN: 1 shows a button even before children exist
  LPARAM data = 0;
  UINT state = 0;
  TreeNode* parent = nullptr;
  std::vector<std::unique_ptr<TreeNode>> children;
};

struct TreeRow {
  TreeNode* node;
  int depth;
};

struct TreeViewState {
  TreeNode root;
  std::unordered_set<const TreeNode*> alive;
  TreeNode* selected = nullptr;
  HIMAGELIST images = nullptr;
  int indent = 19;
  int top = 0;  // first visible row
  COLORREF background = CLR_NONE_COLOUR;
  COLORREF textColour = CLR_NONE_COLOUR;
  bool focused = false;
  HFONT font = nullptr;
};

HTREEITEM TvHandle(const TreeNode* node) { return reinterpret_cast<HTREEITEM>(const_cast<TreeNode*>(node)); }

// The node of a handle; TVI_ROOT and null name the root when `rootAllowed`.
TreeNode* TvNode(TreeViewState& state, HTREEITEM item, bool rootAllowed) {
  if (item == TVI_ROOT || item == nullptr) return rootAllowed ? &state.root : nullptr;
  auto* node = reinterpret_cast<TreeNode*>(item);
  return state.alive.count(node) ? node : nullptr;
}

DWORD TvStyle(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

bool TvExpanded(const TreeNode& node) { return (node.state & TVIS_EXPANDED) != 0; }

void TvCollectRows(const TreeNode& node, int depth, std::vector<TreeRow>& rows) {
  for (const auto& child : node.children) {
    rows.push_back(TreeRow{child.get(), depth});
    if (TvExpanded(*child)) TvCollectRows(*child, depth + 1, rows);
  }
}

std::vector<TreeRow> TvRows(const TreeViewState& state) {
  std::vector<TreeRow> rows;
  TvCollectRows(state.root, 0, rows);
  return rows;
}

int TvRowOf(const std::vector<TreeRow>& rows, const TreeNode* node) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].node == node) return static_cast<int>(i);
  return -1;
}

int TvRowHeight(HWND window, const TreeViewState& state) {
  return controls::TextRowHeight(window, state.font, state.images, 2, 2);
}

int TvVisibleCount(HWND window, const TreeViewState& state) {
  RECT client;
  GetClientRect(window, client);
  return std::max(1, static_cast<int>(client.bottom) / TvRowHeight(window, state));
}

// Where a row's content starts: the depth's indent, plus one level when the root items have
// lines or buttons of their own.
int TvLeftOf(HWND window, const TreeViewState& state, int depth) {
  const bool rootLevel = (TvStyle(window) & TVS_LINESATROOT) != 0;
  return (depth + (rootLevel ? 1 : 0)) * state.indent;
}

bool TvHasButton(HWND window, const TreeNode& node, int depth) {
  if (!(TvStyle(window) & TVS_HASBUTTONS)) return false;
  if (depth == 0 && !(TvStyle(window) & TVS_LINESATROOT)) return false;
  return !node.children.empty() || node.childrenHint > 0;
}

LRESULT TvNotify(HWND window, NMHDR& header, UINT code) { return controls::NotifyParent(window, header, code); }

void TvDescribe(const TreeNode* node, TVITEM& item) {
  item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  item.hItem = node ? TvHandle(node) : nullptr;
  item.lParam = node ? node->data : 0;
  item.state = node ? node->state : 0;
}

std::string TvText(HWND window, TreeNode& node) {
  if (!node.callback) return node.text;
  char buffer[1024] = {};
  NMTVDISPINFO info;
  info.item.mask = TVIF_TEXT;
  info.item.hItem = TvHandle(&node);
  info.item.pszText = buffer;
  info.item.cchTextMax = static_cast<int>(sizeof buffer);
  info.item.lParam = node.data;
  TvNotify(window, info.hdr, TVN_GETDISPINFOA);
  return info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACK ? info.item.pszText : "";
}

void TvClampTop(HWND window, TreeViewState& state) {
  const int rows = static_cast<int>(TvRows(state).size());
  state.top = std::clamp(state.top, 0, std::max(0, rows - TvVisibleCount(window, state)));
}

void TvEnsureVisible(HWND window, TreeViewState& state, TreeNode* node) {
  for (TreeNode* up = node->parent; up && up != &state.root; up = up->parent) up->state |= TVIS_EXPANDED;
  const std::vector<TreeRow> rows = TvRows(state);
  const int row = TvRowOf(rows, node);
  const int page = TvVisibleCount(window, state);
  if (row < state.top) state.top = row;
  if (row >= state.top + page) state.top = row - page + 1;
  TvClampTop(window, state);
  InvalidateRect(window, nullptr, true);
}

// Selects a node (null: none) as asked; false when the parent refused.
bool TvSelect(HWND window, TreeViewState& state, TreeNode* node, UINT action) {
  if (node == state.selected) return true;
  NMTREEVIEW notice;
  notice.action = action;
  TvDescribe(state.selected, notice.itemOld);
  TvDescribe(node, notice.itemNew);
  if (TvNotify(window, notice.hdr, TVN_SELCHANGINGA) != 0) return false;
  if (state.selected) state.selected->state &= ~TVIS_SELECTED;
  state.selected = node;
  if (node) {
    node->state |= TVIS_SELECTED;
    TvEnsureVisible(window, state, node);
  }
  InvalidateRect(window, nullptr, true);
  TvDescribe(state.selected, notice.itemNew);
  TvNotify(window, notice.hdr, TVN_SELCHANGEDA);
  return true;
}

// Expands or collapses without notices (by message); answers whether anything changed.
bool TvExpand(HWND window, TreeViewState& state, TreeNode& node, WPARAM how) {
  const bool expanded = TvExpanded(node);
  bool want = expanded;
  switch (how & 0x3) {
    case TVE_COLLAPSE: want = false; break;
    case TVE_EXPAND: want = true; break;
    case TVE_TOGGLE: want = !expanded; break;
    default: return false;
  }
  if (want == expanded) return false;
  if (want && node.children.empty()) return false;
  node.state = want ? (node.state | TVIS_EXPANDED) : (node.state & ~TVIS_EXPANDED);
  // A collapse that hides the selection moves it to the collapsed item.
  if (!want && state.selected)
    for (TreeNode* up = state.selected->parent; up; up = up->parent)
      if (up == &node) {
        TvSelect(window, state, &node, TVC_UNKNOWN);
        break;
      }
  TvClampTop(window, state);
  InvalidateRect(window, nullptr, true);
  return true;
}

// The user's expansion: asked and told.
void TvUserExpand(HWND window, TreeViewState& state, TreeNode& node, WPARAM how) {
  NMTREEVIEW notice;
  notice.action = static_cast<UINT>(how);
  TvDescribe(&node, notice.itemNew);
  if (TvNotify(window, notice.hdr, TVN_ITEMEXPANDINGA) != 0) return;
  if (TvExpand(window, state, node, how)) {
    TvDescribe(&node, notice.itemNew);
    TvNotify(window, notice.hdr, TVN_ITEMEXPANDEDA);
  }
}

void TvDelete(HWND window, TreeViewState& state, TreeNode& node) {
  while (!node.children.empty()) TvDelete(window, state, *node.children.back());
  if (&node == &state.root) return;
  NMTREEVIEW notice;
  TvDescribe(&node, notice.itemOld);
  TvNotify(window, notice.hdr, TVN_DELETEITEMA);
  if (state.selected == &node) state.selected = nullptr;
  state.alive.erase(&node);
  auto& siblings = node.parent->children;
  siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == &node; }));
}

void TvApply(TreeNode& node, const TVITEM& item) {
  if (item.mask & TVIF_TEXT) {
    node.callback = item.pszText == LPSTR_TEXTCALLBACK;
    node.text = node.callback || !item.pszText ? std::string() : std::string(item.pszText);
  }
  if (item.mask & TVIF_IMAGE) node.image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node.selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_PARAM) node.data = item.lParam;
  if (item.mask & TVIF_CHILDREN) node.childrenHint = item.cChildren;
  if (item.mask & TVIF_STATE) node.state = (node.state & ~item.stateMask) | (item.state & item.stateMask & ~TVIS_SELECTED);
}

HTREEITEM TvInsert(HWND window, TreeViewState& state, const TVINSERTSTRUCT& insert) {
  TreeNode* parent = TvNode(state, insert.hParent, true);
  if (!parent) return nullptr;
  auto node = std::make_unique<TreeNode>();
  node->parent = parent;
  TvApply(*node, insert.item);
  auto& siblings = parent->children;
  auto at = siblings.end();
  if (insert.hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (insert.hInsertAfter == TVI_SORT) {
    at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& other) {
      return strcasecmp(TvText(window, *other).c_str(), node->text.c_str()) > 0;
    });
  } else if (insert.hInsertAfter != TVI_LAST && insert.hInsertAfter != nullptr) {
    TreeNode* after = TvNode(state, insert.hInsertAfter, false);
    auto found = std::find_if(siblings.begin(), siblings.end(), [&](const auto& other) { return other.get() == after; });
    if (found != siblings.end()) at = found + 1;
  }
  TreeNode* raw = node.get();
  siblings.insert(at, std::move(node));
  state.alive.insert(raw);
  InvalidateRect(window, nullptr, true);
  return TvHandle(raw);
}

HTREEITEM TvNext(TreeViewState& state, WPARAM relation, HTREEITEM item) {
  auto sibling = [&](TreeNode* node, int step) -> TreeNode* {
    if (!node || !node->parent) return nullptr;
    auto& siblings = node->parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == node) {
        const long j = static_cast<long>(i) + step;
        return j >= 0 && j < static_cast<long>(siblings.size()) ? siblings[static_cast<std::size_t>(j)].get() : nullptr;
      }
    return nullptr;
  };
  const std::vector<TreeRow> rows = TvRows(state);
  switch (relation) {
    case TVGN_ROOT: return state.root.children.empty() ? nullptr : TvHandle(state.root.children.front().get());
    case TVGN_CARET: return state.selected ? TvHandle(state.selected) : nullptr;
    case TVGN_FIRSTVISIBLE:
      return state.top < static_cast<int>(rows.size()) ? TvHandle(rows[static_cast<std::size_t>(state.top)].node) : nullptr;
    case TVGN_DROPHILITE: return nullptr;
    default: break;
  }
  TreeNode* node = TvNode(state, item, relation == TVGN_CHILD);
  if (!node) return nullptr;
  switch (relation) {
    case TVGN_NEXT: return TvHandle(sibling(node, 1));
    case TVGN_PREVIOUS: return TvHandle(sibling(node, -1));
    case TVGN_PARENT: return node->parent && node->parent != &state.root ? TvHandle(node->parent) : nullptr;
    case TVGN_CHILD: return node->children.empty() ? nullptr : TvHandle(node->children.front().get());
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      const int row = TvRowOf(rows, node);
      if (row < 0) return nullptr;
      const int next = row + (relation == TVGN_NEXTVISIBLE ? 1 : -1);
      return next >= 0 && next < static_cast<int>(rows.size()) ? TvHandle(rows[static_cast<std::size_t>(next)].node) : nullptr;
    }
    default: return nullptr;
  }
}

bool TvItemRect(HWND window, TreeViewState& state, TreeNode* node, bool textOnly, RECT& rect) {
  const std::vector<TreeRow> rows = TvRows(state);
  const int row = TvRowOf(rows, node);
  if (row < state.top || row >= state.top + TvVisibleCount(window, state) + 1) return false;
  RECT client;
  GetClientRect(window, client);
  const int height = TvRowHeight(window, state);
  const int y = (row - state.top) * height;
  rect = RECT{0, y, client.right, y + height};
  if (textOnly) {
    rect.left = TvLeftOf(window, state, rows[static_cast<std::size_t>(row)].depth);
    if (state.images) {
      int width = 0, imageHeight = 0;
      ImageList_GetIconSize(state.images, &width, &imageHeight);
      rect.left += width + 3;
    }
    HDC dc = GetDC(window);
    HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
    const std::string text = TvText(window, *node);
    SIZE extent{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    if (old) SelectObject(dc, old);
    ReleaseDC(window, dc);
    rect.right = rect.left + extent.cx + 4;
  }
  return true;
}

void TvPaint(HWND window, HDC dc, TreeViewState& state) {
  RECT client;
  GetClientRect(window, client);
  const COLORREF background = state.background == CLR_NONE_COLOUR ? GetSysColor(COLOR_WINDOW) : state.background;
  HBRUSH fill = CreateSolidBrush(background);
  FillRect(dc, &client, fill);
  DeleteObject(fill);
  HFONT old = state.font ? SelectObject(dc, state.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  const std::vector<TreeRow> rows = TvRows(state);
  const int height = TvRowHeight(window, state);
  const DWORD style = TvStyle(window);
  HPEN linePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
  HPEN oldPen = SelectObject(dc, linePen);
  for (int row = state.top, y = 0; row < static_cast<int>(rows.size()) && y < client.bottom; ++row, y += height) {
    TreeNode& node = *rows[static_cast<std::size_t>(row)].node;
    const int depth = rows[static_cast<std::size_t>(row)].depth;
    const int left = TvLeftOf(window, state, depth);
    const int middle = y + height / 2;
    const int buttonX = left - state.indent / 2;
    if ((style & TVS_HASLINES) && (depth > 0 || (style & TVS_LINESATROOT))) {
      MoveToEx(dc, buttonX, middle, nullptr);
      LineTo(dc, left, middle);
      MoveToEx(dc, buttonX, y, nullptr);
      LineTo(dc, buttonX, node.parent->children.back().get() == &node ? middle : y + height);
    }
    if (TvHasButton(window, node, depth)) {
      RECT box{buttonX - 4, middle - 4, buttonX + 5, middle + 5};
      FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
      FrameRect(dc, &box, GetSysColorBrush(COLOR_GRAYTEXT));
      MoveToEx(dc, buttonX - 2, middle, nullptr);
      LineTo(dc, buttonX + 3, middle);
      if (!TvExpanded(node)) {
        MoveToEx(dc, buttonX, middle - 2, nullptr);
        LineTo(dc, buttonX, middle + 3);
      }
    }
    int textLeft = left;
    if (state.images) {
      int width = 0, imageHeight = 0;
      ImageList_GetIconSize(state.images, &width, &imageHeight);
      const int image = (node.state & TVIS_SELECTED) ? node.selectedImage : node.image;
      if (image >= 0) ImageList_Draw(state.images, image, dc, textLeft, y + (height - imageHeight) / 2, ILD_TRANSPARENT);
      textLeft += width + 3;
    }
    const std::string text = TvText(window, node);
    SIZE extent{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT label{textLeft, y, textLeft + extent.cx + 4, y + height};
    const bool showSelection = (node.state & TVIS_SELECTED) && (state.focused || (style & TVS_SHOWSELALWAYS));
    if (showSelection) FillRect(dc, &label, GetSysColorBrush(state.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    SetTextColor(dc, showSelection && state.focused ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                    : (state.textColour == CLR_NONE_COLOUR ? GetSysColor(COLOR_WINDOWTEXT)
                                                                                           : state.textColour));
    TextOut(dc, textLeft + 2, y + (height - extent.cy) / 2, text.c_str(), static_cast<int>(text.size()));
    if (showSelection && state.focused) DrawFocusRect(dc, &label);
  }
  SelectObject(dc, oldPen);
  DeleteObject(linePen);
  if (old) SelectObject(dc, old);
}

LRESULT TvHitTest(HWND window, TreeViewState& state, TVHITTESTINFO& hit) {
  hit.hItem = nullptr;
  hit.flags = TVHT_NOWHERE;
  const std::vector<TreeRow> rows = TvRows(state);
  const int row = state.top + hit.pt.y / TvRowHeight(window, state);
  if (hit.pt.y < 0 || row >= static_cast<int>(rows.size())) return 0;
  const TreeRow& found = rows[static_cast<std::size_t>(row)];
  const int left = TvLeftOf(window, state, found.depth);
  hit.hItem = TvHandle(found.node);
  const int buttonX = left - state.indent / 2;
  if (TvHasButton(window, *found.node, found.depth) && hit.pt.x >= buttonX - 6 && hit.pt.x <= buttonX + 6)
    hit.flags = TVHT_ONITEMBUTTON;
  else if (hit.pt.x >= left)
    hit.flags = TVHT_ONITEMLABEL;
  else
    hit.flags = TVHT_NOWHERE;
  return reinterpret_cast<LRESULT>(hit.hItem);
}

}  // namespace

LRESULT TreeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<TreeViewState>(window);
  TreeViewState* state = controls::StateOf<TreeViewState>(window);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; controls::PaintAndFontMessage(window, message, wParam, lParam, *state, TvPaint, answer))
    return answer;
  switch (message) {
    case WM_DESTROY:
      TvDelete(window, *state, state->root);
      return 0;
    case WM_NCDESTROY:
      controls::DropState<TreeViewState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, true);
      NMHDR notice;
      TvNotify(window, notice, state->focused ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != window) SetFocus(window);
      TVHITTESTINFO hit;
      hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      TvHitTest(window, *state, hit);
      TreeNode* node = TvNode(*state, hit.hItem, false);
      if (node && hit.flags == TVHT_ONITEMBUTTON) {
        TvUserExpand(window, *state, *node, TVE_TOGGLE);
      } else if (node && hit.flags == TVHT_ONITEMLABEL) {
        TvSelect(window, *state, node, TVC_BYMOUSE);
        if (message == WM_LBUTTONDBLCLK) TvUserExpand(window, *state, *node, TVE_TOGGLE);
      }
      NMHDR notice;
      TvNotify(window, notice, message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK);
      return 0;
    }
    case WM_KEYDOWN: {
      const std::vector<TreeRow> rows = TvRows(*state);
      if (rows.empty()) return 0;
      int row = std::max(0, TvRowOf(rows, state->selected));
      TreeNode* node = state->selected;
      switch (wParam) {
        case VK_UP: row = std::max(0, row - 1); break;
        case VK_DOWN: row = std::min(static_cast<int>(rows.size()) - 1, row + 1); break;
        case VK_HOME: row = 0; break;
        case VK_END: row = static_cast<int>(rows.size()) - 1; break;
        case VK_RIGHT:
          if (node && !node->children.empty()) {
            if (!TvExpanded(*node)) TvUserExpand(window, *state, *node, TVE_EXPAND);
            else TvSelect(window, *state, node->children.front().get(), TVC_BYKEYBOARD);
          }
          return 0;
        case VK_LEFT:
          if (node && TvExpanded(*node)) TvUserExpand(window, *state, *node, TVE_COLLAPSE);
          else if (node && node->parent != &state->root) TvSelect(window, *state, node->parent, TVC_BYKEYBOARD);
          return 0;
        default: return 0;
      }
      TvSelect(window, *state, rows[static_cast<std::size_t>(row)].node, TVC_BYKEYBOARD);
      return 0;
    }
    case WM_VSCROLL: {
      const int page = TvVisibleCount(window, *state);
      switch (LOWORD(wParam)) {
        case SB_LINEUP: --state->top; break;
        case SB_LINEDOWN: ++state->top; break;
        case SB_PAGEUP: state->top -= page; break;
        case SB_PAGEDOWN: state->top += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: state->top = HIWORD(wParam); break;
        default: break;
      }
      TvClampTop(window, *state);
      InvalidateRect(window, nullptr, true);
      return 0;
    }
    case TVM_INSERTITEMA:
      return lParam ? reinterpret_cast<LRESULT>(TvInsert(window, *state, *reinterpret_cast<const TVINSERTSTRUCT*>(lParam))) : 0;
    case TVM_DELETEITEM: {
      TreeNode* node = TvNode(*state, reinterpret_cast<HTREEITEM>(lParam), true);
      if (!node) return 0;
      TvDelete(window, *state, *node);
      TvClampTop(window, *state);
      InvalidateRect(window, nullptr, true);
      return 1;
    }
    case TVM_EXPAND: {
      TreeNode* node = TvNode(*state, reinterpret_cast<HTREEITEM>(lParam), false);
      return node && TvExpand(window, *state, *node, wParam) ? 1 : 0;
    }
    case TVM_GETITEMRECT: {
      if (!lParam) return 0;
      auto* rect = reinterpret_cast<RECT*>(lParam);
      HTREEITEM asked = nullptr;
      std::memcpy(&asked, rect, sizeof asked);  // the item comes in the rectangle's first bytes
      TreeNode* node = TvNode(*state, asked, false);
      return node && TvItemRect(window, *state, node, wParam != 0, *rect) ? 1 : 0;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(state->alive.size());
    case TVM_GETVISIBLECOUNT: return TvVisibleCount(window, *state);
    case TVM_GETINDENT: return state->indent;
    case TVM_SETINDENT:
      state->indent = std::max(8, static_cast<int>(wParam));
      InvalidateRect(window, nullptr, true);
      return 0;
    case TVM_SETIMAGELIST: {
      if (wParam != TVSIL_NORMAL) return 0;
      HIMAGELIST old = state->images;
      state->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(window, nullptr, true);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST: return wParam == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(state->images) : 0;
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(TvNext(*state, wParam, reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SELECTITEM: {
      if (wParam != TVGN_CARET) return 0;
      TreeNode* node = lParam ? TvNode(*state, reinterpret_cast<HTREEITEM>(lParam), false) : nullptr;
      if (lParam && !node) return 0;
      return TvSelect(window, *state, node, TVC_UNKNOWN) ? 1 : 0;
    }
    case TVM_GETITEMA: {
      if (!lParam) return 0;
      auto* item = reinterpret_cast<TVITEM*>(lParam);
      TreeNode* node = TvNode(*state, item->hItem, false);
      if (!node) return 0;
      if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        const std::string text = TvText(window, *node);
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::memcpy(item->pszText, text.data(), n);
        item->pszText[n] = '\0';
      }
      if (item->mask & TVIF_IMAGE) item->iImage = node->image;
      if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = node->selectedImage;
      if (item->mask & TVIF_PARAM) item->lParam = node->data;
      if (item->mask & TVIF_STATE) item->state = node->state & item->stateMask;
      if (item->mask & TVIF_CHILDREN) item->cChildren = node->children.empty() ? node->childrenHint : 1;
      return 1;
    }
    case TVM_SETITEMA: {
      if (!lParam) return 0;
      const auto* item = reinterpret_cast<const TVITEM*>(lParam);
      TreeNode* node = TvNode(*state, item->hItem, false);
      if (!node) return 0;
      TvApply(*node, *item);
      InvalidateRect(window, nullptr, true);
      return 1;
    }
    case TVM_HITTEST: return lParam ? TvHitTest(window, *state, *reinterpret_cast<TVHITTESTINFO*>(lParam)) : 0;
    case TVM_SORTCHILDREN: {
      TreeNode* node = TvNode(*state, reinterpret_cast<HTREEITEM>(lParam), true);
      if (!node) return 0;
      std::vector<TreeNode*> pending{node};
      while (!pending.empty()) {
        TreeNode* parent = pending.back();
        pending.pop_back();
        std::stable_sort(parent->children.begin(), parent->children.end(), [&](const auto& a, const auto& b) {
          return strcasecmp(TvText(window, *a).c_str(), TvText(window, *b).c_str()) < 0;
        });
        if (wParam)
          for (auto& child : parent->children) pending.push_back(child.get());
      }
      InvalidateRect(window, nullptr, true);
      return 1;
    }
    case TVM_ENSUREVISIBLE: {
      TreeNode* node = TvNode(*state, reinterpret_cast<HTREEITEM>(lParam), false);
      if (!node) return 0;
      TvEnsureVisible(window, *state, node);
      return 1;
    }
    case TVM_SETBKCOLOR: {
      const COLORREF old = state->background;
      state->background = static_cast<COLORREF>(lParam);
      InvalidateRect(window, nullptr, true);
      return static_cast<LRESULT>(static_cast<LONG>(old));
    }
    case TVM_GETBKCOLOR: return static_cast<LRESULT>(static_cast<LONG>(state->background));
    case TVM_SETTEXTCOLOR: {
      const COLORREF old = state->textColour;
      state->textColour = static_cast<COLORREF>(lParam);
      InvalidateRect(window, nullptr, true);
      return static_cast<LRESULT>(static_cast<LONG>(old));
    }
    case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(static_cast<LONG>(state->textColour));
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
