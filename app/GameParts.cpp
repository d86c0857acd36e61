/*
 * Holds the default behaviour behind the main window's calls and the one pointer that decides
 * which parts answer them. TheGameParts looks the pointer up on each call and falls back to a
 * shared default object when it is null. InstallGameParts and ScopedGameParts both write that
 * pointer without owning its target.
 */
#include "app/GameParts.h"

#include "app/MainWindow.h"
#include "platform/MessageBox.h"

namespace {

// "新しいゲームを始められません。"
constexpr const char* kNoNewGame =
    "\x90\x56\x82\xB5\x82\xA2\x83\x51\x81\x5B\x83\x80\x82\xF0\x8E\x6E\x82\xDF\x82\xE7\x82\xEA\x82\xDC"
    "\x82\xB9\x82\xF1\x81\x42";

// Constructed on first use, so the defaults are ready even when asked for during static
// initialisation.
GameParts& Defaults() {
    static GameParts defaults;
    return defaults;
}

GameParts*& Installed() {
    static GameParts* installed = nullptr;
    return installed;
}

}  // namespace

void GameParts::ShowScreen(MainWindow&, int, int) {}

CGameScreen* GameParts::OpenScreen(const MainWindow&, int) const { return nullptr; }

void GameParts::DeleteScreens(MainWindow&) {}

void GameParts::WriteNewGameImage(MainWindow&) {}

bool GameParts::LoadNewGame(MainWindow& window) {
    plat::MessageBox(window.Handle(), kNoNewGame, MainWindow::GetTitle().c_str(), plat::MB_OK | plat::MB_ICONWARNING);
    return false;
}

void GameParts::InitTactics(MainWindow&, int) {}

void GameParts::ReturnFromBattle(MainWindow&, int) {}

int GameParts::RestoreBattle(MainWindow&, int, const char*) { return 0; }

void GameParts::EndTactics(MainWindow&) {}

void GameParts::EndBattleResult(MainWindow&, int) {}

void GameParts::OnMapCellClicked(MainWindow&, int, int, int, int, int) {}
void GameParts::OnMapRightClick(MainWindow&, int, int, int) {}
int GameParts::BattleTurn(const MainWindow&) const { return 0; }
bool GameParts::DeveloperStart(MainWindow&) { return false; }
const CDib* GameParts::StatusPanelFrame(const MainWindow&) const { return nullptr; }
bool GameParts::MinimapCell(const MainWindow&, int, int, int&, int&) const { return false; }
bool GameParts::MinimapPoint(const MainWindow&, int, int, int&, int&) const { return false; }
void GameParts::RotateMinimap(MainWindow&, int) {}

GameParts& TheGameParts() {
    GameParts* parts = Installed();
    return parts ? *parts : Defaults();
}

void InstallGameParts(GameParts* parts) { Installed() = parts; }

// The old pointer is saved before the body replaces it; a saved null later brings the defaults
// back. Nested scopes must end in reverse order, or the wrong parts stay installed.
ScopedGameParts::ScopedGameParts(GameParts& parts) : m_previous(Installed()) { Installed() = &parts; }

ScopedGameParts::~ScopedGameParts() { Installed() = m_previous; }
