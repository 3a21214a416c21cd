// Two decision documents carried between the model and the screens.
//
//   BrandingData      a firm's branding decision for a period (held in its investment decision
//                     record, which "oid" names), last period's value and the bounds shown
//   StrategyDocData   a firm's strategy document for a period: the bytes the editor saved,
//                     with the identifiers that place it
//
// Data classes (data_record.h) registered under their names. `BrandingData` is at version 1;
// its version stands after the third field under "version": a record of load version 1 or more
// streams the version there and then the two bounds, whatever version it reads; a record of
// version 0 streams the first three fields only. So a reader must be at the version of the
// data (forced to 0 for the three-field form). Its `ForceLoadVersion` sets any version.
// `StrategyDocData` has no version and one form; reading replaces the document's bytes.
// Copies of either are deep (the bytes too); assignment keeps the target's load version.
// Values owned by one thread at a time.
#pragma once

#include "document/dataclass/data_record.h"
#include "gen/model/modeloid.h"
#include "standard/mem_buffer.h"

#define KS_BRANDING_DATA_FIELDS(X)                                                  \
  X(FIELD, OID_InvestmentDecision, oid, OID, "oid", Always)                        \
  X(FIELD, double, branding, Branding, "branding", Always)                         \
  X(FIELD, double, prevBranding, PrevBranding, "prevBranding", Always)             \
  X(FIELD, double, brandingMin, BrandingMin, "brandingMin", TableOnly)             \
  X(FIELD, double, brandingMax, BrandingMax, "brandingMax", TableOnly)

class BrandingData : public DataRecord<BrandingData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "BrandingData";
  static constexpr DWORD kCurrentVersion = 1;
  static constexpr bool kVersionInFields = true;  // streamed by StreamTail
  KS_RECORD_FIELDS(BrandingData, KS_BRANDING_DATA_FIELDS)
  static constexpr const char* kTableOrder[] = {"oid",     "branding",    "prevBranding",
                                                "version", "brandingMin", "brandingMax"};

 protected:
  friend class DataRecord<BrandingData, NamedVersioned>;
  static void StreamTail(RecordIo& io, BrandingData& a);
  static void DescribeTail(RecordTable<BrandingData>& table);
};

#define KS_STRATEGY_DOC_DATA_FIELDS(X)                                                 \
  X(FIELD, OID_StrategyPeriod, stratOID, StrategyPeriodOID, "stratOID", Always)       \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                             \
  X(FIELD, short, period, Period, "period", Always)                                   \
  X(FIELD, MemoryBuffer, buff, Data, "buff", Always)

class StrategyDocData : public DataRecord<StrategyDocData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "StrategyDocData";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(StrategyDocData, KS_STRATEGY_DOC_DATA_FIELDS)

 protected:
  friend class DataRecord<StrategyDocData, NamedVersioned>;
  // Reading replaces the bytes (a buffer read appends to what it holds).
  static void StreamHead(RecordIo& io, StrategyDocData& a);
};

KS_DECLARE_TYPED_ITEM(BrandingData)
KS_DECLARE_TYPED_ITEM(StrategyDocData)
