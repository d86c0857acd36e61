// The party a new game starts with, built into the program: the machine each of the player's
// knights rides with the combat options fitted to it, and what the party owns besides. A
// knight's set-up is its machine's default set-up (MachineDefaultTable) with these options.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct StartingSetUp {
    std::uint8_t knight;
    std::uint8_t machine;
    std::array<std::uint8_t, 6> options;
};

std::span<const StartingSetUp> StartingSetUps();
