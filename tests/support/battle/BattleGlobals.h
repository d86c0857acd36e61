// The game's global battle state for one test: the unit, squad, character, mission and sortie
// tables, the tactical map and the battle services. The constructor keeps what they held and
// starts the test from empty tables (the characters as built into the program) and no map and
// no services; the destructor puts everything back, so tests of the turn cycle, the arrivals
// and the life cycle never see each other's units.
#pragma once

#include "battle/rules/BattleServices.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "campaign/tables/MissionTable.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SortiePairTable.h"
#include "party/tables/SquadTable.h"

namespace testsupport {

class BattleGlobals {
public:
    BattleGlobals()
        : m_units(BattleUnitTable),
          m_knights(KnightUnitTable),
          m_squads(SquadTable),
          m_characters(CharacterTable),
          m_missions(MissionTable),
          m_sortie(SortiePairTable),
          m_map(TheTacticalMap()),
          m_services(TheBattleServices()) {
        BattleUnitTable = {};
        KnightUnitTable = {};
        SquadTable = {};
        CharacterTable = BuiltInCharacterTable();
        MissionTable = {};
        SortiePairTable = {};
        TheTacticalMap().ReleaseArrays();
        TheBattleServices() = {};
    }
    ~BattleGlobals() {
        BattleUnitTable = m_units;
        KnightUnitTable = m_knights;
        SquadTable = m_squads;
        CharacterTable = m_characters;
        MissionTable = m_missions;
        SortiePairTable = m_sortie;
        TheTacticalMap() = m_map;
        TheBattleServices() = m_services;
    }
    BattleGlobals(const BattleGlobals&) = delete;
    BattleGlobals& operator=(const BattleGlobals&) = delete;

private:
    BattleUnitRows m_units;
    KnightUnitRows m_knights;
    SquadRows m_squads;
    CharacterRows m_characters;
    MissionRows m_missions;
    SortiePairs m_sortie;
    TacticalMap m_map;
    BattleServices m_services;
};

}  // namespace testsupport
