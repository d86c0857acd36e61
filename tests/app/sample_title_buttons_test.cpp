// The sample control picture's title buttons lie where the title's control table cuts them
// from, each labelled with its own command.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ControlTables.h"
#include "tools/SampleTitle.h"

// Table and strips are matched by command id rather than position, so either side may be reordered
// freely. The counts are compared first, which catches a strip or control added on one side alone.
TEST(SampleTitleButtons, EveryTitleControlFindsItsLabelledStripWhereTheTableCutsIt) {
    const auto strips = tools::TitleButtons();
    ASSERT_EQ(strips.size(), TitleControls.size());
    const struct {
        int id;
        const char* label;  // what the player reads on it
    } commands[] = {{1101, "ニューゲーム"}, {1136, "コンティニュー"}, {1102, "ゲーム終了"}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.id);
        const auto control = std::find_if(TitleControls.begin(), TitleControls.end(),
                                          [&](const GuiControl& c) { return c.id == command.id; });
        const auto strip =
            std::find_if(strips.begin(), strips.end(), [&](const tools::TitleButton& b) { return b.id == command.id; });
        // Both lookups must succeed before the arrow operators below run, since dereferencing an
        // end iterator is undefined; ASSERT leaves the test here, where EXPECT would carry on.
        ASSERT_NE(control, TitleControls.end());
        ASSERT_NE(strip, strips.end());
        EXPECT_STREQ(strip->labelUtf8, command.label);
        // The coordinates compared next are positions within one picture, so they agree
        // meaningfully once the control is known to use image 0.
        EXPECT_EQ(control->image, 0) << "cut from data\\button0.bmp";
        EXPECT_EQ(strip->stripX, control->imageX);
        EXPECT_EQ(strip->stripY, control->imageY);
        EXPECT_EQ(control->Width(), tools::kTitleButtonWidth);
        EXPECT_EQ(control->Height(), tools::kTitleButtonHeight);
        EXPECT_EQ(control->vertical, 0) << "the four frames lie side by side";
    }
}
