// The battle's control picture of the sample set: every labelled button shows its own face where
// the game's screens cut it, although strips of other buttons reach into those places.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/SampleBattlePanels.h"
#include "tools/SampleCanvas.h"
#include "tools/SampleTitle.h"
#include "tools/TextMask.h"

namespace {

// The pixels of the button's normal face drawn alone that differ on the sheet; pixels the face
// leaves as they were (drawn on two different grounds they differ) are not compared.
int DifferingPixels(const tools::Indexed& sheet, const tools::SheetButton& b) {
    tools::Indexed dark(b.w, b.h, 0), light(b.w, b.h, 255);
    tools::DrawButtonFace(dark, 0, 0, b.w, b.h, tools::ButtonLookKind::kNormal, b.label);
    tools::DrawButtonFace(light, 0, 0, b.w, b.h, tools::ButtonLookKind::kNormal, b.label);
    int differ = 0;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            const std::uint8_t own = dark.px[static_cast<std::size_t>(y * b.w + x)];
            if (own != light.px[static_cast<std::size_t>(y * b.w + x)]) continue;
            differ += sheet.px[static_cast<std::size_t>((b.y + y) * sheet.w + b.x + x)] != own;
        }
    return differ;
}

TEST(SamplePanelButtonsTest, EveryButtonShowsItsOwnLabelledFaceWhereTheGameCutsIt) {
    tools::Indexed sheet(800, 600, 0);
    tools::DrawBattlePanelButtons(sheet);
    const std::vector<tools::SheetButton> buttons = tools::BattlePanelButtons();
    ASSERT_FALSE(buttons.empty());
    for (const tools::SheetButton& b : buttons) {
        EXPECT_GT(tools::InkBoundsOf(b.label).Width(), 0) << b.x << ", " << b.y << ": a label";
        EXPECT_EQ(DifferingPixels(sheet, b), 0) << b.x << ", " << b.y << ": its normal face";
    }

    // Where the screens cut the faces that share their rows with other strips: the weapon change
    // screen's ammunition buttons, the message box's answers and the page tabs of the tactics
    // information and the scenario select, 20 high over the sheet's strips of 18.
    const struct {
        int x, y, w, h;
        const char* what;
    } cut[] = {
        {300, 445, 40, 18, "exchange the ammunition"},
        {300, 463, 40, 18, "load ammunition"},
        {268, 264, 56, 20, "no"},
        {436, 264, 56, 20, "yes"},
        {324, 284, 56, 20, "OK"},
        {510, 304, 56, 20, "skip the event's lines"},
        {0, 28, 56, 20, "the first page tab"},
        {0, 48, 56, 20, "the second page tab"},
        {0, 68, 56, 20, "the third page tab"},
        {0, 88, 56, 20, "the fourth page tab"},
        {0, 108, 56, 20, "the fifth page tab"},
    };
    for (const auto& c : cut) {
        int found = 0;
        for (const tools::SheetButton& b : buttons) found += b.x == c.x && b.y == c.y && b.w == c.w && b.h == c.h;
        EXPECT_EQ(found, 1) << c.what;
    }
}

}  // namespace
