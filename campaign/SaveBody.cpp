/*
 * Copies the game's state tables into one SaveBody and back again. Capture and commit are mirror
 * images: a field added to SaveBody needs a line in both, besides its place in Fields and the
 * offsets. The random state is the exception, as one saved value feeds two generators on the way
 * back.
 */
#include "campaign/SaveBody.h"

#include "app/Random.h"

std::unique_ptr<SaveBody> CaptureSaveBody() {
    // On the heap because the body holds roughly 169 KB of tables.
    auto body = std::make_unique<SaveBody>();
    body->freeTripleCount = FreeTripleCount;
    body->currentPlace = CurrentPlace;
    body->reservedWord50 = g_saveReservedWord50;
    body->currentScenario = CurrentScenario;
    body->reservedWord55 = g_saveReservedWord55;
    body->turnNumber = g_savedBattleTurn;
    body->randomState = g_randomState;
    body->stock = StockTable;
    body->characters = CharacterTable;
    body->knightUnits = KnightUnitTable;
    body->sortiePairs = SortiePairTable;
    body->reserved3 = g_reservedTable3;
    body->reserved14 = g_reservedTable14;
    body->reserved32 = g_reservedTable32;
    body->squads = SquadTable;
    body->battleUnits = BattleUnitTable;
    body->scenarioProgress = ScenarioProgressTable;
    body->missions = MissionTable;
    body->places = PlaceTable;
    body->eventFlags = EventFlagTable;
    body->domains = DomainTable;
    body->wins = WinTable;
    return body;
}

void CommitSaveBody(const SaveBody& body) {
    FreeTripleCount = body.freeTripleCount;
    CurrentPlace = body.currentPlace;
    g_saveReservedWord50 = body.reservedWord50;
    CurrentScenario = body.currentScenario;
    g_saveReservedWord55 = body.reservedWord55;
    g_savedBattleTurn = body.turnNumber;
    // A saved 0x00012345 gives the seed all 32 bits and the generator 0x2345.
    g_stockRefillSeed = body.randomState;
    g_randomState = static_cast<std::uint16_t>(body.randomState & 0xFFFF);
    StockTable = body.stock;
    CharacterTable = body.characters;
    KnightUnitTable = body.knightUnits;
    SortiePairTable = body.sortiePairs;
    g_reservedTable3 = body.reserved3;
    g_reservedTable14 = body.reserved14;
    g_reservedTable32 = body.reserved32;
    SquadTable = body.squads;
    BattleUnitTable = body.battleUnits;
    ScenarioProgressTable = body.scenarioProgress;
    MissionTable = body.missions;
    PlaceTable = body.places;
    EventFlagTable = body.eventFlags;
    DomainTable = body.domains;
    WinTable = body.wins;
}

// CommitSaveBody needs no reset beforehand, since it assigns each part of the body whole instead
// of merging rows.
void ResetSaveBodyTables() {
    ResetCampaignState();
    ResetStockTable();
    ResetCharacterTable();
    ResetUnitTables();
    ResetSortiePairTable();
    ResetSaveReservedTables();
    ResetSquadTable();
    ResetScenarioProgressTable();
    ResetMissionTable();
    ResetPlaceTable();
    ResetEventFlagTable();
}
