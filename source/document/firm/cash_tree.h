// The firm's budget as a tree of labelled amounts for display: groups ("folder") and lines
// ("dollar"), each with its amount as text and as a number and an explanatory message, plus a
// status message and a traffic-light colour for the whole budget. Built and shown on the
// client; nothing is computed from the amounts.
//
//   CashTreeItem   one node: label, message, cash text, icon name, amount, then its children
//                  ("childItems": the count, then each child the same way, depth first)
//   CashTree       "color" (0 red, 1 yellow, 2 green, 3 none), "status", then the root node
//
// Not registered data classes: no version, no field table; streamed in both stream modes (in
// named mode a group "CashTreeItem" or "CashTree"). Reading empties the children first; trees
// nested deeper than the records' reading limit raise `Xmsg`. Each item owns its children and
// each tree its root: copies and assignment are deep. Values owned by one thread at a time; a
// child index at or past the count is a fatal check.
#pragma once

#include <memory>

#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class CashTreeItemArray;

class CashTreeItem {
 public:
  CashTreeItem();
  CashTreeItem(const CashTreeItem& other);
  CashTreeItem& operator=(const CashTreeItem& other);
  virtual ~CashTreeItem();

  const LString& Label() const { return label_; }
  void Label(const LString& text) { label_ = text; }
  const LString& Message() const { return message_; }
  void Message(const LString& text) { message_ = text; }
  const LString& CashText() const { return cashText_; }
  // Stores the text without its first character of code 5, if it has one.
  void CashText(const LString& text);
  const LString& IconName() const { return iconName_; }
  void IconName(const LString& name) { iconName_ = name; }
  const double& CashAmount() const { return cashAmount_; }
  void CashAmount(const double& amount) { cashAmount_ = amount; }

  unsigned int ChildCount() const;
  const CashTreeItem& GetChild(unsigned int index) const;
  // Appends a copy of the item with its children as the last child.
  void AppendChild(const CashTreeItem& item);
  void EmptyChild();

  static void _Streamer(InStream* inStream, OutStream* outStream, CashTreeItem& a);
  KS_STREAM_MEMBERS(CashTreeItem)

 private:
  LString label_;
  LString message_;
  LString cashText_;
  LString iconName_;
  double cashAmount_ = 0;
  std::unique_ptr<CashTreeItemArray> childItems_;
};

class CashTree {
 public:
  CashTree();
  CashTree(const CashTree& other);
  CashTree& operator=(const CashTree& other);
  virtual ~CashTree();

  CashTreeItem& Root() { return *root_; }
  const CashTreeItem& Root() const { return *root_; }
  // Replaces the root's content by a copy of the item; the tree keeps its own root.
  void Root(const CashTreeItem& item) { *root_ = item; }
  int ColorIndex() const { return color_; }
  void ColorIndex(int color) { color_ = color; }
  const LString& Status() const { return status_; }
  void Status(const LString& text) { status_ = text; }

  static void _Streamer(InStream* inStream, OutStream* outStream, CashTree& a);
  KS_STREAM_MEMBERS(CashTree)

 private:
  LONG color_ = 0;
  LString status_;
  std::unique_ptr<CashTreeItem> root_;
};
