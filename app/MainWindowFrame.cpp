// Frame composition (background, message windows and controls per GUI layer), presenting the
// front picture through the draw system, fades, and drawing straight onto the screen.
#include <optional>
#include <utility>
#include <vector>

#include "app/FrameInputs.h"
#include "app/FrameSkip.h"
#include "app/GameApp.h"
#include "app/GameParts.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "media/Dib.h"
#include "media/Music.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/QZDraw.h"

namespace {

constexpr int kFadeSteps = 7;
constexpr int kFadeStepOpacity = 16;
constexpr plat::DWORD kFadeStepMs = 40;
constexpr std::uint32_t kHighlightColour = 0x0080FF;  // red 0, green 128, blue 255
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Which step of a strip a control shows: k by its state (hover may animate).
int StripStep(GuiControl& c) {
    switch (c.state) {
        case GuiControl::kNormal: return 0;
        case GuiControl::kHovered:
            if (c.frames == 0) return 0;
            if (c.frames == 1) return 1;
            if (g_guiManager) {
                const int k = ++g_guiManager->m_animFrame;
                if (g_guiManager->m_animFrame == c.frames) g_guiManager->m_animFrame = 0;
                return k;
            }
            return 1;
        case GuiControl::kPressed: return c.frames + 1;
        case GuiControl::kDisabled: return c.frames + 2;
        default: return 0;
    }
}

}  // namespace

bool MainWindow::DrawMessageWindows(CDib& target, int layer) {
    if (!g_guiManager) return false;
    bool drawn = false;
    auto& windows = g_guiManager->m_messageWindows;
    for (std::size_t i = 1; i < windows.size(); ++i) {
        CMessageWindow* w = windows[i];
        if (!w || !w->m_shown || w->m_layer != layer) continue;
        const plat::POINT at = w->GetPosition();
        if (!w->m_keyed)
            target.Blit(w->GetImage(), at.x, at.y, 0);
        else if (w->GetBitCount() == 8)
            target.Blit(w->GetImage(), at.x, at.y, w->GetBackIndex());
        else
            target.BlitKey(w->GetImage(), at.x, at.y, w->GetBackColour());
        w->SetDirty();
        drawn = true;
    }
    return drawn;
}

void MainWindow::DrawAllMessageWindows(CDib& target) {
    // The same walk as the frame's: layer 0 always, then on while a layer drew something.
    for (int layer = 0;; ++layer) {
        const bool drawn = DrawMessageWindows(target, layer);
        if (layer > 0 && !drawn) break;
        if (layer >= 255) break;
    }
}

bool MainWindow::DrawControl(CDib& target, GuiControl& c) {
    const int w = c.Width();
    const int h = c.Height();
    CDib* picture = c.image < m_buttonPictures.size() ? m_buttonPictures[c.image] : nullptr;
    const int key = picture ? picture->GetPixelIndex(799, 0) : 0;
    switch (c.kind) {
        case GuiControl::kButton:
        case GuiControl::kShapedButton: {
            const int k = StripStep(c);
            const int dx = c.vertical ? 0 : k * w;
            const int dy = c.vertical ? k * h : 0;
            const plat::RECT src{c.imageX + dx, c.imageY + dy, c.imageX + dx + w, c.imageY + dy + h};
            target.BlitRect(picture, c.rect.left, c.rect.top, src, key);
            return true;
        }
        case GuiControl::kScrollThumb: {
            const int top = c.rect.top + c.thumbOffset;
            auto row = [&](int sourceY, int y) {
                target.BlitRect(picture, c.rect.left, y, plat::RECT{c.imageX, sourceY, c.imageX + w, sourceY + 1}, 0);
            };
            row(c.imageY, top);
            for (int y = top + 1; y <= top + c.thumbLength - 2; ++y) row(c.imageY + 1, y);
            row(c.imageY + 2, top + c.thumbLength - 1);
            return true;
        }
        case GuiControl::kListHighlight:
            if (c.state == GuiControl::kHovered)
                target.DrawRGB(c.rect.left, c.rect.top + c.image * c.frames, c.rect.right - 1,
                               c.rect.top + (c.image + 1) * c.frames - 1, kRopSet, kHighlightColour, kDrawOutline);
            return true;
        case GuiControl::kFrame:
            if (c.state == GuiControl::kHovered)
                target.DrawRGB(c.rect.left, c.rect.top, c.rect.right - 1, c.rect.bottom - 1, kRopSet, kWhite,
                               kDrawOutline);
            return true;
        case GuiControl::kIndicator:
            if (c.state == GuiControl::kNormal) return false;
            target.BlitRect(picture, c.rect.left, c.rect.top,
                            plat::RECT{c.imageX, c.imageY, c.imageX + w, c.imageY + h}, key);
            return true;
        default: return false;  // hot spots draw nothing
    }
}

namespace {

// What the frame step remembers of the frame it composed last.
struct LastFrame {
    bool skip = true;
    std::uint64_t composed = 0;
    std::optional<std::vector<std::uint64_t>> inputs;
    std::uint64_t frontStamp = 0;  // the front picture's stamp right after the frame went in
    int lastLayer = 0;             // the highest layer the walk drew
};

LastFrame& Last() {
    static LastFrame last;
    return last;
}

// The message windows a kept frame shows count as drawn, as they would in a composed one: a
// window's text steps on only after it was drawn.
void MarkShownWindows(int lastLayer) {
    if (!g_guiManager) return;
    for (std::size_t i = 1; i < g_guiManager->m_messageWindows.size(); ++i) {
        CMessageWindow* w = g_guiManager->m_messageWindows[i];
        if (w && w->m_shown && w->m_layer >= 0 && w->m_layer <= lastLayer) w->SetDirty();
    }
}

}  // namespace

void SetUnchangedFrameSkip(bool on) {
    Last().skip = on;
    Last().inputs.reset();
}

bool UnchangedFrameSkip() { return Last().skip; }

std::uint64_t FramesComposed() { return Last().composed; }

void MainWindow::Render() {
    if (!m_fadeRunning) {
        // A screen holding the render lock is rebuilding its controls: compose nothing and
        // let idle frames rest until the next direct frame step.
        if (g_guiManager && g_guiManager->LockRequested()) return;
        LastFrame& last = Last();
        std::optional<std::vector<std::uint64_t>> inputs = FrameInputs(*this);
        if (last.skip && inputs && last.inputs == inputs && m_frontPicture->Stamp() == last.frontStamp) {
            // The frame shown is the one this step would compose: it stays, and so does what
            // the draw system shows. Frames rest until the next message.
            MarkShownWindows(last.lastLayer);
            if (CGameApp* app = GetGameApp()) app->RestIdleStepsUntilMessage();
            return;
        }
        m_composePicture->Blit(m_backPicture, 0, 0, 0);
        // The busy clock of a battle joins with the battle controller.
        int layer = 0;
        for (;; ++layer) {
            bool drawn = DrawMessageWindows(*m_composePicture, layer);
            if (g_guiManager) {
                for (GuiControl* c : g_guiManager->m_controls)
                    if (c && c->layer == layer && DrawControl(*m_composePicture, *c)) drawn = true;
            }
            if ((layer > 0 && !drawn) || layer >= 255) break;
        }
        m_frontPicture->Blit(m_composePicture, 0, 0, 0);
        ++last.composed;
        last.lastLayer = layer;
        last.frontStamp = m_frontPicture->Stamp();
        last.inputs = std::move(inputs);
        Present();
    }
    if (CGameApp* app = GetGameApp()) app->RequestIdleStep();
}

void MainWindow::Present() {
    if (!m_draw) return;
    CDllDraw& dll = m_draw->Dll();
    dll.BeginPictureDraws();
    m_draw->Pictures().SetPicture(0, m_frontPicture);
    if (m_inBattle && m_mapScroll) {
        // The cell status line follows the cursor over the map area (the map's hole moved 4
        // pixels right and down); then the minimap (layer 1) and its view marker (layer 2) at the
        // camera's cell.
        const plat::POINT p = plat::GetCursorClientPos();
        DrawCellInfo(p.x >= 36 && p.x < 772 && p.y >= 36 && p.y < 422 ? kMapHotSpot : 0);
        const plat::RECT minimap{597, 390, 796, 592};
        const plat::RECT minimapSource{0, 0, 199, 202};
        dll.DrawPictureLayer(1, -1, 0, &minimap, &minimapSource);
        int px = 0, py = 0;
        if (TheGameParts().MinimapPoint(*this, static_cast<int>(m_draw->Camera().X()),
                                        static_cast<int>(m_draw->Camera().Y()), px, py)) {
            const plat::RECT marker{590 + px, 381 + py, 602 + px, 393 + py};
            const plat::RECT markerSource{0, 0, 12, 12};
            dll.DrawPictureLayer(2, -1, 0, &marker, &markerSource);
        }
    }
    dll.DrawPictureLayer(0, -1, 0, nullptr, nullptr);
    if (g_guiManager) g_guiManager->TakeLock();
    const int shown = m_draw->Update();
    if (g_guiManager) g_guiManager->ReleaseLock();
    if (shown) ++m_framesPresented;
}

void MainWindow::FadeIn(CDib* picture) {
    if (!picture) return;
    m_fadeRunning = 1;
    if (m_effectOn) {
        for (int step = 1; step <= kFadeSteps; ++step) {
            m_frontPicture->BlendBlit(picture, 0, 0, step * kFadeStepOpacity);
            DrawAllMessageWindows(*m_frontPicture);
            Present();
            plat::Sleep(kFadeStepMs);
        }
    }
    m_frontPicture->Blit(picture, 0, 0, 0);
    DrawAllMessageWindows(*m_frontPicture);
    Present();
    m_backPicture->Blit(picture, 0, 0, 0);
    m_fadeRunning = 0;
}

void MainWindow::FadeOut(int music) {
    m_fadeRunning = 1;
    CDib black;
    black.Create(m_frontPicture->GetWidth(), m_frontPicture->GetHeight(), 24, 0);
    const int v = g_bgmVolume;
    for (int step = 1; step <= kFadeSteps && (m_effectOn || music); ++step) {
        const int opacity = step * kFadeStepOpacity;
        if (m_effectOn) {
            m_frontPicture->BlendBlit(&black, 0, 0, opacity);
            DrawAllMessageWindows(*m_frontPicture);
            Present();
        }
        plat::Sleep(kFadeStepMs);
        if (music) SetMusicVolume(v - v * opacity / 128);
    }
    if (music) g_bgmVolume = static_cast<std::uint8_t>(v);
    m_frontPicture->Blit(&black, 0, 0, 0);
    DrawAllMessageWindows(*m_frontPicture);
    Present();
    m_backPicture->Clear();
    m_fadeRunning = 0;
}

void MainWindow::OnDrawToScreen(const BlitRequest& r) {
    if (!r.picture) return;
    auto blit = [&r](CDib* target) {
        if (r.picture->GetBitCount() == 8)
            target->BlitRect(r.picture, r.x, r.y, r.source, static_cast<std::uint8_t>(r.key));
        else
            target->BlitKeyRect(r.picture, r.x, r.y, r.source, r.key);
    };
    blit(m_frontPicture);
    Render();
    blit(m_backPicture);
}

void MainWindow::OnRefreshHover() {
    plat::POINT p = plat::GetCursorPos();
    plat::ScreenToClient(Handle(), &p);
    plat::PostMessage(Handle(), plat::WM_MOUSEMOVE, 0, plat::MakeLParam(p.x, p.y));
    m_controlsEnabled = 1;
}
