// The firm and its period records.
//
// `Firm` is one company of the industry; `FirmPeriod` holds everything the model knows of a
// firm in one period (one record per firm and period; the previous period of a record is the
// record of the same firm with `Period` one less). Both are their generated record classes with
// lookups of related records and derived values that read this record, related records and
// the single `Industry` and `World` records and store nothing.
//
// Lookups build a fresh cursor per call. Lookups that must find exactly one record, and derived
// values whose records are missing, stop with a fatal pre-condition (`Xfatal`). Records and
// cursors belong to the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_range_cursor.h"

class Firm : public FirmData {
 public:
  // The industry of `Industry_OID` (fatal "::Valid(Industry_OID())", "cursor.Items() == 1").
  IndustryObjectCursor IndustryLink() const;
  // The firm's periods in `Period` order.
  FirmPeriodFirmCursor FirmPeriods() const;
  // The firm's products in name order.
  ProductFirmCursor Products() const;
};

class FirmPeriod : public FirmPeriodData {
 public:
  // The firm's periods within a period range (bounds -1: open).
  class PeriodRangeCursor;

  // Lookups: the records of this firm and period.
  DecisionObjectCursor DecisionLink() const;  // fatal "cursor.Valid()"
  InvestmentDecisionDecisionCursor Investments() const;
  SegmentDistributionFirmSegmentCursor SegmentDistributions() const;
  FirmChannelFirmCursor FirmChannels() const;
  FirmOwnershipPeriodOwnerFirmPeriodCursor OwnedFirms() const;
  FirmOwnershipPeriodOwnedFirmPeriodCursor Owners() const;
  FirmSegmentChannelFirmPeriodCursor SegmentChannels() const;
  ProjectFirmPeriodCursor Projects() const;
  // Every industry; fatal "cursor.Items() == 1".
  IndustryObjectCursor IndustryCursor() const;
  // This record's firm; fatal "cursor.Items() == 1".
  FirmObjectCursor FirmLink() const;
  // The record of the same firm with `Period` one less (invalid when there is none).
  FirmPeriodObjectCursor PreviousPeriod() const;

  // Names and ownership.
  LString Name() const;
  LString OwnerName() const;
  OID_Firm OwnerOID() const;
  OId OwnerObjectId() const { return OwnerOID(); }  // OwnerOID as reports read it
  bool HasOwnedAFirm() const;
};

class FirmPeriod::PeriodRangeCursor : public ModelRangeCursor<FirmPeriodFirmCursor, FirmPeriod::PeriodRangeCursor> {
 public:
  using ModelRangeCursor::ModelRangeCursor;
  PeriodRangeCursor(const PeriodRangeCursor& c) : ModelRangeCursor(c) {}
  void operator=(const PeriodRangeCursor& c) const { ModelRangeCursor::operator=(c); }
  using ModelRangeCursor::FromPeriod;
  using ModelRangeCursor::ToPeriod;
};
