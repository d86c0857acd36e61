// The filter chain of the scene root and the developer keys at its end.
#include "platform/Messages.h"
#include "render/QZDraw.h"

namespace {

// The virtual key codes of the function keys are consecutive, so each is F1 plus its distance.
constexpr int VK_F2 = plat::VK_F1 + 1;
constexpr int VK_F3 = plat::VK_F1 + 2;
constexpr int VK_F4 = plat::VK_F1 + 3;
constexpr int VK_F7 = plat::VK_F1 + 6;
constexpr int VK_F8 = plat::VK_F1 + 7;
constexpr int VK_F9 = plat::VK_F1 + 8;

// Bit 30 of a key message: the key was already down (auto-repeat).
bool FirstPress(plat::LPARAM lParam) { return (static_cast<std::uint64_t>(lParam) & (1u << 30)) == 0; }

// The library's view of a developer level.
int LibraryDebugLevel(int level) {
    // Levels 0 and 1 both go out as 1, level 2 as 3 and level 3 as -1.
    if (level <= 1) return 1;
    return level == 2 ? 3 : -1;
}

}  // namespace

// The first nonzero answer ends the chain, so a message taken by the library or a hook never
// reaches the developer keys. After Shutdown the filter is null and the chain starts at the hooks.
plat::LRESULT CQZDraw::FilterMessage(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (m_filter)
        if (const int r = m_filter(m_window, message, wParam, lParam)) return r;
    if (const int r = m_hook.Dispatch(m_window, message, wParam, lParam)) return r;
    return OnDebugKey(message, wParam, lParam);
}

void CQZDraw::SetRenderFlags(std::uint32_t flags) {
    m_dll.SetRenderFlags(flags);
    // Kept because the developer keys flip single bits of the flags last sent: F2 turns 5 into 1,
    // and 1 back into 5.
    m_renderFlags = flags;
}

void CQZDraw::SendDebugLevel() { m_dll.SetDebugLevel(LibraryDebugLevel(m_debugLevel), 0); }

void CQZDraw::SetDebugLevel(int level) {
    // Level 0 cannot be left through here, whatever is asked for. Above it, 4 or more becomes 1,
    // so F9 steps through 1, 2, 3 and back to 1. The level is sent in either case, which Init
    // relies on.
    if (m_debugLevel > 0) m_debugLevel = level < 4 ? level : 1;
    SendDebugLevel();
}

void CQZDraw::OnDeveloperKey(int key) {
    if (key == plat::VK_F1) {
        m_grid.Set(m_grid.On() ? 0 : 1);  // at any level
        return;
    }
    if (m_debugLevel <= 0) return;
    switch (key) {
        case plat::VK_SNAPSHOT:
        case VK_F8:
            m_dll.SaveScreenShot("_screen.bmp");
            m_dll.SaveRegionShot("_region.bmp");
            break;
        case VK_F2: SetRenderFlags(m_renderFlags ^ 4); break;
        case VK_F3: SetRenderFlags(m_renderFlags ^ 1); break;
        case VK_F4: SetRenderFlags(m_renderFlags ^ 2); break;
        case VK_F7: m_ground.Set(m_ground.On() ? 0 : 1); break;
        case VK_F9: SetDebugLevel(m_debugLevel + 1); break;
        default: break;
    }
}

int CQZDraw::OnDebugKey(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    const int key = static_cast<int>(wParam);
    switch (message) {
        case plat::WM_KEYDOWN:
            if (FirstPress(lParam)) OnDeveloperKey(key);
            return 0;
        case plat::WM_SYSKEYDOWN:
            // A held Enter repeats its message; without the first-press test the display would
            // keep switching back and forth.
            if (key == plat::VK_RETURN && FirstPress(lParam) && m_debugLevel > 0) {
                m_displayMode.Toggle();
            } else if (key == plat::VK_F10 && m_debugLevel == 0 && m_dll.CanDebug()) {
                // Set directly, because SetDebugLevel keeps level 0 as it is. F10 arrives as a
                // system key even without Alt.
                m_debugLevel = 2;
                SendDebugLevel();
            }
            // Consumed even when no key matched, so the window's default handling of system keys
            // does not run.
            return 1;
        case plat::WM_SYSKEYUP: return 1;
        default: return 0;
    }
}
