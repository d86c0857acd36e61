/*
 * Holds the stock record, zero-filled at start and on each reset.
 */
#include "party/StockTable.h"

StockRecord StockTable = {};

void ResetStockTable() { StockTable = {}; }
