// What a product-change component (a deleted product, or one moved to another project) tells
// the costing of its firm: the value of the product's stock that the change threw away in the
// period. The components of the "slotDelProd" and "slotChangeProd" slots implement it beside
// `ComponentBase`; costing finds them with `ComponentBase::GetDependency` and a cast.
#pragma once

class DumpedStockComponent {
 public:
  // The dumped-stock value of the component's last calculation.
  virtual double DumpedStock() const = 0;

 protected:
  ~DumpedStockComponent() = default;
};
