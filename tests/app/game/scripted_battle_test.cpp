// Whole battles of the sample data played headless from their set-up to their end by the
// scenario's hooks: the enemy side by its AI, the player's side by a fixed command script (each
// unit fires its first ready weapon at the first found enemy it reaches, and passes on every
// reaction and question). The generator starts from a fixed state, and every phase, every act
// and every draw of the generator is written to a trace that must equal the golden trace kept
// beside this test byte for byte: a changed draw order or a changed decision shows as a changed
// trace. VRX_UPDATE_GOLDEN=1 writes the traces anew instead of comparing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/Random.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/AttackCost.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/CellIndexCheck.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/rules/WeaponReady.h"
#include "battle/turns/EnemyTrace.h"
#include "battle/turns/EnemyWindow.h"
#include "battle/turns/PlayerWindow.h"
#include "campaign/ScenarioHost.h"
#include "campaign/tables/ScenarioProgressTable.h"
#include "party/tables/WeaponTable.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "tests/app/game/EventRecordingHost.h"
#include "tests/app/game/PassingResponder.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/app/SampleGame.h"
#include "tools/FileRegistry.h"

namespace {

using testsupport::EventRecordingHost;

constexpr std::uint16_t kBattleSeed = 0x1234;

// The trace of the battle running now; the generator's draw source writes into it.
std::vector<std::string>* g_trace = nullptr;

std::string Hex32(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

// The game's generator, two steps a draw as the main window's Random takes them, each draw
// written down.
std::uint32_t TracedDraw() {
    const std::uint32_t high = RandomStep(kRandomRaw);
    const std::uint32_t low = RandomStep(kRandomRaw);
    const std::uint32_t value = (high << 16) | low;
    if (g_trace != nullptr) g_trace->push_back("  draw " + Hex32(value));
    return value;
}

std::filesystem::path GoldenPath(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / "golden" / name;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// The clock stands still but for the sleeps, which move it on at once: the battle's waits for
// animations and views take no time.
class InstantClock {
public:
    InstantClock() {
        plat::SetFakeClock([this] { return static_cast<plat::DWORD>(m_now.load()); },
                           [this](plat::DWORD ms) { m_now += ms == 0 ? 1 : ms; });
    }
    ~InstantClock() { plat::SetFakeClock({}, {}); }

private:
    std::atomic<std::uint64_t> m_now{1000};
};

class ScriptedBattleTest : public testsupport::SampleGameTest {
protected:
    void SetUp() override {
        testsupport::SampleGameTest::SetUp();
        ASSERT_EQ(tools::RunWriters(tools::SampleWriters(), work.Path()), 0);
        ScenarioProgressTable = BuiltInScenarioProgressTable();
    }
    void TearDown() override {
        SetEnemyTraceSink({});
        SetRandomDrawSource(nullptr);
        g_trace = nullptr;
        testsupport::SampleGameTest::TearDown();
    }

    void Note(const std::string& line) { trace.push_back(line); }

    std::string Phase(MainWindow& mw) const {
        return "turn " + std::to_string(mw.m_gameControl->turn) + " phase " + std::to_string(mw.m_gameControl->phase);
    }

    // The state every phase must leave: one unit per cell and the index agreeing with the units,
    // points within their bounds, destroyed units off the map.
    void CheckUnits(MainWindow& mw) {
        const std::string fault = CellIndexFault(TheTacticalMap(), *mw.m_unitData);
        EXPECT_EQ(fault, "") << Phase(mw);
        for (int n = 1; n < 256; ++n) {
            const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
            if (u.machineType == 0) continue;
            EXPECT_LE(u.hp, u.maxHp) << "unit " << n;
            if (u.hp == 0 || u.destroyed != 0) {
                EXPECT_EQ(mw.m_unitData->IsOnMap(u), 0) << "unit " << n << " destroyed but on the map";
            }
        }
        ++checks;
    }

    // The player's turn of the script: each player unit on the map, in row order, fires its
    // first ready weapon at the first found enemy unit in its reach that it can pay for, as
    // often as its AP allow (at most three shots), then the turn ends.
    void PlayerScript(MainWindow& mw) {
        GameControl& control = *mw.m_gameControl;
        const CUnitData& units = *mw.m_unitData;
        for (int n = 1; n < 80; ++n) {
            UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
            for (int shot = 0; shot < 3 && units.IsOnMap(u) != 0; ++shot) {
                if (!FireOnce(mw, control, units, n, u)) break;
            }
        }
        plat::PostMessage(control.Handle(), MSG_BATTLE_STEP, 0, 0);
    }

    bool FireOnce(MainWindow& mw, GameControl& control, const CUnitData& units, int n, UnitRecord& u) {
        for (int slot = 0; slot < 8; ++slot) {
            if (IsWeaponReady(u, slot) == 0) continue;
            WeaponSlot& weapon = u.weapons[static_cast<std::size_t>(slot)];
            const std::unique_ptr<CCellList> cells = control.GetWeaponTargets(u, weapon);
            for (const CellRecord* r : cells->Records()) {
                const int other = TheTacticalMap().UnitAt(r->x, r->y);
                if (other == 0) continue;
                UnitRecord& target = BattleUnitTable[static_cast<std::size_t>(other)];
                if (units.IsEnemySide(target) == 0 || target.findState == 0) continue;
                const int cost = GetAttackCost(u, &weapon, hex::Distance({u.cellX, u.cellY}, r->Point()));
                if (cost > u.ap) continue;
                Note(Phase(mw) + " player unit " + std::to_string(n) + " fires slot " + std::to_string(slot) +
                     " at unit " + std::to_string(other));
                units.ResetAfterAction(u, 0);
                control.AttackCell(u, slot, r->Point(), 1);
                u.ap = static_cast<std::uint8_t>(u.ap - cost);
                if (weapon.ammunition != kUnlimitedRounds && weapon.ammunition != 0) --weapon.ammunition;
                if (TheBattleServices().waitAllAnimations) TheBattleServices().waitAllAnimations();
                control.ReactionFire(u, 0);
                return true;
            }
        }
        return false;
    }

    // Sets the battle of the scenario up from its pack entry, drives it to its end and returns
    // the trace.
    std::string Play(MainWindow& mw, int scenario) {
        g_trace = &trace;
        g_randomState = kBattleSeed;
        SetRandomDrawSource(&TracedDraw);
        SetEnemyTraceSink([this, &mw](const std::string& line) { Note(Phase(mw) + " " + line); });
        plat::SendMessage(mw.Handle(), MSG_RESTORE_BATTLE, static_cast<plat::WPARAM>(scenario), 0);
        EXPECT_EQ(mw.m_inBattle, 1);
        if (mw.m_inBattle != 1) return {};
        BattleServices& s = TheBattleServices();
        testsupport::InstallPassingResponder(s, [this, &mw](const std::string& what) { Note(Phase(mw) + " " + what); });
        s.startPlayerTurn = [this, &mw] {
            Note(Phase(mw) + " player turn");
            CheckUnits(mw);
            PlayerScript(mw);
        };
        // The enemy's phase runs in an enemy window of its own without the main window: the same
        // phase, but its pumps (which would only draw idle frames, no input being queued) are
        // left out, so that a battle takes seconds.
        auto* quiet = new EnemyWindow();
        EXPECT_TRUE(quiet->Create(nullptr));
        s.startEnemyPhase = [this, &mw, quiet] {
            Note(Phase(mw) + " enemy phase");
            CheckUnits(mw);
            quiet->StartPhase();
            // Squads arriving later act on arrival through the battle's own enemy window, once an
            // enemy phase has run units.
            mw.m_enemyWindow->behaviourRowOf = quiet->behaviourRowOf;
            CheckUnits(mw);
        };
        EXPECT_TRUE(game->RunUntil([&] { return mw.m_inBattle == 0; }, std::chrono::seconds(240)));
        plat::SendMessage(quiet->Handle(), plat::WM_CLOSE);
        for (const int e : host.events) Note("event " + std::to_string(e));
        SetEnemyTraceSink({});
        SetRandomDrawSource(nullptr);
        g_trace = nullptr;
        return Joined(trace);
    }

    // The trace equals its golden file (or becomes it).
    void ExpectGolden(const std::string& text, const std::string& name) {
        const std::filesystem::path path = GoldenPath(name);
        if (const char* update = std::getenv("VRX_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no golden trace " << path;
        std::stringstream golden;
        golden << in.rdbuf();
        if (golden.str() == text) return;
        // The first line that differs, for the reader.
        std::istringstream a(golden.str());
        std::istringstream b(text);
        std::string la;
        std::string lb;
        int line = 1;
        while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
        ADD_FAILURE() << name << " differs from line " << line << ": golden '" << la << "', now '" << lb << "'";
    }

    int Count(const std::string& what) const {
        int n = 0;
        for (const std::string& l : trace) n += l.find(what) != std::string::npos ? 1 : 0;
        return n;
    }

    testsupport::ScopedEnv unpaced{"VRX_FRAME_PACING", "0"};
    InstantClock clock;
    EventRecordingHost host{TheScenarioHost()};
    GameAssembly parts;
    ScopedGameParts installed{parts};
    std::vector<std::string> trace;
    int checks = 0;
};

// The drill: the enemy squads march on the village, the party shoots at what it finds, and the
// battle ends by one of the drill's hooks (won by the turn limit or the enemy's destruction,
// lost when the party is beaten or the village is overrun).
TEST_F(ScriptedBattleTest, TheDrillIsPlayedToItsEnd) {
    MainWindow& mw = Start();
    const std::string text = Play(mw, 3);
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(Count(" move "), 0) << "the enemy moved";
    EXPECT_GT(checks, 4);
    ASSERT_FALSE(host.events.empty());
    EXPECT_EQ(host.events.front(), 1);  // the opening
    const int end = host.events.back();
    EXPECT_TRUE(end == 2 || end == 3 || end == 10 || end == 11) << "ended by event " << end;
    ExpectGolden(text, "drill.trace");
}

// The raid, the same way.
TEST_F(ScriptedBattleTest, TheRaidIsPlayedToItsEnd) {
    MainWindow& mw = Start();
    const std::string text = Play(mw, 4);
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(Count(" move "), 0) << "the enemy moved";
    ASSERT_FALSE(host.events.empty());
    EXPECT_EQ(host.events.front(), 1);
    const int end = host.events.back();
    EXPECT_TRUE(end == 2 || end == 3 || end == 10 || end == 11) << "ended by event " << end;
    ExpectGolden(text, "raid.trace");
}

}  // namespace
