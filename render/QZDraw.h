// The scene root: binds the draw library, creates its device on the main window, keeps the
// 60 Hz frame clock, the display mode and the scene objects, draws one frame on request,
// recovers a lost device and offers every window message to its filter chain first.
#pragma once

#include <cstdint>
#include <thread>

#include "drawlib/DrawInterface.h"
#include "platform/Types.h"
#include "render/Buufer.h"
#include "render/Camera.h"
#include "render/CellMask.h"
#include "render/DebugConsole.h"
#include "render/DisplayMode.h"
#include "render/DllDraw.h"
#include "render/EffectMarks.h"
#include "render/FrameTimer.h"
#include "render/GridOverlay.h"
#include "render/GroundSwitch.h"
#include "render/Hook.h"
#include "render/MousePick.h"
#include "render/ObjectList.h"
#include "render/PictureLayers.h"
#include "render/QZScope.h"
#include "render/Terrain.h"
#include "render/UnitMarkers.h"

class CQZDraw {
public:
    static constexpr std::uint32_t kInitialRenderFlags = draw::kRenderFlagPictureLayers;
    static constexpr int kFrameRate = 60;

    // The one scene root for the window, or none: when one exists already (no box), when the
    // parameters differ from those start-up checked (box), or when the device cannot be made.
    static CQZDraw* Create(plat::HWND window, int width, int height, int fullScreen, int extra);
    // Stores what start-up checks for and runs the checks (the application's start-up check).
    static int SetDiagParameters(int width, int height, int fullScreen);
    // Deletes the instance g_draw holds and clears g_draw.
    static void Destroy();

    CQZDraw(const CQZDraw&) = delete;
    CQZDraw& operator=(const CQZDraw&) = delete;

    // Shutdown, then the instance is deleted; `this` is gone afterwards.
    void Close();
    bool Init();
    void Shutdown();

    // One frame; 1 when it was presented. Only on the creating thread and while the main
    // window is not minimised.
    int Update();
    // Frames for ms milliseconds (ms x 60 / 1000 ticks; fewer than one tick draws nothing).
    void Wait(unsigned ms);
    // Waits for tick n; stores and returns the tick count then.
    std::uint32_t Tick(std::uint32_t n);

    // The filter chain: the library's filter, the hooks, the developer keys. Nonzero = consumed.
    plat::LRESULT FilterMessage(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
    int OnDebugKey(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
    void SetRenderFlags(std::uint32_t flags);
    void SetDebugLevel(int level);

    plat::HWND Window() const { return m_window; }
    bool Ready() const { return m_filter != nullptr; }
    std::uint32_t RenderFlags() const { return m_renderFlags; }
    int DebugLevel() const { return m_debugLevel; }
    std::uint32_t LastTick() const { return m_lastTick; }
    CFrameTimer& Timer() { return m_timer; }
    CHook& Hooks() { return m_hook; }
    CDllDraw& Dll() { return m_dll; }
    CBuufer& Buffer() { return m_buffer; }
    CDisplayMode& DisplayMode() { return m_displayMode; }
    // The scene objects.
    CGroundSwitch& Ground() { return m_ground; }
    CPictureLayers& Pictures() { return m_pictures; }
    CMousePick& MousePick() { return m_pick; }
    CCamera& Camera() { return m_camera; }
    CTerrain& Terrain() { return m_terrain; }
    CCellMask& CellMask() { return m_cellMask; }
    CQZScope& Scope() { return m_scope; }
    CGridOverlay& Grid() { return m_grid; }
    CUnitMarkers& UnitMarkers() { return m_unitMarkers; }
    CEffectMarks& EffectMarks() { return m_effectMarks; }
    CNumberMarks& NumberMarks() { return m_numberMarks; }
    CObjectList& ObjectList() { return m_objectList; }
    CDebugConsole& Console() { return m_console; }
    // Frames presented since creation.
    std::uint64_t FramesPresented() const { return m_framesPresented; }

private:
    CQZDraw(plat::HWND window, int width, int height, int fullScreen, int extra);
    ~CQZDraw();

    // Ready and the device usable, or recovered; false ends the frame (and, when recovery is
    // impossible, the program).
    bool RecoverDevice();
    void SendDebugLevel();
    void OnDeveloperKey(int key);
    // The scene objects send what changed, in this order.
    void PushScene();
    // 3 while the battle map's terrain is shown, else the picture layers alone.
    int LayerMask() const { return m_terrain.Shown() ? 3 : 1; }

    plat::HWND m_window;
    std::thread::id m_threadId;
    draw::MessageFilter m_filter = nullptr;
    std::uint32_t m_renderFlags = kInitialRenderFlags;
    int m_debugLevel = 0;
    std::uint32_t m_lastTick = 0;
    CFrameTimer m_timer;
    CHook m_hook;
    CDllDraw m_dll;
    CBuufer m_buffer;
    CDisplayMode m_displayMode;
    CGroundSwitch m_ground;
    CPictureLayers m_pictures;
    CMousePick m_pick;
    CCamera m_camera;
    CTerrain m_terrain;
    CCellMask m_cellMask;
    CQZScope m_scope;
    CGridOverlay m_grid;
    CUnitMarkers m_unitMarkers;
    CEffectMarks m_effectMarks;
    CNumberMarks m_numberMarks;
    CObjectList m_objectList;
    CDebugConsole m_console;  // after the hook list and the library it registers with
    std::uint64_t m_framesPresented = 0;
};

// The scene root while it exists.
extern CQZDraw* g_draw;
