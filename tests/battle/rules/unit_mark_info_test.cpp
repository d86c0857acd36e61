/*
 * Checks what a GameControl reports about one unit for its marker. Each case writes a record into
 * row 90 of the global battle table, sets the controller's phase, and compares both the returned
 * kind of marker and the filled-in info. The answer depends on the record, its machine's table row
 * and the phase. At the end the same question goes through the scene service, which the controller
 * provides until it receives WM_CLOSE.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "battle/rules/GameControl.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/MachineTable.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "render/SceneServices.h"
#include "tests/support/battle/BattleGlobals.h"

namespace {

struct Mark {
    std::uint8_t kind, reserved;
    std::uint16_t hp;
    std::uint8_t hpState, points, hide, flags;
    bool operator==(const Mark&) const = default;
};
Mark Of(const UnitMarkerInfo& i) { return {i.kind, i.reserved, i.hp, i.hpState, i.points, i.hide, i.flags}; }
// GoogleTest finds this operator for failure messages. The casts to int matter because a
// std::uint8_t would be printed as a character.
std::ostream& operator<<(std::ostream& o, const Mark& m) {
    return o << int{m.kind} << "/" << m.hp << "/" << int{m.hpState} << "/" << int{m.points} << "/" << int{m.hide} << "/"
             << int{m.flags};
}

constexpr std::uint8_t kPlayerMachine = 8;
constexpr std::uint8_t kEnemyMachine = 41;

// The base unit passes each check for being shown: it has a knight, has appeared and its find
// state is 2. AP 12 and PP 7 differ on purpose, so the points in the info tell which of the two
// was read.
UnitRecord Unit(std::uint8_t machine) {
    UnitRecord u;
    u.machineType = machine;
    u.knight = 5;
    u.appeared = 1;
    u.hp = 50;
    u.maxHp = 100;
    u.ap = 12;
    u.pp = 7;
    u.findState = 2;
    return u;
}

// What the markers show of a unit: nothing, an enemy's bare marker, an identified enemy or a
// player unit in full, with the states and flags of its record.
TEST(UnitMarkInfoTest, WhatTheMarkerShows) {
    testsupport::BattleGlobals globals;
    // The controller registers itself with the scene services and stays there until the WM_CLOSE
    // at the end of the test.
    auto* control = new GameControl(nullptr);
    const std::uint8_t playerPicture = MachineTable[kPlayerMachine].picture;
    const std::uint8_t enemyPicture = MachineTable[kEnemyMachine].picture;
    // The picture is the kind in the info. If it were 0, a filled marker could not be told from an
    // empty one by that field.
    ASSERT_NE(playerPicture, 0);
    ASSERT_NE(enemyPicture, 0);
    struct Case {
        const char* name;
        std::uint8_t machine;
        std::function<void(UnitRecord&)> change;
        // In phase 4 a player unit shows its AP, 12; in phase 7, the enemy turn, it shows its PP,
        // 7.
        int phase;
        int answer;
        // The hit point state of a player unit is 2 up to and including 30 % and 5 from 31 %. An
        // identified enemy at 50 % has state 3 and shows no points.
        Mark info;
    };
    const Case cases[] = {
        {"player", kPlayerMachine, [](UnitRecord&) {}, 4, kMarkPlayerUnit, {playerPicture, 0, 50, 5, 12, 0, 0}},
        {"player in the enemy turn",
         kPlayerMachine,
         [](UnitRecord&) {},
         7,
         kMarkPlayerUnit,
         {playerPicture, 0, 50, 5, 7, 0, 0}},
        {"player at 30 %",
         kPlayerMachine,
         [](UnitRecord& u) { u.hp = 30; },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 30, 2, 12, 0, 0}},
        {"player at 31 %",
         kPlayerMachine,
         [](UnitRecord& u) { u.hp = 31; },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 31, 5, 12, 0, 0}},
        {"invisible",
         kPlayerMachine,
         [](UnitRecord& u) { u.invisibleTurns = 3; },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 50, 5, 12, 1, 0}},
        {"found under Danger Call wins",
         kPlayerMachine,
         [](UnitRecord& u) {
             // Invisibility alone gives hide value 1. With Danger Call running on a unit that has
             // been found the value is 3, and it replaces the 1.
             u.invisibleTurns = 3;
             u.dangerCallTurns = 2;
         },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 50, 5, 12, 3, 0}},
        {"Danger Call unseen",
         kPlayerMachine,
         [](UnitRecord& u) {
             // Danger Call has no effect on the hide value while the find state is 0.
             u.findState = 0;
             u.dangerCallTurns = 2;
         },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 50, 5, 12, 0, 0}},
        {"asleep, concealed, carrying",
         kPlayerMachine,
         [](UnitRecord& u) {
             // A bad condition sets bit 1, as being slowed or webbed does further down. Together
             // with concealment and a carried unit the flags are 1 + 4 + 8 = 13.
             u.asleep = 1;
             u.concealed = 1;
             u.carriedUnit = 3;
         },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 50, 5, 12, 0, 1 | 4 | 8}},
        {"slowed",
         kPlayerMachine,
         [](UnitRecord& u) { u.speed = 2; },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 50, 5, 12, 0, 1}},
        {"hasted is no condition",
         kPlayerMachine,
         [](UnitRecord& u) { u.speed = 1; },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 50, 5, 12, 0, 0}},
        {"armed reaction 19",
         kPlayerMachine,
         [](UnitRecord& u) {
             // The option sits in the third slot, so the search has to go past the empty ones
             // before it. Flag 2 needs both a fitting option number and the armed mark; the next
             // two cases each lack one of them.
             u.options[2].option = 19;
             u.options[2].armed = 1;
         },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 50, 5, 12, 0, 2}},
        {"armed option 25 does not count",
         kPlayerMachine,
         [](UnitRecord& u) {
             u.options[2].option = 25;
             u.options[2].armed = 1;
         },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 50, 5, 12, 0, 0}},
        {"option 27 not armed",
         kPlayerMachine,
         [](UnitRecord& u) { u.options[0].option = 27; },
         4,
         kMarkPlayerUnit,
         {playerPicture, 0, 50, 5, 12, 0, 0}},
        {"not appeared", kPlayerMachine, [](UnitRecord& u) { u.appeared = 0; }, 4, kMarkNone, {}},
        {"no knight", kPlayerMachine, [](UnitRecord& u) { u.knight = 0; }, 4, kMarkNone, {}},
        {"enemy seen",
         kEnemyMachine,
         [](UnitRecord& u) { u.webTurns = 1; },
         4,
         kMarkIdentifiedEnemy,
         {enemyPicture, 0, 50, 3, 0, 0, 1}},
        {"enemy sensed", kEnemyMachine, [](UnitRecord& u) { u.findState = 1; }, 4, kMarkUnidentifiedEnemy, {}},
        {"enemy unseen", kEnemyMachine, [](UnitRecord& u) { u.findState = 0; }, 4, kMarkNone, {}},
    };
    for (const Case& c : cases) {
        // The row is written afresh for each case, so no state is carried over from the one
        // before.
        BattleUnitTable[90] = Unit(c.machine);
        c.change(BattleUnitTable[90]);
        control->phase = static_cast<std::uint8_t>(c.phase);
        UnitMarkerInfo info;
        // For a unit without a marker the expected info is all zero, so the call has to clear the
        // 99 even when it answers that nothing is shown.
        info.kind = 99;  // filled afresh every time
        EXPECT_EQ(control->GetUnitMarkInfo(90, info), c.answer) << c.name;
        EXPECT_EQ(Of(info), c.info) << c.name;
    }
    UnitMarkerInfo info;
    // Unit numbers run from 1 to 255. Row 0 exists in the table but counts as no unit, and -1 and
    // 256 must be refused before the table is read.
    for (const int n : {0, -1, 256}) EXPECT_EQ(control->GetUnitMarkInfo(n, info), kMarkNone) << n;

    // The scene asks the controller for its markers while it exists.
    BattleUnitTable[90] = Unit(kPlayerMachine);
    // An assertion, not an expectation: calling the service on the next line while it is empty
    // would throw.
    ASSERT_TRUE(TheSceneServices().unitMarkInfo);
    EXPECT_EQ(TheSceneServices().unitMarkInfo(90, info), kMarkPlayerUnit);
    EXPECT_EQ(info.hp, 50);
    // SendMessage returns after the window has handled the message, so the service can be checked
    // right away. It has to be gone by then, or the scene would go on asking a closed controller.
    plat::SendMessage(control->Handle(), plat::WM_CLOSE);
    EXPECT_FALSE(TheSceneServices().unitMarkInfo);
}

}  // namespace
