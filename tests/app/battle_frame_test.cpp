#include "app/BattleFrame.h"

#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "media/Dib.h"
#include "tests/support/app/SampleGame.h"

namespace {

class BattleFrameTest : public testsupport::SampleGameTest {};

// The colour of an index of an 8-bit picture, in the byte order of a 32-bit pixel.
std::uint32_t TableColour(const CDib& picture, int index) {
    const std::uint8_t* e = picture.GetColorTable() + 4 * index;
    return e[0] | (e[1] << 8) | (e[2] << 16);
}

// Every pixel of the four button areas is the control picture's where that is not its
// transparent colour, and the frame's own elsewhere; the rest of the frame is untouched.
TEST_F(BattleFrameTest, TheFourButtonsAreCopiedIntoTheFrame) {
    MainWindow& mw = Start();
    const std::unique_ptr<CDib> frame = LoadBattleFrame(mw);
    CDib plain;
    ASSERT_TRUE(plain.Load("data\\TacFrame.png"));
    ASSERT_TRUE(frame->HasPixels());
    const CDib& buttons = *mw.GetControlPicture(1);
    const int key = buttons.GetPixelIndex(799, 0);
    int copied = 0;
    for (int i = 0; i < 4; ++i) {
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int sx = x, sy = 445 + 18 * i, tx = 525 + x, ty = 521 + 18 * i + y;
                const int index = buttons.GetPixelIndex(sx, sy + y);
                const bool transparent = index == key;
                const std::uint32_t want = transparent ? plain.GetPixelRGB(tx, ty) : TableColour(buttons, index);
                ASSERT_EQ(frame->GetPixelRGB(tx, ty) & 0xFFFFFF, want & 0xFFFFFF) << i << " " << x << " " << y;
                copied += transparent ? 0 : 1;
            }
        }
    }
    EXPECT_GT(copied, 0);
    for (const auto& p : {std::pair{0, 0}, std::pair{524, 521}, std::pair{589, 592}, std::pair{799, 599}})
        EXPECT_EQ(frame->GetPixelRGB(p.first, p.second), plain.GetPixelRGB(p.first, p.second));
}

}  // namespace
