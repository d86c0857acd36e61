/*
 * Picks picture files from the campaign's current place and scenario and loads them. The place
 * picture goes to the caller, who owns it; the ground picture goes to the draw system by way of a
 * temporary 32-bit bitmap. The globals are read at call time, so place or scenario must be set
 * first.
 */
#include "campaign/tables/PlacePictures.h"

#include <array>
#include <cstdio>

#include "campaign/tables/CampaignState.h"
#include "campaign/tables/PlaceTable.h"
#include "media/Dib.h"
#include "platform/Settings.h"
#include "render/GroundSwitch.h"
#include "render/QZDraw.h"

namespace {

// The ground picture of each scenario.
constexpr std::array<int, 44> kMapBackgrounds = {
    0,  12, 12, 36, 10, 42, 6,  5,  5, 43, 47, 44, 15, 43, 23, 45, 16, 35, 39, 6, 23, 23,
    10, 44, 6,  6,  25, 24, 25, 47, 6, 6,  29, 6,  6,  6,  33, 38, 39, 6,  6,  6, 33, 38,
};

}  // namespace

std::unique_ptr<CDib> LoadPlacePicture() {
    char path[32];
    // Picture number 61 gives "data\hi_061.bmp".
    std::snprintf(path, sizeof path, "data\\hi_%03d.bmp", PlaceTable[CurrentPlace].pictureNumber);
    auto dib = std::make_unique<CDib>();
    if (dib->Load(path) == 0) return nullptr;
    return dib;
}

int MapBackgroundNumber(int scenario) {
    if (scenario < 0 || scenario >= static_cast<int>(kMapBackgrounds.size())) return -1;
    return kMapBackgrounds[static_cast<std::size_t>(scenario)];
}

void LoadMapBackground() {
    if (!g_draw) return;
    const bool on = ReadSettingDword("MAPBG", 1) != 0;
    // Set before the early return, so that switching off also reaches the draw system.
    g_draw->Ground().Set(on ? 1 : 0);
    if (!on) return;
    CDib ground;  // stays without pixels when there is no picture
    const int number = MapBackgroundNumber(CurrentScenario);
    CDib loaded;
    char path[32];
    std::snprintf(path, sizeof path, "data\\MBG%02d.png", number);
    // The tests stop at the first failure, so -1 is never loaded; scenario 3 gives 36 and loads
    // "data\MBG36.png".
    if (number >= 0 && loaded.Load(path) != 0 && ground.Create(loaded.GetWidth(), loaded.GetHeight(), 32, 0) != 0)
        ground.Blit(&loaded, 0, 0, 0);  // transparency lands on black
    SetGroundImage(&ground);            // the draw system keeps a copy of its own
}
