#include "app/MainWindow.h"

#include <filesystem>

#include "app/GameApp.h"
#include "app/GuiManager.h"
#include "app/PrivateMessages.h"
#include "app/Random.h"
#include "app/Settings.h"
#include "app/TickTimer.h"
#include "media/Dib.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/PathResolve.h"
#include "render/QZDraw.h"

int g_seOn = 1;
std::uint8_t g_seVolume = 70;
int g_voiceOn = 1;
std::uint8_t g_voiceVolume = 80;
int g_bgmOn = 1;
std::uint8_t g_bgmVolume = 100;

MainWindow::MainWindow() {
    m_fullScreen = ReadSettingDword("FullScreen", 1);
    m_wheelMode = ReadSettingDword("WheelMode", 0);
    m_debugWheel = ReadSettingDword("DebugWheel", 0);
    m_moveCheck = ReadSettingDword("MoveCheck", 1);
    m_attackCheck = ReadSettingDword("AttackCheck", 1);
    m_effectOn = ReadSettingDword("EFFECT", 1);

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
    if (Handle() != 0) DestroyWindow();
    // A program ended without the close (a device that could not be recovered quits the loop)
    // still lets go of the draw system before its window goes.
    CloseDraw();
    delete m_frontPicture;
    m_frontPicture = nullptr;
    m_native.Destroy();
}

void MainWindow::CloseDraw() {
    if (!m_draw) return;
    m_draw->Close();
    m_draw = nullptr;
}

int MainWindow::OnCreate() {
    if (!m_native.Create(Handle(), GetTitle(), m_createX, m_createY, kWidth, kHeight)) {
        plat::MessageBox(0, "Create Failed", GetTitle().c_str(), plat::MB_OK | plat::MB_ICONERROR);
        return -1;
    }
    std::error_code ec;
    std::filesystem::remove(plat::ResolveForWrite("Error.log"), ec);
    m_buttonDown = 0;
    m_hoverControl = -1;
    m_layerCount = 0;

    g_seOn = SettingSwitchOn(ReadSettingDword("SE", 1));
    g_seVolume = static_cast<std::uint8_t>(ReadSettingDword("SEVolume", 70));
    g_voiceOn = SettingSwitchOn(ReadSettingDword("VOICE", 1));
    g_voiceVolume = static_cast<std::uint8_t>(ReadSettingDword("VOICEVolume", 80));
    g_bgmOn = SettingSwitchOn(ReadSettingDword("BGM", 1));
    g_bgmVolume = static_cast<std::uint8_t>(ReadSettingDword("BGMVolume", 100));

    m_frontPicture = new CDib();
    m_frontPicture->Create(kWidth, kHeight, 32, 0);

    m_draw = CQZDraw::Create(Handle(), kWidth, kHeight, m_fullScreen, 0);
    if (!m_draw) {
        plat::MessageBox(0, "Create Failed", GetTitle().c_str(), plat::MB_OK | plat::MB_ICONERROR);
        return -1;
    }
    // Mouse picking on the battle map is switched on here once the picking object exists.
    return 0;
}

void MainWindow::ShowWindow() { m_native.Show(); plat::SetActiveWindow(Handle()); }

void MainWindow::UpdateWindow() { plat::SendMessage(Handle(), plat::WM_PAINT, 0, 0); }

plat::LRESULT MainWindow::WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    // The draw system sees every message first; what it consumes goes no further.
    if (m_draw)
        if (const plat::LRESULT r = m_draw->FilterMessage(message, wParam, lParam)) return r;
    switch (message) {
        case plat::WM_CREATE: m_createResult = OnCreate(); return m_createResult;
        case plat::WM_CLOSE: OnClose(); return 0;
        case plat::WM_DESTROY: OnDestroy(); return 0;
        case plat::WM_PAINT: return 0;  // all drawing goes through the draw system
        case MSG_TICK: OnTick(); return 0;
        case MSG_FIRST_IDLE: OnFirstIdle(); return 0;
        case MSG_RENDER: Render(); return 0;
        default: return plat::Window::WindowProc(message, wParam, lParam);
    }
}

void MainWindow::OnClose() {
    if (m_pumpDepth != 0) return;  // a modal loop is waiting for its answer
    g_quitFlag.store(1);
    delete m_frontPicture;
    m_frontPicture = nullptr;
    CloseDraw();
    DestroyWindow();
}

void MainWindow::OnDestroy() {
    // The main window's end ends the message loop.
    plat::PostQuitMessage(0);
}

void MainWindow::OnTick() {
    // The sound pump and the message windows join this as they land.
    const int direction = TickScrollDirection();
    (void)direction;  // steps the battle camera once the camera exists
    if (m_draw && m_draw->Update()) ++m_framesPresented;
    AckTick(Handle());
}

void MainWindow::OnFirstIdle() { RegisterTickWindow(Handle(), 1); }

void MainWindow::Render() {
    // Composing the frame from the background, the message windows and the controls joins
    // here; until then the front picture is shown as it stands.
    Present();
    if (CGameApp* app = GetGameApp()) app->RequestIdleStep();
}

void MainWindow::Present() {
    if (!m_draw) return;
    CDllDraw& dll = m_draw->Dll();
    dll.BeginPictureDraws();
    m_draw->Pictures().SetPicture(0, m_frontPicture);
    // The battle overlays (status line, minimap in layer 1, view marker in layer 2) join here.
    dll.DrawPictureLayer(0, -1, 0, nullptr, nullptr);
    if (g_guiManager) g_guiManager->TakeLock();
    const int shown = m_draw->Update();
    if (g_guiManager) g_guiManager->ReleaseLock();
    if (shown) ++m_framesPresented;
}

int MainWindow::TickScrollDirection() const {
    if (!m_mapScroll) return -1;
    if (m_layerCount != 0 && m_layerScrollable[m_layerCount] == 0) return -1;
    if (plat::GetActiveWindow() != Handle()) return -1;
    auto down = [](int vk) { return plat::GetKeyState(vk) < 0; };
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
