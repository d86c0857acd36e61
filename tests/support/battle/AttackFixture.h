// A battle for the tests of attacks, combat options, reactions and explosions: the small battle
// of BattleFixture with weapons, options and spells to hand out, knights whose pair values are
// all 0 (so a unit's fighting values are its machine's and its weapon's columns alone), and a
// recorder of the effect animations the rules ask for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/Random.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/WeaponTable.h"
#include "tests/support/battle/BattleFixture.h"

namespace testsupport {

// One animation the rules queued, or a wait for them ("wait").
struct AnimationEvent {
    std::string what;  // "play" or "wait"
    int x = 0;
    int y = 0;
    int unit = 0;  // unit number on the cell, 0 none
    int id = 0;
    int delay = 0;
    int sound = 0;

    bool operator==(const AnimationEvent&) const = default;
};

inline AnimationEvent Played(int x, int y, int unit, int id, int delay, int sound) {
    return {"play", x, y, unit, id, delay, sound};
}
inline AnimationEvent Waited() { return {"wait"}; }

// The draws of MainWindow::Random from a generator state, without moving the generator.
inline std::vector<std::uint32_t> DrawsFrom(std::uint16_t seed, int n) {
    const std::uint16_t kept = g_randomState;
    g_randomState = seed;
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < n; ++i) draws.push_back(MainWindow::Random());
    g_randomState = kept;
    return draws;
}

// Generator states spread over the whole range: the small states have few bits set, and the
// first draws from them follow patterns (from states 1-2000 every first draw is a multiple of
// 12), so sweeps over many draws take their seeds from here.
inline std::uint16_t SpreadSeed(int i) { return static_cast<std::uint16_t>((i * 7919) % 65535 + 1); }

class AttackFixture : public BattleFixture {
public:
    explicit AttackFixture(int w = 12, int h = 12, std::uint8_t groundHeight = 10) : BattleFixture(w, h, groundHeight) {
        Services().playAnimation = [this](int x, int y, UnitRecord* unit, int id, int delay, int sound) {
            animations.push_back(
                {"play", x, y, unit != nullptr ? Control().Units().UnitNumber(*unit) : 0, id, delay, sound});
        };
        Services().waitAllAnimations = [this] { animations.push_back(Waited()); };
    }

    // A weapon row: kind, hit value, damage die and bonus, ranges 0-20, reliability 100 (never
    // wears), line of fire 20, one hand.
    WeaponRecord& Weapon(std::uint8_t id, std::uint8_t kind, std::uint8_t hit = 0, std::uint8_t die = 0,
                         std::uint8_t bonus = 1) {
        WeaponRecord& w = WeaponTable[id];
        w = {};
        w.id = id;
        w.kind = kind;
        w.hit = hit;
        w.damageDice = die;
        w.damageBonus = bonus;
        w.minRange = 0;
        w.maxRange = 20;
        w.reliability = 100;
        w.lineOfFire = 20;
        w.handUse = 1;
        return w;
    }

    // Weapon slot `slot` of the unit with the weapon, 10 durability, unlimited rounds, in `hand`.
    WeaponSlot& Arm(UnitRecord& unit, int slot, std::uint8_t weapon, std::uint8_t hand = 1) {
        WeaponSlot& s = unit.weapons[static_cast<std::size_t>(slot)];
        s = {};
        s.weapon = weapon;
        s.durability = 10;
        s.ammunition = kUnlimitedRounds;
        s.hand = hand;
        return s;
    }

    // A knight of the player's side in CharacterTable row `row`, all levels 0 and no partner:
    // its pair values are 0, and it gathers experience.
    CharacterRecord& Knight(std::uint8_t row) {
        CharacterRecord& c = CharacterTable[row];
        c = {};
        c.kind = kKindKnight;
        return c;
    }
    // The knight's pending experience, in the order Str, Agi, Wis, Pie, Spi, Sen.
    std::array<std::uint16_t, 6> Pending(std::uint8_t row) const { return CharacterTable[row].pendingExperience; }

    // A combat option row of the category, timing and cost.
    CombatOptionRecord& Option(std::uint8_t type, std::uint8_t category, std::uint8_t timing, std::uint8_t cost = 0,
                               std::uint8_t costMode = 2) {
        CombatOptionRecord& o = CombatOptionTable[type];
        o = {};
        o.id = type;
        o.category = category;
        o.timing = timing;
        o.cost = cost;
        o.costMode = costMode;
        o.valueFactor = 0;
        o.animation = static_cast<std::uint8_t>(100 + type);
        return o;
    }

    // A magic row that may be cast as a reaction.
    MagicRecord& Spell(std::uint8_t id, std::uint8_t targetKind, std::uint8_t range, std::uint8_t apCost = 2) {
        MagicRecord& m = MagicTable[id];
        m = {};
        m.id = id;
        m.effectCode = id;
        m.animation = id;
        m.targetKind = targetKind;
        m.range = range;
        m.apCost = apCost;
        m.reaction = 1;
        return m;
    }

    std::vector<AnimationEvent> animations;
};

}  // namespace testsupport
