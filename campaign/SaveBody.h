// The body of the save image: every state table of the campaign, the party and the battle in
// the order the image stores them, starting at byte 48 of the image. Building an image copies
// the tables into a SaveBody and writes it; applying one reads a SaveBody and copies it back
// only when the whole body was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "battle/rules/UnitTables.h"
#include "campaign/SaveReservedTables.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/EventFlagTable.h"
#include "campaign/tables/MissionTable.h"
#include "campaign/tables/PlaceTable.h"
#include "campaign/tables/ScenarioProgressTable.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SortiePairTable.h"
#include "party/tables/SquadTable.h"
#include "party/tables/StockTable.h"
#include "platform/RecordCodec.h"

// Absolute offsets of the body's parts inside the image.
namespace save_offset {
inline constexpr std::size_t kBody = 48;
inline constexpr std::size_t kFreeTripleCount = 48;
inline constexpr std::size_t kCurrentPlace = 49;
inline constexpr std::size_t kReservedWord50 = 50;
inline constexpr std::size_t kCurrentScenario = 54;
inline constexpr std::size_t kReservedWord55 = 55;
inline constexpr std::size_t kTurnNumber = 59;
inline constexpr std::size_t kRandomState = 63;
inline constexpr std::size_t kStock = 67;
inline constexpr std::size_t kCharacters = 2787;
inline constexpr std::size_t kKnightUnits = 19107;
inline constexpr std::size_t kSortiePairs = 40427;
inline constexpr std::size_t kReserved3 = 40459;
inline constexpr std::size_t kReserved14 = 40510;
inline constexpr std::size_t kReserved32 = 40986;
inline constexpr std::size_t kSquads = 41530;
inline constexpr std::size_t kBattleUnits = 43834;
inline constexpr std::size_t kScenarioProgress = 127802;
inline constexpr std::size_t kMissions = 128834;
inline constexpr std::size_t kPlaces = 131282;
inline constexpr std::size_t kEventFlags = 168146;
inline constexpr std::size_t kDomains = 168926;
inline constexpr std::size_t kWins = 168929;
inline constexpr std::size_t kEnd = 169445;
}  // namespace save_offset

struct SaveBody {
    static constexpr std::size_t kWireSize = save_offset::kEnd - save_offset::kBody;  // 169,397

    std::uint8_t freeTripleCount = 0;
    std::uint8_t currentPlace = 0;
    std::int32_t reservedWord50 = 0;
    std::uint8_t currentScenario = 0;
    std::int32_t reservedWord55 = 0;
    std::int32_t turnNumber = 0;
    std::uint32_t randomState = 0;  // the 16-bit generator state, widened
    StockRecord stock = {};
    CharacterRows characters = {};
    KnightUnitRows knightUnits = {};
    SortiePairs sortiePairs = {};
    ReservedRows3 reserved3 = {};
    ReservedRows14 reserved14 = {};
    ReservedRows32 reserved32 = {};
    SquadRows squads = {};
    BattleUnitRows battleUnits = {};
    ScenarioProgressRows scenarioProgress = {};
    MissionRows missions = {};
    PlaceRows places = {};
    EventFlagRows eventFlags = {};
    DomainValues domains = {};
    WinValues wins = {};

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.freeTripleCount);
        v(r.currentPlace);
        v(r.reservedWord50);
        v(r.currentScenario);
        v(r.reservedWord55);
        v(r.turnNumber);
        v(r.randomState);
        v(r.stock);
        v(r.characters);
        v(r.knightUnits);
        v(r.sortiePairs);
        v(r.reserved3);
        v(r.reserved14);
        v(r.reserved32);
        v(r.squads);
        v(r.battleUnits);
        v(r.scenarioProgress);
        v(r.missions);
        v(r.places);
        v(r.eventFlags);
        v(r.domains);
        v(r.wins);
    }
};

// Each part fills exactly the gap to the next offset, and the parts fill the body.
namespace save_offset {
inline constexpr bool kLayoutAddsUp =
    kCurrentPlace - kFreeTripleCount == 1 && kReservedWord50 - kCurrentPlace == 1 &&
    kCurrentScenario - kReservedWord50 == 4 && kReservedWord55 - kCurrentScenario == 1 &&
    kTurnNumber - kReservedWord55 == 4 && kRandomState - kTurnNumber == 4 && kStock - kRandomState == 4 &&
    kCharacters - kStock == rec::CountedSize<StockRecord>() &&
    kKnightUnits - kCharacters == rec::CountedSize<CharacterRows>() &&
    kSortiePairs - kKnightUnits == rec::CountedSize<KnightUnitRows>() &&
    kReserved3 - kSortiePairs == rec::CountedSize<SortiePairs>() &&
    kReserved14 - kReserved3 == rec::CountedSize<ReservedRows3>() &&
    kReserved32 - kReserved14 == rec::CountedSize<ReservedRows14>() &&
    kSquads - kReserved32 == rec::CountedSize<ReservedRows32>() &&
    kBattleUnits - kSquads == rec::CountedSize<SquadRows>() &&
    kScenarioProgress - kBattleUnits == rec::CountedSize<BattleUnitRows>() &&
    kMissions - kScenarioProgress == rec::CountedSize<ScenarioProgressRows>() &&
    kPlaces - kMissions == rec::CountedSize<MissionRows>() && kEventFlags - kPlaces == rec::CountedSize<PlaceRows>() &&
    kDomains - kEventFlags == rec::CountedSize<EventFlagRows>() &&
    kWins - kDomains == rec::CountedSize<DomainValues>() && kEnd - kWins == rec::CountedSize<WinValues>();
}  // namespace save_offset
static_assert(save_offset::kLayoutAddsUp, "a save image part does not fill its place");
static_assert(rec::CountedSize<SaveBody>() == SaveBody::kWireSize);

// The current tables (the random state from the game's generator).
std::unique_ptr<SaveBody> CaptureSaveBody();

// Puts every table back from the body; the random state's 32 bits become the stock-refill seed
// and its low 16 bits the generator state.
void CommitSaveBody(const SaveBody& body);

// Every table of the body back to its state at program start (the generators untouched).
void ResetSaveBodyTables();
