// The battle's life cycle on the sample data, headless: a battle of the drill from its set-up to
// the scenario's end, a save in the middle of a battle restored byte for byte, damaged saves
// refused whole, and the return from a battle by the result file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/BattleFrame.h"
#include "app/GameParts.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/TickTimer.h"
#include "app/game/BattleResultFile.h"
#include "app/game/BattleSetUp.h"
#include "app/game/DeveloperStart.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/BattleBlock.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/Init.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AnimationWindow.h"
#include "battle/turns/ArriveWindow.h"
#include "battle/turns/EnemyWindow.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsScreen.h"
#include "campaign/BattleSave.h"
#include "campaign/SaveFile.h"
#include "campaign/SaveImage.h"
#include "campaign/SaveNotice.h"
#include "campaign/ScenarioData.h"
#include "campaign/ScenarioHost.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/MissionTable.h"
#include "campaign/tables/ScenarioProgressTable.h"
#include "media/Dib.h"
#include "party/tables/SquadTable.h"
#include "platform/Input.h"
#include "platform/LittleEndian.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/UserFiles.h"
#include "platform/Window.h"
#include "render/QZDraw.h"
#include "tests/app/game/EventRecordingHost.h"
#include "tests/app/game/PassingResponder.h"
#include "tests/render/BmpFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/BattleMapFixture.h"
#include "tests/support/turns/BattleTurnsFixture.h"
#include "tools/FileRegistry.h"

namespace {

using testsupport::EventRecordingHost;
using testsupport::FileBytes;
constexpr auto WriteBytes = testsupport::WriteFileBytes;

// The game's own parts, with the screens that follow a battle written down instead of opened,
// and the player's side passing on every reaction the enemy's acts offer and ending each of its
// turns at once (there is no input).
class BattleParts : public GameAssembly {
public:
    int RestoreBattle(MainWindow& window, int scenario, const char* path) override {
        const int result = GameAssembly::RestoreBattle(window, scenario, path);
        testsupport::InstallPassingResponder(TheBattleServices());
        TheBattleServices().startPlayerTurn = [&window] { EndTurnAtOnce(window); };
        return result;
    }
    // The player's turn begun and ended by a player who gives no command.
    static void EndTurnAtOnce(MainWindow& window) {
        if (window.m_playerWindow == nullptr) return;
        window.m_playerWindow->phaseActive = 1;
        window.m_playerWindow->EndPhase();
    }
    void ShowScreen(MainWindow& window, int type, int open) override {
        screens.push_back(std::to_string(type) + (open ? " open" : " close"));
        GameAssembly::ShowScreen(window, type, open);
    }
    std::vector<std::string> screens;
};

std::string WindowName(plat::Window& w) {
    if (dynamic_cast<CInit*>(&w)) return "Init";
    if (dynamic_cast<GameControl*>(&w)) return "GameControl";
    if (auto* h = dynamic_cast<HiddenBattleWindow*>(&w)) return h->Name();
    return "other";
}

class BattleLifeCycleTest : public testsupport::SampleGameTest {
protected:
    void SetUp() override {
        testsupport::SampleGameTest::SetUp();
        ASSERT_EQ(tools::RunWriters(tools::SampleWriters(), work.Path()), 0);
        ScenarioProgressTable = BuiltInScenarioProgressTable();
        SetSaveNoticeHandler([this](const SaveNotice& n) { notices.push_back(n.textNumber); });
    }
    void TearDown() override {
        SetSaveNoticeHandler({});
        plat::SetWindowObserver({});
        testsupport::SampleGameTest::TearDown();
    }

    // Sets the drill up from its pack entry as the developer's start does; the first step has
    // run when this returns.
    void StartDrill(MainWindow& mw) {
        plat::SendMessage(mw.Handle(), MSG_RESTORE_BATTLE, 3, 0);
        ASSERT_NE(mw.m_gameControl, nullptr);
        ASSERT_EQ(mw.m_inBattle, 1);
    }

    // Makes the player's turn wait from the given turn on (as a player who has not ended it
    // yet), and writes down each turn and phase the battle's windows are handed. With a passive
    // enemy the enemy's phase ends at once, as a side whose units hold still: the battle then
    // runs to the drill's turn limit whatever the AI would do.
    void RecordPhases(MainWindow& mw, int pauseFromTurn = 1000, bool passiveEnemy = false) {
        BattleServices& s = TheBattleServices();
        const auto note = [this, &mw] {
            phases.push_back(std::to_string(mw.m_gameControl->turn) + ":" + std::to_string(mw.m_gameControl->phase));
        };
        s.startArrivals = [note, a = mw.m_arriveWindow] {
            note();
            a->Start();
        };
        s.placeEnemyArrivals = [note, a = mw.m_arriveWindow] {
            note();
            a->PlaceEnemyArrivals();
        };
        s.startEnemyPhase = [note, e = mw.m_enemyWindow, &mw, passiveEnemy] {
            note();
            if (passiveEnemy) {
                plat::PostMessage(mw.m_gameControl->Handle(), MSG_BATTLE_STEP, 0, 0);
            } else {
                e->StartPhase();
            }
        };
        s.startPlayerTurn = [this, note, &mw, pauseFromTurn] {
            note();
            if (mw.m_gameControl->turn >= pauseFromTurn) {
                paused = true;
            } else {
                BattleParts::EndTurnAtOnce(mw);
            }
        };
    }

    // Lets a waiting player's turn end.
    void EndPlayerTurn(MainWindow& mw) {
        paused = false;
        plat::PostMessage(mw.m_gameControl->Handle(), MSG_BATTLE_STEP, 0, 0);
    }

    // The enemy's phase pumps messages before every unit and act, and every pump draws a frame:
    // unpaced, a battle of twenty turns takes seconds instead of minutes.
    testsupport::ScopedEnv unpaced{"VRX_FRAME_PACING", "0"};
    EventRecordingHost host{TheScenarioHost()};
    BattleParts parts;
    ScopedGameParts installed{parts};
    std::vector<std::string> phases;
    std::vector<int> notices;
    bool paused = false;
};

// The drill from its set-up to its end by the scenario's check at turn 20 (the enemy holding
// still: the battles the AI plays are the scripted battles' tests): every phase of every
// turn in order, the party arriving in the first, the hidden windows made and closed in order,
// the battle's end written and the campaign told the scenario was won.
TEST_F(BattleLifeCycleTest, TheDrillRunsItsTurnsUntilTheScenarioEndsIt) {
    MainWindow& mw = Start();
    const int windowsBefore = plat::LiveWindowCount();
    std::vector<std::string> windows;
    plat::SetWindowObserver(
        [&](plat::Window& w, bool created) { windows.push_back((created ? "+" : "-") + WindowName(w)); });
    std::vector<plat::HWND> handles;

    StartDrill(mw);
    EXPECT_EQ(windows, (std::vector<std::string>{"+Init", "+GameControl", "+ArriveWindow", "+PlayerWindow",
                                                 "+EnemyWindow", "+AnimationWindow"}));
    for (plat::Window* w : std::initializer_list<plat::Window*>{mw.m_init, mw.m_gameControl, mw.m_arriveWindow,
                                                                mw.m_playerWindow, mw.m_enemyWindow, mw.m_animation}) {
        handles.push_back(w->Handle());
    }
    EXPECT_EQ(plat::LiveWindowCount(), windowsBefore + 6);
    EXPECT_EQ(CurrentScenario, 3);
    RecordPhases(mw, 1000, true);
    windows.clear();

    ASSERT_TRUE(game->RunUntil([&] { return mw.m_inBattle == 0; }, std::chrono::seconds(60)));

    std::vector<std::string> expected;
    for (int turn = 1; turn <= 20; ++turn) {
        for (int phase : {2, 4, 6, 7}) {
            if (turn < 20 || phase < 5) expected.push_back(std::to_string(turn) + ":" + std::to_string(phase));
        }
    }
    EXPECT_EQ(phases, expected);
    EXPECT_EQ(host.events, (std::vector<int>{1, 11}));  // the opening, then the turn limit: won
    EXPECT_EQ(windows, (std::vector<std::string>{"-AnimationWindow", "-ArriveWindow", "-EnemyWindow", "-GameControl",
                                                 "-Init", "-PlayerWindow"}));
    EXPECT_EQ(plat::LiveWindowCount(), windowsBefore);
    for (const plat::HWND h : handles) {
        plat::MSG msg;
        EXPECT_FALSE(plat::PeekMessage(&msg, h, 0, std::numeric_limits<plat::UINT>::max(), plat::PM_NOREMOVE));
    }
    EXPECT_EQ(mw.m_gameControl, nullptr);
    EXPECT_EQ(mw.m_unitData, nullptr);
    EXPECT_EQ(mw.m_hexMap, nullptr);
    EXPECT_FALSE(TheTacticalMap().IsLoaded());
    EXPECT_EQ(g_battleSoundSettings, nullptr);

    EXPECT_EQ(FileBytes(plat::UserFilePath("Command.VRC")), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(ScenarioProgressTable[3].state, kScenarioWon);
    const std::optional<SaveBlock> image = LoadFileToBlock(plat::UserFilePath("savedata.tmp").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(SaveBlockKind(*image), kSaveKindBattle);
    g_savedBattleTurn = 0;
    ASSERT_EQ(ApplySaveBlock(*image), 1);
    EXPECT_EQ(g_savedBattleTurn, 20);
}

// In the first turn the party stands on its cells; the enemy's later squads arrive in their
// turns, and the turn-start refill gives the party its points back.
TEST_F(BattleLifeCycleTest, ThePartyAndTheEnemyArriveInTheirTurns) {
    MainWindow& mw = Start();
    StartDrill(mw);
    RecordPhases(mw, 4);
    ASSERT_TRUE(game->RunUntil([&] { return paused; }, std::chrono::seconds(30)));
    EXPECT_EQ(mw.m_gameControl->turn, 4);
    EXPECT_EQ(parts.BattleTurn(mw), 4);  // what the status line shows
    const TacticalMap& map = TheTacticalMap();
    for (const int n : {1, 4, 7, 10, 13, 16}) {
        const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        EXPECT_EQ(u.appeared, 1) << n;
        EXPECT_EQ(map.UnitAt(u.cellX, u.cellY), n) << n;
        EXPECT_EQ(u.ap, u.maxAp) << n;
        EXPECT_GT(u.hp, 0) << n;
    }
    for (const std::uint8_t n : SquadTable[9].members) {  // due at the enemy's arrivals of turn 2
        if (n == 0) continue;
        EXPECT_EQ(map.UnitAt(BattleUnitTable[n].cellX, BattleUnitTable[n].cellY), n) << int{n};
    }
    for (const std::uint8_t n : SquadTable[10].members) {  // due in turn 5
        if (n != 0) EXPECT_EQ(BattleUnitTable[n].appeared, 0) << int{n};
    }
}

// The battle's frame leaves its map hole see-through: in the player's turn the map shows
// there, textured ground and not the black or the title the window held before the battle,
// while the frame's border stands unchanged.
TEST_F(BattleLifeCycleTest, TheMapShowsThroughTheBattleFramesHole) {
    MainWindow& mw = Start();
    StartDrill(mw);
    RecordPhases(mw, 1);
    ASSERT_TRUE(game->RunUntil([&] { return paused; }, std::chrono::seconds(30)));
    const std::unique_ptr<CDib> frame = LoadBattleFrame(mw);
    ASSERT_TRUE(frame->HasPixels());
    mw.Render();  // the turn's first frame
    g_draw->Update();
    ASSERT_EQ(g_draw->Dll().SaveScreenShot("_battle.bmp"), 1);
    const rendertest::BmpPicture shot = rendertest::ReadBmp("_battle.bmp");
    ASSERT_EQ(shot.width, 800);
    int hole = 0, holeBlack = 0, border = 0, opaqueWrong = 0;
    std::set<std::uint32_t> ground;
    for (int y = 0; y < 600; y += 3) {
        for (int x = 0; x < 800; x += 3) {
            if (x >= 445 && x < 515 && y >= 530 && y < 588) continue;  // the cell status line
            std::uint32_t p;
            std::memcpy(&p, frame->GetRow(y) + x * 4, 4);
            // The frame's border above the map: no window or button of the turn stands there.
            if (p >> 24 == 255 && y < 12) {
                ++border;
                opaqueWrong += shot.At(x, y) != (p & 0xFFFFFFu);
            }
            if (p >> 24 != 0) continue;
            ++hole;
            holeBlack += shot.At(x, y) == 0;
            ground.insert(shot.At(x, y));
        }
    }
    EXPECT_GT(hole, 20000);
    EXPECT_LT(holeBlack, hole / 20);
    EXPECT_GT(ground.size(), 500u) << "textured ground, not a flat colour";
    EXPECT_GT(border, 200) << "the border's pixels were compared";
    EXPECT_EQ(opaqueWrong, 0);
}

// In the player's turn the cursor over the map picks the cell under it, so that a click on a
// unit of the party (as a player makes it, pressed and released over the map) opens that unit's
// command menu. Before a map is shown nothing is picked.
TEST_F(BattleLifeCycleTest, TheCursorOverTheMapPicksItsCellAndAClickOnAPartyUnitOpensItsMenu) {
    MainWindow& mw = Start();
    CMousePick& pick = g_draw->MousePick();
    EXPECT_EQ(pick.Hovered(), -1) << "no map shown yet";
    StartDrill(mw);
    RecordPhases(mw, 1);
    ASSERT_TRUE(game->RunUntil([&] { return paused; }, std::chrono::seconds(30)));
    g_draw->Update();  // the turn's first frame lays the map out

    std::set<int> picked;
    std::map<int, plat::POINT> pointOf;
    for (int y = 40; y < 418; y += 6)
        for (int x = 40; x < 768; x += 6) {
            plat::SetCursorClientPos({x, y});
            pick.Update();
            const int id = pick.Hovered();
            if (id <= 0) continue;
            picked.insert(id);
            pointOf.emplace(id, plat::POINT{x, y});
        }
    EXPECT_GT(picked.size(), 100u) << "cells under the cursor across the map's view";
    int unitNo = 0;
    for (int n = 1; n < 80 && unitNo == 0; ++n)
        if (IsUnitNumberOnMap(n) && pointOf.count(BattleUnitTable[n].cellX | BattleUnitTable[n].cellY << 8)) unitNo = n;
    ASSERT_NE(unitNo, 0) << "no unit of the party under the cursor anywhere in the view";
    const UnitRecord& unit = BattleUnitTable[static_cast<std::size_t>(unitNo)];
    const plat::POINT at = pointOf.at(unit.cellX | unit.cellY << 8);

    std::vector<std::vector<std::string>> menus;
    ThePlayerTurnServices().chooseCommand = [&](const std::vector<std::string>& names,
                                                const std::vector<const std::uint32_t*>&) {
        menus.push_back(names);
        return -1;
    };
    mw.m_playerWindow->phaseActive = 1;
    mw.m_tactics->AddTacticsButtons();
    plat::SetCursorClientPos(at);
    g_draw->Update();
    plat::PostMessage(mw.Handle(), plat::WM_MOUSEMOVE, 0, plat::MakeLParam(at.x, at.y));
    plat::PostMessage(mw.Handle(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::MakeLParam(at.x, at.y));
    plat::PostMessage(mw.Handle(), plat::WM_LBUTTONUP, 0, plat::MakeLParam(at.x, at.y));
    const bool opened = game->RunUntil([&] { return !menus.empty(); }, std::chrono::seconds(10));
    ThePlayerTurnServices().chooseCommand = nullptr;
    ASSERT_TRUE(opened) << "the click on unit " << unitNo << " opened no menu";
    EXPECT_EQ(menus.size(), 1u);
    ASSERT_FALSE(menus.front().empty());
    EXPECT_EQ(menus.front().front(), "\x90\xED\x93\xAC\x88\xDA\x93\xAE");  // the combat move
}

// A save taken in the player's turn and loaded later in the same battle gives back every table
// and the map's state byte for byte, and the battle goes on in the player's turn of the save.
TEST_F(BattleLifeCycleTest, ASaveInTheMiddleOfABattleRestoresByteForByte) {
    MainWindow& mw = Start();
    StartDrill(mw);
    RecordPhases(mw, 4);
    ASSERT_TRUE(game->RunUntil([&] { return paused; }, std::chrono::seconds(30)));
    const SaveBlock tables = BuildSaveBlock(kSaveKindBattle);
    const std::vector<std::uint8_t> mapState = EncodeBattleBlock(CaptureBattleBlock(TheTacticalMap()));
    const SaveBlock file = BuildBattleSaveFile(static_cast<std::uint16_t>(mw.m_gameControl->turn), "drill");
    ASSERT_EQ(WriteBattleSaveFile(plat::UserFilePath("VRX_05.DAT").string(), file), 0);
    ASSERT_EQ(FileBytes(plat::UserFilePath("VRX_05.DAT")), file);
    EXPECT_EQ(file.size(), mapState.size() + 169445);

    // The battle goes on to turn 7: units arrive, points are spent and refilled, turns counted.
    RecordPhases(mw, 7);
    EndPlayerTurn(mw);
    ASSERT_TRUE(game->RunUntil([&] { return paused; }, std::chrono::seconds(30)));
    ASSERT_EQ(mw.m_gameControl->turn, 7);
    ASSERT_NE(BuildSaveBlock(kSaveKindBattle), tables);
    ASSERT_NE(EncodeBattleBlock(CaptureBattleBlock(TheTacticalMap())), mapState);

    // The load as the menu does it in a battle: the file checked whole, the image applied, the
    // battle restored from the slot (named in another letter case).
    const std::optional<SaveBlock> loaded = LoadFileToBlock(plat::UserFilePath("VRX_05.DAT").string());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(CheckBattleSaveFile(*loaded), BattleBlockFault::none);
    ASSERT_EQ(ApplySaveBlock(*loaded), 1);
    mw.m_restoreTurn = SaveBlockResumeWord(*loaded).value_or(0);
    RecordPhases(mw, 4);
    phases.clear();
    paused = false;
    mw.RestoreBattle(0, "vrx_05.dat");
    EXPECT_TRUE(paused);
    EXPECT_EQ(phases, std::vector<std::string>{"4:4"});
    EXPECT_EQ(mw.m_gameControl->turn, 4);
    EXPECT_EQ(BuildSaveBlock(kSaveKindBattle), tables);
    EXPECT_EQ(EncodeBattleBlock(CaptureBattleBlock(TheTacticalMap())), mapState);
    EXPECT_EQ(mw.m_inBattle, 1);
}

// Damaged copies of a battle save are refused whole: the menu's check before the image is
// applied finds each, and a restore from one shows its box and changes nothing of the battle.
TEST_F(BattleLifeCycleTest, DamagedBattleSavesAreRefusedWhole) {
    MainWindow& mw = Start();
    StartDrill(mw);
    RecordPhases(mw, 2);
    ASSERT_TRUE(game->RunUntil([&] { return paused; }, std::chrono::seconds(30)));
    const SaveBlock good = BuildBattleSaveFile(2, "drill");
    const std::size_t image = 169445;
    const std::uint16_t obstacles = le::Get16(&good[image + 100000]);
    ASSERT_GT(obstacles, 0);

    struct Case {
        std::string name;
        SaveBlock file;
        BattleBlockFault fault;
        std::string box;
    };
    auto cut = [&](std::size_t n) { return SaveBlock(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
    std::vector<Case> cases = {
        {"no battle block", cut(image), BattleBlockFault::cellIndexCut, "TAC Read Error 1"},
        {"cut in the cell index", cut(image + 4321), BattleBlockFault::cellIndexCut, "TAC Read Error 1"},
        {"cut in the cell states", cut(image + 54321), BattleBlockFault::cellStatesCut, "TAC Read Error 2"},
        {"cut before the count", cut(image + 100000), BattleBlockFault::countCut, "BTM file is broken."},
        {"cut in the records", cut(good.size() - 2), BattleBlockFault::recordsCut, "BTM file is broken."},
    };
    SaveBlock outside = good;
    outside[image + 100002] = 50;  // the first obstacle's column
    cases.push_back(
        {"an obstacle outside the map", outside, BattleBlockFault::obstacleOutsideMap, "BTM file is broken."});
    SaveBlock unit300 = good;
    le::Put16(&unit300[image + (20 * 50 + 20) * 4 + 2], 300);
    cases.push_back({"unit number 300", unit300, BattleBlockFault::unitNumberTooLarge, "TAC Read Error 1"});

    const SaveBlock tables = BuildSaveBlock(kSaveKindBattle);
    const std::vector<std::uint8_t> mapState = EncodeBattleBlock(CaptureBattleBlock(TheTacticalMap()));
    GameControl* control = mw.m_gameControl;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(plat::UserFilePath("VRX_06.DAT"), c.file);
        EXPECT_EQ(CheckBattleSaveFile(c.file), c.fault);
        testsupport::BoxRecorder boxes;
        phases.clear();
        mw.RestoreBattle(0, "VRX_06.DAT");
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.box});
        EXPECT_TRUE(phases.empty());
        EXPECT_EQ(mw.m_gameControl, control);
        EXPECT_EQ(BuildSaveBlock(kSaveKindBattle), tables);
        EXPECT_EQ(EncodeBattleBlock(CaptureBattleBlock(TheTacticalMap())), mapState);
    }
    // A slot that is not there is refused the same way.
    testsupport::BoxRecorder boxes;
    mw.RestoreBattle(0, "VRX_07.DAT");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"VRX_07.DAT is not found."});
    EXPECT_EQ(EncodeBattleBlock(CaptureBattleBlock(TheTacticalMap())), mapState);
}

// The end of a battle writes its result and the battle's image; the turn of the battle goes
// into the image.
TEST_F(BattleLifeCycleTest, TheEndOfABattleWritesTheResultAndTheImage) {
    MainWindow& mw = Start();
    StartDrill(mw);
    for (const int result : {1, 0}) {
        mw.m_gameControl->turn = 9 + result;
        if (result == 0) {
            mw.EndBattleResult0();
        } else {
            mw.EndBattleResult1();
        }
        EXPECT_EQ(FileBytes(plat::UserFilePath("Command.VRC")),
                  (std::vector<std::uint8_t>{0, static_cast<std::uint8_t>(result)}));
        const std::optional<SaveBlock> image = LoadFileToBlock(plat::UserFilePath("savedata.tmp").string());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), 169445u);
        g_savedBattleTurn = 0;
        ASSERT_EQ(ApplySaveBlock(*image), 1);
        EXPECT_EQ(g_savedBattleTurn, 9 + result);
    }
}

// While a battle runs, the player's weapon change and hand-over commands reach their screens;
// once it ended they reach nothing. A screen that cannot open (no layer left) answers as
// cancelled: nothing changed.
TEST_F(BattleLifeCycleTest, TheWeaponCommandsReachTheirScreensWhileABattleRuns) {
    MainWindow& mw = Start();
    const PlayerTurnServices& turn = ThePlayerTurnServices();
    EXPECT_FALSE(turn.weaponChange);
    EXPECT_FALSE(turn.weaponExchange);
    StartDrill(mw);
    ASSERT_TRUE(turn.weaponChange);
    ASSERT_TRUE(turn.weaponExchange);
    const int layers = mw.m_layerCount;
    mw.m_layerCount = MainWindow::kMaxLayers;
    UnitRecord& a = BattleUnitTable[1];
    UnitRecord& b = BattleUnitTable[2];
    const UnitRecord beforeA = a, beforeB = b;
    EXPECT_EQ(turn.weaponChange(a), 0);
    EXPECT_EQ(turn.weaponExchange(a, b), 0);
    EXPECT_EQ(a, beforeA);
    EXPECT_EQ(b, beforeB);
    mw.m_layerCount = layers;
    mw.EndTactics();
    EXPECT_FALSE(turn.weaponChange);
    EXPECT_FALSE(turn.weaponExchange);
}

// The return from a battle by what the result file holds.
TEST_F(BattleLifeCycleTest, TheReturnFollowsTheResultFile) {
    MainWindow& mw = Start();
    ScenarioProgressTable[3].state = kScenarioSelectable;  // also in the saves the cases load
    SaveBlock fieldSave = BuildSaveBlock(kSaveKindField);
    SetSaveResumeWord(fieldSave, 1);
    ASSERT_EQ(WriteBlockToFile(plat::UserFilePath("VRX_03.DAT").string(), fieldSave), 0);
    SaveBlock selectSave = BuildSaveBlock(kSaveKindField);
    ASSERT_EQ(WriteBlockToFile(plat::UserFilePath("VRX_04.DAT").string(), selectSave), 0);
    ASSERT_EQ(WriteBattleSaveFile(plat::UserFilePath("VRX_08.DAT").string(), BuildSaveBlock(kSaveKindBattle)), 0);
    WriteBytes(plat::UserFilePath("VRX_09.DAT"), std::vector<std::uint8_t>(43, 0));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;  // empty: no file
        int skipped;
        std::uint8_t progress;  // the drill's state afterwards
        std::vector<std::string> screens;
        bool quits;
        bool title;
    };
    const Case cases[] = {
        {"won", {0, 0}, 0, kScenarioWon, {"10 open"}, false, false},
        {"lost", {0, 1}, 0, kScenarioLost, {"10 open"}, false, false},
        {"skipped: the file is not read", {0, 1}, 1, kScenarioSelectable, {"9 open"}, false, false},
        {"to the title and quit", {1, 0}, 0, kScenarioSelectable, {}, true, true},
        {"to the title", {1, 5}, 0, kScenarioSelectable, {}, false, true},
        {"load a field save from the squad screen", {2, 2}, 0, kScenarioSelectable, {"3 open"}, false, false},
        {"load a field save from the scenario select", {2, 3}, 0, kScenarioSelectable, {"2 open"}, false, false},
        {"load a battle save", {2, 7}, 0, kScenarioSelectable, {}, false, true},
        {"load a slot that is not there", {2, 40}, 0, kScenarioSelectable, {}, false, true},
        {"load a slot shorter than a header", {2, 8}, 0, kScenarioSelectable, {}, false, true},
        {"an unknown command", {7, 0}, 0, kScenarioSelectable, {"10 open"}, false, false},
        {"a file of one byte", {0}, 0, kScenarioSelectable, {}, true, false},
        {"no file", {}, 0, kScenarioSelectable, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::RemoveMessages(0, std::numeric_limits<plat::UINT>::max());
        std::filesystem::remove(plat::UserFilePath("Command.VRC"));
        if (!c.file.empty()) WriteBytes(plat::UserFilePath("Command.VRC"), c.file);
        ScenarioProgressTable[3].state = kScenarioSelectable;
        CurrentScenario = 3;
        mw.m_gameActive = 1;
        g_quitFlag = 0;
        parts.screens.clear();
        testsupport::BoxRecorder boxes;
        parts.ReturnFromBattle(mw, c.skipped);
        EXPECT_EQ(ScenarioProgressTable[3].state, c.progress);
        std::vector<std::string> opened;
        for (const std::string& s : parts.screens) {
            if (s.find("open") != std::string::npos) opened.push_back(s);
        }
        EXPECT_EQ(opened, c.screens);
        EXPECT_EQ(g_quitFlag.load() != 0, c.quits);
        plat::MSG msg;
        EXPECT_EQ(plat::PeekMessage(&msg, mw.Handle(), plat::WM_CLOSE, plat::WM_CLOSE, plat::PM_REMOVE), c.quits);
        EXPECT_EQ(mw.m_gameActive == 0, c.title);
        for (const int type : {2, 3, 9, 10}) parts.ShowScreen(mw, type, 0);
    }
    g_quitFlag = 0;
}

// The developer's start puts the drill up from its set-up in place of the title; the title
// follows when the battle ends by one of the drill's hooks (the enemy's AI decides which), with
// the result file and the scenario's state telling the same end.
TEST_F(BattleLifeCycleTest, TheDevelopersStartRunsABattleAndEndsAtTheTitle) {
    FreeScenarioMessages();
    testsupport::ScopedEnv start(kStartBattleVariable, "3");
    game = std::make_unique<testsupport::HeadlessGame>();
    ASSERT_TRUE(game->Started());
    MainWindow& mw = game->Window();
    // The battle's steps follow one another in the queue: it runs to its end before the title.
    EXPECT_TRUE(testsupport::RunToTitle(*game));
    EXPECT_EQ(CurrentScenario, 3);
    EXPECT_EQ(mw.m_inBattle, 0);
    ASSERT_GE(host.events.size(), 2u);
    EXPECT_EQ(host.events.front(), 1);  // the opening
    const int end = host.events.back();
    const bool won = end == 3 || end == 11;  // every enemy destroyed, or the turn limit
    EXPECT_TRUE(won || end == 2 || end == 10) << "not an end of the drill: event " << end;
    EXPECT_EQ(FileBytes(plat::UserFilePath("Command.VRC")),
              (std::vector<std::uint8_t>{0, static_cast<std::uint8_t>(won ? 0 : 1)}));
    EXPECT_EQ(ScenarioProgressTable[3].state, won ? kScenarioWon : kScenarioLost);
    // Without a campaign no scenario select loaded the scenario's event texts: the developer's
    // start loads them, so the battle's events show the scenario's own lines.
    const std::optional<std::span<const std::uint8_t>> text = ScenarioMessageText();
    ASSERT_TRUE(text);
    const std::vector<std::uint8_t> file = FileBytes(work.Path() / "data" / "M03_mes.txt");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(std::vector<std::uint8_t>(text->begin(), text->end()), file);
}

// The party arrives on the drill's map by every placement mode in one phase: squads of the
// party on their stored cells, near the start point within 5 and within 1, and one member on
// the cell the player clicks after the notice; then the player's turn follows. The effect
// waits of the running game: with EFFECT off a wait draws no frame; with it on, the draw
// library ages the effect by the clock, so the wait ends soon, having handled no message.
TEST_F(BattleLifeCycleTest, ThePartyArrivesByEveryPlacementModeAndTheWaitsEndOnTheirOwn) {
    MainWindow& mw = Start();
    testsupport::NoticeCloser notices(mw);
    g_draw->Hooks().Add(&notices);
    StartDrill(mw);
    ASSERT_EQ(mw.m_gameControl->phase, GameControl::kPhaseTurnStart);  // phase 2 is posted

    // The party's six units in four squads of four mission rows, one mode each.
    constexpr std::size_t kPickRow = 16;
    for (std::size_t s = 1; s < SquadTable.size(); ++s) ASSERT_NE(SquadTable[s].missionRow, kPickRow) << s;
    const ArrivalPoint point = MissionTable[1].arrivalPoints[0];
    struct PartySquad {
        std::size_t row;
        std::size_t mission;
        std::uint8_t mode;
        std::vector<std::uint8_t> members;
    };
    const PartySquad party[] = {
        {1, 1, ArriveWindow::kAtStoredCells, {1, 4}},
        {2, 2, ArriveWindow::kNearWithin5, {7}},
        {3, 3, ArriveWindow::kNearWithin1, {10, 13}},
        {4, kPickRow, ArriveWindow::kPickedByPlayer, {16}},
    };
    for (const PartySquad& p : party) {
        SquadRecord& squad = SquadTable[p.row];
        squad = {};
        squad.missionRow = static_cast<std::uint8_t>(p.mission);
        std::copy(p.members.begin(), p.members.end(), squad.members.begin());
        MissionRecord& mission = MissionTable[p.mission];
        mission.arrivalMode = p.mode;
        mission.arrivalPoints.fill(point);
    }
    const plat::POINT stored[] = {{BattleUnitTable[1].cellX, BattleUnitTable[1].cellY},
                                  {BattleUnitTable[4].cellX, BattleUnitTable[4].cellY}};

    RecordPhases(mw, 1);
    std::vector<plat::POINT> picks;
    while (!paused) {
        ASSERT_TRUE(
            game->RunUntil([&] { return paused || mw.m_arriveWindow->AwaitingPick(); }, std::chrono::seconds(20)));
        if (paused) break;
        // The player clicks the marked cell farthest from the start point.
        plat::POINT far{0, 0};
        for (int y = 1; y <= 48; ++y) {
            for (int x = 1; x <= 48; ++x) {
                const CellState* state = TheTacticalMap().StateAt(x, y);
                if (state == nullptr || state->mark != 1) continue;
                if (far.x == 0 ||
                    CHexMap::Distance({x, y}, {point.x, point.y}) > CHexMap::Distance(far, {point.x, point.y}))
                    far = {x, y};
            }
        }
        ASSERT_NE(far.x, 0);
        picks.push_back(far);
        mw.OnMapCellClicked(0, 0, 0, far.x, far.y);
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"1:2", "1:4"}));
    ASSERT_EQ(picks.size(), 1u);
    ASSERT_EQ(notices.notices.size(), 1u);

    const TacticalMap& map = TheTacticalMap();
    const auto cellOf = [](int n) {
        const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        return plat::POINT{u.cellX, u.cellY};
    };
    const auto distance = [&](int n) { return CHexMap::Distance(cellOf(n), {point.x, point.y}); };
    for (const int n : {1, 4, 7, 10, 13, 16}) {
        EXPECT_EQ(BattleUnitTable[static_cast<std::size_t>(n)].appeared, 1) << n;
        EXPECT_EQ(map.UnitAt(cellOf(n).x, cellOf(n).y), n) << n;
    }
    EXPECT_EQ(cellOf(1), stored[0]);
    EXPECT_EQ(cellOf(4), stored[1]);
    EXPECT_LE(distance(7), 5);
    EXPECT_LE(distance(10), 1);
    EXPECT_LE(distance(13), 1);
    EXPECT_EQ(cellOf(16), picks[0]);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) EXPECT_EQ(map.StateAt(x, y)->mark, 0) << x << "," << y;
    }

    // The waits, with a posted message and a click waiting in the queue.
    AnimationWindow& animation = *mw.m_animation;
    testsupport::RecordingWindow target;
    ASSERT_TRUE(plat::PostMessage(target.Handle(), plat::WM_USER));
    plat::QueueInputMessage({target.Handle(), plat::WM_LBUTTONDOWN, 0, 0, 0, {}});
    const plat::POINT at = cellOf(16);
    animation.effectsOn = 0;
    std::uint64_t frames = g_draw->FramesPresented();
    animation.Play(at.x, at.y, nullptr, 8, 0, 0);
    animation.WaitAll();
    EXPECT_EQ(g_draw->FramesPresented(), frames);

    animation.effectsOn = 1;
    animation.Play(at.x, at.y, nullptr, 8, 0, 0);
    ASSERT_NE(g_draw->EffectMarks().IsPlaying(), 0);
    frames = g_draw->FramesPresented();
    const auto start = std::chrono::steady_clock::now();
    animation.WaitAll();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(AnimationWindow::kLongestWaitMs / 4));
    EXPECT_EQ(g_draw->EffectMarks().IsPlaying(), 0);
    EXPECT_GT(g_draw->FramesPresented(), frames);
    EXPECT_TRUE(target.Messages().empty());
    plat::MSG msg;
    ASSERT_TRUE(plat::PeekMessage(&msg, target.Handle(), 0, 0, plat::PM_REMOVE));
    EXPECT_EQ(msg.message, plat::WM_USER);
    ASSERT_TRUE(plat::PeekMessage(&msg, target.Handle(), 0, 0, plat::PM_REMOVE));
    EXPECT_EQ(msg.message, plat::WM_LBUTTONDOWN);
}

// Without its effect pack the animation window cannot be made: the set-up says so and ends, and
// no battle runs with a window missing.
TEST_F(BattleLifeCycleTest, ABattleWithoutItsEffectPackDoesNotStart) {
    MainWindow& mw = Start();
    const int windowsBefore = plat::LiveWindowCount();
    std::filesystem::remove(work.Path() / "data" / "anim.pck");
    testsupport::BoxRecorder boxes;
    plat::SendMessage(mw.Handle(), MSG_RESTORE_BATTLE, 3, 0);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Animation Window Create Failed."});
    EXPECT_EQ(mw.m_inBattle, 0);
    EXPECT_EQ(mw.m_gameControl, nullptr);
    EXPECT_EQ(mw.m_animation, nullptr);
    EXPECT_EQ(mw.m_arriveWindow, nullptr);
    EXPECT_FALSE(TheBattleServices().waitAllAnimations);
    EXPECT_EQ(plat::LiveWindowCount(), windowsBefore);
}

TEST(BattleMusicTest, EachScenarioHasItsTrack) {
    const struct {
        int scenario;
        int track;
    } cases[] = {{18, 2},  {32, 5},  {36, 5},  {39, 5}, {42, 5}, {37, 10}, {15, 6}, {16, 6}, {19, 6},  {31, 6},
                 {17, 10}, {38, 10}, {43, 10}, {1, 11}, {3, 11}, {14, 11}, {0, 1},  {44, 1}, {126, 1}, {-1, 1}};
    for (const auto& c : cases) EXPECT_EQ(BattleTrackOfScenario(c.scenario), c.track) << c.scenario;
}

}  // namespace
