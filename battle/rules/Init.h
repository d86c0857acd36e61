// CInit: the hidden window of a battle that loads its tactical map and gives the player units
// their battle-start values. The battle set-up creates it with the other battle windows; it
// frees itself when its window is closed (WM_CLOSE).
#pragma once

#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "platform/Types.h"
#include "platform/Window.h"

class CInit : public plat::Window {
public:
    // The window is a child of the main window (parent 0 without one). The map is the one the
    // battle reads: TheTacticalMap() in the game, a test's own map in tests.
    explicit CInit(plat::HWND parent, TacticalMap& map = TheTacticalMap());
    ~CInit() override;

    // Binds the hooks of scenario n first (the scenario control's answer 0 refuses the map
    // before any file is opened), then loads map n (LoadMapFiles). 1 on success, 0 on failure;
    // the caller ends the program on 0.
    int LoadTacticalMap(int n);

    // The battle-start values of the player units of the manager's unit table: units 1-79 that
    // take part, of the triples (rows 1-72) only the main units 1, 4, ..., 70. Each gets its
    // hit points (ValueStrSpi x the machine's HP factor / 10, at most 65,535), its action and
    // reaction points at their maximum, the machine's supply, its sorcery and divine values and
    // its three option pools (each kept as a byte). Other members and the enemy keep what they
    // were given.
    static void InitBattleUnits(const CUnitData& units);
    // Those values for one unit of the manager's unit table (the scenario data gives its enemy
    // units the same start values).
    static void InitBattleUnit(UnitRecord& unit, const CUnitData& units);
    // The three option pools of those values alone.
    static void InitOptionPoints(UnitRecord& unit, const CUnitData& units);

protected:
    void OnFinalRelease() override;

private:
    TacticalMap& m_map;
};
