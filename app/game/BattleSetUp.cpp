// The battle's set-up: the battle objects and hidden windows when the squad screen sends the
// party out (2027), and the start or restore of the battle on its map, which hands the turn
// cycle to the battle controller.
#include "app/game/BattleSetUp.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/BattleFrame.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/TickTimer.h"
#include "app/game/BattleResultFile.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/Init.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AnimationWindow.h"
#include "battle/turns/ArriveWindow.h"
#include "battle/turns/EnemyWindow.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsScreen.h"
#include "campaign/SaveImage.h"
#include "campaign/ScenarioControl.h"
#include "campaign/ScenarioHostServices.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/EventFlagTable.h"
#include "campaign/tables/PlacePictures.h"
#include "media/Dib.h"
#include "media/Music.h"
#include "media/SoundSwitches.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/PathResolve.h"
#include "platform/Settings.h"
#include "platform/UserFiles.h"
#include "render/QZDraw.h"

namespace {

constexpr const char* kEndOfBattleImage = "savedata.tmp";
constexpr int kClockFrames = 9;
constexpr int kClockFrameWidth = 32;

void Box(const MainWindow& window, const std::string& text) {
    plat::MessageBox(window.Handle(), text.c_str(), "", plat::MB_OK);
}

// A map or set-up that cannot be loaded ends the program (exit code 1) after the loader's own
// box: the battle is torn down and the message loop ends.
void EndProgram(MainWindow& window) {
    TheGameParts().EndTactics(window);  // also what a set-up that never finished made
    g_quitFlag.store(1);
    plat::PostQuitMessage(1);
}

// A hidden battle window, which forgets itself in the main window when it closes; its failure
// ends the set-up with the box of its table row.
template <class W>
bool CreateWindowOf(MainWindow& window, W*& field, const char* failure) {
    field = new W();
    if (field->Create(&window, field)) return true;
    delete field;
    field = nullptr;
    Box(window, failure);
    return false;
}

// The busy clock's nine frames side by side.
CDib* LoadClockStrip() {
    auto* strip = new CDib();
    strip->Create(kClockFrames * kClockFrameWidth, kClockFrameWidth, 24, 0);
    for (int i = 0; i < kClockFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "data\\tokei%d.bmp", i);
        CDib frame;
        if (frame.Load(name)) strip->Blit(&frame, kClockFrameWidth * i, 0, 0);
    }
    return strip;
}

// The battle's frame on the screen; the first one also gives the status line its background.
void BuildBattleFrame(MainWindow& window) {
    const std::unique_ptr<CDib> frame = LoadBattleFrame(window);
    if (window.m_statusPicture == nullptr) {
        window.m_statusPicture = new CDib();
        window.m_statusPicture->Create(kBattleStatusArea.right - kBattleStatusArea.left,
                                       kBattleStatusArea.bottom - kBattleStatusArea.top, 24, 0);
        window.m_statusPicture->BlitRect(frame.get(), 0, 0, kBattleStatusArea, 0);
    }
    // Copied raw, not drawn over what the window held: the map hole's pixels stay see-through,
    // so the map shows there.
    if (window.m_frontPicture && window.m_frontPicture->CopyFrom(frame.get()) == 0) window.m_frontPicture->Clear();
    if (window.m_backPicture && window.m_backPicture->CopyFrom(frame.get()) == 0) window.m_backPicture->Clear();
    window.m_inBattle = 1;
}

// The player's first main unit on the map, for the view to start on.
void CentreOnFirstMainUnit() {
    for (int n = 1; n <= 61; n += 3) {
        if (!IsUnitNumberOnMap(n)) continue;
        const UnitRecord& unit = BattleUnitTable[static_cast<std::size_t>(n)];
        if (g_draw != nullptr) g_draw->Camera().MoveTo(static_cast<float>(unit.cellX), static_cast<float>(unit.cellY));
        return;
    }
}

// The map just loaded goes to the draw system.
void LoadMapIntoScene(int mapNo) {
    if (g_draw != nullptr) g_draw->Terrain().LoadMap(mapNo);
}

bool IsTempImage(const std::string& path) {
    const std::filesystem::path p(plat::ToSlashes(path));
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".tmp";
}

// The largest map: a slot's block is checked against it before anything is changed, and again
// against the map itself once that is loaded.
constexpr int kLargestMap = kMaxMapSide;

}  // namespace

void ClearFixedMarks() {
    if (g_draw == nullptr) return;
    for (int y = 0; y < kMaxMapSide; ++y) {
        for (int x = 0; x < kMaxMapSide; ++x) g_draw->EffectMarks().SetFixed(x, y, 0);
    }
}

void SetFixedMarksOf(const TacticalMap& map) {
    if (g_draw == nullptr) return;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const int effect = map.StateAt(x, y)->effectType & 0xFF;
            if (effect != 0) g_draw->EffectMarks().SetFixed(x, y, effect);
        }
    }
}

int BattleTrackOfScenario(int s) {
    if (s == 18) return 2;
    if ((s >= 32 && s <= 36) || (s >= 39 && s <= 42)) return 5;
    if (s == 15 || s == 16 || (s >= 19 && s <= 31)) return 6;
    if (s == 17 || s == 37 || s == 38 || s == 43) return 10;
    if (s >= 1 && s <= 14) return 11;
    return 1;
}

SlotBlockRead ReadSlotBattleBlock(const std::string& path, int width, int height) {
    SlotBlockRead result;
    // The slot file itself, found whatever the letter case of its name.
    const std::optional<std::filesystem::path> file = plat::ResolveExisting(path, plat::UserFolder());
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    if (!in.is_open()) {
        char text[400];
        std::snprintf(text, sizeof text, "%s is not found.", path.c_str());
        result.refusal = text;
        return result;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t image = static_cast<std::size_t>(SaveBlockSize());
    const std::span<const std::uint8_t> after =
        bytes.size() > image ? std::span<const std::uint8_t>(bytes).subspan(image) : std::span<const std::uint8_t>();
    BattleBlock block;
    const BattleBlockFault fault = ParseBattleBlock(after, width, height, block);
    if (fault != BattleBlockFault::none) {
        result.refusal = BattleBlockFaultText(fault);
        return result;
    }
    result.block = std::move(block);
    return result;
}

bool CreateBattleObjects(MainWindow& window) {
    g_mainWindow = &window;
    ForgetKeptBattleResult();
    window.m_init = new CInit(window.Handle());
    g_battleSoundSettings = new BattleSoundSettings{&g_bgmVolume, &g_bgmOn, &g_seVolume, &g_seOn};
    FillScenarioCallbackTable(window.m_callbacks);
    window.m_mapMarkPicture = new CDib();
    window.m_mapMarkPicture->Load("data\\mapmark.png");
    if (g_draw != nullptr) g_draw->Pictures().SetPicture(2, window.m_mapMarkPicture);
    window.m_unitData = new CUnitData();
    window.m_clockFrame = 0;
    window.m_clockStrip = LoadClockStrip();
    window.m_hexMap = new CHexMap(&TheTacticalMap());
    window.m_gameControl = new GameControl(&window);
    window.m_tactics = new CTacticsScreen(&window);
    const bool created = CreateWindowOf(window, window.m_arriveWindow, "Arrive Window Create Failed") &&
                         CreateWindowOf(window, window.m_playerWindow, "Player Window Create Failed") &&
                         CreateWindowOf(window, window.m_enemyWindow, "Enemy Window Create Failed");
    if (created) window.m_scenarioControl = new ScenarioControl(&window);
    if (!created || !CreateWindowOf(window, window.m_animation, "Animation Window Create Failed.")) {
        TheGameParts().EndTactics(window);
        return false;
    }
    ConnectBattleServices(window);
    return true;
}

void GameAssembly::InitTactics(MainWindow& window, int skip) {
    if (skip != 0) {
        window.ShowScreen(3, 0);
        plat::PostMessage(window.Handle(), MSG_RETURN_FROM_BATTLE, 1, 0);
        return;
    }
    SaveMusic();
    window.ShowScreen(3, 0);
    const std::string path = window.m_restorePath.empty() ? kEndOfBattleImage : window.m_restorePath;
    StartBattle(window, 0, path.c_str());
}

int GameAssembly::RestoreBattle(MainWindow& window, int scenario, const char* path) {
    // 50001 with no battle running sets the battle up first, as a sortie does.
    if (window.m_gameControl == nullptr) {
        StartBattle(window, scenario, path);
    } else {
        RestoreOnMap(window, scenario, path);
    }
    return 0;
}

void GameAssembly::StartBattle(MainWindow& window, int scenario, const char* path) {
    if (!CreateBattleObjects(window)) {
        window.SetTitleMode(0);
        return;
    }
    const Restore r = RestoreOnMap(window, scenario, path);
    if (r == Restore::refused) {
        EndTactics(window);
        window.SetTitleMode(0);
    }
    if (r != Restore::started) return;
    LoadMapBackground();
    window.m_animation->effectsOn = ReadSettingDword("EFFECT", 1) != 0 ? 1 : 0;
    window.m_inBattle = 1;
}

GameAssembly::Restore GameAssembly::RestoreOnMap(MainWindow& window, int scenario, const char* path) {
    GameControl& control = *window.m_gameControl;
    int restored = 0;
    if (path == nullptr) {
        // A battle of the scenario's own set-up, straight from its pack entry. Without a sortie
        // before it, it starts afresh as one would start it: the scenario's flags of an earlier
        // battle cleared, no result file and no battle turn kept.
        ClearEventFlagsForBattle();
        g_savedBattleTurn = 0;
        std::error_code ec;
        std::filesystem::remove(plat::UserFilePath(kBattleResultFile), ec);
        if (!window.m_init->LoadTacticalMap(scenario) || !control.LoadScenario(scenario, 1, 0)) {
            EndProgram(window);
            return Restore::ended;
        }
        CurrentScenario = static_cast<std::uint8_t>(scenario);
        LoadMapIntoScene(scenario);
        control.turn = 0;
        control.phase = 0;
    } else {
        const std::string file = path;
        const bool slot = !IsTempImage(file);
        SlotBlockRead read;
        if (slot) {
            // A save made in a battle: its map state comes with it. A slot without a whole battle
            // block is refused before anything changes.
            read = ReadSlotBattleBlock(file, kLargestMap, kLargestMap);
            if (!read.block) {
                Box(window, read.refusal);
                return Restore::refused;
            }
        }
        if (!window.m_init->LoadTacticalMap(CurrentScenario)) {
            EndProgram(window);
            return Restore::ended;
        }
        LoadMapIntoScene(CurrentScenario);
        if (slot) {
            TacticalMap& map = TheTacticalMap();
            const BattleBlockFault fault = CheckBattleBlockFits(*read.block, map.width, map.height);
            if (fault != BattleBlockFault::none) {
                Box(window, BattleBlockFaultText(fault));
                EndTactics(window);
                window.SetTitleMode(0);
                return Restore::ended;
            }
            ClearFixedMarks();
            ApplyBattleBlock(*read.block, map);
            SetFixedMarksOf(map);
            control.phase = GameControl::kPhasePlayerTurn;
            restored = 1;
        } else if (g_savedBattleTurn != 0) {
            // No flow of the game gets here (the sortie clears the turn); the battle then starts
            // afresh on the map's own files.
            std::fprintf(stderr, "battle set-up: %s with turn %d; starting the battle afresh\n", file.c_str(),
                         static_cast<int>(g_savedBattleTurn));
        }
        control.LoadScenario(CurrentScenario, 0, restored);
        control.turn = window.m_restoreTurn;
    }
    CreateBattlePanels(window);
    window.m_mapScroll = 1;
    if (g_draw != nullptr) {
        g_draw->ObjectList().MarkDirty();
        g_draw->UnitMarkers().MarkDirty();
        g_draw->CellMask().MarkDirty();
        g_draw->Terrain().Show(1);
    }
    CentreOnFirstMainUnit();

    window.FadeOut(1);
    StopMusic();
    PlayMusic(BattleTrackOfScenario(CurrentScenario));
    window.RemoveControls(1);
    window.LockRenderer(0);
    BuildBattleFrame(window);
    LoadMapBackground();
    plat::SendMessage(control.Handle(), MSG_BATTLE_STEP, static_cast<plat::WPARAM>(restored), 0);
    return Restore::started;
}
