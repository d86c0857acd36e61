// A save made during a battle: the save image of the campaign's tables (kind 1, with the
// battle's turn as its resume word) followed by the battle block of the map, written as one
// file so that a crash or a full disk never leaves an image without its battle block.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "battle/rules/BattleBlock.h"
#include "campaign/SaveImage.h"

// The whole file of a battle save of the tables and the battle's map as they are now.
SaveBlock BuildBattleSaveFile(std::uint16_t turn, std::string_view titleCp932);

// Writes the whole file atomically. 0 on success; otherwise the notice shown (25 for a full
// disk, 23 for any other failure), the old file kept whole.
int WriteBattleSaveFile(std::string_view fileName, std::span<const std::uint8_t> file);

// Whether the battle block after a battle save's image is whole for a map of at most 50 x 50:
// what a load checks before it applies the image, so that a refused battle block leaves every
// table as it was. A file without a battle block at all is cut at the cell index.
BattleBlockFault CheckBattleSaveFile(std::span<const std::uint8_t> file);
