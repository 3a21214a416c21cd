// `ModelRangeCursor<Base, Self>`: the filter of the model's range cursors, a generated index
// cursor that passes only the records within a period range, of one firm's products, or not
// deleted. It holds a lower and an upper period bound (-1: that side open), a firm (0: every
// firm; otherwise a record passes only when its product, read from the Product table, belongs
// to that firm) and whether deleted product periods are skipped. A record passes when the base
// filter passes, then the firm test, the deleted test and the period bounds. Each entity class
// publishes the setters its cursor has; every setter moves the cursor to its first passing
// record. Every constructor switches the filter on; a copy (and a clone) keeps the settings,
// every other constructor starts open.
//
// Like every model cursor they belong to the thread whose model database they walk. A record
// whose product is not in the Product table fails the fatal check "product.Valid()" when a
// firm is set.
#pragma once

#include <memory>

#include "gen/model/modeloid.h"
#include "model/tables/model_record.h"

struct ModelRangeFilter {
  short fromPeriod = -1;
  short toPeriod = -1;
  OID_Firm firm;
  bool excludeDeleted = false;

  bool PeriodPasses(short period) const {
    return (fromPeriod < 0 || period >= fromPeriod) && (toPeriod < 0 || period <= toPeriod);
  }
};

// True when the product's Firm_OID is the firm; the product must exist ("product.Valid()").
bool ProductOfFirm(const OID_Product& product, const OID_Firm& firm);

template <class Base, class Self>
class ModelRangeCursor : public Base {
 public:
  using Entity = typename Base::EntityType;
  using Key = typename Base::KeyType;

  // The whole index.
  ModelRangeCursor() { this->Filtered(true); }
  // Standing on `c`'s record, when it passes.
  explicit ModelRangeCursor(const baseCursor& c) : Base(c) { this->Filtered(true); }
  // On the first record of the key, when it passes.
  explicit ModelRangeCursor(const Key& k) : Base(k) { this->Filtered(true); }
  ModelRangeCursor(const ModelRangeCursor& c) : Base(c), filter(c.filter) { this->Filtered(true); }
  ~ModelRangeCursor() override = default;

  void operator=(const ModelRangeCursor& c) const {
    filter = c.filter;
    Base::operator=(c);
  }

  bool FilterValid() const override {
    if (!Base::FilterValid()) return false;
    const Entity& record = static_cast<const Base&>(*this)();
    if constexpr (requires { record.Product_OID(); }) {
      if (::Valid(filter.firm) && !ProductOfFirm(record.Product_OID(), filter.firm)) return false;
    }
    if constexpr (requires { record.IsDeleted(); }) {
      if (filter.excludeDeleted && record.IsDeleted()) return false;
    }
    return filter.PeriodPasses(record.Period());
  }

  std::unique_ptr<baseCursor> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }

 protected:
  // Each sets one setting and moves to the first passing record; the position is the cursor's
  // mutable state, so a constant cursor takes them too.
  void FromPeriod(short period) const {
    filter.fromPeriod = period;
    Restart();
  }
  void ToPeriod(short period) const {
    filter.toPeriod = period;
    Restart();
  }
  void SetFirm(const OID_Firm& firm) const {
    filter.firm = firm;
    Restart();
  }
  void ExcludeDeleted(bool exclude) const {
    filter.excludeDeleted = exclude;
    Restart();
  }

 private:
  void Restart() const { const_cast<ModelRangeCursor&>(*this).ToFirst(); }

  mutable ModelRangeFilter filter;
};

