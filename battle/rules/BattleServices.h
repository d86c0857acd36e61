// The services the battle rules call in the layers above them: the scenario control of the
// campaign and the windows, dialogs and panels of the battle turns. The rules cannot include
// those layers, so each service is an entry here; the battle set-up fills the entries it has,
// and tests fill their own. An empty entry does nothing and answers with the value its comment
// gives, so the rules can run with none of them (a headless rules test, a battle whose window
// could not be created).
#pragma once

#include <cstdint>
#include <functional>

struct BattleServices {
    // ---- scenario control
    // Binds the hooks of scenario n before its tactical map is read; 0 refuses the map.
    // Empty: 1.
    std::function<int(int scenario)> bindScenarioHooks;

    // ---- effect animations

    // ---- reaction dialogs, pickers and the melee exchange display

    // ---- arrivals

    // ---- tactics screen, unit status panel and minimap

    // ---- scene range layer (the highlight of cell lists on the battle map)
    // Empties the layer. Empty: nothing.
    std::function<void()> clearRangeLayer;
    // Gives the layer its colour (ARGB; 0xFFFFFFFF for an undefined colour). Empty: nothing.
    std::function<void(std::uint32_t argb)> setRangeLayerColour;
    // Adds a cell to the layer, or takes it out. Empty: nothing.
    std::function<void(int x, int y)> addRangeCell;
    std::function<void(int x, int y)> removeRangeCell;
};

// The one set of services of the running program (or test).
BattleServices& TheBattleServices();
