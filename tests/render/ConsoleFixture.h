// The developer console's commands against a battle of the test's own: the scene fixture's map
// and the render core, and console services over a few units, knights and flags that record
// what the commands asked of them.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "drawlib/ConsoleLine.h"
#include "render/ConsoleServices.h"
#include "tests/render/SceneFixture.h"

namespace rendertest {

class ConsoleTest : public SceneTest {
protected:
    void SetUp() override {
        // The base comes first here and last in TearDown, so the services are gone before the
        // scene they work on.
        SceneTest::SetUp();
        InstallServices();
    }
    void TearDown() override {
        // The installed lambdas hold `this`; emptying the services keeps them from being called on
        // a destroyed fixture.
        TheConsoleServices() = ConsoleServices{};
        SceneTest::TearDown();
    }

    // Runs a line through the registered command as the library does: its first word picks the
    // command, the other words go to the handler. -1 for an unknown or missing command word.
    int Run(const std::string& line) {
        const std::vector<std::string> words = draw::SplitConsoleLine(line);
        if (words.empty()) return -1;
        for (const auto& [word, handler] : lib.commands) {
            if (!draw::SameConsoleWord(word, words[0])) continue;
            // The command word is left out of both count and list: a line of a command and "3 4"
            // calls the handler with 2 and {"3", "4", nullptr}. The pointers refer to `words` and
            // hold only during the call.
            std::vector<const char*> args;
            for (std::size_t i = 1; i < words.size(); ++i) args.push_back(words[i].c_str());
            args.push_back(nullptr);
            return handler(static_cast<int>(words.size() - 1), args.data());
        }
        return -1;
    }

    // A unit standing on the map.
    ConsoleUnitRecord& AddUnit(int number, int x, int y, bool enemy = false) {
        // Using a number again overwrites that unit. The returned reference stays valid when more
        // units are added, as std::map does not move its elements.
        ConsoleUnitRecord& u = units[number];
        u.number = number;
        u.machineType = enemy ? 40 + number : number;
        u.machineClass = enemy ? 8 : 1;
        u.enemy = enemy;
        u.x = x;
        u.y = y;
        u.inBattle = 1;
        u.appeared = 1;
        u.onMap = true;
        // Six different numbers, so a command that mixes up two of these fields shows it.
        u.hp = 50, u.maxHp = 60, u.ap = 5, u.maxAp = 8, u.pp = 3, u.maxPp = 9;
        return u;
    }

    std::map<int, ConsoleUnitRecord> units;
    std::vector<std::string> asked;  // the services' calls that change something, in order
    bool debugWheel = false;
    int place = 0;
    std::array<int, 3> domains{};
    // Indexes run from 0 to 128 here, 0 to 64 for events and 0 to 12 for knights. The services
    // below index without a range check, so the commands must check their arguments first.
    std::array<int, 129> victories{};
    std::array<ConsoleEventFlag, 65> events{};
    std::array<ConsoleKnight, 13> knights{};
    std::vector<ConsoleKnight> kept;  // the pushed copy

private:
    void Ask(const std::string& what) { asked.push_back(what); }
    // Joins with commas, so Args({3, 4}) is "3,4"; the entries in `asked` have the form
    // "damage(3,4)".
    static std::string Args(std::initializer_list<int> v) {
        std::string s;
        for (int n : v) s += (s.empty() ? "" : ",") + std::to_string(n);
        return s;
    }
    void InstallServices();
};

// Defined outside the class in a header, so it needs inline for several test files to include it.
inline void ConsoleTest::InstallServices() {
    ConsoleServices& s = TheConsoleServices();
    s.setDebugWheel = [this](bool on) { debugWheel = on; };
    s.setSightCount = [this](int x, int y, int v) {
        // Looked up when the command runs, so a test can take the map away after SetUp and see the
        // command fail.
        if (!map) return false;
        map->CellState16(x, y, 0, static_cast<std::int16_t>(v));
        return true;
    };
    s.setObstacleHp = [this](int x, int y, int hp) {
        if (!map) return false;
        // Each cell has four bytes in `obstacles` and the second holds the hit points; the cast
        // keeps the low 8 bits.
        map->obstacles[map->Index(x, y) * 4 + 1] = static_cast<std::uint8_t>(hp);
        Ask("hp(" + Args({x, y, hp}) + ")");
        return true;
    };
    s.battleRunning = [this] { return battle; };
    s.unitInfo = [this](int n, ConsoleUnitRecord& out) {
        // Uses find, because operator[] would create a unit merely by asking about it.
        auto it = units.find(n);
        if (it == units.end()) return false;
        out = it->second;
        return true;
    };
    s.unitAt = [this](int x, int y) {
        // The map is ordered, so the lowest number wins when two units share a cell. 0 means that
        // nobody is there, so units in a test should be numbered from 1.
        for (const auto& [n, u] : units)
            if (u.onMap && u.x == x && u.y == y) return n;
        return 0;
    };
    s.postUnit = [this](int n, int x, int y) {
        // Unlike unitInfo, this adds a record when the number is new.
        ConsoleUnitRecord& u = units[n];
        u.x = x, u.y = y, u.destroyed = 0, u.onMap = true;
        Ask("post(" + Args({n, x, y}) + ")");
        return true;
    };
    s.destroyUnitAt = [this](int x, int y) {
        // The unit is only marked and taken off the map; its record stays, so unitInfo still finds
        // it and postUnit can bring it back.
        for (auto& [n, u] : units)
            if (u.onMap && u.x == x && u.y == y) u.destroyed = 1, u.onMap = false;
        Ask("destroy(" + Args({x, y}) + ")");
        return true;
    };
    // This and the services down to unitsChanged only log the request and leave `units` alone, so
    // tests check them through `asked`.
    s.supplyUnit = [this](int n, bool values) { Ask("supply(" + Args({n, values ? 1 : 0}) + ")"); };
    s.damageUnit = [this](int n, int d) { Ask("damage(" + Args({n, d}) + ")"); };
    s.findUnit = [this](int n) { Ask("find(" + Args({n}) + ")"); };
    s.maximizeUnit = [this](int n) { Ask("max(" + Args({n}) + ")"); };
    s.wishUnit = [this](int n) { Ask("wish(" + Args({n}) + ")"); };
    s.holdUnit = [this](int n, bool penalty) { Ask("hold(" + Args({n, penalty ? 1 : 0}) + ")"); };
    s.unitsChanged = [this] { Ask("minimap"); };
    // The comma expression assigns first and then returns true for success; the other getters and
    // setters below do the same.
    s.getPlace = [this](int& p) { return p = place, true; };
    s.setPlace = [this](int p) { return place = p, true; };
    s.getDomain = [this](int i, int& v) { return v = domains[static_cast<std::size_t>(i)], true; };
    s.setDomain = [this](int i, int v) { return domains[static_cast<std::size_t>(i)] = v, true; };
    s.getVictory = [this](int i, int& v) { return v = victories[static_cast<std::size_t>(i)], true; };
    s.setVictory = [this](int i, int v) { return victories[static_cast<std::size_t>(i)] = v, true; };
    s.getEvent = [this](int i, ConsoleEventFlag& f) { return f = events[static_cast<std::size_t>(i)], true; };
    s.setEvent = [this](int i, const ConsoleEventFlag& f) { return events[static_cast<std::size_t>(i)] = f, true; };
    s.addStock = [this](ConsoleStock kind, int id) {
        Ask("add(" + Args({static_cast<int>(kind), id}) + ")");
        return true;
    };
    s.fillStock = [this](ConsoleStock kind) {
        Ask("fill(" + Args({static_cast<int>(kind)}) + ")");
        return true;
    };
    s.pushCharacters = [this] {
        // There is one saved copy, and a second push replaces it.
        kept.assign(knights.begin(), knights.end());
        return true;
    };
    s.popCharacters = [this] {
        // Popping clears the copy, so a second pop without a new push fails.
        if (kept.empty()) return false;
        std::copy(kept.begin(), kept.end(), knights.begin());
        kept.clear();
        return true;
    };
    s.knightInfo = [this](int k, ConsoleKnight& out) { return out = knights[static_cast<std::size_t>(k)], true; };
    s.setKnight = [this](int k, ConsoleKnightChange change, int attribute, int level) {
        ConsoleKnight& n = knights[static_cast<std::size_t>(k)];
        // Experience follows the level as 3 * level cubed: level 10 gives 3000.
        const int experience = 3 * level * level * level;
        switch (change) {
            case ConsoleKnightChange::Affinity: n.affinity = level; break;
            case ConsoleKnightChange::Attribute:
                n.levels[static_cast<std::size_t>(attribute)] = level;
                n.experience[static_cast<std::size_t>(attribute)] = experience;
                break;
            // Any other change sets all attributes to the level and ignores `attribute`; affinity
            // is left as it is.
            default:
                n.levels.fill(level);
                n.experience.fill(experience);
                break;
        }
        return true;
    };
}

}  // namespace rendertest
