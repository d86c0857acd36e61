/*
 * Builds the battle frame by loading one picture and copying four button images over it, stacked
 * 18 rows apart; the caller owns the result.
 */
#include "app/BattleFrame.h"

#include "app/MainWindow.h"
#include "media/Dib.h"

namespace {

// Four 64 x 18 buttons, one below the other in both pictures.
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 18;
constexpr int kButtons = 4;
constexpr int kSourceX = 0;
constexpr int kSourceY = 445;
constexpr int kTargetX = 525;
constexpr int kTargetY = 521;
constexpr int kControlPicture = 1;

}  // namespace

std::unique_ptr<CDib> LoadBattleFrame(const MainWindow& window) {
    auto frame = std::make_unique<CDib>();
    frame->Load("data\\TacFrame.png");
    const CDib* buttons =
        window.m_buttonPictures.size() > kControlPicture ? window.GetControlPicture(kControlPicture) : nullptr;
    // The frame comes back without buttons, or empty after a failed load, so the pointer itself is
    // never null.
    if (buttons == nullptr || !buttons->HasPixels() || !frame->HasPixels()) return frame;
    const int key = buttons->GetPixelIndex(799, 0);
    for (int i = 0; i < kButtons; ++i) {
        // For i = 3 this reads from y 499 and writes at 575, the place of row 1120 in
        // TacticsControls.
        const int sy = kSourceY + i * kButtonHeight;
        frame->BlitRect(buttons, kTargetX, kTargetY + i * kButtonHeight,
                        plat::RECT{kSourceX, sy, kSourceX + kButtonWidth, sy + kButtonHeight}, key);
    }
    return frame;
}
