#include "pubdata/reports/std_document_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/file_output.h"
#include "support/document_output.h"

namespace {

using testing_support::AtomHtml;
using testing_support::DocumentText;


std::string DocumentText(const DocumentAtom& atom) {
  StdDocument document;
  document += atom;
  testing_support::FileOutput out;
  document.TextOutput(out.File(), nullptr);
  return out.Take();
}

TableCell Cell(const char* text) {
  TableCell cell;
  if (*text != 0) cell += LString(text);
  return cell;
}

TEST(StdDocumentTables, TheTableSpecReachesEveryCellButPaddingAndSpacing) {
  StdTable table;
  table.Width(100);
  table.WidthUnit(unitPERCENT);
  table.BgColor("#fff");
  table.BorderWidth(1);
  table.CellPadding(2);
  table.CellSpacing(3);
  table.Align(alignCENTER);
  table.SetStyle("t");
  TableRow row;
  row.AddCell(Cell("a"));
  TableCell b = Cell("b");
  b.Width(33.9);
  b.WidthUnit(unitPERCENT);
  b.ColSpan(2);
  row.AddCell(b);
  table.AddRow(row);
  EXPECT_EQ(AtomHtml(table),
            "\n<table border=\"1\" align=\"center\" cellpadding=\"2\" cellspacing=\"3\" bgcolor=\"#fff\" width=\"100%\">\n"
            "\n<tr>\n"
            "<td border=\"1\" align=\"center\" bgcolor=\"#fff\" width=\"100%\">\n<span class=\"t\">a</span>\n</td>\n"
            "<td border=\"1\" align=\"center\" bgcolor=\"#fff\" width=\"33%\" colspan=\"2\">\n<span class=\"t\">b</span>\n"
            "</td>\n"
            "\n</tr>\n"
            "\n</table>\n");
  EXPECT_EQ(DocumentText(table), "\na\tb\n\n");
}

TEST(StdDocumentTables, CellOverColumnOverRowOverTable) {
  StdTable table;
  table.BgColor("T");
  StdCellSpec column;
  column.Key(2);
  column.BgColor("C");
  column.VAlign(valignTOP);
  table.AddColSpec(column);
  TableRow row;
  row.BgColor("R");
  row.Align(alignRIGHT);
  row.AddCell(Cell("1"));
  row.AddCell(Cell("2"));
  TableCell third = Cell("3");
  third.Key(2);  // the row gives it its position instead
  third.BgColor("X");
  third.Height(7.5);
  row.AddCell(third);
  table.AddRow(row);
  table.AddRow(row);
  const std::string rowHtml = "\n<tr align=\"right\" bgcolor=\"R\">\n"
                              "<td align=\"right\" bgcolor=\"R\">\n1\n</td>\n"
                              "<td align=\"right\" valign=\"top\" bgcolor=\"C\">\n2\n</td>\n"
                              "<td align=\"right\" bgcolor=\"X\" height=\"7\">\n3\n</td>\n"
                              "\n</tr>\n";
  EXPECT_EQ(AtomHtml(table), "\n<table bgcolor=\"T\">\n" + rowHtml + rowHtml + "\n</table>\n");
}

TEST(StdDocumentTables, SizesAndUnits) {
  struct Case {
    double width;
    ENUM_MeasurementUnit unit;
    const char* attribute;
  };
  const Case cases[] = {{33.9, unitPERCENT, " width=\"33%\""}, {0, unitNOTSET, " width=\"0\""},
                        {12, unitPIXELS, " width=\"12px\""}, {-2.7, static_cast<ENUM_MeasurementUnit>(5), " width=\"-2\""},
                        {4294967295.0, unitPIXELS, ""}};
  for (const Case& c : cases) {
    TableCell cell = Cell("x");
    cell.Width(c.width);
    cell.WidthUnit(c.unit);
    TableRow row;
    row.AddCell(cell);
    StdTable table;
    table.AddRow(row);
    EXPECT_EQ(AtomHtml(table), "\n<table>\n\n<tr>\n<td" + std::string(c.attribute) + ">\nx\n</td>\n\n</tr>\n\n</table>\n")
        << c.width;
  }
  for (ENUM_MeasurementUnit unit : {unitPOINTS, unitINCHES}) {
    StdTable table;
    table.Height(5);
    table.HeightUnit(unit);
    EXPECT_FATAL(AtomHtml(table), "false");
  }
  EXPECT_FATAL(MeasurementUnitText(unitNOTSET), "unit != unitNOTSET");
}

TEST(StdDocumentTables, EmptyPartsAndStyledEmptyCells) {
  EXPECT_EQ(AtomHtml(StdTable()), "\n<table>\n\n</table>\n");
  EXPECT_EQ(DocumentText(StdTable()), "\n\n");
  StdTable table;
  table.SetStyle("s");
  table.AddRow(TableRow());
  TableRow row;
  row.AddCell(Cell(""));
  table.AddRow(row);
  EXPECT_EQ(AtomHtml(table), "\n<table>\n\n<tr>\n\n</tr>\n\n<tr>\n<td>\n&nbsp;\n</td>\n\n</tr>\n\n</table>\n");
  TableRow three;
  three.AddCell(Cell("a"));
  three.AddCell(Cell("b"));
  three.AddCell(Cell("c"));
  StdTable text;
  text.AddRow(three);
  EXPECT_EQ(DocumentText(text), "\na\tb\tc\n\n");
}

TEST(StdDocumentTables, ColumnSpecKeysCountTheList) {
  StdTable table;
  table.AddColSpec(StdCellSpec());
  table.AddColSpec(StdCellSpec());
  EXPECT_EQ(table.ColSpecs().Count(), 2u);
  EXPECT_EQ(table.ColSpecs().Find(1).Key(), 1u);
  EXPECT_EQ(table.ColSpecs().Find(2).Key(), 2u);
  EXPECT_FALSE(table.ColSpecs().Find(3).BgColorIsSet());

  StdTable repeated;
  StdCellSpec explicitTwo;
  explicitTwo.Key(2);
  explicitTwo.BgColor("first");
  repeated.AddColSpec(explicitTwo);
  StdCellSpec unset;
  unset.BgColor("second");
  repeated.AddColSpec(unset);  // gets the count plus 1: 2 again
  EXPECT_EQ(repeated.ColSpecs().Count(), 2u);
  EXPECT_EQ(repeated.ColSpecs().Find(2).BgColor(), "first");
  EXPECT_FATAL(repeated.ColSpecs().Find(numNOTSET), "key != numNOTSET");

  repeated.AddRowSpec(unset);
  StdTable copy(repeated);
  repeated.Clear();
  EXPECT_EQ(repeated.ColSpecs().Count(), 0u);
  EXPECT_EQ(copy.ColSpecs().Count(), 2u);
  EXPECT_EQ(copy.RowSpecs().Count(), 1u);
}

TEST(StdDocumentTables, ACellOutsideARowHasNoSpecForHtml) {
  StdDocument document;
  document += Cell("content");
  testing_support::FileOutput out;
  EXPECT_FATAL(document.HTMLOutput(out.File(), nullptr), "cellSpec != NULL");
  document.TextOutput(out.File(), nullptr);
  EXPECT_EQ(out.Take(), "content");
  EXPECT_FATAL(TableRow().StdOutput(out.File(), nullptr), "cellSpec != NULL");

  // A table inside a body writes itself fully.
  StdTable table;
  TableRow row;
  row.AddCell(Cell("in"));
  table.AddRow(row);
  StdDocumentBody body;
  body += TextBlock("before");
  body += table;
  EXPECT_EQ(AtomHtml(body), "before\n<table>\n\n<tr>\n<td>\nin\n</td>\n\n</tr>\n\n</table>\n");
}

TEST(StdDocumentTables, OverlayCopiesOnlyWhatIsSet) {
  StdCellSpec base;
  base.Key(4);
  base.BgColor("a");
  base.Width(10);
  StdCellSpec over;
  over.Key(9);
  over.Width(20);
  over.Align(alignLEFT);
  base.Overlay(over);
  EXPECT_EQ(base.Key(), 4u);
  EXPECT_EQ(base.BgColor(), "a");
  EXPECT_EQ(base.Width(), 20);
  EXPECT_EQ(base.Align(), alignLEFT);
  base.Clear();
  EXPECT_FALSE(base.BgColorIsSet() || base.WidthIsSet() || base.AlignIsSet());
  EXPECT_EQ(base.Key(), numNOTSET);
}

}  // namespace
