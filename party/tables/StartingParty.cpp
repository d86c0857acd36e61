/*
 * Compiles the starting set-ups into a constant array, exposed as a read-only view.
 */
#include "party/tables/StartingParty.h"

namespace {

constexpr StartingSetUp kSetUps[] = {
#include "party/tables/StartingSetUps.inc"
};

}  // namespace

std::span<const StartingSetUp> StartingSetUps() { return kSetUps; }
