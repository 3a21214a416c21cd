// Test and benchmark helper: a small synthetic world whose periods can be created, rolled over
// and rolled back, and a snapshot of every model table to compare before and after.
//
// `BuildPeriodWorld` fills the thread's (empty) model database with every row one period needs
// for the period `base` (firms with products, segments, channels, two attributes, a medium, a
// staff type and a capacity; bonds, ownership, decisions), sets the world's NextPeriod to
// `base` + 1 and creates that period from `base` as a new game does.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "logic/period_data.h"
#include "model/bond.h"
#include "model/capacity.h"
#include "model/channels.h"
#include "model/decision.h"
#include "model/decision_children.h"
#include "model/events.h"
#include "model/firm.h"
#include "model/firm_channel.h"
#include "model/industry.h"
#include "model/interest.h"
#include "model/investment_decision.h"
#include "model/media_habit.h"
#include "model/ownership.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "model/scurve.h"
#include "model/segment.h"
#include "model/service.h"
#include "model/staff.h"
#include "model/world.h"
#include "support/lstring_text.h"
#include "support/model_table_database.h"
#include "system/notifier.h"

namespace testing_support {

// A notifier that keeps the process texts in order.
class PeriodNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int& item, const type&) override {
    if (item == kProcess) processes.push_back(testing_support::Str(baseNotifier::Str(kProcess)));
  }
  std::vector<std::string> processes;
};

struct PeriodWorldShape {
  int firms = 2;
  int productsPerFirm = 1;
  int segments = 2;
  int channels = 2;
  short base = 2;  // the period whose rows are written; base + 1 is created from it
  const char* logicName = "";
};

struct PeriodWorldIds {
  OID_World world;
  OID_Industry industry;
  std::vector<OID_Firm> firms;
  std::vector<OID_Segment> segments;
  std::vector<OID_Channel> channels;
  std::vector<OID_Attribute> attributes;
  std::vector<OID_Product> products;
  OID_Media media;
  OID_Capacity capacity;
  OID_Staff staff;
};

// Inserts one row filled by `fill` (`Xmsg` when the database refuses it) and gives its
// identifier.
template <class Cursor, class Fill>
typename Cursor::EntityType::Identifier AddRow(Fill fill) {
  typename Cursor::EntityType record;
  fill(record);
  Cursor cursor;
  if (!cursor.Insert(record)) ThrowXmsg("The fixture's row was refused");
  return typename Cursor::EntityType::Identifier(static_cast<LONG>(static_cast<OId>(cursor).Number()));
}

inline PeriodWorldIds BuildPeriodWorld(const PeriodWorldShape& shape, baseNotifier& notifier) {
  PeriodWorldIds ids;
  const short b = shape.base;
  ids.world = AddRow<WorldObjectCursor>([&](World& r) {
    r.NextPeriod(b);
    r.FirstDecisionPeriod(static_cast<short>(b + 1));
    r.ScenarioProdType(0x10000001);  // the bicycle product, single player
    r.LogicTIG(shape.logicName);
  });
  ids.industry = AddRow<IndustryObjectCursor>([&](Industry& r) {
    r.World_OID(ids.world);
    r.DivMaxPcRetainedEarnings(0.5);
  });
  const OID_WorldPeriod worldPeriod = AddRow<WorldPeriodObjectCursor>([&](WorldPeriod& r) {
    r.Period(b);
    r.World_OID(ids.world);
    r.LogicTIG(shape.logicName);
  });
  AddRow<IndustryPeriodObjectCursor>([&](IndustryPeriod& r) {
    r.Period(b);
    r.Industry_OID(ids.industry);
    r.WorldPeriod_OID(worldPeriod);
  });
  AddRow<InterestPeriodObjectCursor>([&](InterestPeriod& r) {
    r.Period(b);
    r.World_OID(ids.world);
  });
  AddRow<IndustryDecisionObjectCursor>([&](IndustryDecision& r) {
    r.Period(b);
    r.Industry_OID(ids.industry);
    r.RMQualShockFactor(1.5);
    r.RMStockShockFactor(1.5);
  });
  // An S-curve of the period and one of an earlier period, which is not carried.
  for (short period : {static_cast<short>(b - 1), b}) {
    AddRow<SCurveObjectCursor>([&](SCurve& r) {
      r.Period(period);
      r.Industry_OID(ids.industry);
    });
  }
  ids.media = AddRow<MediaObjectCursor>([&](Media& r) { r.Industry_OID(ids.industry); });
  ids.staff = AddRow<StaffObjectCursor>([](Staff&) {});
  AddRow<StaffPeriodObjectCursor>([&](StaffPeriod& r) {
    r.Period(b);
    r.Staff_OID(ids.staff);
  });
  ids.capacity = AddRow<CapacityObjectCursor>([](Capacity&) {});
  AddRow<CapacityPeriodObjectCursor>([&](CapacityPeriod& r) {
    r.Period(b);
    r.Capacity_OID(ids.capacity);
  });
  for (int a = 0; a < 2; ++a) {
    const OID_Attribute attribute = AddRow<AttributeObjectCursor>([&](Attribute& r) { r.Industry_OID(ids.industry); });
    ids.attributes.push_back(attribute);
    AddRow<AttributePeriodObjectCursor>([&](AttributePeriod& r) {
      r.Period(b);
      r.Attrib_OID(attribute);
    });
  }
  std::vector<OID_ChannelPeriod> channelPeriods;
  for (int c = 0; c < shape.channels; ++c) {
    const OID_Channel channel = AddRow<ChannelObjectCursor>([&](Channel& r) { r.Industry_OID(ids.industry); });
    ids.channels.push_back(channel);
    channelPeriods.push_back(AddRow<ChannelPeriodObjectCursor>([&](ChannelPeriod& r) {
      r.Period(b);
      r.Channel_OID(channel);
    }));
  }
  for (int s = 0; s < shape.segments; ++s) {
    const OID_Segment segment = AddRow<SegmentObjectCursor>([&](Segment& r) {
      r.SegmentName(("Segment " + std::to_string(s)).c_str());
      r.Industry_OID(ids.industry);
    });
    ids.segments.push_back(segment);
    const OID_SegmentPeriod segmentPeriod = AddRow<SegmentPeriodObjectCursor>([&](SegmentPeriod& r) {
      r.Period(b);
      r.Segment_OID(segment);
    });
    AddRow<SegmentDecisionObjectCursor>([&](SegmentDecision& r) {
      r.Period(b);
      r.Segment_OID(segment);
      r.SizeShockFactor(2.0);
    });
    AddRow<SegmentServiceObjectCursor>([&](SegmentService& r) { r.SegmentPeriod_OID(segmentPeriod); });
    AddRow<SegmentProjectObjectCursor>([&](SegmentProject& r) {
      r.SegmentPeriod_OID(segmentPeriod);
      r.Period(b);
    });
    AddRow<MediaHabitObjectCursor>([&](MediaHabit& r) {
      r.Period(b);
      r.SegmentOID(segment);
      r.Media_OID(ids.media);
    });
    for (const OID_Attribute& attribute : ids.attributes) {
      AddRow<SegmentPointObjectCursor>([&](SegmentPoint& r) {
        r.SegmentPeriod_OID(segmentPeriod);
        r.Attribute_OID(attribute);
        r.Segment_OID(segment);
        r.Period(b);
        r.CurrentPointAttrValue(3.5);
      });
    }
    for (const OID_ChannelPeriod& channelPeriod : channelPeriods) {
      AddRow<ShoppingObjectCursor>([&](Shopping& r) {
        r.SegmentPeriod_OID(segmentPeriod);
        r.ChannelPeriod_OID(channelPeriod);
      });
    }
  }
  for (int f = 0; f < shape.firms; ++f) {
    const OID_Firm firm = AddRow<FirmObjectCursor>([&](Firm& r) {
      r.FirmName(("Firm " + std::to_string(f)).c_str());
      r.Industry_OID(ids.industry);
    });
    ids.firms.push_back(firm);
    AddRow<FirmPeriodObjectCursor>([&](FirmPeriod& r) {
      r.Period(b);
      r.Firm_OID(firm);
      r.RetainedEarnings(1000000.0);
      r.NumberSharesOutstanding(250000);
      r.LongTermIntRate(0.08);
    });
    for (const OID_Channel& channel : ids.channels) {
      AddRow<FirmChannelObjectCursor>([&](FirmChannel& r) {
        r.Period(b);
        r.Firm_OID(firm);
        r.Channel_OID(channel);
      });
    }
    AddRow<FirmStaffObjectCursor>([&](FirmStaff& r) {
      r.Period(b);
      r.Firm_OID(firm);
      r.Staff_OID(ids.staff);
    });
    AddRow<FirmCapacityObjectCursor>([&](FirmCapacity& r) {
      r.Period(b);
      r.Firm_OID(firm);
      r.Capacity_OID(ids.capacity);
    });
    AddRow<FirmOwnershipPeriodObjectCursor>([&](FirmOwnershipPeriod& r) {
      r.Period(b);
      r.OwnedFirm_OID(firm);
      r.OwnerFirm_OID(firm);
      r.SharesOwned(100);
      r.TakeoverPremium(3.0);
    });
    const OID_Bond bond = AddRow<BondObjectCursor>([&](Bond& r) {
      r.Firm_OID(firm);
      r.Period(static_cast<short>(b - 1));
      r.MaturityPeriod(static_cast<short>(b + 20));
    });
    AddRow<BondPeriodObjectCursor>([&](BondPeriod& r) {
      r.Firm_OID(firm);
      r.Period(b);
      r.Bond_OID(bond);
      r.FaceValueOutstanding(100.0);
    });

    const OID_Decision decision = AddRow<DecisionObjectCursor>([&](Decision& r) {
      r.Firm_OID(firm);
      r.Period(b);
    });
    AddRow<StrategyPeriodObjectCursor>([&](StrategyPeriod& r) {
      r.Firm_OID(firm);
      r.Period(b);
    });
    AddRow<InvestmentDecisionObjectCursor>([&](InvestmentDecision& r) {
      r.Decision_OID(decision);
      r.Firm_OID(firm);
      r.Period(b);
      r.DividendPerShare(1.5);
      r.Branding(50);
      r.QualitySystems(7);
      r.ProductionEfficiency(3);
      r.InvestorPR(4);
      r.WorkersHired(12);
      r.EquityRaisedDollars(1000);
    });
    AddRow<DecisionModifiersObjectCursor>([&](DecisionModifiers& r) {
      r.Decision_OID(decision);
      r.Firm_OID(firm);
      r.Period(b);
      r.AdvertisingMod(1.3);
      r.DistributionMod(1.3);
      r.TrainingMod(1.3);
      r.MaintenanceMod(1.3);
      r.QualityMod(1.3);
      r.FinanceMod(1.3);
      r.ProdDevptMod(1.3);
      r.PromotionMod(1.3);
    });
    double support = 10;
    for (const OID_Channel& channel : ids.channels) {
      AddRow<DistributionDecisionObjectCursor>([&](DistributionDecision& r) {
        r.Decision_OID(decision);
        r.Firm_OID(firm);
        r.Period(b);
        r.Channel_OID(channel);
        r.HireDistributors(2);
        r.FireDistributors(1);
        r.ExtraChannelSupport(support);
      });
      support += 5;
    }
    AddRow<StaffDecisionObjectCursor>([&](StaffDecision& r) {
      r.Decision_OID(decision);
      r.Firm_OID(firm);
      r.Period(b);
      r.Staff_OID(ids.staff);
      r.WorkersHired(3);
      r.WorkersFired(1);
      r.SalaryLevel(20);
    });
    AddRow<CapacityDecisionObjectCursor>([&](CapacityDecision& r) {
      r.Decision_OID(decision);
      r.Firm_OID(firm);
      r.Period(b);
      r.Capacity_OID(ids.capacity);
      r.SCUToAdd(5);
      r.SCUToSubtract(1);
    });
    AddRow<BondDecisionObjectCursor>([&](BondDecision& r) {
      r.Decision_OID(decision);
      r.Firm_OID(firm);
      r.Period(b);
      r.FaceValueOfIssue(77);
    });

    for (int m = 0; m < shape.productsPerFirm; ++m) {
      const std::string name = "P" + std::to_string(f) + "-" + std::to_string(m);
      const OID_Project project = AddRow<ProjectObjectCursor>([&](Project& r) {
        r.Firm_OID(firm);
        r.Period(static_cast<short>(b - 1));
      });
      const OID_Product product = AddRow<ProductObjectCursor>([&](Product& r) {
        r.Firm_OID(firm);
        r.ProdName(name.c_str());
        r.PeriodCreated(static_cast<short>(b - 1));
      });
      ids.products.push_back(product);
      const OID_ProductPeriod productPeriod = AddRow<ProductPeriodObjectCursor>([&](ProductPeriod& r) {
        r.Period(b);
        r.Product_OID(product);
        r.CurrentProject_OID(project);
        r.State(4);
      });
      for (const OID_Attribute& attribute : ids.attributes) {
        AddRow<ProductAttributeObjectCursor>([&](ProductAttribute& r) {
          r.ProductPeriod_OID(productPeriod);
          r.Attribute_OID(attribute);
        });
      }
      AddRow<ProductMediaObjectCursor>([&](ProductMedia& r) {
        r.ProductPeriod_OID(productPeriod);
        r.Media_OID(ids.media);
        r.Firm_OID(firm);
        r.Period(b);
      });
      for (const OID_Channel& channel : ids.channels) {
        AddRow<ProductChannelObjectCursor>([&](ProductChannel& r) {
          r.ProductPeriod_OID(productPeriod);
          r.Channel_OID(channel);
          r.Product_OID(product);
          r.Period(b);
          r.Firm_OID(firm);
          r.WholesalePrice(10);
          r.RetailerMarginPc(0.3);
          r.EstChannelSupport(4);
          r.EstNumberOfOrders(5);
          r.Coverage(0.6);
          r.UnitSales(70);
          r.DiscountPc(0.1);
          r.ForecastUnitSales(80);
        });
      }
      for (const OID_Segment& segment : ids.segments) {
        const OID_ProductSegment productSegment = AddRow<ProductSegmentObjectCursor>([&](ProductSegment& r) {
          r.Period(b);
          r.Product_OID(product);
          r.Segment_OID(segment);
          r.Demand(100);
          r.SegmentUnitShare(0.2);
          r.UnitSales(40);
        });
        AddRow<ProdSegmentCapacityObjectCursor>([&](ProdSegmentCapacity& r) {
          r.ProductSegment_OID(productSegment);
          r.Capacity_OID(ids.capacity);
        });
      }
      const OID_ProductDecision productDecision = AddRow<ProductDecisionObjectCursor>([&](ProductDecision& r) {
        r.Decision_OID(decision);
        r.Firm_OID(firm);
        r.Period(b);
        r.Product_OID(product);
        r.ProductName(name.c_str());
        r.Project_OID(project);
        r.Advertising(10);
        r.PublicRelations(5);
        r.State(4);
      });
      AddRow<MediaDecisionObjectCursor>([&](MediaDecision& r) {
        r.ProductDecision_OID(productDecision);
        r.Media_OID(ids.media);
        r.Firm_OID(firm);
        r.Period(b);
      });
      for (const OID_Channel& channel : ids.channels) {
        AddRow<ProdChannelDecisionObjectCursor>([&](ProdChannelDecision& r) {
          r.ProductDecision_OID(productDecision);
          r.Channel_OID(channel);
          r.Firm_OID(firm);
          r.Period(b);
        });
      }
    }
  }
  PeriodData::SetWorldNextPeriod(static_cast<short>(b + 1));
  PeriodData(notifier).CreateNewPeriodData();
  return ids;
}

// Fields of the period rows that name other period rows: a rollback makes those rows again
// with new identifiers, so a comparison across one leaves them out (with every ObjectId).
inline bool NamesARecreatedRow(const std::string& field) {
  static const char* const names[] = {"WorldPeriod_OID", "ProductPeriod_OID", "SegmentPeriod_OID",
                                      "ChannelPeriod_OID", "FirmPeriod_OID", "ProductSegment_OID"};
  for (const char* name : names)
    if (field == name) return true;
  return false;
}

// Every row of every model table as the text of its fields (blobs and identifiers left out as
// `NamesARecreatedRow` says), sorted per table.
class AnyModelTableCursor : public ModelCursorBase {
 public:
  explicit AnyModelTableCursor(const ModelTableSpec& table) : ModelCursorBase(table, 0) {}
};

using ModelTablesSnapshot = std::map<std::string, std::vector<std::string>>;

inline ModelTablesSnapshot SnapshotModelTables() {
  ModelTablesSnapshot snapshot;
  for (const ModelTableSpec* table : AllModelTables()) {
    std::vector<std::string>& rows = snapshot[table->className];
    AnyModelTableCursor cursor(*table);
    for (cursor.ToFirst(); cursor.Valid(); cursor++) {
      std::string row;
      for (WORD f = 1; f < table->fieldCount; ++f) {
        const ModelFieldSpec& field = table->fields[f];
        if (field.kind == ModelFieldKind::Blob || NamesARecreatedRow(field.name)) continue;
        row += std::string(field.name) + "=" + Str(cursor.GetStringFromFieldName(field.name)) + ";";
      }
      rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
  }
  return snapshot;
}

}  // namespace testing_support
