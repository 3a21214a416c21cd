#!/usr/bin/env python3
"""Independent formula-only calculation of one segment's demand for the period.

Computes, for a fixed example of four products of three firms in one segment, each product's
value for money, the cannibalisation discount among a firm's products, the unit shares, the
segment's total demand (linear model over the share-weighted indexes, growth and shock) with
its consumer surplus, and each product's demand. Written from the model's formulas alone,
without the C++ code, so that the demand test can compare the two. Prints four lines: values
for money, shares, product demands, then segment demand and consumer surplus.
"""

# Per product: firm, indexes (distance, awareness, pr, distribution, quality, service,
# sales promotion, delivery), raw distance, price.
PRODUCTS = [
    (1, [0.8, 0.5, 0.4, 0.7, 0.9, 0.001, 0.001, 1.0], 2.0, 250.0),
    (1, [0.6, 0.3, 0.2, 0.7, 0.8, 0.001, 0.001, 0.9], 4.0, 180.0),
    (2, [0.9, 0.6, 0.5, 0.5, 0.7, 0.001, 0.001, 0.8], 1.0, 320.0),
    (3, [0.0, 0.4, 0.3, 0.6, 0.6, 0.001, 0.001, 1.0], 11.0, 150.0),
]
MIN_PRICE, MAX_PRICE = 100.0, 400.0
SIZE = 50000.0
BETA = {"distance": -2000.0, "price": 30000.0, "awareness": 20000.0, "pr": 5000.0, "distribution": 15000.0,
        "quality": 10000.0, "service": 0.0, "promotion": 0.0, "delivery": 4000.0}
# Powers in the order of the indexes, then the price power.
POWERS = [1.5, 1.0, 0.5, 1.0, 2.0, 0.0, 0.0, 1.0]
PRICE_POWER = 2.0
CANNIBAL = (0.2, 0.9, 2.0, 1.5)  # minimum, maximum, slope, x compression
PREVIOUS_SIZE_FACTOR, SHOCK = 1.1, 0.95


def scurve(curve, x):
    low, high, slope, comp = curve
    if x <= 0:
        return low
    t1, t2 = x ** slope, comp ** slope
    return low + (high - low) * t1 / (t1 + t2)


def main():
    # Price band: first valuation of the segment, from the minimum price to the larger of
    # max + 1 and max x 1.02.
    low, high = MIN_PRICE, max(MAX_PRICE + 1, MAX_PRICE * 1.02)
    price_index = []
    for _, _, _, price in PRODUCTS:
        if price <= low:
            price_index.append(1.0)
        elif price <= high:
            price_index.append(1 - (price - low) / (high - low))
        else:
            price_index.append(0.0)

    values = []
    for (firm, idx, _, _), pidx in zip(PRODUCTS, price_index):
        terms = list(zip(idx, POWERS)) + [(pidx, PRICE_POWER)]
        if any(abs(v) <= 1.0842021724855041e-19 for v, _ in terms):
            values.append(0.0)
            continue
        v = 1.0
        for value, power in terms:
            v *= value ** power
        values.append(v)

    # Cannibalisation, counted with the values as they stand when each product is reached.
    for i, (firm, _, _, _) in enumerate(PRODUCTS):
        n = sum(1 for k, (f, _, _, _) in enumerate(PRODUCTS) if f == firm and values[k] > 0)
        if n > 1:
            values[i] = values[i] * scurve(CANNIBAL, n - 1) / n

    total = sum(values)
    shares = [v / total if total != 0 else 0.0 for v in values]

    def mean(column):
        return sum(s * c for s, c in zip(shares, column))

    avg_distance = mean([p[2] for p in PRODUCTS])
    avg_price = mean([p[3] for p in PRODUCTS])
    avg_price_index = mean(price_index)
    avg = [mean([p[1][k] for p in PRODUCTS]) for k in range(8)]
    aw, pr, dist, qual, serv, promo, deliv = avg[1], avg[2], avg[3], avg[4], avg[5], avg[6], avg[7]

    demand = (SIZE + BETA["distance"] * avg_distance + BETA["price"] * avg_price_index + BETA["awareness"] * aw +
              BETA["pr"] * pr + BETA["distribution"] * dist + BETA["quality"] * qual + BETA["service"] * serv +
              BETA["promotion"] * promo + BETA["delivery"] * deliv)
    demand = demand * PREVIOUS_SIZE_FACTOR * SHOCK
    demand = max(demand, 0.0)

    # Demand at price index 0 (no public-relations term) fixes the price at which demand vanishes.
    d0 = (SIZE + BETA["distance"] * avg_distance + BETA["awareness"] * aw + BETA["distribution"] * dist +
          BETA["quality"] * qual + BETA["service"] * serv + BETA["promotion"] * promo +
          BETA["delivery"] * deliv) * PREVIOUS_SIZE_FACTOR * SHOCK
    x = -d0 / BETA["price"]
    zero_price = high - (high - low) * x
    surplus = max(demand * (zero_price - avg_price) * 0.5, 0.0)

    print(" ".join(repr(v) for v in values))
    print(" ".join(repr(s) for s in shares))
    print(" ".join(repr(demand * s) for s in shares))
    print(repr(demand), repr(surplus))


if __name__ == "__main__":
    main()
