// The sales grid: one firm's picture of the market on the design (style) and technology
// (technical) attributes: the segments' ideal points with their influence radii, the firm's
// current products and its research projects' achieved designs.
//
// Six registered data classes (names as the classes), each with a stored version whose current
// value is 4. Every constructor, copies included, sets version 4; assignment never copies a
// version. The stream forms (XDR in binary exchange; each record a named-mode group of its
// class) are the wire form of the remote call "GetSaleGridData":
//
//   SG_Product          version, productName, productOID, projectOID, design, tech
//   SG_Design           version, projectName, projectOID, design, tech
//   SG_Segment          version, segmentName, influenceRadius, design, tech, oid (version > 1)
//   _SaleGrid_Data      version, firmOID, firmName, products, designs, segments
//                       (each array: unsigned 32-bit count, then the elements)
//   SaleGrid_Data       version, then below version 4 a bool "test" (written true) and the grid
//                       only when it is true; from version 4 the grid directly
//   List_SaleGrid_Data  version, a bool "data" telling whether the array is present, then the
//                       array of grids when it is
//
// Forcing a version passes it down to every element, except that version 1 gives segments
// version 2 (so a grid forced to 1 still carries segment identifiers). Elements and grids are
// copied into their arrays, so everything stored after a read has version 4; only a record read
// in place keeps the version it was read with.
//
// Index checks are fatal ("i < NumProducts()", "cursor.Valid()", "data != NULL"), as are the
// internal array checks. Not synchronised: one thread at a time.
#pragma once

#include <memory>

#include "collect/dbbase/oid.h"
#include "pubdata/reports/record_class.h"
#include "pubdata/reports/record_version.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class SG_ProductArray;
class SG_DesignArray;
class SG_SegmentArray;
class Internal_List_SaleGrid_Data;

inline constexpr DWORD kSaleGridVersion = 4;

class SG_Product : public VersionedRecord<kSaleGridVersion, NamedDefinition> {
 public:
  SG_Product() = default;
  SG_Product(const LString& name, const OId& product, const OId& project, const double& designValue,
             const double& techValue);

  const LString& ProductName() const { return productName; }
  const OId& ProductOID() const { return productOID; }
  const OId& ProjectOID() const { return projectOID; }
  const double& DesignAttribute() const { return design; }
  const double& TechAttribute() const { return tech; }

  KS_RECORD_CLASS(SG_Product)

 private:
  LString productName;
  OId productOID;
  OId projectOID;
  double design = 0.0;
  double tech = 0.0;
};

class SG_Design : public VersionedRecord<kSaleGridVersion, NamedDefinition> {
 public:
  SG_Design() = default;
  SG_Design(const LString& name, const OId& project, const double& designValue, const double& techValue);

  const LString& ProjectName() const { return projectName; }
  const OId& ProjectOID() const { return projectOID; }
  const double& AchievedDesignAttribute() const { return design; }
  const double& AchievedTechAttribute() const { return tech; }

  KS_RECORD_CLASS(SG_Design)

 private:
  LString projectName;
  OId projectOID;
  double design = 0.0;
  double tech = 0.0;
};

class SG_Segment : public VersionedRecord<kSaleGridVersion, NamedDefinition> {
 public:
  SG_Segment() = default;
  SG_Segment(const LString& name, const OId& segment, const double& radius, const double& designValue,
             const double& techValue);

  const OId& OID() const { return oid; }
  const LString& SegmentName() const { return segmentName; }
  const double& InfluenceRadius() const { return influenceRadius; }
  const double& DesignAttribute() const { return design; }
  const double& TechAttribute() const { return tech; }

  KS_RECORD_CLASS(SG_Segment)

 private:
  OId oid;
  LString segmentName;
  double influenceRadius = 0.0;
  double design = 0.0;
  double tech = 0.0;
};

// The grid of one firm; used through `SaleGrid_Data`.
class _SaleGrid_Data : public VersionedRecord<kSaleGridVersion, NamedDefinition> {
 public:
  _SaleGrid_Data();
  _SaleGrid_Data(const _SaleGrid_Data& i);
  // Copies of the other grid's elements, firm and name; the version stays.
  _SaleGrid_Data& operator=(const _SaleGrid_Data& i);
  ~_SaleGrid_Data() override;

  void ForceLoadVersion(const VersionId& v) override;

  KS_RECORD_CLASS(_SaleGrid_Data)

 private:
  friend class SaleGrid_Data;

  std::unique_ptr<SG_ProductArray> products;
  std::unique_ptr<SG_DesignArray> designs;
  std::unique_ptr<SG_SegmentArray> segments;
  OId firmOID;
  LString firmName;
};

class SaleGrid_Data : public VersionedRecord<kSaleGridVersion, NamedDefinition> {
 public:
  SaleGrid_Data() = default;

  void Firm(const OId& firm, const LString& name);
  OId Firm() const { return data.firmOID; }
  LString Name() const { return data.firmName; }

  DWORD NumProducts() const;
  DWORD NumDesigns() const;
  DWORD NumSegments() const;
  // Copies of element i (fatal pre-conditions "i < NumProducts()" and so on).
  SG_Product Product(const unsigned int& i) const;
  SG_Design Design(const unsigned int& i) const;
  SG_Segment Segment(const unsigned int& i) const;
  void Append(const SG_Product& product);
  void Append(const SG_Design& design);
  void Append(const SG_Segment& segment);
  void ClearProducts();
  void ClearDesigns();
  void ClearSegments();

  void ForceLoadVersion(const VersionId& v) override;

  KS_RECORD_CLASS(SaleGrid_Data)

 private:
  _SaleGrid_Data data;
};

// The grids of all firms of a period. Its array may be absent (after reading or assigning a
// list without one); it then counts as empty and `Append` creates it.
class List_SaleGrid_Data : public VersionedRecord<kSaleGridVersion, NamedDefinition> {
 public:
  List_SaleGrid_Data();
  List_SaleGrid_Data(const List_SaleGrid_Data& other);
  List_SaleGrid_Data& operator=(const List_SaleGrid_Data& a);
  ~List_SaleGrid_Data() override;

  DWORD Count() const;
  // The grid at index i, walking from the first (fatal "data != NULL", post-condition
  // "cursor.Valid()").
  const SaleGrid_Data& operator[](const unsigned int& i) const;
  void Append(const SaleGrid_Data& grid);

  VersionId GetLoadVersion() const override;
  void ForceLoadVersion(const VersionId& v) override;

  KS_RECORD_CLASS(List_SaleGrid_Data)

 private:
  void CheckCreated() const;

  std::unique_ptr<Internal_List_SaleGrid_Data> data;
  bool created = true;
};
