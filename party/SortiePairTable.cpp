/*
 * Holds the shared sortie pair table and resets it to empty values.
 */
#include "party/SortiePairTable.h"

SortiePairs SortiePairTable = {};

void ResetSortiePairTable() { SortiePairTable = {}; }
