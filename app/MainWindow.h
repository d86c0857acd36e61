// The game's one frame window, 800 x 600, and the hub that owns every long-lived object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/NativeWindow.h"
#include "platform/Window.h"

class CDib;
class CQZDraw;

class MainWindow : public plat::Window {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // Reads the settings, creates the window (OnCreate runs inside) and starts the tick timer.
    MainWindow();
    ~MainWindow() override;

    // True when the window exists (creation can fail; the program then ends).
    bool Created() const { return Handle() != 0; }
    void ShowWindow();
    void UpdateWindow();

    plat::LRESULT WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;

    static std::string GetTitle() { return "Arkelune3"; }
    static std::uint32_t Random();
    static int RollDice(int sides, int add, int count);

    // Handlers.
    int OnCreate();
    void OnClose();
    void OnTick();
    void OnFirstIdle();
    void Render();
    void Present();

    // Battle-map scroll direction 0..7 of this tick from the keys, or -1 for none. The
    // window-edge scrolling with the left button held is added with the mouse handlers.
    int TickScrollDirection() const;

    plat::NativeWindow& Native() { return m_native; }
    // The draw system, null before creation and after the window closed.
    CQZDraw* GetDraw() const { return m_draw; }
    // Frames the draw system presented for this window (tests count them).
    std::uint64_t FramesPresented() const { return m_framesPresented; }

    int m_fullScreen = 1;
    int m_wheelMode = 0;
    int m_debugWheel = 0;
    int m_moveCheck = 1;
    int m_attackCheck = 1;
    int m_effectOn = 1;
    int m_zoom = 1;
    int m_mapScroll = 0;
    int m_pumpDepth = 0;
    int m_buttonDown = 0;
    int m_hoverControl = -1;
    int m_pressedControl = -1;
    int m_controlsEnabled = 1;
    int m_inBattle = 0;
    int m_gameActive = 0;
    int m_layerScrollable[5] = {};
    std::uint8_t m_layerCount = 0;
    bool m_cursor = false;  // the game cursor is in use
    CQZDraw* m_draw = nullptr;
    CDib* m_frontPicture = nullptr;  // the screen as shown: picture layer 0 of the draw system

private:
    void OnDestroy();
    void CloseDraw();

    int m_createX = 0;
    int m_createY = 0;
    int m_createResult = -1;
    plat::NativeWindow m_native;
    std::uint64_t m_framesPresented = 0;
};

// The arrow keys' direction: 0 up, 1 up-right, 2 right ... 7 up-left; -1 for none or for
// opposite keys held together.
int ArrowScrollDirection(bool up, bool down, bool left, bool right);

// The sound switches and volumes read at creation and written by the system menu.
extern int g_seOn;
extern std::uint8_t g_seVolume;
extern int g_voiceOn;
extern std::uint8_t g_voiceVolume;
extern int g_bgmOn;
extern std::uint8_t g_bgmVolume;
