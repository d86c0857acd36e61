// The initial data of the sample scenarios as the writer of "initdata\Data%03d.dat" builds it:
// the player's sortie squads with their arrival points and the enemy squads with their units.
// The battle set-ups of the same scenarios start from it.
#pragma once

#include <memory>

#include "campaign/ScenarioData.h"

namespace tools {

// Scenario 3 or 4; nullptr for a scenario without sample data.
std::unique_ptr<ScenarioInitImage> SampleScenarioInitImage(int scenario);

}  // namespace tools
