// What the scenario code (its data loads, the event message player and the built-in hooks)
// needs from the rest of the game: the player-facing output and the state of the running battle.
// The game's own host forwards to the main window, the sound manager, the message texts and the
// battle objects; tests install a fake to watch and steer the scenario code.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Types.h"

struct UnitRecord;

class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;

    // ---- output to the player (CP932 texts)
    // A modal notice the player dismisses.
    virtual void ShowNotice(const std::string& text) = 0;
    // The standard message window: kind, face of CharacterTable row `character`, height (-1 the
    // default) and a name plate of at most seven bytes. Returns the window's result.
    virtual int ShowMessage(const std::string& text, int kind, int character, int height, const std::string& name) = 0;
    // Text n of the message file.
    virtual std::string MessageText(int number) = 0;
    // Lets streamed sound refill its buffers during a long loop.
    virtual void PumpSound() = 0;
    // Plays the lines of an event of the scenario's message text, spoken for the unit (may be
    // null); the result of the last message window.
    virtual int PlayEvent(int event, UnitRecord* unit) = 0;

    // ---- the running battle (answers 0 when no battle runs)
    // 1 when unit number n (1-255) takes part, has appeared, is alive and stands on the map.
    virtual int IsUnitNumberOnMap(int unit) = 0;
    // 1 when the player's squads 1-3 are beaten: no main unit up to highestUnit on the map and,
    // with flag set, no member still to come.
    virtual int CheckSortieSquads(int highestUnit, int flag) = 0;
    // The lowest unit number among a squad's members (SquadTable row): type 0 all, 1 those on
    // the map, 2 those not on the map; 0 when none.
    virtual int LowestUnitInSquad(int squad, int type) = 0;
    // The unit number on a map cell, 0 for none.
    virtual int UnitAtCell(int x, int y) = 0;
    // The battle controller's turn number.
    virtual int TurnNumber() = 0;
    // The neighbouring cell in direction 0-5.
    virtual plat::POINT Neighbour(plat::POINT cell, int direction) = 0;
    // Durability of the obstacle on a cell (0: none, or destroyed), and setting it.
    virtual int ObstacleDurability(plat::POINT cell) = 0;
    virtual void SetObstacleDurability(plat::POINT cell, std::uint8_t durability) = 0;
    // Centres the battle map view on a cell.
    virtual void ScrollToCell(plat::POINT cell) = 0;
    // Draws frames for ms milliseconds.
    virtual void Wait(int ms) = 0;
    // Plays effect animation id at a cell, and waits until every animation has ended.
    virtual void PlayAnimation(int id, plat::POINT cell) = 0;
    virtual void WaitAnimations() = 0;
    // Asks the draw system to rebuild the map's obstacle objects at the next frame.
    virtual void MarkObjectsDirty() = 0;
};

// The host in use: the one installed last, else the game's own.
ScenarioHost& TheScenarioHost();

// Installs a host (null: the game's own again) and returns the one installed before.
ScenarioHost* SetScenarioHost(ScenarioHost* host);
