// The two files of tactical map n: "data\map%02d.atr" (heights and terrain kinds) and
// "data\map%02d.btm" (obstacles), read through the game's data-file lookup.
//
//   attribute file   "MapAttribute3\n", u8 width W, u8 height H, W x H ground heights,
//                    W x H terrain kinds (both in cell index order)
//   map-bottom file  "MapBottom4\n", u8 record size (6), u16 count n, n records
//                    {u8 x, u8 y, u8 z, u8 type, u8 hp, u8 fix}
//
// Both header lines are compared with their line feed, so a file written with CR LF is refused.
// Bytes after the data are not read.
#pragma once

#include <cstddef>
#include <string>

#include "battle/rules/TacticalMap.h"

inline constexpr char kAttributeHeader[] = "MapAttribute3\n";
inline constexpr char kBottomHeader[] = "MapBottom4\n";
inline constexpr std::size_t kBottomRecordSize = 6;

// The boxes of a map that cannot be loaded (plain boxes without a caption).
inline constexpr char kTextAttributeNotFound[] = "Attribute file is not found.";
inline constexpr char kTextNotAttributeFile[] = "This file is not Attribute file.";
inline constexpr char kTextAttributeBroken[] = "Attribute file is broken.";
inline constexpr char kTextHeightBroken[] = "Height Data is broken.";
inline constexpr char kTextKindsBroken[] = "Chikei Data is broken.";
inline constexpr char kTextBottomNotFound[] = "BTM file is not found.";
inline constexpr char kTextBottomBroken[] = "BTM file is broken.";

// "data\map%02d.atr" and "data\map%02d.btm" of map n.
std::string AttributeFileName(int n);
std::string BottomFileName(int n);

// Reads map n into `map`. On success the map holds the new size, heights, kinds, a fresh
// terrain table, an empty cell index, zero cell states and the file's obstacles, and 1 is
// returned. On failure the box of the first fault is shown, 0 is returned and `map` is left as
// it was. Beyond the file format, a size outside 1..50, a terrain kind the table does not hold
// and an obstacle outside the map are refused, as they would index past the map's arrays.
int LoadMapFiles(TacticalMap& map, int n);
