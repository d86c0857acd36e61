#include <gtest/gtest.h>

#include <memory>

#include "app/ControlTables.h"

namespace {

// The first row containing the point, as the mouse finds it.
int FirstHit(const std::array<GuiControl, 10>& rows, int x, int y) {
    for (const GuiControl& c : rows)
        if (c.Contains(x, y)) return c.id;
    return -1;
}

}  // namespace

TEST(ControlTables, SharedRowDefaults) {
    for (const GuiControl& c : TacticsControls) {
        EXPECT_EQ(c.state, GuiControl::kNormal);
        EXPECT_EQ(c.frames, 1);
        EXPECT_EQ(c.layer, 0);
        EXPECT_EQ(c.listener, nullptr);
        EXPECT_EQ(c.thumbOffset, 0);
    }
    EXPECT_EQ(TitleControls[1].id, 1136);
    EXPECT_EQ(TitleControls[1].rect.bottom, 296);
    EXPECT_EQ(TitleControls[2].imageY, 105);
    EXPECT_EQ(SquadScreenControls[11].vertical, 1);
    EXPECT_EQ(SystemMenuTabControls[2].id, 1132);  // rows keep the table's order
}

TEST(ControlTables, OverlappingTacticsRowsAnswerInTableOrder) {
    const struct {
        int x, y, id;
    } cases[] = {
        {700, 500, 1339},                    // minimap before the bottom panel
        {610, 400, 1339},                    // minimap before the map cells
        {100, 100, 1340}, {530, 525, 1334},  // a button before the panel
        {300, 500, 1364}, {798, 300, 1341},  // only the whole view
        {805, 10, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstHit(TacticsControls, c.x, c.y), c.id) << c.x << "," << c.y;
}

TEST(ControlTables, CopiesAreIndependentOfTheTable) {
    std::unique_ptr<GuiControl> a(CopyControl(AnswerOkControl[0]));
    std::unique_ptr<GuiControl> b(CopyControl(AnswerOkControl[0]));
    a->rect.left += 100;
    EXPECT_EQ(b->rect.left, 0);
    EXPECT_EQ(AnswerOkControl[0].rect.left, 0);
    EXPECT_EQ(a->id, 1103);
}
