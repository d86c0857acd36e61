// The unit status panel: which units it takes, the weapon lines by hand code, the value lines
// (question marks for the other side but its hit points), the condition icons by the record's
// bytes, icons past the strip, the faces and their fallbacks, and the panel on the screen with
// its see-through colour.
#include "battle/turns/UnitStatusPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/MainWindow.h"
#include "battle/rules/UnitRecord.h"
#include "media/Dib.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/MachineTable.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/BattleFixture.h"
#include "tools/SampleCanvas.h"
#include "tools/SampleShapes.h"

namespace {

using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;

struct DrawnIcon {
    int x, y, icon;
    bool operator==(const DrawnIcon&) const = default;
};
struct DrawnText {
    int x, y;
    std::string text;
    bool number;
    bool operator==(const DrawnText&) const = default;
};

// Writes down what the panel draws instead of drawing it.
class RecordingPanel : public CUnitStatusPanel {
public:
    std::vector<DrawnIcon> icons;
    std::vector<DrawnText> texts;
    bool record = true;

    const DrawnText* TextAt(int x, int y) const {
        for (const DrawnText& t : texts)
            if (t.x == x && t.y == y) return &t;
        return nullptr;
    }
    std::vector<DrawnText> Numbers() const {
        std::vector<DrawnText> out;
        for (const DrawnText& t : texts)
            if (t.number) out.push_back(t);
        return out;
    }

protected:
    void DrawIcon(plat::POINT p, int icon) override {
        if (record)
            icons.push_back({p.x, p.y, icon});
        else
            CUnitStatusPanel::DrawIcon(p, icon);
    }
    void DrawText(int x, int y, const std::string& text, bool number) override {
        texts.push_back({x, y, text, number});
        CUnitStatusPanel::DrawText(x, y, text, number);
    }
};

class UnitStatusPanelTest : public testsupport::SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The faces of no partner and the empty face, beside the pictures of every start.
        tools::WriteRgbBmp(work.Path() / "data" / "kao000.bmp", tools::SampleFace(0, "a"));
        tools::WriteRgbBmp(work.Path() / "data" / "kaon01.bmp", tools::SampleFace(0, ""));
        mw = &Start();
        own = &f->Place(1, kTestPlayerMachine, 3, 3);
        enemy = &f->Place(80, kTestEnemyMachine, 5, 5);
        CharacterTable[7].face = 16;  // a knight with a face file
        CharacterTable[7].partner = 8;
        CharacterTable[8].face = 0;
        own->knight = 7;
    }
    void TearDown() override {
        f.reset();
        SampleGameTest::TearDown();
    }

    MainWindow* mw = nullptr;
    std::unique_ptr<testsupport::BattleFixture> f = std::make_unique<testsupport::BattleFixture>();
    UnitRecord* own = nullptr;
    UnitRecord* enemy = nullptr;
};

TEST_F(UnitStatusPanelTest, TakesOwnUnitsAndOnlySeenEnemiesAndReloadsOnlyAUnitChosenAnew) {
    RecordingPanel panel;
    EXPECT_EQ(panel.Unit(), nullptr);
    panel.SetUnit(nullptr);
    EXPECT_EQ(panel.Unit(), nullptr);
    panel.SetUnit(own);
    EXPECT_EQ(panel.Unit(), own);
    EXPECT_EQ(panel.FaceLoads(), 1);

    const struct {
        int findState;
        bool taken;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        panel.SetUnit(own);
        enemy->findState = static_cast<std::uint8_t>(c.findState);
        panel.SetUnit(enemy);
        EXPECT_EQ(panel.Unit(), c.taken ? enemy : own) << "find state " << c.findState;
    }
    // The unit already shown is not drawn again; after Forget it is chosen anew.
    const int loads = panel.FaceLoads();
    panel.texts.clear();
    panel.SetUnit(enemy);
    EXPECT_EQ(panel.FaceLoads(), loads);
    EXPECT_TRUE(panel.texts.empty());
    panel.Forget();
    EXPECT_EQ(panel.Unit(), nullptr);
    panel.SetUnit(enemy);
    EXPECT_EQ(panel.FaceLoads(), loads + 1);
    EXPECT_FALSE(panel.texts.empty());
    // Show without a unit draws nothing.
    panel.Forget();
    panel.texts.clear();
    panel.Show();
    EXPECT_TRUE(panel.texts.empty());
}

TEST_F(UnitStatusPanelTest, OtherSidesShowQuestionMarksButTheirHitPoints) {
    for (UnitRecord* u : {own, enemy}) {
        u->ap = 12;
        u->maxAp = 20;
        u->pp = 3;
        u->maxPp = 9;
        u->supply = 345;
        u->hp = 77;
        u->maxHp = 120;
        u->optionPoints = {4, 5, 6};
    }
    MachineTable[kTestPlayerMachine].supply = 1500;
    MachineTable[kTestEnemyMachine].supply = 1500;
    RecordingPanel mine;
    mine.SetUnit(own);
    RecordingPanel theirs;
    theirs.SetUnit(enemy);
    const struct {
        int x, y;
        const char* enemyText;
    } rows[] = {
        {255, 70, "???/???"}, {255, 84, "???/???"}, {255, 98, "????/????"}, {255, 112, " 77/120"}, {255, 126, "??HEX"},
        {361, 70, "???/???"}, {361, 84, "???/???"}, {361, 98, "???/???"},   {377, 112, "??"},      {377, 126, "??"},
    };
    for (const auto& r : rows) {
        const DrawnText* t = theirs.TextAt(r.x, r.y);
        ASSERT_NE(t, nullptr) << r.x << "," << r.y;
        EXPECT_EQ(t->text, r.enemyText) << r.x << "," << r.y;
        ASSERT_NE(mine.TextAt(r.x, r.y), nullptr);
        EXPECT_EQ(mine.TextAt(r.x, r.y)->text.find('?'), std::string::npos) << r.x << "," << r.y;
    }
    EXPECT_EQ(mine.TextAt(255, 70)->text, " 12/ 20");
    EXPECT_EQ(mine.TextAt(255, 84)->text, "  3/  9");
    EXPECT_EQ(mine.TextAt(255, 98)->text, " 345/1500");
    EXPECT_EQ(mine.TextAt(255, 112)->text, " 77/120");
    EXPECT_EQ(mine.TextAt(361, 70)->text.substr(0, 4), "  4/");
    EXPECT_EQ(mine.TextAt(361, 98)->text.substr(0, 4), "  6/");
    EXPECT_EQ(mine.TextAt(255, 126)->text.substr(2), "HEX");
}

TEST(UnitStatusPanelLines, WeaponLinesByHandCode) {
    struct Slot {
        int index, weapon, hand;
    };
    const struct {
        std::vector<Slot> slots;
        int first, second;
    } cases[] = {
        {{}, 0, 0},
        {{{0, 11, 1}, {1, 12, 2}}, 11, 12},
        {{{0, 11, 1}, {1, 12, 2}, {5, 13, 3}}, 13, 0},  // two-handed: no second line
        {{{0, 11, 1}, {3, 14, 1}}, 14, 0},              // the last slot of a hand wins
        {{{0, 11, 0}, {1, 12, 2}}, 0, 12},              // stowed weapons are not in hand
        {{{2, 0, 1}, {8, 15, 1}}, 0, 0},                // an empty slot, and a slot past the eight
        {{{7, 16, 2}, {1, 12, 4}}, 0, 16},              // an unknown hand code counts for no hand
    };
    for (const auto& c : cases) {
        UnitRecord u;
        for (const Slot& s : c.slots) {
            u.weapons[static_cast<std::size_t>(s.index)].weapon = static_cast<std::uint8_t>(s.weapon);
            u.weapons[static_cast<std::size_t>(s.index)].hand = static_cast<std::uint8_t>(s.hand);
        }
        const auto [first, second] = CUnitStatusPanel::HandWeapons(u);
        EXPECT_EQ(first, c.first) << c.slots.size();
        EXPECT_EQ(second, c.second) << c.slots.size();
    }
    EXPECT_STREQ(CUnitStatusPanel::ClassWord(0), "\x8C\x79\x97\xCA\x8C\x5E");
    EXPECT_STREQ(CUnitStatusPanel::ClassWord(10), "\x90\x85\x8F\x64\x97\xCA\x8C\x5E");
    EXPECT_STREQ(CUnitStatusPanel::ClassWord(11), "");
}

TEST_F(UnitStatusPanelTest, ConditionIconsAndTheirNumbersByTheRecordsBytes) {
    using Set = std::function<void(UnitRecord&)>;
    const struct {
        const char* name;
        Set set;
        std::vector<DrawnIcon> icons;
        std::vector<DrawnText> numbers;
    } cases[] = {
        {"enchanted",
         [](UnitRecord& u) { u.weapons[0] = {11, 1, 0, 0, 1, 3, 0, 0}, u.weapons[4] = {12, 1, 0, 0, 0, 7, 0, 0}; },
         {{360, 0, 5}, {376, 0, 1}},
         {{379, 2, " 7", true}}},
        {"enchanted empty slot", [](UnitRecord& u) { u.weapons[2].enchantTurns = 4; }, {}, {}},
        {"shield",
         [](UnitRecord& u) { u.shieldKind = 2, u.shieldTurns = 9; },
         {{392, 0, 7}, {408, 0, 2}},
         {{411, 2, " 9", true}}},
        {"third member",
         [](UnitRecord& u) { u.thirdMemberKind = 1, u.thirdMemberTurns = 3; },
         {{424, 0, 8}, {440, 0, 1}},
         {{443, 2, " 3", true}}},
        {"wind", [](UnitRecord& u) { u.windTurns = 2; }, {{456, 0, 10}, {472, 0, 3}}, {{475, 2, " 2", true}}},
        {"resist", [](UnitRecord& u) { u.resistTurns = 12; }, {{488, 0, 11}, {504, 0, 1}}, {{507, 2, "12", true}}},
        {"mirage",
         [](UnitRecord& u) { u.mirageTurns = 5, u.mirageImages = 2; },
         {{520, 0, 12}, {536, 0, 1}, {552, 0, 1}},
         {{539, 2, " 5", true}, {555, 2, "+2", true}}},
        {"invisible",
         [](UnitRecord& u) { u.invisibleTurns = 6; },
         {{360, 16, 13}, {376, 16, 1}},
         {{379, 18, " 6", true}}},
        {"detect", [](UnitRecord& u) { u.detectTurns = 4; }, {{392, 16, 14}, {408, 16, 1}}, {{411, 18, " 4", true}}},
        {"hasted",
         [](UnitRecord& u) { u.speed = 1, u.speedTurns = 8; },
         {{424, 16, 15}, {440, 16, 3}},
         {{443, 18, " 8", true}}},
        {"statue", [](UnitRecord& u) { u.statue = 1; }, {{456, 16, 16}, {472, 16, 1}}, {{475, 18, "\x82\x6C", true}}},
        {"refusing",
         [](UnitRecord& u) { u.refusingMagic = -1; },
         {{488, 16, 17}, {504, 16, 1}},
         {{507, 18, "\x82\x6C", true}}},
        {"distortion",
         [](UnitRecord& u) { u.distortionTurns = 1; },
         {{520, 16, 18}, {536, 16, 1}},
         {{539, 18, " 1", true}}},
        {"second member 3", [](UnitRecord& u) { u.secondMemberKind = 3; }, {{552, 16, 19}}, {}},
        {"second member 7", [](UnitRecord& u) { u.secondMemberKind = 7; }, {{552, 16, 23}}, {}},
        {"second member 2", [](UnitRecord& u) { u.secondMemberKind = 2; }, {}, {}},
        {"second member 8", [](UnitRecord& u) { u.secondMemberKind = 8; }, {}, {}},
        {"holy shield",
         [](UnitRecord& u) { u.holyShieldKind = 1, u.holyShieldTurns = 10; },
         {{360, 32, 24}, {376, 32, 4}},
         {{379, 34, "10", true}}},
        {"danger call",
         [](UnitRecord& u) { u.dangerCallTurns = 3; },
         {{392, 32, 26}, {408, 32, 4}},
         {{411, 34, " 3", true}}},
        {"regeneration",
         [](UnitRecord& u) { u.regenerating = 1; },
         {{424, 32, 27}, {440, 32, 4}},
         {{443, 34, "**", true}}},
        {"blessed",
         [](UnitRecord& u) { u.blessBonus = 3; },
         {{456, 32, 30}, {472, 32, 4}, {488, 32, 4}},
         {{475, 34, "**", true}, {491, 34, "+3", true}}},
        {"asleep", [](UnitRecord& u) { u.asleep = 1; }, {{360, 48, 31}}, {}},
        {"poisoned", [](UnitRecord& u) { u.poisoned = 1; }, {{376, 48, 32}}, {}},
        {"paralysed", [](UnitRecord& u) { u.paralysed = 1; }, {{392, 48, 33}}, {}},
        {"confused", [](UnitRecord& u) { u.confusedTurns = 1; }, {{408, 48, 34}}, {}},
        {"petrified", [](UnitRecord& u) { u.petrifiedTurns = 1; }, {{424, 48, 35}}, {}},
        {"cursed", [](UnitRecord& u) { u.cursed = 1; }, {{440, 48, 36}}, {}},
        {"punished", [](UnitRecord& u) { u.punished = 1; }, {{456, 48, 37}}, {}},
        {"frozen", [](UnitRecord& u) { u.frozen = 1; }, {{472, 48, 38}}, {}},
        {"web", [](UnitRecord& u) { u.webTurns = 1; }, {{488, 48, 39}}, {}},
        {"slowed", [](UnitRecord& u) { u.speed = 2; }, {{504, 48, 40}}, {}},
        {"silenced", [](UnitRecord& u) { u.silenceTurns = 1; }, {{520, 48, 41}}, {}},
        {"bound", [](UnitRecord& u) { u.boundTurns = 1; }, {{536, 48, 42}}, {}},
        {"controlled", [](UnitRecord& u) { u.controlTurns = 1; }, {{552, 48, 43}}, {}},
        // Bytes that would point far past the strip still reach DrawIcon as their numbers.
        {"shield kind 250",
         [](UnitRecord& u) { u.shieldKind = 250, u.shieldTurns = 1; },
         {{392, 0, 255}, {408, 0, 250}},
         {{411, 2, " 1", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnitRecord u = *own;
        c.set(u);
        RecordingPanel panel;
        panel.SetUnit(&u);
        EXPECT_EQ(panel.icons, c.icons);
        EXPECT_EQ(panel.Numbers(), c.numbers);
    }
}

// The real icon drawing: an icon's square of the strip lands on the canvas; one past the strip
// leaves the canvas as the frame drew it.
TEST_F(UnitStatusPanelTest, IconsPastTheStripDrawNothing) {
    CDib strip;
    ASSERT_EQ(strip.Load("data\\status.bmp"), 1);
    const int count = strip.GetWidth() / CUnitStatusPanel::kIcon;
    ASSERT_GE(count, 44);
    const auto shieldPanel = [&](int kind) {
        auto panel = std::make_unique<RecordingPanel>();
        panel->record = false;
        UnitRecord u = *own;
        u.shieldKind = static_cast<std::uint8_t>(kind);
        u.shieldTurns = 1;
        static UnitRecord shown;
        shown = u;
        panel->SetUnit(&shown);
        return panel;
    };
    // Kind 2: icon 7 at (392, 0), icon 2 at (408, 0), each its own square of the strip (in the
    // colours the strip's table gives them on a colour picture).
    CDib strip24;
    ASSERT_EQ(strip24.Create(strip.GetWidth(), 16, 24, 0), 1);
    strip24.Blit(&strip, 0, 0, 0);
    const std::unique_ptr<RecordingPanel> inRange = shieldPanel(2);
    int same = 0, pixels = 0;
    // The second icon carries the number from its fourth column on.
    for (const auto [at, icon, columns] : {std::tuple{392, 7, 16}, std::tuple{408, 2, 3}})
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < columns; ++x, ++pixels)
                same += inRange->Canvas()->GetPixelRGB(at + x, y) == strip24.GetPixelRGB(icon * 16 + x, y);
    EXPECT_EQ(same, pixels);
    // A kind that puts the first icon past the strip: its place keeps the frame's pixels.
    const int past = count - 5;
    const std::unique_ptr<RecordingPanel> outside = shieldPanel(past);
    CDib frame;
    ASSERT_EQ(frame.Load("data\\unitfrm.bmp"), 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(outside->Canvas()->GetPixelRGB(392 + x, y) & 0xFFFFFF, frame.GetPixelRGB(392 + x, y) & 0xFFFFFF)
                << x << "," << y;
}

TEST_F(UnitStatusPanelTest, FacesFallBackToTheEmptyFaceAndThenToBlank) {
    CDib knightFace, emptyFace, noPartner;
    ASSERT_EQ(knightFace.Load("data\\kao016.bmp"), 1);
    ASSERT_EQ(emptyFace.Load("data\\kaon01.bmp"), 1);
    ASSERT_EQ(noPartner.Load("data\\kao000.bmp"), 1);
    const auto faceIs = [](const CDib& canvas, int x0, const CDib* face) {
        for (int y = 0; y < 140; y += 7)
            for (int x = 0; x < 100; x += 7) {
                const std::uint32_t want = face ? face->GetPixelRGB(x, y) & 0xFFFFFF : 0;
                if ((canvas.GetPixelRGB(x0 + x, 1 + y) & 0xFFFFFF) != want) return false;
            }
        return true;
    };
    {
        CUnitStatusPanel panel;
        CharacterTable[7].partner = 0;  // no partner: row 0's face, number 000
        panel.SetUnit(own);
        EXPECT_TRUE(faceIs(*panel.Canvas(), 100, &knightFace));
        EXPECT_TRUE(faceIs(*panel.Canvas(), 0, &noPartner));
    }
    {
        CUnitStatusPanel panel;
        CharacterTable[7].face = 201;  // a face without a file: the empty face
        panel.SetUnit(own);
        EXPECT_TRUE(faceIs(*panel.Canvas(), 100, &emptyFace));
    }
    {
        std::filesystem::remove(work.Path() / "data" / "kaon01.bmp");
        CUnitStatusPanel panel;
        panel.SetUnit(own);
        EXPECT_TRUE(faceIs(*panel.Canvas(), 100, nullptr)) << "blank without either picture";
    }
}

TEST_F(UnitStatusPanelTest, ShowDrawsThePanelOntoTheScreenLeavingOutItsCornerColour) {
    CUnitStatusPanel panel;
    ASSERT_NE(panel.Frame(), nullptr);
    // The panel stays in the screen's background picture, from which every frame is composed.
    const CDib& front = *mw->m_backPicture;
    const std::uint32_t before = front.GetPixelRGB(4 + 560, 455 + 100) & 0xFFFFFF;
    panel.SetUnit(own);
    const CDib& canvas = *panel.Canvas();
    const std::uint32_t key = canvas.GetPixelRGB(canvas.GetWidth() - 1, canvas.GetHeight() - 1) & 0xFFFFFF;
    ASSERT_EQ(canvas.GetPixelRGB(560, 100) & 0xFFFFFF, key) << "the frame is see-through there";
    EXPECT_EQ(front.GetPixelRGB(4 + 560, 455 + 100) & 0xFFFFFF, before);
    int wrong = 0, opaque = 0;
    for (int y = 0; y < canvas.GetHeight() && 455 + y < 600; y += 3)
        for (int x = 0; x < canvas.GetWidth(); x += 3) {
            const std::uint32_t c = canvas.GetPixelRGB(x, y) & 0xFFFFFF;
            if (c == key) continue;
            ++opaque;
            wrong += (front.GetPixelRGB(4 + x, 455 + y) & 0xFFFFFF) != c;
        }
    EXPECT_GT(opaque, 3000);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
