/*
 * Expands a short list of places and the constants they share into the full place table. One
 * builder supplies both the initial value and the reset, so the two states agree.
 */
#include "campaign/tables/PlaceTable.h"

namespace {

// Holds what differs between the built-in places; what they share is in the constants below.
struct BuiltInPlace {
    std::uint8_t row;
    std::uint8_t eventNumber;
    std::uint8_t unlockedScenario;  // 0 none
    std::uint8_t nextPlace;
};

// All three are the frontier village (name index 1) with one button position and picture.
constexpr BuiltInPlace kPlaces[] = {
    {1, 81, 0, 2},
    {2, 82, 3, 3},
    {3, 85, 4, 4},
};
constexpr std::uint8_t kVillageName = 1;
constexpr std::int32_t kVillageButtonX = 351;
constexpr std::int32_t kVillageButtonY = 383;
constexpr std::uint8_t kVillagePicture = 61;

}  // namespace

PlaceRows BuiltInPlaceTable() {
    PlaceRows table = {};
    for (const BuiltInPlace& p : kPlaces) {
        PlaceRecord& r = table[p.row];
        r.nameIndex = kVillageName;
        r.buttonX = kVillageButtonX;
        r.buttonY = kVillageButtonY;
        r.pictureNumber = kVillagePicture;
        r.eventNumber = p.eventNumber;
        // Place 2 unlocks scenario 3 in the first slot; the second slot stays 0.
        r.unlockedScenarios[0] = p.unlockedScenario;
        r.nextPlace = p.nextPlace;
    }
    return table;
}

PlaceRows PlaceTable = BuiltInPlaceTable();

void ResetPlaceTable() { PlaceTable = BuiltInPlaceTable(); }
