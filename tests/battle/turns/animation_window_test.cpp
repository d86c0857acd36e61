#include "battle/turns/AnimationWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "media/SoundManager.h"
#include "media/SoundSwitches.h"
#include "platform/LittleEndian.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/QZDraw.h"
#include "tests/render/RecordingDraw.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/turns/BattleTurnsFixture.h"
#include "tools/FileRegistry.h"
#include "tools/LzssEncoder.h"
#include "tools/PackWriter.h"
#include "tools/SampleAnimations.h"
#include "tools/WaveWriter.h"

namespace {

using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;

// The sound numbers the sample data has a file for: every animation's sound must be one.
const std::set<int> kSampleSounds = {0,  1,  3,  4,  8,  9,  10, 11, 12, 13, 20, 31, 32, 34,
                                     35, 36, 37, 40, 41, 42, 48, 49, 50, 51, 60, 62, 63, 64};

TEST(AnimationSounds, SoundFileOfEachAnimation) {
    const struct {
        int id;
        const char* file;
    } cases[] = {
        {0, "wave\\Fx01.wav"},
        {7, "wave\\Fx01.wav"},
        {8, "wave\\Fx32.wav"},
        {99, "wave\\Fx60.wav"},
        {100, "wave\\Fx01.wav"},
        {101, "wave\\Fx12.wav"},
        {110, "wave\\Fx10.wav"},
        {130, "wave\\Fx01.wav"},
        {200, "wave\\Fx00.wav"},
        {201, "wave\\Fx01.wav"},
        {202, "wave\\Fx04.wav"},
        {219, "wave\\Fx51.wav"},
        {247, "wave\\Fx09.wav"},
        // No sound kind: no file.
        {-1, ""},
        {131, ""},
        {199, ""},
        {248, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AnimationWindow::GetSoundFile(c.id), c.file) << c.id;
}

TEST(AnimationSounds, EveryAnimationWithASoundHasAFileOfTheSampleData) {
    int withSound = 0;
    for (int id = -5; id < 300; ++id) {
        const int number = AnimationWindow::SoundNumber(id);
        const bool inRange = (id >= 0 && id <= 130) || (id >= 200 && id <= 247);
        EXPECT_EQ(number >= 0, inRange) << id;
        if (number < 0) continue;
        ++withSound;
        EXPECT_TRUE(kSampleSounds.count(number)) << id << " sounds " << number;
    }
    EXPECT_EQ(withSound, 131 + 48);
}

// A battle with the scene drawn by a recording library, so a test sees each effect handed over
// and each frame drawn, and decides when the effects have run.
class AnimationWindowTest : public testsupport::BattleTurnsTest {
protected:
    void SetUp() override {
        testsupport::BattleTurnsTest::SetUp();
        rendertest::RecordingDraw::current = &lib;
        SetDrawFactoryOverride(&rendertest::RecordingFactory);
        for (const char* name : {"Fx01.wav", "Fx04.wav", "Fx32.wav"}) {
            const std::vector<std::int16_t> samples(2000, 1000);
            tools::WriteFileBytes(work.Path() / "wave" / name,
                                  tools::BuildWave(plat::MakePcmFormat(22050, 1, 16), tools::Pcm16Bytes(samples)));
        }
        keptSeOn = g_seOn;
        keptSeVolume = g_seVolume;
    }
    void TearDown() override {
        g_seOn = keptSeOn;
        g_seVolume = keptSeVolume;
        testsupport::BattleTurnsTest::TearDown();
        SetDrawFactoryOverride(nullptr);
        rendertest::RecordingDraw::current = nullptr;
    }

    // The effects handed to the library since the last Clear.
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (const std::string& op : lib.Ops())
            if (op.rfind("AddEffect", 0) == 0) out.push_back(op);
        return out;
    }
    // The sound files playing now, with their volume.
    static std::map<std::string, int> Sounds() {
        std::map<std::string, int> out;
        if (g_soundManager == nullptr) return out;
        for (unsigned c = 0; c < g_soundManager->GetChannelCount(); ++c) {
            const int channel = static_cast<int>(c);
            if (g_soundManager->GetBuffer(channel) == nullptr) continue;
            out[g_soundManager->GetPath(channel)] = g_soundManager->GetVolume(channel);
            EXPECT_EQ(g_soundManager->GetAutoRelease(channel), 1);
            EXPECT_EQ(g_soundManager->GetLoopMode(channel), 1);
        }
        return out;
    }
    static void StopSounds() {
        if (g_soundManager == nullptr) return;
        for (unsigned c = 0; c < g_soundManager->GetChannelCount(); ++c)
            g_soundManager->Stop(static_cast<int>(c), 1, 0);
    }

    rendertest::RecordingDraw lib;
    int keptSeOn = 1;
    std::uint8_t keptSeVolume = 70;
};

TEST_F(AnimationWindowTest, PlayHandsTheEffectOverAndPlaysTheSoundByTheSwitches) {
    StartBattle();
    ASSERT_NE(g_soundManager, nullptr);
    ASSERT_NE(g_draw, nullptr);
    g_seVolume = 55;
    struct Case {
        int se;
        int effects;
        std::uint8_t delay;
        int force;
    };
    for (int se : {0, 1, 2}) {
        for (int effects : {0, 1}) {
            for (std::uint8_t delay : {0, 3}) {
                for (int force : {0, 1}) {
                    const Case c{se, effects, delay, force};
                    const std::string name = "SE " + std::to_string(c.se) + " effects " + std::to_string(c.effects) +
                                             " delay " + std::to_string(c.delay) + " force " + std::to_string(c.force);
                    StopSounds();
                    lib.Clear();
                    g_seOn = c.se;
                    animation->effectsOn = c.effects;
                    animation->Play(4, 5, nullptr, 8, c.delay, c.force);
                    // Only an SE switch of exactly 1 counts; a delay keeps the sound back unless it is
                    // forced.
                    const bool sound = c.se == 1 && (c.delay == 0 || c.force != 0);
                    EXPECT_EQ(Sounds(), sound ? (std::map<std::string, int>{{"wave\\Fx32.wav", 55}})
                                              : (std::map<std::string, int>{}))
                        << name;
                    const std::vector<std::string> queued = Effects();
                    ASSERT_EQ(queued.size(), c.effects != 0 ? 1u : 0u) << name;
                    // Cell 4, 5 (with its height above), animation 8, the delay, scale 1.
                    if (!queued.empty()) {
                        const std::string& op = queued[0];
                        ASSERT_EQ(op.find("AddEffect("), 0u) << name;
                        const unsigned long cell = std::stoul(op.substr(10, op.find(',') - 10), nullptr, 16);
                        EXPECT_EQ(cell & 0xFFFFu, 0x0504u) << op;
                        EXPECT_EQ(op.substr(op.find(',')), ",8," + std::to_string(c.delay) + ",1.00)") << name;
                    }
                }
            }
        }
    }
    StopSounds();
}

TEST_F(AnimationWindowTest, AMissingSoundFileStillQueuesTheEffect) {
    StartBattle();
    g_seOn = 1;
    animation->effectsOn = 1;
    lib.Clear();
    animation->Play(2, 2, nullptr, 219, 0, 0);  // Fx51.wav is not in this folder
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Effects().size(), 1u);
}

// The wait draws its own frames while the library says effects run, and handles no message.
TEST_F(AnimationWindowTest, WaitAllDrawsFramesUntilTheEffectsEndAndHandlesNoMessage) {
    StartBattle();
    for (const bool highlightBefore : {true, false}) {
        for (const bool pickingBefore : {true, false}) {
            const std::string name = std::string("highlight ") + (highlightBefore ? "on" : "off") + ", picking " +
                                     (pickingBefore ? "on" : "off");
            CMousePick& pick = g_draw->MousePick();
            pick.SetHighlightOn(highlightBefore ? 1 : 0);
            pick.SetEnabled(pickingBefore ? 1 : 0);
            // Running, running, then over: two frames.
            int frames = 0;
            bool pickingDuringFrames = false;
            bool highlightDuringFrames = false;
            lib.effectRunning = 1;
            lib.duringDrawFrame = [&] {
                pickingDuringFrames = pickingDuringFrames || pick.Enabled();
                highlightDuringFrames = highlightDuringFrames || pick.HighlightOn();
                if (++frames == 2) lib.effectRunning = 0;
            };
            testsupport::RecordingWindow target;
            ASSERT_TRUE(plat::PostMessage(target.Handle(), plat::WM_USER));
            plat::QueueInputMessage({target.Handle(), plat::WM_LBUTTONDOWN, 0, 0, 0, {}});
            lib.Clear();
            animation->WaitAll();
            EXPECT_EQ(lib.Count("DrawFrame(1)") + lib.Count("DrawFrame(3)"), 2) << name;
            EXPECT_EQ(lib.Count("IsEffectRunning"), 3) << name;
            EXPECT_FALSE(pickingDuringFrames) << name;
            EXPECT_FALSE(highlightDuringFrames) << name;
            EXPECT_TRUE(pick.Enabled()) << name;
            EXPECT_EQ(pick.HighlightOn(), highlightBefore) << name;
            // Both messages still wait, in their order.
            EXPECT_TRUE(target.Messages().empty()) << name;
            plat::MSG msg;
            ASSERT_TRUE(plat::PeekMessage(&msg, target.Handle(), 0, 0, plat::PM_REMOVE)) << name;
            EXPECT_EQ(msg.message, plat::WM_USER);
            ASSERT_TRUE(plat::PeekMessage(&msg, target.Handle(), 0, 0, plat::PM_REMOVE)) << name;
            EXPECT_EQ(msg.message, plat::WM_LBUTTONDOWN);
            lib.duringDrawFrame = nullptr;
        }
    }
}

TEST_F(AnimationWindowTest, WaitAllWithNoEffectDrawsNothingAndLeavesPickingAlone) {
    StartBattle();
    CMousePick& pick = g_draw->MousePick();
    pick.SetEnabled(0);
    pick.SetHighlightOn(1);
    lib.effectRunning = 0;
    lib.Clear();
    animation->WaitAll();
    EXPECT_EQ(lib.Count("IsEffectRunning"), 1);
    EXPECT_EQ(lib.Count("DrawFrame(1)") + lib.Count("DrawFrame(3)"), 0);
    EXPECT_FALSE(pick.Enabled());
    EXPECT_TRUE(pick.HighlightOn());
}

// Units flagged destroyed while effects ran leave the map at the wait, each destroyed once: a
// triple's main unit takes its members along, and a row already off the map is left alone.
TEST_F(AnimationWindowTest, WaitAllFinishesEachFlaggedDestructionOnce) {
    StartBattle();
    // The destroyed hook's copy is taken before the unit leaves its cell: the cell names it.
    std::map<std::pair<int, int>, int> hooks;
    TheBattleServices().unitDestroyedHook = [&](const UnitRecord* copy) { ++hooks[{copy->cellX, copy->cellY}]; };
    Place(1, kTestPlayerMachine, 3, 3);  // a triple: main unit 1, members 2 and 3
    Place(2, kTestPlayerMachine, 4, 3);
    Place(3, kTestPlayerMachine, 5, 3);
    Place(4, kTestPlayerMachine, 3, 6);  // a second triple whose member 5 fell before
    Place(5, kTestPlayerMachine, 4, 6);
    Place(90, kTestEnemyMachine, 8, 8);
    Place(91, kTestEnemyMachine, 9, 9);  // stays alive
    BattleUnitTable[4].secondMemberKind = 2;
    Control().DestroyUnit(BattleUnitTable[5], 1);  // off the map already, its link cleared
    ASSERT_EQ(BattleUnitTable[4].secondMemberKind, 0);
    ASSERT_EQ(Map().UnitAt(4, 6), 0);
    // Flagged without being taken off, as an attack leaves them while its effect runs.
    Control().DestroyUnit(BattleUnitTable[1], 0);
    Control().DestroyUnit(BattleUnitTable[90], 0);
    ASSERT_EQ(Map().UnitAt(3, 3), 1);
    ASSERT_EQ(Map().UnitAt(8, 8), 90);
    // Triple 4 has a member again (its link set anew) while row 5 still reads destroyed.
    BattleUnitTable[4].secondMemberKind = 2;

    lib.effectRunning = 0;
    animation->WaitAll();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 3}, {4, 3}, {5, 3}, {8, 8}}) {
        EXPECT_EQ(Map().UnitAt(x, y), 0) << x << "," << y;
    }
    for (const int n : {1, 2, 3, 90}) {
        const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        EXPECT_NE(u.destroyed, 0) << n;
        EXPECT_EQ(u.cellX, 0) << n;
        EXPECT_EQ(u.cellY, 0) << n;
    }
    EXPECT_EQ(Map().UnitAt(9, 9), 91);
    EXPECT_EQ(BattleUnitTable[91].destroyed, 0);
    EXPECT_EQ(Map().UnitAt(3, 6), 4);
    EXPECT_EQ(BattleUnitTable[4].secondMemberKind, 2);
    const std::map<std::pair<int, int>, int> once = {{{3, 3}, 1}, {{4, 3}, 1}, {{5, 3}, 1}, {{4, 6}, 1}, {{8, 8}, 1}};
    EXPECT_EQ(hooks, once);

    animation->WaitAll();  // a second wait finds nothing left to finish
    EXPECT_EQ(hooks, once);
    EXPECT_EQ(BattleUnitTable[4].secondMemberKind, 2);
    EXPECT_EQ(Map().UnitAt(3, 6), 4);
}

// The window keeps the 47 entries of "data\\anim.pck"; a pack it cannot read whole fails its creation.
TEST_F(AnimationWindowTest, CreationLoadsEveryEntryOrFails) {
    MainWindow& w = Start();
    const std::vector<tools::Bytes> sample = tools::SampleAnimationEntries();
    std::vector<tools::Bytes> stored;
    for (const tools::Bytes& e : sample) stored.push_back(tools::LzssEncodeFile(e));
    const auto withEntry = [&](std::size_t n, const tools::Bytes& entry) {
        std::vector<tools::Bytes> s = stored;
        s[n] = entry;
        return tools::BuildPack(s, false);
    };
    // The last entry (nothing after it in the file to decode into) says it holds more than it does.
    tools::Bytes cut = stored[46];
    le::Put32(cut.data(), static_cast<std::uint32_t>(sample[46].size() + 40));
    std::vector<tools::Bytes> longer = stored;
    longer.push_back(tools::LzssEncodeFile(tools::Bytes(12, 7)));
    struct Case {
        const char* name;
        bool write;
        tools::Bytes pack;
        bool created;
    };
    const Case cases[] = {
        {"the sample pack", true, tools::BuildPack(stored, false), true},
        {"a 48th entry is not read", true, tools::BuildPack(longer, false), true},
        {"no pack", false, {}, false},
        {"46 entries", true, tools::BuildPack(std::vector<tools::Bytes>(stored.begin(), stored.end() - 1), false),
         false},
        {"an entry of 3 bytes", true, withEntry(10, tools::LzssEncodeFile(tools::Bytes{1, 2, 3})), false},
        {"an empty entry", true, withEntry(46, tools::LzssEncodeFile(tools::Bytes{})), false},
        {"an entry shorter than its size", true, withEntry(46, cut), false},
    };
    const std::filesystem::path file = work.Path() / "data" / "anim.pck";
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.write) tools::WriteFileBytes(file, c.pack);
        const int windows = plat::LiveWindowCount();
        auto* window = new AnimationWindow();
        const bool created = window->Create(&w, w.m_animation);
        EXPECT_EQ(created, c.created) << c.name;
        if (!created) {
            EXPECT_EQ(plat::LiveWindowCount(), windows) << c.name;
            delete window;
            continue;
        }
        w.m_animation = window;
        for (int n = 0; n < AnimationWindow::kEntryCount; ++n) {
            const tools::Bytes& e = sample[static_cast<std::size_t>(n)];
            EXPECT_EQ(window->EntryValue(n), le::Get32(e.data())) << c.name << " " << n;
            EXPECT_EQ(window->EntryBlock(n), tools::Bytes(e.begin() + 4, e.end())) << c.name << " " << n;
        }
        // Its timer comes, for the window alone; the close stops it and the main window forgets
        // the window.
        EXPECT_EQ(window->TimerId(), 1u);
        const plat::HWND handle = window->Handle();
        plat::MSG msg;
        bool ticked = false;
        for (int i = 0; i < 200 && !ticked; ++i) {
            ticked = plat::PeekMessage(&msg, handle, plat::WM_TIMER, plat::WM_TIMER, plat::PM_REMOVE);
            if (!ticked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(ticked) << c.name;
        plat::SendMessage(handle, plat::WM_CLOSE);
        EXPECT_FALSE(plat::IsWindow(handle));
        EXPECT_EQ(w.m_animation, nullptr) << c.name;
        EXPECT_FALSE(plat::KillTimer(handle, 1)) << c.name;
    }
}

}  // namespace
