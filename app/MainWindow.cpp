#include "app/MainWindow.h"

#include <cstdio>
#include <filesystem>

#include "app/GameApp.h"
#include "app/GameParts.h"
#include "app/GuiManager.h"
#include "app/MainWindowHost.h"
#include "app/MessageWindow.h"
#include "app/PrivateMessages.h"
#include "app/Random.h"
#include "app/ScrollList.h"
#include "app/StartupReport.h"
#include "app/TickTimer.h"
#include "media/Dib.h"
#include "media/MessageText.h"
#include "media/PngReader.h"
#include "media/SoundManager.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/UserFiles.h"
#include "render/QZDraw.h"

MainWindow* g_mainWindow = nullptr;

namespace {

CDib* NewPicture(int width, int height, int bits) {
    auto* p = new CDib();
    p->Create(width, height, bits, 0);
    return p;
}

// A picture that fails to load stays in place empty: the failure shows only as missing graphics.
CDib* LoadPicture(const char* name) {
    auto* p = new CDib();
    p->Load(name);
    return p;
}

template <typename T>
void DeleteAndClear(T*& p) {
    delete p;
    p = nullptr;
}

}  // namespace

MainWindow::MainWindow() {
    m_fullScreen = ReadSettingDword("FullScreen", 1);
    m_wheelMode = ReadSettingDword("WheelMode", 0);
    m_debugWheel = ReadSettingDword("DebugWheel", 0);
    m_moveCheck = ReadSettingDword("MoveCheck", 1);
    m_attackCheck = ReadSettingDword("AttackCheck", 1);
    m_effectOn = ReadSettingDword("EFFECT", 1);
    g_guiManager = nullptr;
    SetPngErrorCaption(GetTitle());

    // Centred on the desktop; both halves round toward zero, so a small desktop gives a
    // negative position.
    const plat::RECT desktop = plat::GetDesktopRect();
    m_createX = (desktop.right - kWidth) / 2;
    m_createY = (desktop.bottom - kHeight) / 2;
    CreateMessageWindow(0);  // OnCreate runs inside, on WM_CREATE
    if (m_createResult != 0) {
        DestroyWindow();
        return;
    }
    StartTickTimer();
}

MainWindow::~MainWindow() {
    // The scenario services find the window through this; it must not outlive it.
    if (g_mainWindow == this) g_mainWindow = nullptr;
    if (Handle() != 0) DestroyWindow();
    // A program that ended without the close (an unrecoverable device quits the loop) still
    // lets go of everything before its window goes.
    DeleteScreens();
    StopGuiManager();
    RemoveMessageWindowHost();
    CloseDraw();
    FreeSoundAndTexts();
    FreePictures();
    for (PopupRecord* p : m_popups) delete p;
    m_popups.clear();
    m_native.Destroy();
}

int MainWindow::OnCreate() {
    // Without a native window there is nothing a box could show on: the start-up ends, with
    // the reason on the standard error.
    if (!m_native.Create(Handle(), GetTitle(), m_createX, m_createY, kWidth, kHeight)) {
        std::fprintf(stderr, "vrx: the game's window cannot be created: %s\n", plat::NativeWindow::LastError().c_str());
        return -1;
    }
    std::error_code ec;
    std::filesystem::remove(plat::UserFilePath("Error.log"), ec);
    m_buttonDown = 0;
    m_hoverControl = -1;
    m_layerCount = 0;

    g_seOn = SettingSwitchOn(ReadSettingDword("SE", 1));
    g_seVolume = static_cast<std::uint8_t>(ReadSettingDword("SEVolume", 70));
    g_voiceOn = SettingSwitchOn(ReadSettingDword("VOICE", 1));
    g_voiceVolume = static_cast<std::uint8_t>(ReadSettingDword("VOICEVolume", 80));
    g_bgmOn = SettingSwitchOn(ReadSettingDword("BGM", 1));
    g_bgmVolume = static_cast<std::uint8_t>(ReadSettingDword("BGMVolume", 100));

    for (CDib*& p : m_layerBackground) p = nullptr;
    char name[32];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "data\\button%d.bmp", i);
        m_buttonPictures.push_back(LoadPicture(name));
    }
    m_referPicture = LoadPicture("data\\refer.bmp");
    m_frontPicture = NewPicture(kWidth, kHeight, 32);
    m_composePicture = NewPicture(kWidth, kHeight, 32);
    m_backPicture = NewPicture(kWidth, kHeight, 32);
    m_texturePicture = LoadPicture("data\\texa.bmp");

    g_soundManager = new CSoundManager();
    g_soundManager->Init(Handle(), 8, nullptr);
    LoadMessageFile();
    // What of the game's data is missing or damaged is said now, before the display changes.
    ReportStartupProblems(*this);

    m_draw = CQZDraw::Create(Handle(), kWidth, kHeight, m_fullScreen, 0);
    if (!m_draw) {
        plat::MessageBox(0, "Create Failed", GetTitle().c_str(), plat::MB_OK | plat::MB_ICONERROR);
        FreeSoundAndTexts();
        return -1;
    }
    // The cell under the cursor is picked from now on; the hovered id stays "off" until a map
    // is shown, and every click on the battle map asks it for its cell.
    m_draw->MousePick().SetEnabled(1);

    InstallMessageWindowHost(this);

    // The new-game image; a failed write has shown its notice and start-up goes on.
    TheGameParts().WriteNewGameImage(*this);
    return 0;
}

void MainWindow::ShowWindow() {
    m_native.Show();
    plat::SetActiveWindow(Handle());
}

void MainWindow::UpdateWindow() { plat::SendMessage(Handle(), plat::WM_PAINT, 0, 0); }

void MainWindow::OnClose() {
    if (m_pumpDepth != 0) return;  // a modal loop is waiting for its answer
    g_quitFlag.store(1);
    EndTactics();
    DeleteScreens();
    DeleteAndClear(m_clockStrip);
    StopGuiManager();
    RemoveMessageWindowHost();
    FreeSoundAndTexts();
    FreePictures();
    CloseDraw();
    DestroyWindow();
}

void MainWindow::OnEndSession() {
    m_quitRequested = true;
    m_endSession = true;
    if (m_pumpDepth == 0) OnClose();
}

void MainWindow::DeleteScreens() { TheGameParts().DeleteScreens(*this); }

void MainWindow::StopGuiManager() {
    if (!g_guiManager) return;
    // Joined, so the worker is gone for certain (at most one of its 10 ms periods).
    g_guiManager->StopThread();
    g_guiManager->Release();
    DeleteAndClear(g_guiManager);
}

void MainWindow::FreePictures() {
    DeleteAndClear(m_frontPicture);
    DeleteAndClear(m_composePicture);
    DeleteAndClear(m_backPicture);
    DeleteAndClear(m_menuPictureB);
    DeleteAndClear(m_menuPictureA);
    for (CDib*& p : m_layerBackground) DeleteAndClear(p);
    for (CDib* p : m_buttonPictures) delete p;
    m_buttonPictures.clear();
    for (ScrollList* list : m_scrollLists) {
        if (!list) continue;
        delete list->rowsPicture;
        delete list->background;
        delete list;
    }
    m_scrollLists.clear();
    DeleteAndClear(m_referPicture);
    DeleteAndClear(m_texturePicture);
    DeleteAndClear(m_mapMarkPicture);
    DeleteAndClear(m_statusPicture);
}

void MainWindow::FreeSoundAndTexts() {
    if (g_soundManager) {
        g_soundManager->Shutdown();
        DeleteAndClear(g_soundManager);
    }
    FreeMessageFile();
}

void MainWindow::CloseDraw() {
    if (!m_draw) return;
    m_draw->Close();
    m_draw = nullptr;
}

void MainWindow::OnDestroy() {
    // The main window's end ends the message loop.
    plat::PostQuitMessage(0);
}

void MainWindow::OnTick() {
    if (g_soundManager) g_soundManager->Pump();
    if (g_guiManager) {
        // A step may open or close windows, so the list is read afresh each time.
        for (std::size_t i = 1; g_guiManager && i < g_guiManager->m_messageWindows.size(); ++i) {
            if (CMessageWindow* w = g_guiManager->m_messageWindows[i]) w->Tick();
        }
    }
    const int direction = TickScrollDirection();
    if (direction >= 0 && m_draw) m_draw->Camera().Step(direction);
    if (m_draw && m_draw->Update()) ++m_framesPresented;
    AckTick(Handle());
}

int MainWindow::TickScrollDirection() const {
    if (!m_mapScroll) return -1;
    if (m_layerCount != 0 && m_layerScrollable[m_layerCount] == 0) return -1;
    if (plat::GetActiveWindow() != Handle()) return -1;
    auto down = [](int vk) { return plat::GetKeyState(vk) < 0; };
    // With the left button held, the edge zone under the cursor scrolls and the keys are not read.
    if (down(plat::VK_LBUTTON)) {
        const plat::POINT p = plat::GetCursorClientPos();
        const int edge = EdgeScrollDirection(p.x, p.y);
        if (edge >= 0 && edge < 8) return edge;
    }
    return ArrowScrollDirection(down(plat::VK_UP), down(plat::VK_DOWN), down(plat::VK_LEFT), down(plat::VK_RIGHT));
}

int ArrowScrollDirection(bool up, bool down, bool left, bool right) {
    if ((up && down) || (left && right)) return -1;
    if (up) return right ? 1 : left ? 7 : 0;
    if (down) return right ? 3 : left ? 5 : 4;
    if (right) return 2;
    if (left) return 6;
    return -1;
}

std::uint32_t MainWindow::Random() { return RandomDraw32(); }

int MainWindow::RollDice(int sides, int add, int count) { return RollDiceSum(sides, add, count); }
