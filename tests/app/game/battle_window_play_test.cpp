// The player's turn of the drill played in the game's real window on a virtual X display, by a
// player who only sees the window and uses the mouse (XvfbBattlePlayer.h). Runs only under
// scripts/xvfb_window_check.sh (ctest's XvfbBattlePlayCheck), which starts the display.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "app/ListMenu.h"
#include "app/MainWindow.h"
#include "app/ScrollList.h"
#include "app/game/DeveloperStart.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/PlayerWindow.h"
#include "render/QZDraw.h"
#include "tests/app/game/CellsOnScreen.h"
#include "tests/app/game/XvfbBattlePlayer.h"
#include "tests/support/TempSettingsDir.h"

namespace {

#if VRX_HAVE_X11

using testsupport::Blue;
using testsupport::CellId;
using testsupport::CellsOnScreen;
using testsupport::Red;

// The drill, asked for by the developer's start.
class XvfbPlay : public testsupport::XvfbBattlePlayer {
protected:
    testsupport::ScopedEnv start{kStartBattleVariable, "3"};
};

// A cell the unit can reach by the move's marks, two or more cells away (so the move asks its
// question), with no unit on it.
std::optional<plat::POINT> ReachableCellAway(const PlayerWindow& player, const UnitRecord& u) {
    if (!player.moveCosts) return std::nullopt;
    std::optional<plat::POINT> best;
    for (int y = 1; y < TheTacticalMap().height - 1; ++y)
        for (int x = 1; x < TheTacticalMap().width - 1; ++x) {
            const CellState* s = TheTacticalMap().StateAt(x, y);
            const MoveCostEntry* e = player.moveCosts->Entry(x, y);
            if (s == nullptr || e == nullptr || s->mark == 0 || e->state != kMoveDestination) continue;
            if (TheTacticalMap().UnitAt(x, y) != 0) continue;
            const int d = CHexMap::Distance({x, y}, {u.cellX, u.cellY});
            if (d >= 2 && d <= 3 && !best) best = plat::POINT{x, y};
        }
    return best;
}

// The player's turn of the drill in the window: a click on an own unit opens its command menu
// with the unit's commands, the move command shows the range layer over the reachable cells,
// and a click on one of them moves the unit there, after the move's question answered yes.
TEST_F(XvfbPlay, AClickOnAnOwnUnitOpensItsMenuAndTheMoveGoesWhereClicked) {
    MainWindow& mw = Start();
    int n = 0;
    plat::POINT from{}, to{}, menuAt{};
    std::vector<std::uint32_t> before, menu, range, after;
    CommandList commands;
    const ScrollList* menuList = nullptr;

    Then([&] { return PlayersTurnIdle(); },
         [&] {
             // The first unit of the party on the map that may move.
             for (int k = 1; k < 80 && n == 0; ++k) {
                 const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(k)];
                 if (u.machineType != 0 && mw.m_unitData->IsOnMap(u) && mw.m_unitData->IsEnemySide(u) == 0 &&
                     (u.blockMask & 1) == 0)
                     n = k;
             }
             ASSERT_NE(n, 0) << "no unit of the party on the map";
             UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
             from = {u.cellX, u.cellY};
             mw.m_playerWindow->BuildCommandList(u, commands);
             ASSERT_FALSE(commands.ids.empty());
             ASSERT_TRUE(BringIntoView(from));
             // The pointer rests off the map, so no highlight is in the shot before.
             apptest::MovePointer(mw, 400, 590);
         });
    Then([] { return true; }, [&] { before = Grab("player_turn_before.png"); });
    Then([] { return true; },
         [&] {
             const std::optional<plat::POINT> p = ScreenPointOf(from);
             ASSERT_TRUE(p);
             menuAt = *p;
             ClickCell(from);
         });
    // The command menu opens at the click with the unit's commands.
    Then([&] { return mw.m_popupLevel > 0 && !mw.m_scrollLists.empty(); },
         [&] {
             menuList = mw.m_scrollLists.back();
             ASSERT_EQ(menuList->rows, static_cast<int>(commands.ids.size()));
         });
    Then([] { return true; },
         [&] {
             menu = Grab("player_turn_menu.png");
             const ListMenuLayout l = LayOutListMenu(menuAt.x, menuAt.y, commands.names, 10, 10, 12, nullptr);
             EXPECT_EQ(menuList->boxLeft, l.rect.left);
             EXPECT_EQ(menuList->boxTop, l.rect.top);
             // Each row shown shows text on its band; the move rows' band is tinted blue.
             ASSERT_EQ(l.shownRows, std::min<int>(10, static_cast<int>(commands.ids.size())));
             for (std::size_t r = 0; r < static_cast<std::size_t>(l.shownRows); ++r) {
                 SCOPED_TRACE(r);
                 int changed = 0, bluish = 0, total = 0;
                 const int top = l.rect.top + l.rowOffset.y + static_cast<int>(r) * l.rowHeight;
                 for (int y = top; y < top + l.rowHeight; ++y)
                     for (int x = l.rect.left + l.rowOffset.x; x < l.rect.left + l.rowOffset.x + l.textWidth; ++x) {
                         const std::uint32_t c = At(menu, {x, y});
                         changed += c != At(before, {x, y});
                         bluish += Blue(c) > Red(c) + 40;
                         ++total;
                     }
                 EXPECT_GT(changed, total / 2) << "the menu covers the map";
                 if (command::IsMove(commands.ids[r])) {
                     EXPECT_GT(bluish, total / 3) << "a move row's band";
                 }
             }
         });
    // The move row: the range layer over the reachable cells.
    Then([] { return true; },
         [&] {
             std::size_t row = 0;
             while (row < commands.ids.size() && commands.ids[row] != command::kCombatMove) ++row;
             ASSERT_LT(row, commands.ids.size()) << "the combat move is offered";
             ClickRow(*menuList, static_cast<int>(row));
         });
    Then([&] { return mw.m_popupLevel == 0 && mw.m_playerWindow->pendingCommand == command::kCombatMove; },
         [&] {
             ASSERT_TRUE(mw.m_playerWindow->moveCosts);
             apptest::MovePointer(mw, 400, 590);
         });
    Then([] { return true; },
         [&] {
             range = Grab("player_turn_range.png");
             // Cells in view: the reachable ones turn bluer under the layer, the others stay.
             const MoveCostMap& costs = *mw.m_playerWindow->moveCosts;
             const std::map<int, plat::POINT> onScreen = CellsOnScreen(*g_draw);
             int reachable = 0, tinted = 0, other = 0, same = 0;
             for (int y = 1; y < TheTacticalMap().height - 1; ++y)
                 for (int x = 1; x < TheTacticalMap().width - 1; ++x) {
                     if (CHexMap::Distance({x, y}, from) > 8 || TheTacticalMap().UnitAt(x, y) != 0) continue;
                     const auto p = onScreen.find(CellId({x, y}));
                     if (p == onScreen.end()) continue;
                     const std::uint32_t was = At(before, p->second), now = At(range, p->second);
                     if (costs.Entry(x, y)->state == kMoveDestination && TheTacticalMap().StateAt(x, y)->mark != 0) {
                         ++reachable;
                         tinted += Blue(now) > Blue(was) && Red(now) < Red(was);
                     } else {
                         ++other;
                         same += now == was;
                     }
                 }
             EXPECT_GT(reachable, 5);
             EXPECT_GT(tinted, reachable * 9 / 10) << "the range layer over the reachable cells";
             EXPECT_GT(other, 5);
             EXPECT_GT(same, other * 9 / 10) << "no layer over the cells out of reach";
             const std::optional<plat::POINT> target = ReachableCellAway(*mw.m_playerWindow, BattleUnitTable[n]);
             ASSERT_TRUE(target);
             to = *target;
             ClickCell(to);
         });
    // The move's question is answered yes by its button; the unit walks there.
    Then(
        [&] {
            return !mw.m_playerWindow->MoveRunning() && BattleUnitTable[n].cellX == to.x &&
                   BattleUnitTable[n].cellY == to.y && mw.m_messageAnswer != kNoAnswer;
        },
        [&] { ClickCell(to, Button3); });
    // The right click ends the move command: no marks and no layer are left.
    Then([&] { return mw.m_playerWindow->pendingCommand == 0; }, [&] { apptest::MovePointer(mw, 400, 590); });
    Then([] { return true; }, [&] { after = Grab("player_turn_after.png"); });

    ASSERT_TRUE(game->RunUntil([&] { return Done() || HasFatalFailure(); }, std::chrono::seconds(90)))
        << "stopped before step " << next;
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(TheTacticalMap().UnitAt(to.x, to.y), n);
    EXPECT_EQ(TheTacticalMap().UnitAt(from.x, from.y), 0);
    EXPECT_GE(boxesAnswered, 2) << "the turn's notice and the move's question";
    // The unit's picture left its cell and stands on the new one.
    const auto changedAround = [&](plat::POINT cell) {
        const std::optional<plat::POINT> p = ScreenPointOf(cell);
        int n = 0;
        if (!p) return -1;
        for (int y = p->y - 12; y <= p->y + 4; ++y)
            for (int x = p->x - 8; x <= p->x + 8; ++x) n += At(after, {x, y}) != At(before, {x, y});
        return n;
    };
    EXPECT_GT(changedAround(from), 20);
    EXPECT_GT(changedAround(to), 20);
}

#else
TEST(XvfbPlay, NeedsXlib) { FAIL() << "built without Xlib: the window cannot be played"; }
#endif

}  // namespace
