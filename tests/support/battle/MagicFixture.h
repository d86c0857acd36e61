// A battle for the magic and upkeep tests: the BattleFixture with the services the spells call
// recorded (animations and waits in one list, notices as UTF-8, unit marker requests, the
// enchantment choice) and the animation wait completing destructions as the animation window
// does. Spells are MagicTable rows made by Spell; Cast runs CastMagic on a list of cells.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle/rules/BattleServices.h"
#include "battle/rules/CellList.h"
#include "battle/rules/GameControl.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/MagicTable.h"
#include "platform/Encoding.h"
#include "tests/support/battle/BattleFixture.h"

namespace testsupport {

// A knight row of CharacterTable no built-in character uses, with every level 0: its pair values
// are 0, so a unit it rides takes its values from its machine alone.
inline constexpr std::uint8_t kTestKnight = 200;

class MagicFixture : public BattleFixture {
public:
    struct Event {
        bool wait = false;  // an animation wait; else an animation
        int x = 0;
        int y = 0;
        int unit = 0;  // unit number shown with the animation, 0 for none
        int id = 0;
        int delay = 0;
        int sound = 0;
        bool operator==(const Event&) const = default;
    };

    explicit MagicFixture(int w = 12, int h = 12) : BattleFixture(w, h) {
        BattleServices& s = Services();
        s.playAnimation = [this](int x, int y, UnitRecord* unit, int id, int delay, int sound) {
            events.push_back({false, x, y, unit ? UnitNumberOf(*unit) : 0, id, delay, sound});
        };
        s.waitAllAnimations = [this] {
            events.push_back({true});
            // As the animation window does: the units brought down meanwhile are destroyed in full.
            for (int n = 1; n <= 255; ++n) {
                UnitRecord& u = Unit(n);
                if (u.destroyed != 0) Control().DestroyUnit(u, 1);
            }
        };
        s.showNotice = [this](const char* text) { notices.push_back(plat::Cp932ToUtf8(text)); };
        s.rebuildUnitMarkers = [this] { ++markerRebuilds; };
        s.chooseEnchantSlot = [this](UnitRecord&) { return enchantChoice; };
        CharacterTable[kTestKnight] = CharacterRecord{};
        CharacterTable[kTestKnight].kind = kKindKnight;
    }

    // MagicTable row `code` of a spell of that effect code (animation = id = code).
    MagicRecord& Spell(int code, int duration = 0, std::uint16_t immunity = 0) {
        MagicRecord& r = MagicTable[static_cast<std::size_t>(code)];
        r.id = static_cast<std::uint8_t>(code);
        r.animation = static_cast<std::uint8_t>(code);
        r.effectCode = static_cast<std::uint8_t>(code);
        r.targetKind = 1;
        r.duration = static_cast<std::uint8_t>(duration);
        r.immunity = immunity;
        return r;
    }

    // The magic record of a code; a code past the table (which only the dispatch meets) casts
    // with record 0.
    static const MagicRecord& RecordOf(int code) {
        return MagicTable[code >= 0 && static_cast<std::size_t>(code) < MagicTable.size()
                              ? static_cast<std::size_t>(code)
                              : 0];
    }

    // CastMagic of the record's code by unit `caster` on the cells, in order.
    int Cast(int code, int caster, std::initializer_list<plat::POINT> cells, const WeaponSlot* slot = nullptr) {
        CCellList list;
        for (const plat::POINT& c : cells) list.Add(c.x, c.y);
        return Control().CastMagic(code, Unit(caster), RecordOf(code), slot, list);
    }
    int Cast(int code, int caster, const std::vector<plat::POINT>& cells, const WeaponSlot* slot = nullptr) {
        CCellList list;
        for (const plat::POINT& c : cells) list.Add(c.x, c.y);
        return Control().CastMagic(code, Unit(caster), RecordOf(code), slot, list);
    }

    // The sorcery (MagicPowerA) and divine (MagicPowerB) power of the machine's units, their
    // resistance (ValueSpiPie), hit points value (ValueStrSpi) and magic defence.
    MachineRecord& Powers(std::uint8_t machine, int sorcery, int divine, int resistance = 0, int strength = 0,
                          int defence = 0) {
        MachineRecord& m = MachineTable[machine];
        m.sorcery = static_cast<std::uint8_t>(sorcery);
        m.divine = static_cast<std::uint8_t>(divine);
        m.resistance = static_cast<std::uint8_t>(resistance);
        m.hitPoints = static_cast<std::uint8_t>(strength);
        m.magicArmour = static_cast<std::uint8_t>(defence);
        return m;
    }

    // The pending experience of the test knight: Str, Agi, Wis, Pie, Spi, Sen.
    std::array<std::uint16_t, 6> Pending() const { return CharacterTable[kTestKnight].pendingExperience; }
    void ClearPending() { CharacterTable[kTestKnight].pendingExperience = {}; }

    std::vector<Event> Animations() const {
        std::vector<Event> out;
        for (const Event& e : events) {
            if (!e.wait) out.push_back(e);
        }
        return out;
    }
    int Waits() const {
        int n = 0;
        for (const Event& e : events) n += e.wait ? 1 : 0;
        return n;
    }

    std::vector<Event> events;
    std::vector<std::string> notices;
    int markerRebuilds = 0;
    int enchantChoice = -1;  // the slot the player picks in the enchantment choice, -1 cancels

private:
    static int UnitNumberOf(const UnitRecord& unit) {
        const UnitRecord* first = &BattleUnitTable[0];
        const std::ptrdiff_t n = &unit - first;
        return n >= 0 && n < 256 ? static_cast<int>(n) : -1;
    }
};

}  // namespace testsupport
