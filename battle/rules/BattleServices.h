// The services the battle rules call in the layers above them: the scenario control of the
// campaign and the windows, dialogs and panels of the battle turns. The rules cannot include
// those layers, so each service is an entry here; the battle set-up fills the entries it has,
// and tests fill their own. An empty entry does nothing and answers with the value its comment
// gives, so the rules can run with none of them (a headless rules test, a battle whose window
// could not be created).
#pragma once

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
};

// The one set of services of the running program (or test).
BattleServices& TheBattleServices();
