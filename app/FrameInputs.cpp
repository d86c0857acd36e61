/*
 * Flattens the state a composed frame depends on into one list of numbers, in a fixed order:
 * pictures and clock, GUI manager, message windows, controls. Lists are compared for equality, so
 * anything new that gets drawn has to be added here, or its changes go unnoticed. Null windows and
 * controls still push their zero address, which keeps a gap distinct from a shorter list.
 */
#include "app/FrameInputs.h"

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "media/Dib.h"

namespace {

// Pushes two numbers in either case: a null picture gives 0 and 0, so the entries behind it keep
// their positions.
void AddPicture(std::vector<std::uint64_t>& out, const CDib* picture) {
    out.push_back(reinterpret_cast<std::uintptr_t>(picture));
    out.push_back(picture ? picture->Stamp() : 0);
}

// The id, listener and handle are left out, so a change in them alone does not force a new frame.
// Widening through 64 bits keeps negative values distinct: -1 becomes 2^64 - 1.
void AddControl(std::vector<std::uint64_t>& out, const GuiControl& c) {
    // Everything the frame's drawing of a control reads.
    for (const std::int64_t v :
         {std::int64_t{c.kind}, std::int64_t{c.rect.left}, std::int64_t{c.rect.top}, std::int64_t{c.rect.right},
          std::int64_t{c.rect.bottom}, std::int64_t{c.thumbOffset}, std::int64_t{c.thumbLength}, std::int64_t{c.state},
          std::int64_t{c.frames}, std::int64_t{c.imageX}, std::int64_t{c.imageY}, std::int64_t{c.image},
          std::int64_t{c.vertical}, std::int64_t{c.layer}})
        out.push_back(static_cast<std::uint64_t>(v));
}

// A hovered button with several frames shows the next one at every frame step.
bool Animates(const GuiControl& c) {
    const bool strip = c.kind == GuiControl::kButton || c.kind == GuiControl::kShapedButton;
    return strip && c.state == GuiControl::kHovered && c.frames > 1;
}

}  // namespace

std::optional<std::vector<std::uint64_t>> FrameInputs(const MainWindow& w) {
    std::vector<std::uint64_t> out;
    out.reserve(256);
    AddPicture(out, w.m_backPicture);
    // The frame itself is composed into these two: they count by address only.
    out.push_back(reinterpret_cast<std::uintptr_t>(w.m_composePicture));
    out.push_back(reinterpret_cast<std::uintptr_t>(w.m_frontPicture));
    // The busy clock of a battle.
    out.push_back(static_cast<std::uint64_t>(w.m_inBattle));
    out.push_back(static_cast<std::uint64_t>(w.m_mapScroll));
    out.push_back(static_cast<std::uint64_t>(w.m_clockFrame));
    AddPicture(out, w.m_clockStrip);
    for (const CDib* p : w.m_buttonPictures) AddPicture(out, p);

    out.push_back(reinterpret_cast<std::uintptr_t>(g_guiManager));
    // Without a manager the list ends here and is still a valid answer; nullopt is kept for
    // animation.
    if (!g_guiManager) return out;
    out.push_back(g_guiManager->m_animFrame);
    const auto& windows = g_guiManager->m_messageWindows;
    out.push_back(windows.size());
    // Slot 0 is the null entry pushed by CGuiManager's constructor, so real windows start at 1.
    for (std::size_t i = 1; i < windows.size(); ++i) {
        const CMessageWindow* m = windows[i];
        out.push_back(reinterpret_cast<std::uintptr_t>(m));
        if (!m) continue;
        const plat::POINT at = m->GetPosition();
        for (const std::int64_t v : {std::int64_t{m->m_shown}, std::int64_t{m->m_keyed}, std::int64_t{m->m_layer},
                                     std::int64_t{at.x}, std::int64_t{at.y}})
            out.push_back(static_cast<std::uint64_t>(v));
        AddPicture(out, m->GetImage());
    }
    const auto& controls = g_guiManager->m_controls;
    out.push_back(controls.size());
    for (const GuiControl* c : controls) {
        out.push_back(reinterpret_cast<std::uintptr_t>(c));
        if (!c) continue;
        // One such button is enough to drop the whole list collected so far.
        if (Animates(*c)) return std::nullopt;
        AddControl(out, *c);
    }
    return out;
}
