#include "model/firm_channel.h"

#include "model/channels.h"
#include "model/entity_methods.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\firmchnl"

ChannelObjectCursor FirmChannel::Channel() const {
  ChannelObjectCursor cursor;
  cursor.Restrict(ChannelObjectKey(Channel_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

void FirmChannel::Channel(const ChannelObjectCursor& channel) { Channel_OID(channel->ObjectId()); }

ChannelPeriodPeriodCursor FirmChannel::ChannelPeriod() const {
  ChannelPeriodPeriodCursor cursor;
  cursor.Restrict(ChannelPeriodPeriodKey(Period(), Channel_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

void FirmChannel::ChannelPeriod(const ChannelPeriodObjectCursor& channelPeriod) {
  Channel_OID(channelPeriod->Channel_OID());
  Period(channelPeriod->Period());
}

FirmObjectCursor FirmChannel::Firm() const {
  FirmObjectCursor cursor;
  cursor.Restrict(FirmObjectKey(Firm_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

void FirmChannel::Firm(const FirmObjectCursor& firm) { Firm_OID(firm->ObjectId()); }

FirmPeriodPeriodCursor FirmChannel::FirmPeriod() const {
  FirmPeriodPeriodCursor cursor;
  cursor.Restrict(FirmPeriodPeriodKey(Period(), Firm_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

void FirmChannel::FirmPeriod(const FirmPeriodObjectCursor& firmPeriod) {
  Firm_OID(firmPeriod->Firm_OID());
  Period(firmPeriod->Period());
}

LString FirmChannel::ChannelName() const { return Channel()->Name(); }

LString FirmChannel::FirmName() const { return Firm()->FirmName(); }

WORD FirmChannel::MaxNumDistributors() const {
  return static_cast<WORD>(static_cast<DWORD>(ChannelPeriod()->NumDistributors()) & 0xFFFF);
}

double FirmChannel::DistributorCost() const { return ChannelPeriod()->DistributorCost(); }

double FirmChannel::ChannelCost() const { return NumDistributors() * DistributorCost(); }

double FirmChannel::StoresStockingOurBikesPc() const {
  if (MaxNumDistributors() == 0) return 0;
  KS_REQUIRE(MaxNumDistributors() != 0);
  return NumDistributors() / static_cast<double>(static_cast<DWORD>(MaxNumDistributors()));
}

double FirmChannel::NumStoresStockingBikes() const {
  const ChannelPeriodPeriodCursor channel = ChannelPeriod();
  const double stores = static_cast<double>(channel->NumDistributors());
  if (channel->NumFirmsStocked() >= 1) return stores;
  return channel->NumFirmsStocked() * stores;
}

namespace {

void RegisterFirmChannelMethods(Database& db) {
  EntityMethods<FirmChannel>(db)
      .Add("ChannelName", &FirmChannel::ChannelName)
      .Add("FirmName", &FirmChannel::FirmName)
      .Add("MaxNumDistributors", &FirmChannel::MaxNumDistributors)
      .Add("DistributorCost", &FirmChannel::DistributorCost)
      .Add("ChannelCost", &FirmChannel::ChannelCost)
      .Add("StoresStockingOurBikesPc", &FirmChannel::StoresStockingOurBikesPc)
      .Add("NumStoresStockingBikes", &FirmChannel::NumStoresStockingBikes);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterFirmChannelMethods)
