// The AP cost of an attack whose weapon has a cost code (WeaponTable column 17): codes 21-26
// are formulas of a value a (the distance to the target in battle, the weapon's minimum range in
// the stock lists), dividing with truncation toward zero and keeping the low 8 bits; any other
// code is the cost itself. Code 25 has two readings: the battle's (a - 1) / 5 + 9 and the stock
// lists' (a - 2) / 5 + 9; each caller keeps its own.
#pragma once

#include <cstdint>

enum class CostCode25 { Battle, StockList };

std::uint8_t CostOfCode(std::uint8_t code, int a, CostCode25 reading);
