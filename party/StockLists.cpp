/*
 * Builds the text lines for weapons, combat options and growth items in stock, along with the ids
 * each line stands for. The three list functions walk the ids upward from 1, skip what is not
 * held, and push ids and text in step, so one index serves both lists. Costs and opposed
 * attributes come from the stock rules, and the stock itself is only read. The caller's lists are
 * appended to, not cleared first.
 */
#include "party/StockLists.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "party/StockRules.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/GrowthItemTable.h"
#include "party/tables/ItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/NameTables.h"
#include "party/tables/WeaponTable.h"
#include "party/tables/WordTables.h"
#include "platform/SjisNames.h"

namespace {

const char* const kMelee = "\x8B\xDF\x90\xDA";      // 近接
const char* const kRanged = "\x89\x93\x8A\x75";     // 遠隔
const char* const kDefence = "\x96\x68\x8C\xE4";    // 防御
const char* const kAllPoints = "\x91\x53\x50\x50";  // 全PP
const char* const kNoAmmunition = "--------";
const char* const kNoEnchantment = "--------------";

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char buffer[256];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, or a negative value on error. The
    // clamp turns that into what the buffer holds: 300 becomes 255, and -1 becomes an empty
    // string.
    return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

// The first `limit` bytes of a CP932 text, never ending inside a two-byte character.
std::string Cut(const char* text, std::size_t limit) {
    const std::string s(text);
    std::size_t pos = 0;
    while (pos < s.size()) {
        // A two-byte character is taken whole or not at all: with a limit of 8, one single-byte
        // character followed by double ones stops at 7, since the next step would reach 9.
        const std::size_t width = plat::IsSjisLead(static_cast<unsigned char>(s[pos])) ? 2 : 1;
        if (pos + width > limit) {
            break;
        }
        pos += width;
    }
    return s.substr(0, pos);
}

// Letter and numbers of a weapon's list code: "D0: 1", or "D0: C" on a plain line of a weapon
// that shows "C".
std::string ListCode(const WeaponRecord& w, bool plain) {
    const char* letter = w.codeLetter == 0 ? "R" : w.codeLetter == 1 ? "D" : w.codeLetter == 2 ? "L" : "S";
    // A radius above 9 shows as 0, which keeps the code to one digit and the column width fixed.
    const int number = w.areaRadius <= 9 ? w.areaRadius : 0;
    if (plain && w.showsC != 0) {
        return Format("%s%d: C", letter, number);
    }
    return Format("%s%d:%2d", letter, number, w.minRange);
}

const char* Enchantment(const WeaponRecord& w) {
    return w.spellPower != 0 || w.technique != 0 ? MagicName(w.spell) : kNoEnchantment;
}

std::string PlainWeaponLine(std::uint8_t id, const WeaponRecord& w, int count) {
    const int k = WeaponCostOf(id, w.minRange);
    const std::string rounds = w.rounds == kUnlimitedRounds ? std::string("--") : Format("%2d", w.rounds);
    // Damage is shown as the bonus plus half the dice, rounded down, so bonus 3 with dice 7 reads
    // 6. The cost column pairs k with five times k.
    return Format("%-22s %4s-%3d %3d %4d %4d %3d/%3d %-8s %2s %2d %-4s  %-14s %2d   %2d", WeaponName(id),
                  ListCode(w, true).c_str(), w.maxRange, w.hit, w.damageBonus + w.damageDice / 2, w.handValueA, k,
                  5 * k, kNoAmmunition, rounds.c_str(), w.weight, WordOf(HandUseWords, w.handUse), Enchantment(w),
                  w.durability, count);
}

std::string LoadedWeaponLine(std::uint8_t id, const WeaponRecord& w, std::uint8_t ammoId, bool first,
                             const StockRecord& stock) {
    const WeaponRecord& a = WeaponRow(ammoId);
    const int k = WeaponCostOf(id, w.minRange);
    const int launchers = stock.weapons[id];
    // The loads shown cannot exceed the launchers: 7 pieces of ammunition for 3 bows read as 3/3,
    // and 2 pieces as 2/3.
    const int loads = std::min<int>(stock.weapons[ammoId], launchers);
    // Hit, damage and weight add up launcher and ammunition, while rounds come from the ammunition
    // alone. Each dice value is halved by itself, so 5 and 5 give 4, not 5. The launcher's name
    // stands on its first line only.
    return Format("%-22s %4s-%3d %3d %4d %4d %3d/%3d %-8s %2s %2d %-4s  %-14s %2d %2d/%2d", first ? WeaponName(id) : "",
                  ListCode(w, false).c_str(), w.maxRange, a.hit + w.hit,
                  a.damageDice / 2 + w.damageDice / 2 + a.damageBonus + w.damageBonus, w.handValueA, k, 5 * k,
                  Cut(WeaponName(ammoId), 8).c_str(), Format("%2d", a.rounds).c_str(), a.weight + w.weight,
                  WordOf(HandUseWords, w.handUse), Enchantment(w), w.durability, loads, launchers);
}

// Whether an option is barred for a machine and its knight: a machine without attribute takes
// only general options; any other machine no option of the attribute opposed to its own or to
// the knight's type.
bool IsBarred(const CombatOptionRecord& option, const MachineRecord& machine, int knightType) {
    if (machine.attribute == kMachineAttributeNone) {
        return option.attribute != kMachineAttributeNone;
    }
    // With knight type 0 and machine attribute 1, options of attributes 3 and 2 are barred.
    return option.attribute == ReverseAttributeCode(knightType) ||
           option.attribute == ReverseAttributeCode(machine.attribute);
}

std::string CostText(const CombatOptionRecord& option) {
    const std::string cost = option.cost == kOptionCostAllPoints ? std::string(kAllPoints) : Format("%d", option.cost);
    if (option.costMode == 0) {
        return "+" + cost;
    }
    if (option.costMode == 1) {
        return "*" + cost;
    }
    return cost;
}

}  // namespace

int FormatWeaponList(const StockRecord& stock, bool handsOnly, std::vector<WeaponListEntry>* entries,
                     std::vector<std::string>* lines) {
    // Ammunition is gathered in a pass of its own because a bow may have a lower id than its
    // arrows and needs the whole list when its turn comes.
    std::vector<std::uint8_t> arrows;
    std::vector<std::uint8_t> bolts;
    for (std::size_t id = 1; id < StockRecord::kWeaponIds; ++id) {
        const std::uint8_t kind = WeaponRow(id).kind;
        if (stock.weapons[id] != 0 && (kind == kWeaponArrow || kind == kWeaponBolt)) {
            (kind == kWeaponArrow ? arrows : bolts).push_back(static_cast<std::uint8_t>(id));
        }
    }
    int count = 0;
    // The count rises even when both pointers are null, so a caller can ask for the number of
    // lines alone.
    auto add = [&](WeaponListEntry entry, std::string line) {
        if (entries != nullptr) {
            entries->push_back(entry);
        }
        if (lines != nullptr) {
            lines->push_back(std::move(line));
        }
        ++count;
    };
    for (std::size_t i = 1; i < StockRecord::kWeaponIds; ++i) {
        const auto id = static_cast<std::uint8_t>(i);
        const WeaponRecord& w = WeaponRow(id);
        if (stock.weapons[id] == 0 || (handsOnly && w.handUse == 0)) {
            continue;
        }
        // A bow with id 5 and arrows 9 and 12 in stock gives the entries 5/9 and 5/12. With no
        // matching ammunition the loop adds nothing and the launcher is left out.
        if (w.kind == kWeaponBow || w.kind == kWeaponCrossbow) {
            const std::vector<std::uint8_t>& ammunition = w.kind == kWeaponBow ? arrows : bolts;
            for (std::size_t n = 0; n < ammunition.size(); ++n) {
                add({id, ammunition[n]}, LoadedWeaponLine(id, w, ammunition[n], n == 0, stock));
            }
            continue;
        }
        add({id, 0}, PlainWeaponLine(id, w, stock.weapons[id]));
    }
    return count;
}

int FormatCombatOptionList(const UnitRecord* unit, const StockRecord& stock, std::vector<std::uint8_t>* ids,
                           std::vector<std::string>* lines) {
    const UnitRecord none{};
    // Without a unit, an empty record stands in, so the values come from machine row 0 and
    // character row 0.
    const UnitRecord& u = unit != nullptr ? *unit : none;
    const MachineRecord& machine = MachineRow(u.machineType);
    int sums[3] = {0, 0, 0};
    for (int s = 0; s < std::min<int>(machine.itemSlots, UnitRecord::kItemSlots); ++s) {
        if (u.items[s] != 0) {
            const ItemRecord& item = ItemRow(u.items[s]);
            sums[0] += item.meleeOption;
            sums[1] += item.rangedOption;
            sums[2] += item.defenceOption;
        }
    }
    const int bases[3] = {machine.meleeOptionBase, machine.rangedOptionBase, machine.defenceOptionBase};
    const int knightType = CharacterRow(u.knight).type;
    int count = 0;
    for (std::size_t i = 1; i < StockRecord::kOptionIds; ++i) {
        const int held = stock.options[i];
        if (held == 0) {
            continue;
        }
        const CombatOptionRecord& option = CombatOptionRow(i);
        const bool barred = IsBarred(option, machine, knightType);
        // Any category above 1 is treated as defence, which keeps the index inside the three sums.
        const int category = option.category <= 1 ? option.category : 2;
        // The value is held to 1-10 before the factor applies: base 4 plus item bonuses of 8 gives
        // 10, and a factor of 3 then shows 30.
        const int v = std::clamp(sums[category] + bases[category], 1, 10);
        const char* categoryWord = category == 0 ? kMelee : category == 1 ? kRanged : kDefence;
        if (ids != nullptr) {
            ids->push_back(barred ? kBarredOption : static_cast<std::uint8_t>(i));
        }
        if (lines != nullptr) {
            lines->push_back(Format("%2d%s%-26s %4s %-4s %-4s  %3d    %2d", option.level, barred ? "*" : " ",
                                    CombatOptionName(option.id), categoryWord, WordOf(AttributeWords, option.attribute),
                                    CostText(option).c_str(), v * option.valueFactor, held));
        }
        ++count;
    }
    return count;
}

int FormatGrowthItemList(const StockRecord& stock, std::vector<std::uint8_t>* ids, std::vector<std::string>* lines) {
    int count = 0;
    for (std::size_t i = 1; i < StockRecord::kGrowthItemIds; ++i) {
        const int held = stock.growthItems[i];
        // Ids without stock give no line, so a line's position is not its id; the ids list maps
        // back.
        if (held == 0) {
            continue;
        }
        const GrowthItemRecord& item = GrowthItemRow(i);
        if (ids != nullptr) {
            ids->push_back(static_cast<std::uint8_t>(i));
        }
        if (lines != nullptr) {
            const auto& a = item.amounts;
            lines->push_back(Format("%-20s %5d %5d %5d %5d %5d %5d %3d", GrowthItemName(i), a[0], a[1], a[2], a[3],
                                    a[4], a[5], held));
        }
        ++count;
    }
    return count;
}
