#include "pubdata/reports/std_document_tables.h"

#include <cmath>
#include <cstdint>

#include "collect/array.h"
#include "collect/avltree.h"
#include "standard/check.h"
#include "standard/formatters.h"

#define kSourcePath "source\\collect\\stddocformat"

class _CellSpecTree : public iAVLTreeKey<StdCellSpec, DWORD> {
 public:
  signed char Compare(const StdCellSpec& item1, const StdCellSpec& item2) const override {
    KS_REQUIRE(item1.Key() != numNOTSET && item2.Key() != numNOTSET);
    return item1.Key() < item2.Key() ? -1 : item1.Key() > item2.Key() ? 1 : 0;
  }
  signed char CompareToKey(const StdCellSpec& item1, const DWORD& key) const override {
    KS_REQUIRE(item1.Key() != numNOTSET && key != numNOTSET);
    return item1.Key() < key ? -1 : item1.Key() > key ? 1 : 0;
  }
};

class TableCells : public DynamicValueArray<TableCell> {};
class TableRows : public DynamicValueArray<TableRow> {};

namespace {

// A width, height, border, padding, spacing or span as the HTML writes it.


}  // namespace

LString MeasurementUnitText(ENUM_MeasurementUnit unit) {
  KS_REQUIRE(unit != unitNOTSET);
  switch (unit) {
    case unitPIXELS: return "px";
    case unitPERCENT: return "%";
    case unitPOINTS:
    case unitINCHES: KS_ASSERT(false); return LString();
    default: return LString();
  }
}

// ---------------------------------------------------------------------------------------------
// Cell specs

void StdCellSpec::Overlay(const StdCellSpec& x) {
  if (x.StyleIsSet()) style = x.style;
  if (x.BorderWidthIsSet()) borderWidth = x.borderWidth;
  if (x.AlignIsSet()) align = x.align;
  if (x.VAlignIsSet()) valign = x.valign;
  if (x.CellPaddingIsSet()) cellPadding = x.cellPadding;
  if (x.CellSpacingIsSet()) cellSpacing = x.cellSpacing;
  if (x.BgColorIsSet()) bgColor = x.bgColor;
  if (x.WidthIsSet()) width = x.width;
  if (x.WidthUnitIsSet()) widthUnit = x.widthUnit;
  if (x.HeightIsSet()) height = x.height;
  if (x.HeightUnitIsSet()) heightUnit = x.heightUnit;
}

LString StdCellSpec::SizeAttributes() const {
  LString html;
  if (WidthIsSet()) {
    html += " width=\"" + DocumentWholeNumber(width);
    if (WidthUnitIsSet()) html += MeasurementUnitText(widthUnit);
    html += "\"";
  }
  if (HeightIsSet()) {
    html += " height=\"" + DocumentWholeNumber(height);
    if (HeightUnitIsSet()) html += MeasurementUnitText(heightUnit);
    html += "\"";
  }
  return html;
}

CellSpecs::CellSpecs() : tree(std::make_unique<_CellSpecTree>()) {}
CellSpecs::CellSpecs(const CellSpecs& other) : CellSpecs() { tree->Copy(*other.tree); }
CellSpecs& CellSpecs::operator=(const CellSpecs& other) {
  if (this != &other) tree->Copy(*other.tree);
  return *this;
}
CellSpecs::~CellSpecs() = default;

void CellSpecs::Insert(const StdCellSpec& settings) { tree->Insert(settings); }
DWORD CellSpecs::Count() const { return tree->Count(); }
void CellSpecs::Clear() { tree->Clear(); }

StdCellSpec CellSpecs::Find(const DWORD& key) const {
  KS_REQUIRE(key != numNOTSET);
  // Among specs that share a key, the one added first.
  const StdCellSpec* found = tree->FindItemByKey(key, FIRST_EQ);
  return found != nullptr ? *found : StdCellSpec();
}

// ---------------------------------------------------------------------------------------------
// Cells

TableCell& TableCell::operator=(const StdDocumentBody& content) {
  StdDocumentBody::operator=(content);
  return *this;
}

void TableCell::Clear() {
  StdCellSpec::Clear();
  StdDocumentBody::Clear();
  colSpan = numNOTSET;
  rowSpan = numNOTSET;
}

std::unique_ptr<DocumentAtom> TableCell::Duplicate() const { return std::make_unique<TableCell>(*this); }

void TableCell::HTMLOutput(FileBase& file, const StdCellSpec& rowSpec, const CellSpecs& colspecs) const {
  StdCellSpec effective = rowSpec;
  effective.Overlay(colspecs.Find(Key()));
  effective.Overlay(*this);
  HTMLOutput(file, &effective);
}

void TableCell::TextOutput(FileBase& file, const StdCellSpec&, const CellSpecs&) const { TextOutput(file, nullptr); }

namespace {

// The cell settings's attributes as a cell writes them.
class CellAttributes : public StdCellSpec {
 public:
  explicit CellAttributes(const StdCellSpec& settings) : StdCellSpec(settings) {}
  LString Html() const {
    LString html;
    if (BorderWidthIsSet()) html += " border=\"" + DocumentSignedNumber(BorderWidth()) + "\"";
    if (AlignIsSet()) html += " " + AlignAttribute(Align());
    if (VAlignIsSet()) html += " " + VAlignAttribute(VAlign());
    if (BgColorIsSet()) html += " bgcolor=\"" + BgColor() + "\"";
    return html + SizeAttributes();
  }
  LString TableHtml() const {
    LString html;
    if (BorderWidthIsSet()) html += " border=\"" + DocumentSignedNumber(BorderWidth()) + "\"";
    if (AlignIsSet()) html += " " + AlignAttribute(Align());
    if (CellPaddingIsSet()) html += " cellpadding=\"" + DocumentSignedNumber(CellPadding()) + "\"";
    if (CellSpacingIsSet()) html += " cellspacing=\"" + DocumentSignedNumber(CellSpacing()) + "\"";
    if (VAlignIsSet()) html += " " + VAlignAttribute(VAlign());
    if (BgColorIsSet()) html += " bgcolor=\"" + BgColor() + "\"";
    return html + SizeAttributes();
  }
};

}  // namespace

void TableCell::HTMLOutput(FileBase& file, void* cellSpec) const {
  KS_REQUIRE(cellSpec != NULL);
  const StdCellSpec& settings = *static_cast<const StdCellSpec*>(cellSpec);
  LString open = "<td" + CellAttributes(settings).Html();
  if (ColSpanIsSet()) open += " colspan=\"" + DocumentSignedNumber(colSpan) + "\"";
  if (RowSpanIsSet()) open += " rowspan=\"" + DocumentSignedNumber(rowSpan) + "\"";
  open += ">\n";
  WriteDocumentText(file, open);
  if (Count() > 0) {
    if (settings.StyleIsSet()) WriteDocumentText(file, "<span class=\"" + settings.Style() + "\">");
    StdDocumentBody::HTMLOutput(file, nullptr);
    if (settings.StyleIsSet()) WriteDocumentText(file, "</span>");
  } else {
    WriteDocumentText(file, "&nbsp;");
  }
  WriteDocumentText(file, "\n</td>\n");
}

void TableCell::TextOutput(FileBase& file, void*) const { StdDocumentBody::TextOutput(file, nullptr); }

// ---------------------------------------------------------------------------------------------
// Rows

TableRow::TableRow() : cells(std::make_unique<TableCells>()) {}

TableRow::TableRow(const TableRow& x) : TableRow() { *this = x; }

TableRow& TableRow::operator=(const TableRow& x) {
  KS_REQUIRE(cells != NULL && x.cells != NULL);
  if (this == &x) return *this;
  *cells = *x.cells;
  align = x.align;
  valign = x.valign;
  bgColor = x.bgColor;
  return *this;
}

TableRow::~TableRow() = default;

void TableRow::Clear() {
  KS_REQUIRE(cells != NULL);
  cells->Empty();
  align = alignNOTSET;
  valign = valignNOTSET;
  bgColor = LString();
}

void TableRow::AddCell(const TableCell& cell) {
  KS_REQUIRE(cells != NULL);
  cells->Append(cell);
  (*cells)[cells->Count() - 1].Key(cells->Count());
}

DWORD TableRow::Count() const {
  KS_REQUIRE(cells != NULL);
  return cells->Count();
}

void TableRow::HTMLOutput(FileBase& file, const StdCellSpec& tableSpec, const CellSpecs& colspecs) const {
  StdCellSpec rowSpec = tableSpec;
  LString open = "\n<tr";
  if (AlignIsSet()) {
    rowSpec.Align(align);
    open += " " + AlignAttribute(align);
  }
  if (VAlignIsSet()) {
    rowSpec.VAlign(valign);
    open += " " + VAlignAttribute(valign);
  }
  if (BgColorIsSet()) {
    rowSpec.BgColor(bgColor);
    open += " bgcolor=\"" + bgColor + "\"";
  }
  open += ">\n";
  WriteDocumentText(file, open);
  KS_REQUIRE(cells != NULL);
  for (DWORD i = 0; i < cells->Count(); ++i) (*cells)[i].HTMLOutput(file, rowSpec, colspecs);
  WriteDocumentText(file, "\n</tr>\n");
}

void TableRow::TextOutput(FileBase& file, const StdCellSpec& tableSpec, const CellSpecs& colspecs) const {
  KS_REQUIRE(cells != NULL);
  for (DWORD i = 0; i < cells->Count(); ++i) {
    (*cells)[i].TextOutput(file, tableSpec, colspecs);
    if (i + 1 < cells->Count()) WriteDocumentText(file, "\t");
  }
  WriteDocumentText(file, "\n");
}

void TableRow::StdOutput(FileBase&, void* cellSpec) const { KS_REQUIRE(cellSpec != NULL); }

// ---------------------------------------------------------------------------------------------
// Tables

StdTable::StdTable()
    : colspecs(std::make_unique<CellSpecs>()),
      rowspecs(std::make_unique<CellSpecs>()),
      rows(std::make_unique<TableRows>()) {}

StdTable::StdTable(const StdTable& x) : StdTable() { *this = x; }

StdTable& StdTable::operator=(const StdTable& x) {
  if (this == &x) return *this;
  Clear();
  StdCellSpec::operator=(x);
  KS_REQUIRE(colspecs != NULL && x.colspecs != NULL);
  KS_REQUIRE(rowspecs != NULL && x.rowspecs != NULL);
  KS_REQUIRE(rows != NULL && x.rows != NULL);
  *colspecs = *x.colspecs;
  *rowspecs = *x.rowspecs;
  *rows = *x.rows;
  return *this;
}

StdTable::~StdTable() = default;

void StdTable::Clear() {
  KS_REQUIRE(colspecs != NULL && rowspecs != NULL && rows != NULL);
  StdCellSpec::Clear();
  colspecs->Clear();
  rowspecs->Clear();
  rows->Empty();
}

namespace {

void AddSpec(CellSpecs& specs, const StdCellSpec& settings) {
  StdCellSpec copy = settings;
  if (copy.Key() == numNOTSET) copy.Key(specs.Count() + 1);
  specs.Insert(copy);
}

}  // namespace

void StdTable::AddColSpec(const StdCellSpec& settings) {
  KS_REQUIRE(colspecs != NULL);
  AddSpec(*colspecs, settings);
}

void StdTable::AddRowSpec(const StdCellSpec& settings) {
  KS_REQUIRE(rowspecs != NULL);
  AddSpec(*rowspecs, settings);
}

void StdTable::AddRow(const TableRow& row) {
  KS_REQUIRE(rows != NULL);
  rows->Append(row);
}

void StdTable::HTMLOutput(FileBase& file, void*) const {
  const StdCellSpec tableSpec = *this;
  WriteDocumentText(file, "\n<table" + CellAttributes(tableSpec).TableHtml() + ">\n");
  KS_REQUIRE(rows != NULL);
  KS_REQUIRE(colspecs != NULL);
  for (DWORD i = 0; i < rows->Count(); ++i) (*rows)[i].HTMLOutput(file, tableSpec, *colspecs);
  WriteDocumentText(file, "\n</table>\n");
}

void StdTable::TextOutput(FileBase& file, void*) const {
  const StdCellSpec tableSpec = *this;
  WriteDocumentText(file, "\n");
  KS_REQUIRE(rows != NULL);
  KS_REQUIRE(colspecs != NULL);
  for (DWORD i = 0; i < rows->Count(); ++i) (*rows)[i].TextOutput(file, tableSpec, *colspecs);
  WriteDocumentText(file, "\n");
}
