// The drill played in the game's real window from its first turn to its end, by a player who only
// sees the window and uses the mouse (XvfbBattlePlayer.h): in each of the player's turns the
// units that can shoot at a found enemy do so through the command menu, the weapon picker and a
// click on the target, the view is brought to them by a press on the minimap, and the end-turn
// button ends the turn; in the enemy's turns every reaction panel is answered by its pass button.
// The generator is seeded, so the battle goes the same way each time. The end is checked as the
// player and the file system see it: the result files written and the title back on the screen.
// Runs only under scripts/xvfb_window_check.sh (ctest's XvfbBattleToItsEndCheck).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "app/MainWindow.h"
#include "app/Random.h"
#include "app/ScrollList.h"
#include "app/game/DeveloperStart.h"
#include "battle/rules/AttackCost.h"
#include "battle/rules/CellList.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/rules/WeaponReady.h"
#include "battle/turns/AllMap.h"
#include "battle/turns/BattlePickers.h"
#include "battle/turns/MeleeExchange.h"
#include "battle/turns/PickerRows.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsScreen.h"
#include "platform/UserFiles.h"
#include "render/QZDraw.h"
#include "tests/app/game/XvfbBattlePlayer.h"
#include "tests/support/TempSettingsDir.h"

namespace {

#if VRX_HAVE_X11

using testsupport::MiddleOf;
using testsupport::ShownControl;

constexpr std::uint16_t kBattleSeed = 0x1234;
// The whole battle's time, well inside ctest's limit for it.
constexpr std::chrono::seconds kPlayTime{240};
// Shots the player takes in one turn at most, so a turn stays short.
constexpr int kShotsPerTurn = 2;
// Ticks (32 ms) a view the minimap was pressed for may take to show.
constexpr int kViewTicks = 60;
// The farthest shot taken: the view centred between the two shows both with room to spare.
constexpr int kFarthestShot = 6;
// The reaction panels' pass buttons: of the attacked unit's answer and of the reacting unit's
// weapon or spell (one id), and of the pick of a reacting unit.
constexpr std::uint16_t kPassId = 1190;
constexpr std::uint16_t kReactorPassId = 1348;

// A shot the player can take now: the unit, its weapon slot and the found enemy's cell.
struct Shot {
    int shooter = 0;
    int slot = 0;
    plat::POINT target{};
};

// The weapon picker's list and row that show the slot: the hand rows (right or both hands, then
// the left), then the stowed weapons in slot order.
std::pair<std::uint16_t, int> PickerRowOf(const UnitRecord& u, int slot) {
    const std::uint8_t hand = u.weapons[static_cast<std::size_t>(slot)].hand;
    if (hand == 1 || hand == 3) return {CAttackSelect::kHandListId, 0};
    if (hand == 2) return {CAttackSelect::kHandListId, 1};
    int row = 0;
    for (int s = 0; s < slot; ++s) {
        const WeaponSlot& w = u.weapons[static_cast<std::size_t>(s)];
        if (w.weapon != 0 && w.hand == 0) ++row;
    }
    return {CAttackSelect::kStowListId, row};
}

// The first shot in row order of a unit of the party that is offered the attack, at a found
// enemy among its weapon's targets (no farther than kFarthestShot) that it can pay for, with
// the picker's row usable; the shortest such shot of that unit.
std::optional<Shot> NextShot(MainWindow& mw) {
    GameControl& control = *mw.m_gameControl;
    const CUnitData& units = *mw.m_unitData;
    for (int n = 1; n < 80; ++n) {
        UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        if (u.machineType == 0 || units.IsOnMap(u) == 0 || units.IsEnemySide(u) != 0) continue;
        CommandList commands;
        mw.m_playerWindow->BuildCommandList(u, commands);
        if (std::find(commands.ids.begin(), commands.ids.end(), command::kAttack) == commands.ids.end()) continue;
        std::optional<Shot> best;
        int bestDistance = 0;
        for (int slot = 0; slot < UnitRecord::kWeaponSlots; ++slot) {
            WeaponSlot& weapon = u.weapons[static_cast<std::size_t>(slot)];
            if (weapon.weapon == 0 || IsWeaponReady(u, slot) == 0) continue;
            const int rowCost = PickerAttackCost(GetAttackCost(u, &weapon, units.WeaponOf(weapon.weapon).minRange));
            if (!IsWeaponRowUsable(u, true, rowCost, true, control.CanWeaponReach(u, nullptr, slot) != 0)) continue;
            const std::unique_ptr<CCellList> cells = control.GetWeaponTargets(u, weapon);
            for (const CellRecord* r : cells->Records()) {
                const int other = TheTacticalMap().UnitAt(r->x, r->y);
                if (other == 0) continue;
                const UnitRecord& target = BattleUnitTable[static_cast<std::size_t>(other)];
                if (units.IsEnemySide(target) == 0 || target.findState == 0) continue;
                const int distance = CHexMap::Distance({u.cellX, u.cellY}, r->Point());
                if (distance > kFarthestShot || GetAttackCost(u, &weapon, distance) > u.ap) continue;
                if (!best || distance < bestDistance) {
                    best = Shot{n, slot, r->Point()};
                    bestDistance = distance;
                }
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Light ink of a title button's label on its darker face.
bool Cream(std::uint32_t c) { return ((c >> 16) & 0xFF) > 220 && ((c >> 8) & 0xFF) > 210 && (c & 0xFF) > 180; }

class XvfbPlayToTheEnd : public testsupport::XvfbBattlePlayer {
protected:
    MainWindow& Window() { return game->Window(); }
    UnitRecord& Unit(int n) { return BattleUnitTable[static_cast<std::size_t>(n)]; }

    // The turn's next step: a waiting player's turn (a new one) or the battle's end.
    void AwaitTurn() {
        Then([this] { return Window().m_inBattle == 0 || (PlayersTurnIdle() && Window().m_gameControl->turn > turn); },
             [this] {
                 if (Window().m_inBattle == 0) return;  // the end's steps follow
                 turn = Window().m_gameControl->turn;
                 ++turnsPlayed;
                 shotsThisTurn = 0;
                 if (firstTurn.empty()) firstTurn = Grab("drill_first_turn.png");
                 ShootOrEndTurn();
             },
             "a player's turn or the battle's end");
    }

    void ShootOrEndTurn() {
        const std::optional<Shot> shot = shotsThisTurn < kShotsPerTurn ? NextShot(Window()) : std::nullopt;
        if (shot) {
            ++shotsThisTurn;
            ShowBoth(*shot);
        } else {
            EndTurn();
        }
    }

    // The end-turn button, its question answered yes; then the next turn.
    void EndTurn() {
        const GuiControl* button = ShownControl(CTacticsScreen::kEndTurnId);
        ASSERT_NE(button, nullptr) << "no end-turn button in turn " << turn;
        const plat::POINT p = MiddleOf(button->rect);
        apptest::ClickWindow(Window(), p.x, p.y);
        AwaitTurn();
    }

    // The minimap is pressed at the cell between the shooter and its target, and the shot goes
    // on once both show.
    void ShowBoth(const Shot& shot) {
        const UnitRecord& u = Unit(shot.shooter);
        const plat::POINT middle{(u.cellX + shot.target.x) / 2, (u.cellY + shot.target.y) / 2};
        const GuiControl* minimap = ShownControl(CTacticsScreen::kMinimapId);
        ASSERT_NE(minimap, nullptr) << "no minimap in turn " << turn;
        ASSERT_NE(Window().m_allMap, nullptr);
        const plat::POINT panel = Window().m_allMap->CellToPanel(middle.x, middle.y);
        // MainWindow::MinimapPressPoint reversed: the press reads the panel's rows from its foot.
        const plat::POINT press{panel.x + 602, 586 - (CAllMap::kSquare - panel.y)};
        apptest::ClickWindow(Window(), press.x, press.y);
        viewTicks = 0;
        Then(
            [this, shot] {
                if (++viewTicks > kViewTicks) return true;
                const std::map<int, plat::POINT> points = ClickableCells();
                return points.count(testsupport::CellId(From(shot))) != 0 &&
                       points.count(testsupport::CellId(shot.target)) != 0;
            },
            [this, shot] {
                const std::map<int, plat::POINT> points = ClickableCells();
                const auto from = points.find(testsupport::CellId(From(shot)));
                const auto to = points.find(testsupport::CellId(shot.target));
                ASSERT_TRUE(from != points.end() && to != points.end())
                    << "turn " << turn << ": the shooter and its target not both in view after the minimap's press";
                if (!aim.empty()) {
                    Fire(shot, from->second, to->second);
                    return;
                }
                // The first shot's view is kept before the aim, the pointer off the map.
                apptest::MovePointer(Window(), 400, 590);
                Then([] { return true; },
                     [this, shot, from = from->second, to = to->second] {
                         beforeAim = Grab("drill_attack_view.png");
                         Fire(shot, from, to);
                     });
            },
            "the view over the shooter and its target");
    }

    plat::POINT From(const Shot& shot) { return {Unit(shot.shooter).cellX, Unit(shot.shooter).cellY}; }

    // The shooter's menu, its attack row, the weapon's row in the picker, then the target.
    void Fire(const Shot& shot, plat::POINT from, plat::POINT to) {
        MainWindow& mw = Window();
        ClickCellAt(From(shot), from);
        Then([&mw] { return mw.m_popupLevel > 0 && !mw.m_scrollLists.empty(); },
             [this, shot] {
                 CommandList commands;
                 Window().m_playerWindow->BuildCommandList(Unit(shot.shooter), commands);
                 const auto row = std::find(commands.ids.begin(), commands.ids.end(), command::kAttack);
                 ASSERT_NE(row, commands.ids.end());
                 ClickRow(*Window().m_scrollLists.back(), static_cast<int>(row - commands.ids.begin()));
             },
             "the shooter's command menu");
        const auto [listId, row] = PickerRowOf(Unit(shot.shooter), shot.slot);
        Then([listId = listId] { return ShownControl(listId) != nullptr; },
             [listId = listId, row = row, this] {
                 const GuiControl* list = ShownControl(listId);
                 const int height = listId == CAttackSelect::kHandListId ? list->Height() / 2 : list->Height() / 6;
                 apptest::ClickWindow(Window(), list->rect.left + 40, list->rect.top + row * height + height / 2);
             },
             "the weapon picker");
        Then(
            [&mw] {
                return mw.m_popupLevel == 0 && mw.m_pumpDepth == 0 && mw.m_messageAnswer != kNoAnswer &&
                       mw.m_playerWindow->pendingCommand == command::kAttack && mw.m_playerWindow->targetCells;
            },
            [this, shot, to] {
                apBefore = Unit(shot.shooter).ap;
                if (aim.empty()) {
                    apptest::MovePointer(Window(), 400, 590);
                    const std::map<int, plat::POINT> points = ClickableCells();
                    for (const CellRecord* r : Window().m_playerWindow->targetCells->Records())
                        if (const auto p = points.find(testsupport::CellId(r->Point())); p != points.end())
                            marked.push_back(p->second);
                    aim = Grab("drill_attack_aim.png");
                }
                ClickCellAt(shot.target, to);
            },
            "the weapon's targets marked");
        // The attack's question is answered yes; the shot is paid once it has been fired.
        Then(
            [this, &mw, shot] {
                const UnitRecord& u = Unit(shot.shooter);
                return (u.ap < apBefore || mw.m_unitData->IsOnMap(u) == 0) && mw.m_popupLevel == 0 &&
                       mw.m_pumpDepth == 0 && mw.m_messageAnswer != kNoAnswer;
            },
            [this, shot, to] {
                ++shots;
                if (afterShot.empty()) afterShot = Grab("drill_attack_after.png");
                if (Window().m_playerWindow->pendingCommand != 0) {
                    // More targets while AP last: the right button ends the command.
                    ClickCellAt(shot.target, to, Button3);
                    Then([this] { return Window().m_playerWindow->pendingCommand == 0; }, [] {},
                         "the attack ended by the right button");
                }
                Then([this] { return PlayersTurnIdle(); }, [this] { ShootOrEndTurn(); }, "the turn idle again");
            },
            "the shot fired");
    }

    testsupport::ScopedEnv start{kStartBattleVariable, "3"};
    // Frames go out as they come, as in the other whole battles the tests play: a paced one takes
    // twice as long, longer than a sanitizer build's run may take.
    testsupport::ScopedEnv unpaced{"VRX_FRAME_PACING", "0"};
    int turn = 0;
    int turnsPlayed = 0;
    int shotsThisTurn = 0;
    int shots = 0;
    int viewTicks = 0;
    int apBefore = 0;
    std::vector<plat::POINT> marked;  // the first aim's target cells on the screen
    std::vector<std::uint32_t> firstTurn, beforeAim, aim, afterShot, lastBattleBox, title;
};

TEST_F(XvfbPlayToTheEnd, TheDrillIsPlayedByClicksToItsEndAndTheTitleFollows) {
    g_randomState = kBattleSeed;
    const std::filesystem::path resultFile = plat::UserFilePath("Command.VRC");
    const std::filesystem::path image = plat::UserFilePath("savedata.tmp");
    ASSERT_FALSE(std::filesystem::exists(resultFile));
    panelAnswers = {kPassId, kReactorPassId, CAtkDlg::kButtonId};
    MainWindow& mw = Start();
    // The last box of the battle, kept as it showed: the end's own message over the map.
    beforeAnswer = [&mw, this] {
        if (mw.m_inBattle != 0) lastBattleBox = apptest::GrabWindow(mw);
    };

    AwaitTurn();
    // The title follows the battle; a few frames reach the server before its shot.
    int settle = 0;
    Then(
        [&] {
            return mw.m_inBattle == 0 && g_guiManager != nullptr && g_guiManager->m_controls.size() == 3 &&
                   mw.m_messageAnswer != kNoAnswer && ++settle > 10;
        },
        [&] { title = Grab("drill_end_title.png"); }, "the title after the battle");

    PlayWithin(kPlayTime);
    ASSERT_TRUE(game->RunUntil([&] { return Done() || HasFatalFailure(); }, kPlayTime))
        << StoppedAt() << " in turn " << turn;
    ASSERT_FALSE(HasFatalFailure()) << StoppedAt();

    // The battle ran turns until the drill's hooks ended it, and shots were fired in it.
    EXPECT_GE(turnsPlayed, 2);
    EXPECT_GE(shots, 1) << "no shot in " << turnsPlayed << " turns";
    // The end as the file system sees it: {0 the battle ended, 0 won or 1 lost} and the image.
    const std::vector<std::uint8_t> result = FileBytes(resultFile);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], 0);
    EXPECT_LE(result[1], 1);
    EXPECT_TRUE(std::filesystem::exists(image));
    EXPECT_GT(std::filesystem::file_size(image), 0u);
    // The end as the player sees it: the title with its labelled buttons, nothing of the map.
    ASSERT_EQ(title.size(), 800u * 600u);
    ASSERT_EQ(firstTurn.size(), 800u * 600u);
    for (const GuiControl* c : g_guiManager->m_controls) {
        SCOPED_TRACE(c->id);
        int ink = 0;
        for (int y = c->rect.top + 3; y < c->rect.bottom - 3; ++y)
            for (int x = c->rect.left + 3; x < c->rect.right - 3; ++x) ink += Cream(At(title, {x, y}));
        EXPECT_GT(ink, 50) << "a label of several characters";
    }
    int same = 0;
    for (std::size_t i = 0; i < title.size(); ++i) same += title[i] == firstTurn[i];
    EXPECT_LT(same, static_cast<int>(title.size() / 4)) << "the title, not the battle, shows";
    // The aim as shown: the weapon's target cells redder than in the same view before.
    ASSERT_EQ(aim.size(), 800u * 600u);
    ASSERT_EQ(beforeAim.size(), 800u * 600u);
    ASSERT_FALSE(marked.empty());
    int redder = 0;
    for (const plat::POINT p : marked) redder += testsupport::Red(At(aim, p)) > testsupport::Red(At(beforeAim, p));
    EXPECT_GT(redder, static_cast<int>(marked.size()) * 8 / 10) << "of " << marked.size() << " target cells";
    if (!lastBattleBox.empty()) apptest::KeepScreenShot(lastBattleBox, "drill_end.png");
    EXPECT_FALSE(lastBattleBox.empty()) << "the battle's end showed no box";
    std::printf("drill in the window: %d turns, %d shots, result %d, %d boxes, passes %d/%d\n", turnsPlayed, shots,
                result[1], boxesAnswered, panelsAnswered[kPassId], panelsAnswered[kReactorPassId]);
}

#else
TEST(XvfbPlayToTheEnd, NeedsXlib) { FAIL() << "built without Xlib: the window cannot be played"; }
#endif

}  // namespace
