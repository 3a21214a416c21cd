// The results of a product's period row that start again at 0 when the product is launched or
// deleted: demand, delivery, labour, stocks, margins, production, raw materials, sales and
// capacity.
#pragma once

class ProductPeriod;

void ZeroProductPeriodResults(ProductPeriod& row);
