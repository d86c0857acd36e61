#include "party/tables/StockTable.h"

StockRecord StockTable = {};

void ResetStockTable() { StockTable = {}; }
