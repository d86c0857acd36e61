// The unit command menu: which commands a unit is offered, the menu itself and what each choice
// starts.
#include <array>

#include "app/GuiRequests.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "party/tables/MachineTable.h"
#include "party/tables/WeaponTable.h"

namespace {

// Status bits of UnitRecord::blockMask.
constexpr std::uint8_t kNoMove = 1;
// Takes away both the physical attack and the combat options.
constexpr std::uint8_t kNoAttack = 2;
constexpr std::uint8_t kNoMagic = 4;
// Blocks more than hiding: Offered also withholds healing, handing over and changing weapons while
// it is set.
constexpr std::uint8_t kNoHide = 8;
constexpr std::uint8_t kNoDetect = 16;
constexpr std::uint8_t kDistortion = 64;
// Lifts kNoMove for the combat move alone, and only while IsBound finds no condition.
constexpr std::uint8_t kControlledMayMove = 128;

// The machine attribute of flying machines, and the machine class from which a unit neither
// hands over nor changes weapons (nor gets the scenario's command, but for class 10).
constexpr int kFlyingAttribute = 3;
// The lowest class that is excluded; the tests use >=, so higher classes are excluded too.
constexpr int kClassNoExchange = 3;
constexpr int kClassScenarioCommand = 10;
constexpr int kEquipmentSlots = 8;

constexpr std::uint32_t kTintMove = 0x000080FF;
constexpr std::uint32_t kTintAttack = 0x00FF4000;
constexpr std::uint32_t kTintScenario = 0x0040FF00;
// Marks a row without a tint; BuildCommandList turns it into a null colour pointer and never
// passes the number on.
constexpr std::uint32_t kNoTint = 0xFFFFFFFF;

struct CommandRow {
    std::uint16_t id;
    const char* text;
    std::uint32_t tint;
};

// The menu's commands in their order, with their texts and band tints.
constexpr std::array<CommandRow, 13> kCommands = {{
    {command::kCombatMove, "\x90\xed\x93\xac\x88\xda\x93\xae", kTintMove},                           // 戦闘移動
    {command::kPatrolMove, "\x8f\xa3\x89\xfa\x88\xda\x93\xae", kTintMove},                           // 哨戒移動
    {command::kAlertMove, "\x8c\x78\x89\xfa\x88\xda\x93\xae", kTintMove},                            // 警戒移動
    {command::kFlightMove, "\x94\xf2\xe3\xc4\x88\xda\x93\xae", kTintMove},                           // 飛翔移動
    {command::kAttack, "\x95\xa8\x97\x9d\x8d\x55\x8c\x82", kTintAttack},                             // 物理攻撃
    {command::kReleaseDistortion, "\xc3\xde\xa8\xbd\xc4\xb0\xbc\xae\xdd\x89\xf0\x8f\x9c", kNoTint},  // ﾃﾞｨｽﾄｰｼｮﾝ解除
    {command::kMagic, "\x96\x82\x20\x20\x96\x40", kTintAttack},                                      // 魔  法
    {command::kCombatOption, "\xba\xdd\xca\xde\xaf\xc4\xb5\xcc\xdf\xbc\xae\xdd", kTintAttack},  // ｺﾝﾊﾞｯﾄｵﾌﾟｼｮﾝ
    {command::kHide, "\x89\x42\x20\x20\x95\xc1", kNoTint},                                      // 隠  蔽
    {command::kDetect, "\x8a\xc5\x20\x20\x94\x6a", kNoTint},                                    // 看  破
    {command::kHeal, "\x8e\xa1\x20\x20\x96\xfc", kNoTint},                                      // 治  癒
    {command::kHandOver, "\x8e\xf3\x82\xaf\x93\x6e\x82\xb5", kNoTint},                          // 受け渡し
    {command::kChangeWeapons, "\x95\x90\x8a\xed\x8c\xf0\x8a\xb7", kNoTint},                     // 武器交換
}};

// The conditions that take a controlled unit's last combat move away.
bool IsBound(const UnitRecord& u) {
    return u.cursed != 0 || u.paralysed != 0 || u.boundTurns != 0 || u.petrifiedTurns != 0 || u.frozen != 0 ||
           u.confusedTurns != 0 || u.webTurns != 0;
}

// Any filled spell slot is enough. Failing that, an equipped weapon counts if it carries a spell
// and has charges left. Supply and AP are not looked at here, so the command can be offered when
// no spell can be paid for.
bool HasSpell(const CUnitData& units, const UnitRecord& u) {
    for (const std::uint8_t m : u.magic) {
        if (m != 0) return true;
    }
    for (int i = 0; i < kEquipmentSlots; ++i) {
        const WeaponSlot& slot = u.weapons[static_cast<std::size_t>(i)];
        if (slot.weapon != 0 && slot.spellCharges != 0 && units.WeaponOf(slot.weapon).spell != 0) return true;
    }
    return false;
}

// Same pattern as HasSpell, but a weapon's technique needs no charges.
bool HasCombatOption(const CUnitData& units, const UnitRecord& u) {
    for (const OptionSlot& o : u.options) {
        if (o.option != 0) return true;
    }
    for (int i = 0; i < kEquipmentSlots; ++i) {
        const WeaponSlot& slot = u.weapons[static_cast<std::size_t>(i)];
        if (slot.weapon != 0 && units.WeaponOf(slot.weapon).technique != 0) return true;
    }
    return false;
}

// Decides from the unit's state alone, without AP. An id with no case of its own is not offered,
// so a new row in kCommands needs a case here too.
bool Offered(const CUnitData& units, const UnitRecord& u, std::uint16_t id) {
    const std::uint8_t status = u.blockMask;
    const MachineRecord& machine = units.TypeOf(u);
    // Compares by number: each command numbered above kHeal falls under the class limit, including
    // one added later.
    if (id > command::kHeal && machine.machineClass >= kClassNoExchange) return false;
    switch (id) {
        // A blockMask of 129 (128 + 1) offers the combat move if no binding condition holds, while
        // the patrol, alert and flight moves stay blocked by bit 1.
        case command::kCombatMove:
            return (status & kNoMove) == 0 || ((status & kControlledMayMove) != 0 && !IsBound(u));
        case command::kPatrolMove:
        case command::kAlertMove: return (status & kNoMove) == 0;
        case command::kFlightMove: return machine.attribute == kFlyingAttribute && (status & kNoMove) == 0;
        case command::kAttack: return (status & kNoAttack) == 0;
        case command::kReleaseDistortion: return (status & kDistortion) != 0;
        case command::kMagic: return HasSpell(units, u) && (status & kNoMagic) == 0;
        case command::kCombatOption: return HasCombatOption(units, u) && (status & kNoAttack) == 0;
        case command::kHide: return u.concealed == 0 && (status & kNoHide) == 0;
        case command::kDetect: return (status & kNoDetect) == 0;
        case command::kHeal:
        case command::kHandOver:
        case command::kChangeWeapons: return (status & kNoHide) == 0;
        default: return false;
    }
}

}  // namespace

// Appends to names, ids and colours together, so one index means the same row in all three;
// OpenCommandMenu relies on this to turn the chosen row into an id.
void PlayerWindow::BuildCommandList(UnitRecord& u, CommandList& list) const {
    const CUnitData& units = BattleUnits();
    for (const CommandRow& row : kCommands) {
        if (!Offered(units, u, row.id)) continue;
        list.names.emplace_back(row.text);
        list.ids.push_back(row.id);
        list.colours.push_back(row.tint == kNoTint ? nullptr : std::make_unique<std::uint32_t>(row.tint));
    }
    const std::uint8_t status = u.blockMask;
    const int machineClass = units.TypeOf(u).machineClass;
    // From here on only the scenario's row is at stake, so each failed condition can simply
    // return. Either status bit withholds it.
    if ((status & (kNoMove | kDistortion)) != 0) return;
    // Classes 0-2 and 10 pass. Class 10 can thus get the scenario's row although Offered refuses
    // it handing over and changing weapons.
    if (machineClass >= kClassNoExchange && machineClass != kClassScenarioCommand) return;
    const auto& hook = TheBattleServices().commandTextHook;
    // The hook is asked on each build of the list; null from it, or no hook at all, means no
    // scenario row.
    const char* text = hook ? hook(&u) : nullptr;
    if (text == nullptr) return;
    list.names.emplace_back(text);
    list.ids.push_back(command::kScenario);
    list.colours.push_back(std::make_unique<std::uint32_t>(kTintScenario));
}

void PlayerWindow::OpenCommandMenu(plat::POINT point, UnitRecord& u) {
    CommandList list;
    BuildCommandList(u, list);
    if (list.ids.empty()) return;
    // These pointers refer to colours owned by the list, so the list has to outlive the menu call.
    // They are collected once the list is complete.
    std::vector<const std::uint32_t*> tints;
    for (const auto& c : list.colours) tints.push_back(c.get());
    int row = -1;
    if (const auto& choose = ThePlayerTurnServices().chooseCommand) {
        row = choose(list.names, tints);
    } else {
        ListMenuRequest request;
        request.x = point.x;
        request.y = point.y;
        request.items = &list.names;
        request.fontSize = 10;
        request.rowHeight = 12;
        request.rowColours = &tints;
        request.pictureKind = 1;
        row = ShowChoiceMenu(request);
    }
    // A menu closed without a choice gives a row outside the list, and the selected unit and
    // pending command stay as they were.
    if (row < 0 || row >= static_cast<int>(list.ids.size())) return;
    // Must come before ExecuteCommand, which works on this member and returns at once when it is
    // null.
    unit = &u;
    ExecuteCommand(list.ids[static_cast<std::size_t>(row)]);
}

// The pending command is cleared first, so commands carried out at once leave it at 0. Those that
// go on to a preparation step set it before calling that step, which can then still clear it.
void PlayerWindow::ExecuteCommand(int id) {
    pendingCommand = 0;
    if (unit == nullptr) return;
    UnitRecord& u = *unit;
    switch (id) {
        case command::kCombatMove:
        case command::kPatrolMove:
        case command::kAlertMove:
        case command::kFlightMove:
            pendingCommand = static_cast<std::uint16_t>(id);
            // The move kind is the id's distance from kCombatMove, so the combat move passes 0.
            // The four move ids have to keep their spacing for this to hold.
            PrepareMove(u, id - command::kCombatMove);
            break;
        case command::kAttack:
            pendingCommand = command::kAttack;
            PrepareAttack(u);
            break;
        case command::kReleaseDistortion: ReleaseDistortion(u); break;
        case command::kMagic:
        case command::kCombatOption:
            pendingCommand = static_cast<std::uint16_t>(id);
            // Without a connected handler nothing could take the aim further, so the pending
            // command is taken back.
            if (const auto& prepare = ThePlayerTurnServices().prepareCommand) {
                prepare(*this, id);
            } else {
                pendingCommand = 0;
            }
            break;
        case command::kHide:
            Hide(u);
            ReshowUnit(u);
            break;
        case command::kDetect:
            pendingCommand = command::kDetect;
            PrepareDetect(u);
            break;
        case command::kHeal: Heal(u); break;
        case command::kHandOver:
            pendingCommand = command::kHandOver;
            PrepareHandOver(u);
            break;
        case command::kChangeWeapons: ChangeWeapons(u); break;
        case command::kScenario: {
            const auto& hook = TheBattleServices().unitCommandHook;
            // AP is noted before the hook runs because the hook may spend it; the unit is shown
            // again only if the value changed.
            const int apBefore = u.ap;
            const int result = hook ? hook(&u) : 0;
            if (u.ap != apBefore) ReshowUnit(u);
            // Called for each result, including the 0 used when no hook is set.
            FinishScenarioCommand(result, true);
            // Returning here skips the marker rebuild below, which the other commands reach, even
            // those that have only begun aiming.
            if (result == 1 || result == 2) return;  // the battle is over
            break;
        }
        default: break;
    }
    if (const auto& rebuild = TheBattleServices().rebuildUnitMarkers) rebuild();
}
