// What the battle's life cycle in this folder shares between its files, and the rules of it
// that tests look at on their own.
#pragma once

#include <optional>
#include <string>

#include "battle/rules/BattleBlock.h"

class MainWindow;
struct TacticalMap;

// The music track of a scenario's battle.
int BattleTrackOfScenario(int scenario);

// The battle objects and the hidden battle windows, in the order the battle needs them; false
// when a window could not be created (the player was told, and what was made is gone again).
bool CreateBattleObjects(MainWindow& window);

// The minimap and after it the unit status panel, for the battle's scenario on its loaded map,
// when they do not exist yet (a restore during a battle keeps them); deleted at the teardown.
void CreateBattlePanels(MainWindow& window);
void DeleteBattlePanels(MainWindow& window);

// The services the battle rules call in the battle's windows, and the scene's view of the
// battle, filled from the objects that exist; emptied again at the teardown.
void ConnectBattleServices(MainWindow& window);
void DisconnectBattleServices();

// The battle map in the draw system's scene: the fixed marks of the cells' effects cleared over
// the whole 50 x 50 grid, or set from the effect of each cell of the map.
void ClearFixedMarks();
void SetFixedMarksOf(const TacticalMap& map);

// The battle block of a slot file, checked for a map of this size: the block, or the text of
// the box that refuses it ("%s is not found." for a file that is not there).
struct SlotBlockRead {
    std::optional<BattleBlock> block;
    std::string refusal;
};
SlotBlockRead ReadSlotBattleBlock(const std::string& path, int width, int height);
