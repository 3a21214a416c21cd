#include "document/firm/cash_tree.h"

#include "document/dataclass/data_record_impl.h"
#include "document/firm/record_array.h"

#define kSourcePath "source\\document\\cashtree"

class CashTreeItemArray : public RecordArray<CashTreeItem> {};

CashTreeItem::CashTreeItem() : childItems_(std::make_unique<CashTreeItemArray>()) {}

CashTreeItem::CashTreeItem(const CashTreeItem& other) : CashTreeItem() { *this = other; }

CashTreeItem& CashTreeItem::operator=(const CashTreeItem& other) {
  if (this == &other) return *this;
  label_ = other.label_;
  message_ = other.message_;
  cashText_ = other.cashText_;
  iconName_ = other.iconName_;
  cashAmount_ = other.cashAmount_;
  *childItems_ = *other.childItems_;
  return *this;
}

CashTreeItem::~CashTreeItem() = default;

void CashTreeItem::CashText(const LString& text) {
  cashText_ = text;
  const unsigned int marker = cashText_.find(LString('\x05'), 0);
  if (marker != LString::npos) cashText_.remove(marker, 1);
}

unsigned int CashTreeItem::ChildCount() const { return childItems_->Count(); }

const CashTreeItem& CashTreeItem::GetChild(unsigned int index) const {
  KS_REQUIRE(index < childItems_->Count());
  return (*childItems_)[index];
}

void CashTreeItem::AppendChild(const CashTreeItem& item) { childItems_->Append(item); }

void CashTreeItem::EmptyChild() { childItems_->Empty(); }

void CashTreeItem::_Streamer(InStream* inStream, OutStream* outStream, CashTreeItem& a) {
  RecordIo io(inStream, outStream);
  RecordReadNesting nesting(io);
  StreamGroup group(io.Stream(), "CashTreeItem");
  io.Member("label", a.label_);
  io.Member("message", a.message_);
  io.Member("cashText", a.cashText_);
  io.Member("iconName", a.iconName_);
  io.Member("cashAmount", a.cashAmount_);
  {
    StreamFieldName field(io.Stream(), "childItems");
    if (io.Reading())
      *io.out >> static_cast<ArrayStream&>(*a.childItems_);
    else
      *io.in << static_cast<const ArrayStream&>(*a.childItems_);
  }
  group.End();
}

CashTree::CashTree() : root_(std::make_unique<CashTreeItem>()) {}

CashTree::CashTree(const CashTree& other) : CashTree() { *this = other; }

CashTree& CashTree::operator=(const CashTree& other) {
  if (this == &other) return *this;
  color_ = other.color_;
  status_ = other.status_;
  *root_ = *other.root_;
  return *this;
}

CashTree::~CashTree() = default;

void CashTree::_Streamer(InStream* inStream, OutStream* outStream, CashTree& a) {
  RecordIo io(inStream, outStream);
  StreamGroup group(io.Stream(), "CashTree");
  io.Member("color", a.color_);
  io.Member("status", a.status_);
  io.Member("root", *a.root_);
  group.End();
}
