/*
 * Holds the sortie pairs in one global that starts zeroed.
 */
#include "party/tables/SortiePairTable.h"

SortiePairs SortiePairTable = {};

void ResetSortiePairTable() { SortiePairTable = {}; }
