/*
 * Checks the control tables from three sides: their rows against literal values, which of several
 * overlapping rows a point reaches, and whether a copied control can be changed without touching
 * its source. The tests share no state and can run in any order. The literal rows repeat the
 * tables, so a changed row needs the same change here, and an added or removed row also changes
 * the final total.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "app/ControlTables.h"

namespace {

// The first row containing the point, as the mouse finds it.
int FirstHit(const std::array<GuiControl, 10>& rows, int x, int y) {
    // The walk stops at the first match, so a row's place in the table decides between overlapping
    // areas. The array length of 10 limits this helper to TacticsControls, the one table of that
    // size.
    for (const GuiControl& c : rows)
        if (c.Contains(x, y)) return c.id;
    return -1;
}

}  // namespace

TEST(ControlTables, SharedRowDefaults) {
    // Looks at the shared defaults in one table only; the last test checks them, and thumbLength
    // too, on every row.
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
    // 1132 is the leftmost tab, from x 190, yet it comes third: sorting the rows by position or by
    // id would break this.
    EXPECT_EQ(SystemMenuTabControls[2].id, 1132);  // rows keep the table's order
}

TEST(ControlTables, OverlappingTacticsRowsAnswerInTableOrder) {
    // The points sit where rows overlap or end: (610, 400) lies in 1339, 1340 and 1341, and the
    // first of these in the table wins. (798, 300) is right of 1340, which ends at 772, and above
    // 1364, which starts at 450, so only 1341 is left. (805, 10) is past the rightmost edge, 804,
    // so nothing matches.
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
    // The caller owns what CopyControl returns. Two copies of one row are needed to catch both
    // possible mix-ups: copies that share one control, and copies that point into the table.
    std::unique_ptr<GuiControl> a(CopyControl(AnswerOkControl[0]));
    std::unique_ptr<GuiControl> b(CopyControl(AnswerOkControl[0]));
    // Only a moves, from 0 to 100. b was copied before this, so any left edge but 0 there would
    // mean shared storage.
    a->rect.left += 100;
    EXPECT_EQ(b->rect.left, 0);
    EXPECT_EQ(AnswerOkControl[0].rect.left, 0);
    EXPECT_EQ(a->id, 1103);
}

// Every row of every table, as the screens that copy them expect it.
struct ExpectedRow {
    // An id is not unique across tables: 1120 has its left edge at 596 on the squad screen and at
    // 525 in the tactics table, so rows are compared by table and index.
    int id;
    // 0 for ids 1339, 1340, 1364 and 1341 in each table that has them, 1 for the other rows.
    int kind;
    plat::RECT rect;
    int image;
    int imageX;
    int imageY;
    bool vertical;
};

struct ExpectedTable {
    const char* name;
    // A view and not a copy: tables of different lengths share this one type, and the checks read
    // the real rows.
    std::span<const GuiControl> rows;
    std::vector<ExpectedRow> expected;
};

TEST(ControlTables, EveryRowOfEveryTable) {
    const ExpectedTable tables[] = {
        {"TitleControls",
         std::span<const GuiControl>(TitleControls),
         {
             {1101, 1, {550, 182, 700, 217}, 0, 0, 35, false},
             {1136, 1, {590, 261, 740, 296}, 0, 0, 70, false},
             {1102, 1, {550, 340, 700, 375}, 0, 0, 105, false},
         }},
        {"AnswerOkControl",
         std::span<const GuiControl>(AnswerOkControl),
         {
             {1103, 1, {0, 0, 56, 20}, 1, 324, 284, false},
         }},
        {"AnswerYesControl",
         std::span<const GuiControl>(AnswerYesControl),
         {
             {1104, 1, {0, 0, 56, 20}, 1, 436, 264, false},
         }},
        {"AnswerNoControl",
         std::span<const GuiControl>(AnswerNoControl),
         {
             {1105, 1, {0, 0, 56, 20}, 1, 268, 264, false},
         }},
        {"AnswerFiveControl",
         std::span<const GuiControl>(AnswerFiveControl),
         {
             {1365, 1, {0, 0, 56, 20}, 1, 510, 304, false},
         }},
        {"NextButtonControl",
         std::span<const GuiControl>(NextButtonControl),
         {
             {1109, 1, {649, 568, 749, 596}, 1, 225, 28, false},
         }},
        {"ScenarioSelectControls",
         std::span<const GuiControl>(ScenarioSelectControls),
         {
             {1114, 1, {468, 48, 543, 76}, 1, 0, 0, false},
             {1115, 1, {488, 338, 544, 358}, 1, 0, 28, false},
             {1116, 1, {546, 338, 602, 358}, 1, 0, 48, false},
             {1117, 1, {604, 338, 660, 358}, 1, 0, 68, false},
             {1118, 1, {662, 338, 718, 358}, 1, 0, 88, false},
             {1119, 1, {720, 338, 776, 358}, 1, 0, 108, false},
             {1120, 1, {596, 568, 696, 596}, 1, 225, 0, false},
             {1121, 1, {696, 568, 796, 596}, 1, 225, 28, false},
         }},
        {"SystemMenuTabControls",
         std::span<const GuiControl>(SystemMenuTabControls),
         {
             {1133, 1, {295, 22, 400, 46}, 1, 0, 152, false},
             {1134, 1, {400, 22, 505, 46}, 1, 0, 176, false},
             {1132, 1, {190, 22, 295, 46}, 1, 0, 128, false},
             {1135, 1, {505, 22, 610, 46}, 1, 0, 200, false},
         }},
        {"SquadScreenControls",
         std::span<const GuiControl>(SquadScreenControls),
         {
             {1142, 1, {638, 204, 674, 224}, 1, 156, 224, false},
             {1143, 1, {682, 204, 718, 224}, 1, 156, 244, false},
             {1144, 1, {726, 204, 762, 224}, 1, 156, 264, false},
             {1138, 1, {625, 226, 677, 246}, 1, 0, 224, false},
             {1115, 1, {488, 338, 544, 358}, 1, 0, 28, false},
             {1116, 1, {546, 338, 602, 358}, 1, 0, 48, false},
             {1117, 1, {604, 338, 660, 358}, 1, 0, 68, false},
             {1118, 1, {662, 338, 718, 358}, 1, 0, 88, false},
             {1119, 1, {720, 338, 776, 358}, 1, 0, 108, false},
             {1120, 1, {596, 568, 696, 596}, 1, 225, 0, false},
             {1121, 1, {696, 568, 796, 596}, 1, 225, 28, false},
             {1145, 1, {496, 568, 596, 596}, 1, 525, 0, true},
         }},
        {"PairingScreenControls",
         std::span<const GuiControl>(PairingScreenControls),
         {
             {1171, 1, {350, 508, 450, 536}, 1, 625, 0, true},
             {1172, 1, {646, 568, 746, 596}, 1, 625, 84, true},
         }},
        {"CharacterScreenControls",
         std::span<const GuiControl>(CharacterScreenControls),
         {
             {1171, 1, {696, 568, 796, 596}, 1, 625, 0, true},
             {1158, 1, {596, 568, 696, 596}, 1, 525, 84, true},
             {1173, 1, {612, 296, 782, 316}, 1, 0, 304, false},
             {1174, 1, {612, 348, 782, 368}, 1, 0, 324, false},
             {1175, 1, {612, 400, 782, 420}, 1, 0, 344, false},
         }},
        {"TacticsControls",
         std::span<const GuiControl>(TacticsControls),
         {
             {1334, 1, {525, 521, 589, 539}, 1, 0, 445, false},
             {1335, 1, {525, 539, 589, 557}, 1, 0, 463, false},
             {1336, 1, {525, 557, 589, 575}, 1, 0, 481, false},
             {1120, 1, {525, 575, 589, 593}, 1, 0, 499, false},
             {1337, 1, {600, 555, 636, 591}, 1, 192, 445, false},
             {1338, 1, {759, 555, 795, 591}, 1, 192, 481, false},
             {1339, 0, {602, 394, 794, 586}, 1, 0, 0, false},
             {1340, 0, {36, 36, 772, 422}, 1, 0, 0, false},
             {1364, 0, {0, 450, 800, 600}, 1, 0, 0, false},
             {1341, 0, {4, 4, 804, 454}, 1, 0, 0, false},
         }},
        {"ReactionDialogControls",
         std::span<const GuiControl>(ReactionDialogControls),
         {
             {1008, 1, {10, 10, 74, 28}, 1, 0, 571, false},
             {1193, 1, {10, 33, 74, 69}, 1, 192, 553, false},
             {1190, 1, {10, 81, 74, 99}, 1, 0, 517, false},
             {1337, 1, {600, 555, 636, 591}, 1, 192, 445, false},
             {1338, 1, {759, 555, 795, 591}, 1, 192, 481, false},
             {1339, 0, {602, 394, 794, 586}, 1, 0, 0, false},
             {1340, 0, {36, 36, 772, 422}, 1, 0, 0, false},
             {1364, 0, {0, 450, 800, 600}, 1, 0, 0, false},
             {1341, 0, {4, 4, 804, 454}, 1, 0, 0, false},
         }},
        {"ReactionChoiceControls",
         std::span<const GuiControl>(ReactionChoiceControls),
         {
             {1347, 1, {10, 10, 74, 28}, 1, 192, 517, false},
             {1191, 1, {10, 33, 74, 51}, 1, 192, 535, false},
             {1190, 1, {10, 63, 74, 81}, 1, 0, 517, false},
             {1337, 1, {600, 555, 636, 591}, 1, 192, 445, false},
             {1338, 1, {759, 555, 795, 591}, 1, 192, 481, false},
             {1339, 0, {602, 394, 794, 586}, 1, 0, 0, false},
             {1340, 0, {36, 36, 772, 422}, 1, 0, 0, false},
             {1364, 0, {0, 450, 800, 600}, 1, 0, 0, false},
             {1341, 0, {4, 4, 804, 454}, 1, 0, 0, false},
         }},
    };
    std::size_t total = 0;
    for (const ExpectedTable& t : tables) {
        // Adds the table's name to every failure inside the loop, as the row index is added below;
        // without them a failed check would not tell which of the 67 rows it meant.
        SCOPED_TRACE(t.name);
        // This must end the test, not just record a failure: the loop below indexes expected up to
        // rows.size(), and a longer table would read past its end.
        ASSERT_EQ(t.rows.size(), t.expected.size());
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            SCOPED_TRACE(i);
            const GuiControl& c = t.rows[i];
            const ExpectedRow& e = t.expected[i];
            EXPECT_EQ(c.id, e.id);
            EXPECT_EQ(c.kind, e.kind);
            EXPECT_EQ(c.rect.left, e.rect.left);
            EXPECT_EQ(c.rect.top, e.rect.top);
            EXPECT_EQ(c.rect.right, e.rect.right);
            EXPECT_EQ(c.rect.bottom, e.rect.bottom);
            EXPECT_EQ(c.image, e.image);
            EXPECT_EQ(c.imageX, e.imageX);
            EXPECT_EQ(c.imageY, e.imageY);
            EXPECT_EQ(c.vertical != 0, e.vertical);
            // What every row shares.
            EXPECT_EQ(c.state, GuiControl::kNormal);
            EXPECT_EQ(c.frames, 1);
            EXPECT_EQ(c.layer, 0);
            EXPECT_EQ(c.listener, nullptr);
            EXPECT_EQ(c.thumbOffset, 0);
            EXPECT_EQ(c.thumbLength, 0);
        }
        total += t.rows.size();
    }
    // The length check still passes when a row is dropped from both a table and its expected list,
    // or a whole table from the list above; this total does not. It is five tables of one row,
    // then 3 + 8 + 4 + 12 + 2 + 5 + 10 + 9 + 9.
    EXPECT_EQ(total, 67u);
}
