// The console's unit command: placing, looking at, refilling, hurting, finding, maximising,
// holding and listing the battle's units.
#include <functional>

#include "render/ConsoleArgs.h"
#include "render/ConsoleCommands.h"
#include "render/ConsoleDump.h"
#include "render/ConsoleServices.h"
#include "render/DebugConsole.h"
#include "render/QZDraw.h"

using console::Args;
using console::Format;
using console::HelpLine;
using console::PrintLine;

namespace {

// Units are numbered from 1, which leaves 0 free to mean no unit.
constexpr int kLastUnit = 255;

// id(個体/機体/分類) pos(x,y) find(看破/発見状態) state(参加/登場/破壊) hp(現在/最大)
constexpr char kUnitDumpHeader[] =
    "id(\x8C\xC2\x91\xCC/\x8B@\x91\xCC/\x95\xAA\x97\xDE) pos(x,y) find(\x8A\xC5\x94j/\x94\xAD\x8C\xA9\x8F\xF3\x91\xD4) "
    "state(\x8EQ\x89\xC1/\x93o\x8F\xEA/\x94j\x89\xF3) hp(\x8C\xBB\x8D\xDD/\x8D\xC5\x91\xE5)\r\n";

enum class Group { All, Friend, Enemy };

bool InGroup(const ConsoleUnitRecord& u, Group g) {
    switch (g) {
        case Group::All: return true;
        case Group::Friend: return !u.enemy;
        case Group::Enemy: return u.enemy;
    }
    return false;
}

// A group word, when the next word is one.
bool TakeGroup(Args& a, Group& g, bool withAll) {
    // When no group word follows, g is left alone, so the caller's starting choice stands.
    if (withAll && a.Take({"all"})) {
        g = Group::All;
    } else if (a.Take({"friend"})) {
        g = Group::Friend;
    } else if (a.Take({"enemy"})) {
        g = Group::Enemy;
    } else {
        return false;
    }
    return true;
}

bool Info(int n, ConsoleUnitRecord& u) {
    const auto& info = TheConsoleServices().unitInfo;
    // The record is cleared first so that a reused one carries nothing over. A row with machine
    // type 0 counts as no unit even when the service has filled it.
    u = ConsoleUnitRecord{};
    return info && info(n, u) && u.machineType != 0;
}

// The unit a selection names: a unit number 1..255 when one word is left, else the unit standing
// on the cell X Y (0 for none). False for words that are neither.
bool TakeUnit(Args& a, const BattleMapView& map, int& unit) {
    // The number of words left decides the meaning: "unit get 5" is unit 5, while "unit get 5 7"
    // is whoever stands on cell 5,7.
    if (a.Left() >= 2) {
        int x = 0, y = 0;
        if (!a.TakeCell(map, x, y)) return false;
        const auto& at = TheConsoleServices().unitAt;
        unit = at ? at(x, y) : 0;
        return true;
    }
    return a.TakeInt(unit, 1, kLastUnit);
}

// What a unit selection named: words that name no unit number or cell, a unit number or cell
// without a live unit (the console says which), or a unit that is not destroyed.
enum class Named { BadWords, NoUnit, Unit };

Named TakeLiveUnit(Args& a, const BattleMapView& map, ConsoleUnitRecord& u) {
    int n = 0;
    if (!TakeUnit(a, map, n)) return Named::BadWords;
    // An empty cell gives 0 and an unused number fails in Info. Both get the same message.
    if (n == 0 || !Info(n, u)) {
        PrintLine("not found");
        return Named::NoUnit;
    }
    // Info accepts destroyed units as well, so they have to be turned away here.
    if (u.destroyed != 0) {
        PrintLine(Format("id(%d) is destroyed", n));
        return Named::NoUnit;
    }
    return Named::Unit;
}

void ForEachUnit(const std::function<void(const ConsoleUnitRecord&)>& fn) {
    // Each record is read just before its call, so whatever fn did to earlier units already shows
    // in the later records.
    for (int n = 1; n <= kLastUnit; ++n) {
        ConsoleUnitRecord u;
        if (Info(n, u)) fn(u);
    }
}

void UnitsChanged(CQZDraw& draw) {
    // Commands call this once, after their last change, so that a command on many units refreshes
    // the display a single time.
    draw.UnitMarkers().MarkDirty();
    if (const auto& changed = TheConsoleServices().unitsChanged) changed();
}

int Post(CQZDraw& draw, Args& a, const BattleMapView& map) {
    const ConsoleServices& s = TheConsoleServices();
    int x = 0, y = 0, id = 0;
    if (!a.TakeCell(map, x, y)) return 0;
    // Two more words name the unit by the cell it stands on: "unit post 3 4 8 2" moves the unit at
    // 8,2 to 3,4.
    if (a.Left() >= 2) {
        int x2 = 0, y2 = 0;
        if (!a.TakeCell(map, x2, y2)) return 0;
        id = s.unitAt ? s.unitAt(x2, y2) : 0;
    } else if (!a.TakeInt(id, 0, kLastUnit)) {
        return 0;
    }
    if (!s.unitAt || !s.postUnit || !s.destroyUnitAt) return 0;
    if (s.unitAt(x, y) != 0) {
        // On an occupied cell only id 0 is accepted, and it destroys the unit there: "unit post 3
        // 4 0" empties cell 3,4.
        if (id != 0) {
            PrintLine("already exists");
            return 0;
        }
        if (!s.destroyUnitAt(x, y)) return 0;
        UnitsChanged(draw);
        return 1;
    }
    ConsoleUnitRecord u;
    // The unit must take part and have appeared. Being destroyed does not rule it out, since
    // postUnit revives such a unit.
    if (id == 0 || !Info(id, u) || u.inBattle == 0 || u.appeared == 0) return 0;
    if (!s.postUnit(id, x, y)) return 0;
    UnitsChanged(draw);
    return 1;
}

int Get(Args& a, const BattleMapView& map) {
    ConsoleUnitRecord u;
    const Named named = TakeLiveUnit(a, map, u);
    // For a query "not found" or "is destroyed" is an answer, so it counts as carried out. The
    // commands that change units return 0 in the same case.
    if (named != Named::Unit) return named == Named::NoUnit ? 1 : 0;
    // The first number is turned round: a concealed unit prints 0, one that is seen through prints
    // 1.
    PrintLine(Format("id(%d) pos(%d,%d) find(%d/%d)", u.number, u.x, u.y, u.concealed != 0 ? 0 : 1, u.findState));
    return 1;
}

int Supply(CQZDraw& draw, Args& a, const BattleMapView& map) {
    const auto& supply = TheConsoleServices().supplyUnit;
    if (!supply) return 0;
    if (a.Done() || a.Take({"friend"})) {
        ForEachUnit([&](const ConsoleUnitRecord& u) {
            // The whole player side also gets its battle-start values. A unit named singly below
            // is refilled without them, and may belong to either side.
            if (u.onMap && !u.enemy) supply(u.number, true);
        });
    } else {
        ConsoleUnitRecord u;
        if (TakeLiveUnit(a, map, u) != Named::Unit) return 0;
        supply(u.number, false);
    }
    UnitsChanged(draw);
    return 1;
}

int Damage(CQZDraw& draw, Args& a, const BattleMapView& map) {
    const auto& damage = TheConsoleServices().damageUnit;
    int amount = 0;
    if (!damage || !a.TakeInt(amount, 0, 0xFFFF)) return 0;
    Group g = Group::All;
    // A group word changes what a following unit means: "unit damage 50 7" hurts only unit 7, but
    // "unit damage 50 enemy 7" hurts every enemy on the map except unit 7.
    const bool group = TakeGroup(a, g, true);
    if (group || a.Done()) {
        // No unit has number 0, so leaving this at 0 spares nobody. Naming an empty cell has the
        // same result.
        int except = 0;
        if (!a.Done() && !TakeUnit(a, map, except)) return 0;
        ForEachUnit([&](const ConsoleUnitRecord& u) {
            if (u.onMap && InGroup(u, g) && u.number != except) damage(u.number, amount);
        });
    } else {
        ConsoleUnitRecord u;
        if (TakeLiveUnit(a, map, u) != Named::Unit) return 0;
        damage(u.number, amount);
    }
    UnitsChanged(draw);
    return 1;
}

int Find(CQZDraw& draw) {
    const auto& find = TheConsoleServices().findUnit;
    if (!find) return 0;
    ForEachUnit([&](const ConsoleUnitRecord& u) {
        // The conditions are spelled out instead of using onMap, which would also ask that the
        // unit stands on the map.
        if (u.enemy && u.inBattle != 0 && u.appeared != 0 && u.destroyed == 0) find(u.number);
    });
    UnitsChanged(draw);
    return 1;
}

// The maximise command's selection: every living player unit, or one of them.
int OnPlayerUnits(CQZDraw& draw, Args& a, const BattleMapView& map, const std::function<void(int unit)>& fn) {
    if (!fn) return 0;
    if (a.Done() || a.Take({"friend"})) {
        ForEachUnit([&](const ConsoleUnitRecord& u) {
            if (u.onMap && !u.enemy) fn(u.number);
        });
    } else {
        ConsoleUnitRecord u;
        // The record is only looked at once a live unit was found. An enemy, or a unit that is off
        // the map, is rejected, so the single form reaches no unit that the group form would skip.
        if (TakeLiveUnit(a, map, u) != Named::Unit || !u.onMap || u.enemy) return 0;
        fn(u.number);
    }
    UnitsChanged(draw);
    return 1;
}

int Hold(CQZDraw& draw, Args& a, const BattleMapView& map, bool penalty) {
    const auto& hold = TheConsoleServices().holdUnit;
    if (!hold) return 0;
    Group g = Group::All;
    // A bare command never reaches TakeGroup, so g stays All and both sides are held.
    if (a.Done() || TakeGroup(a, g, true)) {
        ForEachUnit([&](const ConsoleUnitRecord& u) {
            if (u.onMap && InGroup(u, g)) hold(u.number, penalty);
        });
    } else {
        ConsoleUnitRecord u;
        // A single unit may be of either side, but it has to be on the map, as in the group form.
        if (TakeLiveUnit(a, map, u) != Named::Unit || !u.onMap) return 0;
        hold(u.number, penalty);
    }
    UnitsChanged(draw);
    return 1;
}

std::string UnitDump() {
    std::string text = kUnitDumpHeader;
    for (int n = 1; n <= kLastUnit; ++n) {
        ConsoleUnitRecord u;
        const auto& info = TheConsoleServices().unitInfo;
        // The service is asked directly, without Info's test for an empty row, so the dump has a
        // line for each number from 1 to 255. The record is new on each pass and shows zeros where
        // nothing was filled in, which is why n is printed as the id.
        if (info) info(n, u);
        text += Format("%s(%3d/%3d/%2d) %s(%2d,%2d) %s(%d/%d) %s(%d/%d/%d) %s(%3d/%3d) %s(%2d/%2d) %s(%2d/%2d)\r\n",
                       "id", n, u.machineType, u.machineClass, "pos", u.x, u.y, "find", u.concealed != 0 ? 0 : 1,
                       u.findState, "state", u.inBattle, u.appeared, u.destroyed, "hp", u.hp, u.maxHp, "ap", u.ap,
                       u.maxAp, "pp", u.pp, u.maxPp);
    }
    return text;
}

void UnitHelp() {
    HelpLine("unit post %nPosX %nPosY %nID");
    HelpLine("unit post %nPosX %nPosY %nPosX %nPosY");
    HelpLine("unit get %nID/%nPosX %nPosY");
    HelpLine("unit sup/supply [ friend / %nID / %nPosX %nPosY ]");
    HelpLine("unit dmg/damage %nVal [ all/enemy/friend ] [ %nID / %nPosX %nPosY ]");
    HelpLine("unit find");
    HelpLine("unit max/maximize [ friend / %nID / %nPosX %nPosY ]");
    HelpLine("unit wish");
    HelpLine("unit hold/pen/penalty [ all/enemy/friend / %nID / %nPosX %nPosY ]");
    HelpLine("unit dump/file");
}

}  // namespace

int ConsoleUnit(int count, const char* const* words) {
    if (count <= 0) {
        UnitHelp();
        return 0;
    }
    CQZDraw* draw = GetConsoleDraw();
    const ConsoleServices& s = TheConsoleServices();
    BattleMapView map;
    // A running battle is required for every form, the dump included.
    if (!draw || !GetBattleMapView(map) || !s.battleRunning || !s.battleRunning()) return 0;
    Args a(count, words);
    if (a.Take({"post"})) return Post(*draw, a, map);
    if (a.Take({"get"})) return Get(a, map);
    if (a.Take({"supply", "sup"})) return Supply(*draw, a, map);
    if (a.Take({"damage", "dmg"})) return Damage(*draw, a, map);
    if (a.Take({"find"})) return Find(*draw);
    if (a.Take({"maximize", "max"})) return OnPlayerUnits(*draw, a, map, s.maximizeUnit);
    if (a.Take({"wish"})) {
        // An empty word list makes the selection fall to the whole player side, so words after
        // "wish" have no effect.
        Args none(0, nullptr);
        return OnPlayerUnits(*draw, none, map, s.wishUnit);
    }
    if (a.Take({"hold"})) return Hold(*draw, a, map, false);
    if (a.Take({"penalty", "pen"})) return Hold(*draw, a, map, true);
    // The dump words are looked at last, without being taken. The dump text is built only when one
    // of them matches.
    const console::DumpForm form = console::DumpFormOf(a.Peek());
    if (form != console::DumpForm::None) return console::WriteDump("_unit.txt", UnitDump(), form);
    return 0;
}
