// A scripted generator for the rules' tests: while one lives, every draw of MainWindow::Random
// (and so every roll and die of the rules) is the next value of its script, so a test says
// exactly what each roll comes out as and sees how many draws a rule made. Draws past the end
// of the script return 0 and are counted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "app/Random.h"

namespace testsupport {

class ScriptedRandom {
public:
    explicit ScriptedRandom(std::initializer_list<std::uint32_t> draws = {}) {
        State() = {std::vector<std::uint32_t>(draws), 0, 0};
        SetRandomDrawSource(&Next);
    }
    ~ScriptedRandom() { SetRandomDrawSource(nullptr); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // Appends draws to the script.
    void Then(std::initializer_list<std::uint32_t> draws) {
        State().draws.insert(State().draws.end(), draws.begin(), draws.end());
    }
    void Then(const std::vector<std::uint32_t>& draws) {
        State().draws.insert(State().draws.end(), draws.begin(), draws.end());
    }
    std::size_t Used() const { return State().next; }
    std::size_t Unused() const { return State().draws.size() - std::min(State().next, State().draws.size()); }
    int Overdrawn() const { return State().overdrawn; }
    // Every scripted draw was made, and no other.
    bool AllUsed() const { return Unused() == 0 && Overdrawn() == 0; }

    // Draws that make a roll of r mod 100 + 1 come out as `roll` (1-100), and r mod 100 as
    // `roll` (0-99).
    static std::uint32_t Percent(int roll) { return static_cast<std::uint32_t>(roll - 1); }
    static std::uint32_t Below100(int roll) { return static_cast<std::uint32_t>(roll); }

private:
    struct Script {
        std::vector<std::uint32_t> draws;
        std::size_t next = 0;
        int overdrawn = 0;
    };
    static Script& State() {
        static Script script;
        return script;
    }
    static std::uint32_t Next() {
        Script& s = State();
        if (s.next >= s.draws.size()) {
            ++s.overdrawn;
            return 0;
        }
        return s.draws[s.next++];
    }
};

}  // namespace testsupport
