// What the developer console reads and changes of the battle and the campaign, which live in
// layers above the render core. The game fills these entries from its real tables at start
// (tests fill their own); every entry may be empty, which answers "no battle", "no unit" or
// "no table", and a command that needs an empty entry is rejected. The console reads the map
// itself through the scene services' map view; only its changes come through here.
#pragma once

#include <array>
#include <functional>
#include <string>

// One unit as the console shows it.
struct ConsoleUnitRecord {
    int number = 0;
    int machineType = 0;  // 0: the row holds no unit
    int machineClass = 0;
    bool enemy = false;  // its machine fights on the enemy side
    int x = 0;
    int y = 0;
    int concealed = 0;  // while set the unit is not seen through
    int findState = 0;
    int inBattle = 0;
    int appeared = 0;
    int destroyed = 0;
    bool onMap = false;  // takes part, has appeared, lives and stands on the map
    int hp = 0, maxHp = 0;
    int ap = 0, maxAp = 0;
    int pp = 0, maxPp = 0;
};

// One of the knights the console works on: levels and experience of the six attributes (Str,
// Agi, Wis, Pie, Spi, Sen), the affinity and the name (Shift-JIS).
struct ConsoleKnight {
    std::array<int, 6> levels{};
    std::array<int, 6> experience{};
    int affinity = 0;
    std::string name;
};

// An event flag: complete (0/1) and its three counters.
struct ConsoleEventFlag {
    int complete = 0;
    int counter0 = 0;
    int counter1 = 0;
    int counter2 = 0;
};

// The kinds of equipment the stock command adds to.
enum class ConsoleStock { Machine, Weapon, CombatOption, GrowthItem };

// What a knight's level command changes: the six levels, one attribute's level (0..5 in the
// order above) or the affinity.
enum class ConsoleKnightChange { Levels, Attribute, Affinity };

struct ConsoleServices {
    // ---- main window
    // The DebugWheel switch of the main window. Empty: nothing to switch.
    std::function<void(bool on)> setDebugWheel;

    // ---- battle map (cells inside the loaded map)
    // The player side's sight count of a cell := value. False (or empty): no map.
    std::function<bool(int x, int y, int value)> setSightCount;
    // The durability of a cell's obstacle := hp. False (or empty): no map.
    std::function<bool(int x, int y, int hp)> setObstacleHp;

    // ---- battle units (numbers 1..255)
    // True while a battle runs (its controller and unit table exist).
    std::function<bool()> battleRunning;
    // Fills the unit's record; false (or empty) for no battle or a number outside 1..255.
    std::function<bool(int unit, ConsoleUnitRecord& out)> unitInfo;
    // The unit standing on a cell, 0 for none.
    std::function<int(int x, int y)> unitAt;
    // Puts the unit on an empty cell: a destroyed one is revived first, any other leaves its
    // old cell. True when it stands there.
    std::function<bool(int unit, int x, int y)> postUnit;
    // Destroys the unit standing on the cell through the scenario's destroy service.
    std::function<bool(int x, int y)> destroyUnitAt;
    // HP, AP and PP to their maxima and the supply to its machine's; with battleValues also the
    // values taken at battle start (sorcery, divine and the three option pools).
    std::function<void(int unit, bool battleValues)> supplyUnit;
    // Damage through the battle rules (the unit may be destroyed).
    std::function<void(int unit, int damage)> damageUnit;
    // Seen through and fully found.
    std::function<void(int unit)> findUnit;
    // Points, supply and option pools to their ceilings, weapons refilled, conditions and
    // armed options cleared.
    std::function<void(int unit)> maximizeUnit;
    // Points from the unit's own values (AP and PP a quarter more), supply and battle-start
    // values afresh, weapons refilled, conditions cleared.
    std::function<void(int unit)> wishUnit;
    // Put to sleep; with penalty also bound for 15 turns.
    std::function<void(int unit, bool penalty)> holdUnit;
    // After units changed: the minimap drawn again. Empty: nothing.
    std::function<void()> unitsChanged;

    // ---- campaign words
    std::function<bool(int& place)> getPlace;
    std::function<bool(int place)> setPlace;
    // The three powers' standings (0..2).
    std::function<bool(int index, int& value)> getDomain;
    std::function<bool(int index, int value)> setDomain;
    // The victory flags (0..128).
    std::function<bool(int index, int& value)> getVictory;
    std::function<bool(int index, int value)> setVictory;
    // The event flags (0..64).
    std::function<bool(int index, ConsoleEventFlag& flag)> getEvent;
    std::function<bool(int index, const ConsoleEventFlag& flag)> setEvent;

    // ---- stock
    // One more owned piece of that kind and id (the id is in range).
    std::function<bool(ConsoleStock kind, int id)> addStock;
    // Every piece of that kind the player may own made available and stocked.
    std::function<bool(ConsoleStock kind)> fillStock;

    // ---- characters (knights 0..12)
    // A copy of the first character rows kept aside (replacing an earlier copy); put back and
    // dropped (false when none is kept).
    std::function<bool()> pushCharacters;
    std::function<bool()> popCharacters;
    std::function<bool(int knight, ConsoleKnight& out)> knightInfo;
    // Sets the knight's levels (experience 3 x level^3 with each level) or affinity (at most 7).
    std::function<bool(int knight, ConsoleKnightChange change, int attribute, int level)> setKnight;
};

ConsoleServices& TheConsoleServices();
