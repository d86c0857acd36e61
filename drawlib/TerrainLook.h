// How each terrain kind looks: a texture of its own drawn from a recipe of its family (grass,
// earth, snow, road, ice, sand, swamp, shallows, water, river, lava, cave, maze, forest,
// unnamed kinds, blocked), the colour of its walls, and the looks of the map's objects.
#pragma once

#include <cstdint>

#include "drawlib/Raster.h"

namespace draw {

struct KindLook {
    const Texture* top = nullptr;
    std::uint32_t wall = 0;  // 0xFFRRGGBB
};

// The look of terrain kind 0..63 (other values wrap into it).
const KindLook& LookOfKind(int kind);

// The map's objects.
const Texture& StoneTexture();  // solid obstacles
const Texture& WoodTexture();   // bridges and decks
std::uint32_t StoneWall();
std::uint32_t WoodWall();
std::uint32_t FoliageColour();  // obstacles flying units pass over (trees)

}  // namespace draw
