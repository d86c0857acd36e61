#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "campaign/tables/MissionTable.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SquadTable.h"
#include "platform/Messages.h"
#include "platform/RecordCodec.h"
#include "platform/Window.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/battle/BattleGlobals.h"
#include "tests/support/battle/BattleMapFixture.h"
#include "tools/FileRegistry.h"
#include "tools/PackWriter.h"

namespace {

constexpr std::uint8_t kPlayerMachine = 8;
constexpr std::uint8_t kEnemyMachine = 41;
constexpr std::size_t kSetUpBytes = 83968 + 2304 + 2448 + 16320;

// The tables of one battle set-up, as the pack entry holds them.
struct SetUpTables {
    BattleUnitRows units = {};
    SquadRows squads = {};
    MissionRows missions = {};
    CharacterRows characters = {};

    tools::Bytes Bytes() const {
        tools::Bytes b = rec::Encode(units);
        for (const tools::Bytes& part : {rec::Encode(squads), rec::Encode(missions), rec::Encode(characters)}) {
            b.insert(b.end(), part.begin(), part.end());
        }
        return b;
    }
};

UnitRecord ArrivedUnit(std::uint8_t machine, int x, int y) {
    UnitRecord u;
    u.machineType = machine;
    u.knight = 104;
    u.inBattle = 1;
    u.appeared = 1;
    u.hp = 20;
    u.maxHp = 20;
    u.cellX = x;
    u.cellY = y;
    return u;
}

class LoadScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        TheTacticalMap() = testsupport::FlatMap(20, 20);
        setUp.units[1] = ArrivedUnit(kPlayerMachine, 5, 5);
        setUp.units[80] = ArrivedUnit(kEnemyMachine, 12, 9);
        setUp.units[81] = ArrivedUnit(kEnemyMachine, 12, 9);  // the same cell: goes next to it
        setUp.units[82] = ArrivedUnit(kEnemyMachine, 3, 3);
        setUp.units[82].appeared = 0;  // still to arrive
        setUp.units[83] = ArrivedUnit(kEnemyMachine, 4, 4);
        setUp.units[83].destroyed = 1;
        setUp.squads[8].wait = 3;
        setUp.squads[8].members[0] = 80;
        setUp.missions[1].arrivalMode = 2;
        setUp.characters[104].enemy = 1;
        setUp.characters[200].face = 9;
        std::filesystem::create_directories(work.Path() / "data");
    }
    void WritePack(const std::vector<tools::Bytes>& entries) {
        tools::WriteFileBytes(work.Path() / "data" / "scndat.pck", tools::BuildPack(entries, true));
    }
    void ExpectTablesOf(const SetUpTables& s) {
        EXPECT_EQ(SquadTable, s.squads);
        EXPECT_EQ(MissionTable, s.missions);
        EXPECT_EQ(CharacterTable, s.characters);
    }

    testsupport::TempWorkDir work;
    testsupport::BattleGlobals globals;
    SetUpTables setUp;
};

// A full entry replaces the four tables, places every unit that has appeared and is alive (on
// its own cell, or the nearest free one), and starts the turn count again.
TEST_F(LoadScenarioTest, AFullEntryReplacesTheTablesAndPlacesTheUnits) {
    WritePack({{}, {}, {}, setUp.Bytes()});
    auto* control = new GameControl(nullptr);
    control->turn = 9;
    EXPECT_EQ(control->LoadScenario(3, 1, 0), 1);
    EXPECT_EQ(control->scenario, 3);
    EXPECT_EQ(control->turn, 0);
    ExpectTablesOf(setUp);
    const TacticalMap& map = TheTacticalMap();
    EXPECT_EQ(map.UnitAt(5, 5), 1);
    EXPECT_EQ(map.UnitAt(12, 9), 80);
    const UnitRecord& moved = BattleUnitTable[81];
    EXPECT_EQ(map.UnitAt(moved.cellX, moved.cellY), 81);
    EXPECT_EQ(std::abs(moved.cellX - 12) + std::abs(moved.cellY - 9) <= 2, true);  // right beside it
    EXPECT_EQ(map.UnitAt(3, 3), 0);                                                // not arrived
    EXPECT_EQ(map.UnitAt(4, 4), 0);                                                // destroyed
    plat::SendMessage(control->Handle(), plat::WM_CLOSE);
}

// A scenario without an entry keeps the tables as they are but still places the units and
// starts the count again; so does an entry that is shorter than a set-up, which is damage: no
// part of it is taken.
TEST_F(LoadScenarioTest, AMissingOrShortEntryChangesNoTable) {
    BattleUnitTable = setUp.units;
    SquadTable[2].wait = 7;
    const SquadRows squadsBefore = SquadTable;
    const CharacterRows charactersBefore = CharacterTable;
    tools::Bytes shortEntry = setUp.Bytes();
    shortEntry.resize(kSetUpBytes - 1);
    for (const auto& [name, entries] :
         std::vector<std::pair<const char*, std::vector<tools::Bytes>>>{{"no such entry", {{}, {}}},
                                                                        {"empty entry", {{}, {}, {}, {}}},
                                                                        {"short entry", {{}, {}, {}, shortEntry}}}) {
        SCOPED_TRACE(name);
        TheTacticalMap() = testsupport::FlatMap(20, 20);
        WritePack(entries);
        auto* control = new GameControl(nullptr);
        control->turn = 4;
        EXPECT_EQ(control->LoadScenario(3, 1, 0), 1);
        EXPECT_EQ(control->turn, 0);
        EXPECT_EQ(SquadTable, squadsBefore);
        EXPECT_EQ(CharacterTable, charactersBefore);
        EXPECT_EQ(TheTacticalMap().UnitAt(5, 5), 1);
        plat::SendMessage(control->Handle(), plat::WM_CLOSE);
    }
}

// An entry with a byte that names a row past its table is damage as well: no part of it is
// taken. The last row of every table is still in range.
TEST_F(LoadScenarioTest, AnEntryNamingARowPastItsTableChangesNoTable) {
    SquadTable[2].wait = 7;
    const SquadRows squadsBefore = SquadTable;
    const CharacterRows charactersBefore = CharacterTable;
    struct Case {
        const char* name;
        void (*spoil)(SetUpTables&);
        bool taken;
    };
    const Case cases[] = {
        {"the last row of each table",
         [](SetUpTables& s) {
             s.units[82].machineType = 127;
             s.units[82].knight = 254;
             s.units[82].weapons[9].weapon = 127;
             s.units[82].weapons[9].attachment = 127;
             s.units[82].magic[21] = 127;
             s.squads[63].missionRow = 16;
             s.squads[63].startPoint = 15;
         },
         true},
        {"a machine", [](SetUpTables& s) { s.units[80].machineType = 128; }, false},
        {"a knight",
         [](SetUpTables& s) {
             s.units[255] = ArrivedUnit(kEnemyMachine, 6, 6);
             s.units[255].knight = 255;
         },
         false},
        {"a weapon", [](SetUpTables& s) { s.units[1].weapons[0].weapon = 200; }, false},
        {"a weapon's attachment", [](SetUpTables& s) { s.units[1].weapons[7].attachment = 128; }, false},
        {"a magic", [](SetUpTables& s) { s.units[83].magic[12] = 255; }, false},
        {"a squad's mission row", [](SetUpTables& s) { s.squads[8].missionRow = 17; }, false},
        {"a squad's start point", [](SetUpTables& s) { s.squads[1].startPoint = 16; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SquadTable = squadsBefore;
        CharacterTable = charactersBefore;
        SetUpTables spoilt = setUp;
        c.spoil(spoilt);
        TheTacticalMap() = testsupport::FlatMap(20, 20);
        WritePack({{}, {}, {}, spoilt.Bytes()});
        auto* control = new GameControl(nullptr);
        EXPECT_EQ(control->LoadScenario(3, 1, 0), 1);
        if (c.taken) {
            ExpectTablesOf(spoilt);
        } else {
            EXPECT_EQ(SquadTable, squadsBefore);
            EXPECT_EQ(CharacterTable, charactersBefore);
        }
        plat::SendMessage(control->Handle(), plat::WM_CLOSE);
    }
}

// Without load, the set-up of a battle already in the tables is placed (skipPlacing 0) or left
// alone (skipPlacing 1, a restored battle whose map came with the save); the turn is kept.
TEST_F(LoadScenarioTest, WithoutLoadTheTablesStayAndPlacingIsOptional) {
    WritePack({{}, {}, {}, setUp.Bytes()});
    BattleUnitTable = setUp.units;
    for (const int skip : {0, 1}) {
        TheTacticalMap() = testsupport::FlatMap(20, 20);
        auto* control = new GameControl(nullptr);
        control->turn = 6;
        EXPECT_EQ(control->LoadScenario(4, 0, skip), 1);
        EXPECT_EQ(control->scenario, 4);
        EXPECT_EQ(control->turn, 6);
        EXPECT_EQ(TheTacticalMap().UnitAt(5, 5), skip ? 0 : 1) << skip;
        EXPECT_EQ(SquadTable, SquadRows{});
        plat::SendMessage(control->Handle(), plat::WM_CLOSE);
    }
}

// A unit with no free cell it may stand on within reach does not stay on another unit's cell,
// where the map would not know it: it waits off the map.
TEST_F(LoadScenarioTest, AUnitThatCannotBePlacedGoesOffTheMap) {
    TheTacticalMap() = testsupport::FlatMap(20, 20, 10, 0);  // kind 0: no machine may stand anywhere
    TheTacticalMap().SetGround(5, 5, 10, 1);
    BattleUnitTable = setUp.units;
    BattleUnitTable[2] = ArrivedUnit(kPlayerMachine, 5, 5);  // the one open cell is taken by unit 1
    auto* control = new GameControl(nullptr);
    control->LoadScenario(3, 0, 0);
    EXPECT_EQ(TheTacticalMap().UnitAt(5, 5), 1);
    for (const int n : {2, 80, 81}) {
        EXPECT_EQ(BattleUnitTable[static_cast<std::size_t>(n)].cellX, 0) << n;
        EXPECT_EQ(BattleUnitTable[static_cast<std::size_t>(n)].cellY, 0) << n;
    }
    plat::SendMessage(control->Handle(), plat::WM_CLOSE);
}

}  // namespace
