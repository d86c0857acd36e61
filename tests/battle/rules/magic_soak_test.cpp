// Ten thousand random casts, with a turn-start upkeep every few casts, on a small battle of both
// sides, their triples, summon templates, water, walls and every kind of machine: after each,
// the cell index agrees with the units, no template row and no row 0 has been written, and every
// cell effect is one a spell lays.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/Random.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "tests/support/battle/MagicFixture.h"

namespace {

using testsupport::MagicFixture;

constexpr int kSide = 16;
constexpr int kCasts = 10000;
constexpr int kUpkeepEvery = 25;

class MagicSoak {
public:
    MagicSoak() : m_rng(20261219) {
        BuildMap();
        BuildMachines();
        BuildSpells();
        BuildTemplates();
        Populate();
        m_templates.assign(BattleUnitTable.begin() + 242, BattleUnitTable.begin() + 254);
    }

    // One random cast by a unit on the map (now and then by any row but a template, which never
    // acts), then the wait the callers make.
    void Cast() {
        const int code = Pick(0, 99);
        int caster = Pick(0, 19) == 0 ? Pick(1, 255) : OnMapUnit();
        if (caster >= 242 && caster <= 253) caster = OnMapUnit();
        if (caster == 0) return;
        std::vector<plat::POINT> cells;
        const int count = Pick(1, 5);
        for (int i = 0; i < count; ++i) {
            // Half the cells are a unit's, as the callers aim; the others anywhere, off the map too.
            const int target = Pick(0, 1) == 0 ? OnMapUnit() : 0;
            if (target != 0) {
                cells.push_back({f.Unit(target).cellX, f.Unit(target).cellY});
            } else {
                cells.push_back({Pick(-1, kSide), Pick(-1, kSide)});
            }
        }
        UnitRecord& u = f.Unit(caster);
        const WeaponSlot* slot = Pick(0, 9) == 0 ? &u.weapons[7] : nullptr;
        f.enchantChoice = Pick(-1, 9);
        CCellList list;
        for (const plat::POINT& c : cells) list.Add(c.x, c.y);
        const MagicRecord& record = MagicTable[static_cast<std::size_t>(code < 98 ? code : Pick(1, 98))];
        const int hpBefore = TotalHp();
        f.Control().CastMagic(code, u, record, slot, list);
        f.Services().waitAllAnimations();
        const int hpAfter = TotalHp();
        if (hpAfter < hpBefore) ++hurtingCasts;
        if (hpAfter > hpBefore) ++healingCasts;
        for (int i = 0; i < kSide * kSide; ++i) {
            if (TheTacticalMap().cellStates[static_cast<std::size_t>(i)].effectType != 0) ++effectCells;
        }
        animations += static_cast<int>(f.Animations().size());
        f.events.clear();
        // The AP of the cast are spent, as the callers do, so that casters change.
        u.ap = static_cast<std::uint8_t>(u.ap > 5 ? u.ap - 5 : 0);
    }

    void Upkeep() {
        f.Control().TurnUpkeep();
        f.Control().ProcessHeldUnits();
        f.Services().waitAllAnimations();
    }

    // The first broken invariant, empty when all hold.
    std::string Fault() const {
        const std::string index = f.IndexFault();
        if (!index.empty()) return index;
        for (int row = 242; row <= 253; ++row) {
            if (!(BattleUnitTable[static_cast<std::size_t>(row)] == m_templates[static_cast<std::size_t>(row - 242)])) {
                return "template row " + std::to_string(row) + " was written";
            }
        }
        if (!(BattleUnitTable[0] == UnitRecord{})) return "unit row 0 was written";
        if (!(CharacterTable[0] == CharacterRecord{})) return "character row 0 was written";
        const TacticalMap& map = TheTacticalMap();
        for (int i = 0; i < kMapCells; ++i) {
            const CellState& s = map.cellStates[static_cast<std::size_t>(i)];
            if (s.effectType < 0 || s.effectType > magic::kLastCode) {
                return "cell " + std::to_string(i) + " has effect " + std::to_string(s.effectType);
            }
            if (!map.ContainsIndex(i) && !(s == CellState{})) return "a cell outside the map was written";
        }
        return {};
    }

    // Every few hundred casts the fallen are replaced, so that the battle goes on.
    void Replenish() { Populate(); }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // What the casts did, so that the soak is seen to reach the rules it checks.
    int hurtingCasts = 0;
    int healingCasts = 0;
    long effectCells = 0;
    long animations = 0;
    int destroyed = 0;

private:
    int TotalHp() const {
        int total = 0;
        for (int n = 1; n <= 255; ++n) total += BattleUnitTable[static_cast<std::size_t>(n)].hp;
        return total;
    }

    void BuildMap() {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                std::uint8_t kind = 1;
                if (x >= 10 && y <= 4) kind = 11;  // a deep lake
                if (x >= 10 && y == 5) kind = 7;   // its shallow shore
                if ((x + y) % 13 == 0 && kind == 1) kind = 5;
                f.Ground(x, y, static_cast<std::uint8_t>(10 + (x * y) % 4), kind);
            }
        }
        for (int y = 8; y <= 11; ++y) testsupport::PutObstacle(f.Map(), 7, y, 3, 40, 0);
    }

    void BuildMachines() {
        // id, side, movement class, machine class
        const int machines[][4] = {{1, 0, 0, 0}, {2, 1, 0, 3}, {3, 0, 3, 1}, {4, 1, 3, 5},
                                   {5, 1, 0, 8}, {6, 1, 6, 9}, {7, 0, 8, 2}, {8, 1, 4, 6}};
        for (const auto& m : machines) {
            MachineRecord& r = f.Machine(static_cast<std::uint8_t>(m[0]), m[1], m[2]);
            r.machineClass = static_cast<std::uint8_t>(m[3]);
            r.sorcery = static_cast<std::uint8_t>(30 + 10 * m[0]);
            r.divine = static_cast<std::uint8_t>(90 - 8 * m[0]);
            r.resistance = static_cast<std::uint8_t>(5 * m[0]);
            r.hitPoints = static_cast<std::uint8_t>(20 + 5 * m[0]);
            r.hpFactor = 20;
            r.magicArmour = static_cast<std::uint8_t>(m[0] % 3);
            r.supply = 200;
            r.baseAp = 30;
            r.basePp = 10;
            r.meleeDice = 6;
            r.effectBase = 2;
        }
        WeaponRecord& staff = WeaponTable[12];
        staff.durability = 20;
        staff.spell = 1;
        staff.spellCharges = 3;
        staff.spellPower = 7;
    }

    void BuildSpells() {
        for (int code = 1; code <= 98; ++code) {
            MagicRecord& r =
                f.Spell(code, Pick(1, 6), static_cast<std::uint16_t>(Pick(0, 3) == 0 ? 1 << Pick(0, 9) : 0));
            r.apCost = static_cast<std::uint8_t>(Pick(4, 30));
        }
    }

    void BuildTemplates() {
        for (int row = 242; row <= 253; ++row) {
            UnitRecord& t = f.Unit(row);
            t = UnitRecord{};
            t.machineType = static_cast<std::uint8_t>(row >= 248 ? 7 : 8);
            t.ap = 12;
            t.pp = 4;
            t.supply = 50;
        }
    }

    // Puts a fresh unit into each empty or fallen row of the battle: three player triples with
    // their main units, two player singles and a dozen enemies.
    void Populate() {
        const int rows[] = {1, 4, 7, 73, 74, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 240, 241, 254, 255};
        for (int n : rows) {
            UnitRecord& u = f.Unit(n);
            if (f.Control().Units().IsOnMap(u) != 0) continue;
            if (u.destroyed != 0) ++destroyed;
            TacticalMap& map = f.Map();
            if (map.UnitAt(u.cellX, u.cellY) == n) map.SetUnitAt(u.cellX, u.cellY, 0);
            for (int tries = 0; tries < 50; ++tries) {
                const int x = Pick(1, kSide - 2);
                const int y = Pick(1, kSide - 2);
                if (map.UnitAt(x, y) != 0 || map.TerrainKind(x, y) == 11 || map.Obstacle(x, y).Standing()) continue;
                const bool player = n < 80;
                const auto machine = static_cast<std::uint8_t>(player ? (n % 2 == 0 ? 3 : 1) : 2 + 2 * Pick(0, 3));
                UnitRecord& placed = f.Place(n, machine, x, y);
                placed.destroyed = 0;
                placed.knight = static_cast<std::uint8_t>(player ? testsupport::kTestKnight : 0);
                placed.supply = 100;
                placed.pp = 10;
                placed.weapons[0] = {3, 5, 0, 4, 1, 0, 0, 0};
                placed.weapons[7] = {12, 20, 0, 0, 2, 0, 0, 3};
                placed.magic = {1, 2, 54, 96};
                break;
            }
        }
    }

    MagicFixture f{kSide, kSide};
    std::mt19937 m_rng;
    std::vector<UnitRecord> m_templates;

    int OnMapUnit() {
        std::vector<int> on;
        for (int n = 1; n <= 255; ++n) {
            if (f.Control().Units().IsOnMap(f.Unit(n)) != 0) on.push_back(n);
        }
        return on.empty() ? 0 : on[static_cast<std::size_t>(Pick(0, static_cast<int>(on.size()) - 1))];
    }
};

TEST(MagicSoakTest, TenThousandRandomCastsKeepTheIndexAndTheTables) {
    const std::uint16_t kept = g_randomState;
    g_randomState = 1;
    MagicSoak soak;
    ASSERT_EQ(soak.Fault(), "");
    for (int i = 1; i <= kCasts; ++i) {
        soak.Cast();
        std::string fault = soak.Fault();
        ASSERT_EQ(fault, "") << "after cast " << i;
        if (i % kUpkeepEvery == 0) {
            soak.Upkeep();
            fault = soak.Fault();
            ASSERT_EQ(fault, "") << "after the upkeep following cast " << i;
        }
        if (i % 400 == 0) soak.Replenish();
    }
    g_randomState = kept;
    // The soak reached the rules: spells hurt, healed, lay effects and brought units down.
    EXPECT_GT(soak.hurtingCasts, 500);
    EXPECT_GT(soak.healingCasts, 200);
    EXPECT_GT(soak.animations, 10000);
    EXPECT_GT(soak.effectCells, 10000);
    EXPECT_GT(soak.destroyed, 50);
}

}  // namespace
