// One frame of the scene root, the waits made of frames, and the recovery of a lost device.
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/DrawTexts.h"
#include "render/QZDraw.h"
#include "render/WindowState.h"

namespace {

// The program's exit status after a device that could not be recovered.
constexpr int kDeviceLostExitCode = 1;

}  // namespace

bool CQZDraw::RecoverDevice() {
    if (!Ready()) return false;
    if (!m_dll.IsDeviceLost()) return true;
    int recovered = 0;
    if (m_debugLevel > 0 && m_displayMode.FullScreen()) {
        // A developer in full screen gets the device back by switching the display; that needs
        // the window in front, so when the switch is refused the ordinary restore is tried
        // before giving up.
        recovered = m_displayMode.Toggle();
        if (!recovered) recovered = m_dll.RestoreDevice();
    } else {
        recovered = m_dll.RestoreDevice();
    }
    if (recovered) return true;
    m_dll.ReleaseDevice();
    plat::MessageBox(m_window, kTextDeviceLostFatal, nullptr, plat::MB_ICONERROR);
    m_filter = nullptr;
    plat::PostQuitMessage(kDeviceLostExitCode);
    return false;
}

int CQZDraw::Update() {
    if (std::this_thread::get_id() != m_threadId || IsWindowMinimised(m_window)) return 0;
    CDllDraw::FolderScope inFolder(m_dll);
    if (!RecoverDevice()) return 0;
    PushScene();
    m_lastTick = static_cast<std::uint32_t>(m_timer.GetTicks());
    m_dll.SetTick(m_lastTick);
    m_pick.Update();
    if (!Ready() || IsWindowMinimised(m_window)) return 0;
    if (!m_dll.DrawFrame(LayerMask())) return 0;
    if (!m_dll.Present()) return 0;
    ++m_framesPresented;
    return 1;
}

void CQZDraw::PushScene() {
    m_camera.Apply();
    m_cellMask.Apply();
    m_objectList.Apply();
    m_scope.Apply();
    m_grid.Apply();
    m_unitMarkers.Apply();
}

std::uint32_t CQZDraw::Tick(std::uint32_t n) {
    std::uint64_t ticks = m_timer.WaitUntil(n);
    while (ticks < n) ticks = m_timer.WaitUntil(n);
    m_lastTick = static_cast<std::uint32_t>(ticks);
    return m_lastTick;
}

void CQZDraw::Wait(unsigned ms) {
    const unsigned n = ms * static_cast<unsigned>(kFrameRate) / 1000u;
    if (n == 0) return;
    const std::uint32_t start = m_lastTick;
    for (;;) {
        const std::uint32_t tick = Tick(m_lastTick + 1);
        const std::uint32_t elapsed = tick > start ? tick - start : 0;
        if (elapsed >= n) return;
        Update();
    }
}
