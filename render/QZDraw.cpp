/*
 * Creates, starts and tears down the single scene root. The constructor wires the scene objects
 * together and loads the library; Init then makes the device, and only when it succeeds does
 * Create publish the object in g_draw. Shutdown gives up the device but leaves the object alive,
 * and the destructor frees the library. Close runs both steps, while Destroy goes straight to the
 * destructor.
 */
#include "render/QZDraw.h"

#include "platform/Clock.h"
#include "render/Diagnostics.h"
#include "render/ErrorBox.h"

CQZDraw* g_draw = nullptr;

int CQZDraw::SetDiagParameters(int width, int height, int fullScreen) {
    // Any nonzero setting means full screen, here as at creation, so the two always compare.
    fullScreen = fullScreen != 0 ? 1 : 0;
    StoreDiagParameters(width, height, fullScreen);
    return RunStartupDiagnostics(width, height, fullScreen);
}

CQZDraw* CQZDraw::Create(plat::HWND window, int width, int height, int fullScreen, int extra) {
    if (g_draw) return nullptr;
    fullScreen = fullScreen != 0 ? 1 : 0;
    const DiagParameters diag = GetDiagParameters();
    // Until the checks have run, any parameters pass; afterwards all three must match, so 1024 x
    // 768 is refused after a check for 800 x 600.
    if (diag.Ran() && (diag.width != width || diag.height != height || diag.fullScreen != fullScreen)) {
        ShowErrorBox("CQZDraw::Create", "Error: %s %s != %s %s", "create", "parameters", "diag", "parameters");
        return nullptr;
    }
    CQZDraw* draw = new CQZDraw(window, width, height, fullScreen, extra);
    if (draw->Init()) {
        g_draw = draw;
        return draw;
    }
    // Init may have switched the display before the device failed, so in full screen Shutdown puts
    // the desktop back before the object goes.
    draw->Shutdown();
    delete draw;
    return nullptr;
}

// Members are initialised in the order the header declares them, whatever the order here. An
// object handed to another, such as m_terrain to m_grid, must therefore stay declared before its
// user.
CQZDraw::CQZDraw(plat::HWND window, int width, int height, int fullScreen, int extra)
    : m_window(window),
      m_threadId(std::this_thread::get_id()),
      m_displayMode(m_dll, window, width, height, fullScreen, extra),
      m_ground(m_dll),
      m_pictures(m_dll),
      m_pick(m_dll),
      m_camera(m_dll),
      m_terrain(m_dll, m_camera, m_pick),
      m_cellMask(m_dll, m_buffer),
      m_scope(m_dll, m_terrain),
      m_grid(m_dll, m_terrain, m_buffer),
      m_unitMarkers(m_dll, m_terrain),
      m_effectMarks(m_dll, m_terrain),
      m_numberMarks(m_dll, m_terrain),
      m_objectList(m_dll, m_scope, m_grid, m_unitMarkers, m_buffer),
      m_console(*this) {
    // The camera is built before the terrain and the terrain before the grid, so these links back
    // are made once all of them exist.
    m_camera.Attach(this, &m_terrain);
    m_terrain.Attach(&m_grid);
    m_pick.Attach(width, height);
    m_timer.Start(kFrameRate);
    m_dll.Load(window);
}

CQZDraw::~CQZDraw() {
    m_dll.Free();
    m_hook.Clear();
    m_timer.End();
    if (g_draw == this) g_draw = nullptr;
}

void CQZDraw::Destroy() {
    CQZDraw* draw = g_draw;
    g_draw = nullptr;
    delete draw;
}

void CQZDraw::Close() {
    Shutdown();
    if (g_draw == this) {
        Destroy();
    } else {
        delete this;
    }
}

bool CQZDraw::Init() {
    m_displayMode.Apply();  // a refused colour depth has had its box; the device is tried anyway
    if (!m_dll.CreateDevice(m_window, m_displayMode.Width(), m_displayMode.Height(), m_displayMode.FullScreen(),
                            m_displayMode.Extra(), 0))
        return false;
    // Ready tests this pointer, so Update draws only while it is set.
    m_filter = m_dll.GetMessageFilter();
    m_console.Register();
    SetRenderFlags(m_renderFlags);
    SetDebugLevel(m_debugLevel);
    if (m_displayMode.FullScreen()) plat::Sleep(0);
    // Wait counts from m_lastTick, so it needs the current tick before the first frame is drawn.
    m_lastTick = static_cast<std::uint32_t>(m_timer.GetTicks());
    return true;
}

void CQZDraw::Shutdown() {
    m_console.Reset();
    m_dll.ReleaseDevice();
    if (m_displayMode.FullScreen()) m_displayMode.RestoreDesktop();
    m_filter = nullptr;
}
