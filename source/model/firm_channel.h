// `FirmChannel`: how a firm uses a distribution channel in one period (one FIRMCHAN row), with
// its lookups, the names reports show, and the comparison of the firm's distributors with the
// channel's. Fatal checks report the source "source\model\firmchnl". Rows and cursors belong to
// the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_range_cursor.h"

class FirmChannel : public FirmChannelData {
 public:
  // A firm's channel rows within a period range (bounds -1: open).
  class FirmChannelPeriodRangeCursor;

  // Lookups (fatal "cursor.Items() == 1") and their setters.
  ChannelObjectCursor Channel() const;
  void Channel(const ChannelObjectCursor& channel);
  ChannelPeriodPeriodCursor ChannelPeriod() const;
  void ChannelPeriod(const ChannelPeriodObjectCursor& channelPeriod);
  FirmObjectCursor Firm() const;
  void Firm(const FirmObjectCursor& firm);
  FirmPeriodPeriodCursor FirmPeriod() const;
  void FirmPeriod(const FirmPeriodObjectCursor& firmPeriod);

  LString ChannelName() const;
  LString FirmName() const;
  // The channel's number of distributors, as a 16-bit number (its low 16 bits).
  WORD MaxNumDistributors() const;
  double DistributorCost() const;
  double ChannelCost() const;
  // The share (a fraction) of the channel's stores that carry the firm; 0 without stores.
  double StoresStockingOurBikesPc() const;
  double NumStoresStockingBikes() const;
};

class FirmChannel::FirmChannelPeriodRangeCursor
    : public ModelRangeCursor<FirmChannelFirmChannelCursor, FirmChannel::FirmChannelPeriodRangeCursor> {
 public:
  using ModelRangeCursor::ModelRangeCursor;
  FirmChannelPeriodRangeCursor(const FirmChannelPeriodRangeCursor& c) : ModelRangeCursor(c) {}
  void operator=(const FirmChannelPeriodRangeCursor& c) const { ModelRangeCursor::operator=(c); }
  using ModelRangeCursor::FromPeriod;
  using ModelRangeCursor::ToPeriod;
};
