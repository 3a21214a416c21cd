#include "document/firm/cash_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "document/firm/firm_test_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "support/lstring_text.h"
#include "support/xmsg_text.h"

namespace {

using testing_firm::DoubleHex;
using testing_firm::HexPieces;
using testing_firm::ReadRecordHex;
using testing_firm::RecordHex;
using testing_firm::TextHex;
using testing_firm::WordHex;
using testing_support::Str;

CashTreeItem BudgetLine(const char* label, double amount, const char* icon = "dollar") {
  CashTreeItem item;
  item.Label(label);
  item.IconName(icon);
  item.CashAmount(amount);
  return item;
}

// A budget three levels deep: Budget { Income { Sales 10, Interest 2 }, Costs 4 }.
CashTree ThreeLevelBudget() {
  CashTreeItem income = BudgetLine("Income", 12, "folder");
  income.AppendChild(BudgetLine("Sales", 10));
  income.AppendChild(BudgetLine("Interest", 2));
  CashTreeItem top = BudgetLine("Budget", 8, "folder");
  top.AppendChild(income);
  top.AppendChild(BudgetLine("Costs", 4));
  CashTree tree;
  tree.ColorIndex(2);
  tree.Status("Balanced");
  tree.Root(top);
  return tree;
}

// An item's bytes with its children's bytes after the count.
std::string NodeHex(const char* label, const char* icon, double amount, std::initializer_list<std::string> children) {
  std::string text = HexPieces({TextHex(label), TextHex(""), TextHex(""), TextHex(icon), DoubleHex(amount),
                              WordHex(static_cast<DWORD>(children.size()))});
  for (const std::string& child : children) text = HexPieces({text, child});
  return text;
}

TEST(CashTree, DefaultTreeStreamsAsZerosAndReadsBack) {
  const CashTree tree;
  const std::string bytes = HexPieces({WordHex(0), TextHex(""), NodeHex("", "", 0, {})});
  EXPECT_EQ(RecordHex(tree), bytes);
  CashTree read;
  ReadRecordHex(bytes, read);
  EXPECT_EQ(RecordHex(read), bytes);
}

TEST(CashTree, ThreeLevelsStreamDepthFirstAndReadBackInPlace) {
  const CashTree tree = ThreeLevelBudget();
  const std::string bytes =
      HexPieces({WordHex(2), TextHex("Balanced"),
               NodeHex("Budget", "folder", 8,
                       {NodeHex("Income", "folder", 12,
                                {NodeHex("Sales", "dollar", 10, {}), NodeHex("Interest", "dollar", 2, {})}),
                        NodeHex("Costs", "dollar", 4, {})})});
  EXPECT_EQ(RecordHex(tree), bytes);

  CashTree read;
  read.Root().AppendChild(BudgetLine("stale", 1));
  ReadRecordHex(bytes, read);
  EXPECT_EQ(read.ColorIndex(), 2);
  ASSERT_EQ(read.Root().ChildCount(), 2u);
  const CashTreeItem& income = read.Root().GetChild(0);
  ASSERT_EQ(income.ChildCount(), 2u);
  EXPECT_EQ(Str(income.GetChild(1).Label()), "Interest");
  EXPECT_EQ(income.GetChild(0).CashAmount(), 10.0);
  EXPECT_EQ(Str(read.Root().GetChild(1).Label()), "Costs");
  EXPECT_FATAL(read.Root().GetChild(2), "index < childItems_->Count()");

  // Named mode reads back the same tree.
  StructuredStringInStream text;
  text << tree;
  StructuredStringOutStream source;
  source = text.Text();
  CashTree named;
  source >> named;
  EXPECT_EQ(RecordHex(named), bytes);
  EXPECT_NE(std::string(text.Text().c_str()).find("CashTreeItem"), std::string::npos);
}

TEST(CashTree, CopiesAreDeepAndTheRootIsTheTreesOwn) {
  CashTreeItem source = BudgetLine("Sales", 10);
  CashTreeItem parent;
  parent.AppendChild(source);
  source.Label("changed");
  EXPECT_EQ(Str(parent.GetChild(0).Label()), "Sales");

  CashTree tree;
  CashTreeItem root = BudgetLine("Budget", 1, "folder");
  tree.Root(root);
  root.Label("changed");
  EXPECT_EQ(Str(tree.Root().Label()), "Budget");
  tree.Root().Label("through Root()");
  EXPECT_EQ(Str(tree.Root().Label()), "through Root()");

  // A tree with one child assigned over a tree with three leaves one.
  CashTree one, three;
  one.Root().AppendChild(BudgetLine("a", 1));
  for (int i = 0; i < 3; ++i) three.Root().AppendChild(BudgetLine("b", i));
  three = one;
  EXPECT_EQ(three.Root().ChildCount(), 1u);
  const CashTree copy(three);
  three.Root().EmptyChild();
  EXPECT_EQ(copy.Root().ChildCount(), 1u);
}

TEST(CashTree, CashTextLosesItsFirstMarkerOnly) {
  struct CashTextCase {
    std::string given, stored;
  } cases[] = {{"\x05$100", "$100"}, {"$1\x05" "0\x05" "0", "$10\x05" "0"}, {"$250", "$250"}, {"", ""}};
  for (const CashTextCase& c : cases) {
    CashTreeItem item;
    item.CashText(LString(c.given.c_str()));
    EXPECT_EQ(Str(item.CashText()), c.stored);
  }
}

TEST(CashTree, MalformedTreesRaiseXmsg) {
  // A child count beyond the bytes left, and a tree nested past the reading limit.
  const std::string huge = HexPieces({WordHex(0), TextHex(""), TextHex(""), TextHex(""), TextHex(""), TextHex(""),
                                    DoubleHex(0), WordHex(0x7FFFFFFF)});
  XDRInOutStream stream;
  const std::string bytes = testing_bytes::Bytes(huge);
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  CashTree read;
  EXPECT_NE(testing_support::XmsgText([&] { stream >> read; }), "(no exception)");

  std::string deep;
  const std::string nodeWithOneChild =
      HexPieces({TextHex(""), TextHex(""), TextHex(""), TextHex(""), DoubleHex(0), WordHex(1)});
  for (int level = 0; level < 80; ++level) deep = HexPieces({deep, nodeWithOneChild});
  XDRInOutStream deepStream;
  const std::string deepBytes = testing_bytes::Bytes(HexPieces({WordHex(0), TextHex(""), deep}));
  deepStream.Put(deepBytes.data(), static_cast<unsigned int>(deepBytes.size()));
  EXPECT_EQ(testing_support::XmsgText([&] { deepStream >> read; }), "Records nested too deep");
}

}  // namespace
