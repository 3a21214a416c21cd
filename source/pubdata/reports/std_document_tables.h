// Tables of the standard document format (std_document.h).
//
// A `StdTable` holds rows (`TableRow`) of cells (`TableCell`); a cell holds a body of elements.
// Layout attributes are cell specs (`StdCellSpec`), each field of which may be left not set.
// The attributes of a cell are laid over each other, later ones winning where set:
//
//   table settings  <  row's Align/VAlign/BgColor  <  column settings with the cell's key  <  cell settings
//
// A cell's key is its position in its row (1, 2, ...), so the column settings with key k apply to
// the k-th cell of every row. Row specs are kept but neither output reads them. Padding and
// spacing are written on the table element only. Widths and heights are written truncated to
// whole numbers, followed by the unit ("px", "%"; units 2 and 3 fail the fatal assertion
// "false"; a unit above 4 writes nothing).
//
// A cell reached as a plain element of a body has no effective settings and fails the fatal check
// "cellSpec != NULL" when written as HTML; as text it writes its content.
#pragma once

#include <memory>

#include "pubdata/reports/std_document.h"

enum ENUM_MeasurementUnit : DWORD { unitNOTSET = 0, unitPIXELS = 1, unitPOINTS = 2, unitINCHES = 3, unitPERCENT = 4 };

// The unit text of a set unit (fatal pre-condition "unit != unitNOTSET").
LString MeasurementUnitText(ENUM_MeasurementUnit unit);

class StdCellSpec : public IInstanceHeap {
 public:
  StdCellSpec() = default;
  StdCellSpec(const StdCellSpec&) = default;
  StdCellSpec& operator=(const StdCellSpec&) = default;
  virtual ~StdCellSpec() = default;
  // Every field not set.
  virtual void Clear() { *this = StdCellSpec(); }

  static constexpr double kSizeNotSet = 4294967295.0;

  void Key(const unsigned int& value) { key = value; }
  void SetStyle(const LString& value) { style = value; }
  void BorderWidth(const unsigned int& value) { borderWidth = value; }
  void Align(const ENUM_Align& value) { align = value; }
  void VAlign(const ENUM_VAlign& value) { valign = value; }
  void CellPadding(const unsigned int& value) { cellPadding = value; }
  void CellSpacing(const unsigned int& value) { cellSpacing = value; }
  void BgColor(const LString& value) { bgColor = value; }
  void Width(const double& value) { width = value; }
  void WidthUnit(const ENUM_MeasurementUnit& value) { widthUnit = value; }
  void Height(const double& value) { height = value; }
  void HeightUnit(const ENUM_MeasurementUnit& value) { heightUnit = value; }

  DWORD Key() const { return key; }
  const LString& Style() const { return style; }
  DWORD BorderWidth() const { return borderWidth; }
  ENUM_Align Align() const { return align; }
  ENUM_VAlign VAlign() const { return valign; }
  DWORD CellPadding() const { return cellPadding; }
  DWORD CellSpacing() const { return cellSpacing; }
  const LString& BgColor() const { return bgColor; }
  double Width() const { return width; }
  ENUM_MeasurementUnit WidthUnit() const { return widthUnit; }
  double Height() const { return height; }
  ENUM_MeasurementUnit HeightUnit() const { return heightUnit; }

  bool StyleIsSet() const { return !style.empty(); }
  bool BorderWidthIsSet() const { return borderWidth != numNOTSET; }
  bool AlignIsSet() const { return align != alignNOTSET; }
  bool VAlignIsSet() const { return valign != valignNOTSET; }
  bool CellPaddingIsSet() const { return cellPadding != numNOTSET; }
  bool CellSpacingIsSet() const { return cellSpacing != numNOTSET; }
  bool BgColorIsSet() const { return !bgColor.empty(); }
  bool WidthIsSet() const { return width != kSizeNotSet; }
  bool WidthUnitIsSet() const { return widthUnit != unitNOTSET; }
  bool HeightIsSet() const { return height != kSizeNotSet; }
  bool HeightUnitIsSet() const { return heightUnit != unitNOTSET; }

  // Copies every attribute that is set in `x`; the key stays.
  void Overlay(const StdCellSpec& x);

 protected:
  // " width=\"..\"" and " height=\"..\"" when set.
  LString SizeAttributes() const;

 private:
  DWORD key = numNOTSET;
  LString style;
  DWORD borderWidth = numNOTSET;
  ENUM_Align align = alignNOTSET;
  ENUM_VAlign valign = valignNOTSET;
  DWORD cellPadding = numNOTSET;
  DWORD cellSpacing = numNOTSET;
  LString bgColor;
  double width = kSizeNotSet;
  ENUM_MeasurementUnit widthUnit = unitNOTSET;
  double height = kSizeNotSet;
  ENUM_MeasurementUnit heightUnit = unitNOTSET;
};

class _CellSpecTree;

// Cell specs by key, smallest first; several may share a key. Stores copies.
class CellSpecs {
 public:
  CellSpecs();
  CellSpecs(const CellSpecs& other);
  CellSpecs& operator=(const CellSpecs& other);
  ~CellSpecs();

  // Fatal pre-condition: the key of the settings is set.
  void Insert(const StdCellSpec& settings);
  DWORD Count() const;
  // A copy of the (first) settings with the key, or settings with nothing set (fatal pre-condition
  // "key != numNOTSET").
  StdCellSpec Find(const DWORD& key) const;
  void Clear();

 private:
  std::unique_ptr<_CellSpecTree> tree;
};

class TableCell : public StdCellSpec, public StdDocumentBody {
 public:
  using DocumentAtom::operator new;
  using DocumentAtom::operator delete;

  TableCell() = default;
  TableCell(const TableCell&) = default;
  TableCell& operator=(const TableCell&) = default;
  // Replaces the content; attributes and spans stay.
  TableCell& operator=(const StdDocumentBody& content);

  void ColSpan(const unsigned int& value) { colSpan = value; }
  void RowSpan(const unsigned int& value) { rowSpan = value; }
  DWORD ColSpan() const { return colSpan; }
  DWORD RowSpan() const { return rowSpan; }
  bool ColSpanIsSet() const { return colSpan != numNOTSET; }
  bool RowSpanIsSet() const { return rowSpan != numNOTSET; }

  void Clear() override;
  std::unique_ptr<DocumentAtom> Duplicate() const override;
  // The effective settings built from the row settings, the column settings of the key and the cell's own.
  void HTMLOutput(FileBase& file, const StdCellSpec& rowSpec, const CellSpecs& colspecs) const;
  void TextOutput(FileBase& file, const StdCellSpec& rowSpec, const CellSpecs& colspecs) const;
  // The context is the effective settings (fatal pre-condition "cellSpec != NULL").
  void HTMLOutput(FileBase& file, void* cellSpec) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  DWORD colSpan = numNOTSET;
  DWORD rowSpan = numNOTSET;
};

class TableCells;

class TableRow : public IInstanceHeap {
 public:
  TableRow();
  TableRow(const TableRow& x);
  TableRow& operator=(const TableRow& x);
  virtual ~TableRow();

  virtual void Clear();
  // Appends a copy whose key becomes its position (1, 2, ...).
  void AddCell(const TableCell& cell);
  DWORD Count() const;

  void Align(const ENUM_Align& value) { align = value; }
  void VAlign(const ENUM_VAlign& value) { valign = value; }
  void BgColor(const LString& value) { bgColor = value; }
  bool AlignIsSet() const { return align != alignNOTSET; }
  bool VAlignIsSet() const { return valign != valignNOTSET; }
  bool BgColorIsSet() const { return !bgColor.empty(); }

  void HTMLOutput(FileBase& file, const StdCellSpec& tableSpec, const CellSpecs& colspecs) const;
  void TextOutput(FileBase& file, const StdCellSpec& tableSpec, const CellSpecs& colspecs) const;
  // Only checks its context (fatal pre-condition "cellSpec != NULL").
  virtual void StdOutput(FileBase& file, void* cellSpec) const;
  virtual void Parse(FileBase&, void*) {}

 private:
  std::unique_ptr<TableCells> cells;
  ENUM_Align align = alignNOTSET;
  ENUM_VAlign valign = valignNOTSET;
  LString bgColor;
};

class TableRows;

class StdTable : public StdCellSpec, public DocumentElement<StdTable> {
 public:
  using DocumentAtom::operator new;
  using DocumentAtom::operator delete;

  StdTable();
  StdTable(const StdTable& x);
  StdTable& operator=(const StdTable& x);
  ~StdTable() override;

  void Clear() override;
  // A copy of the settings; an unset key becomes the list's count plus 1.
  void AddColSpec(const StdCellSpec& settings);
  void AddRowSpec(const StdCellSpec& settings);
  void AddRow(const TableRow& row);
  const CellSpecs& ColSpecs() const { return *colspecs; }
  const CellSpecs& RowSpecs() const { return *rowspecs; }

  void HTMLOutput(FileBase& file, void* context) const override;
  void TextOutput(FileBase& file, void* context) const override;

 private:
  std::unique_ptr<CellSpecs> colspecs;
  std::unique_ptr<CellSpecs> rowspecs;
  std::unique_ptr<TableRows> rows;
};
