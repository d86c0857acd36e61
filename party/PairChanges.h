// Dissolving a pair: the knight's set-up goes back to the stock and both lose the pairing.
#pragma once

#include <cstdint>

// `row` is the knight or, for a partner, stands for its knight. When the knight's set-up has a
// machine, the whole set-up is released to StockTable; then the partner bytes of the knight and
// of its partner are cleared. Always 1. The knight is not taken out of its squad: callers do that
// first.
int DissolvePair(std::uint8_t row);
