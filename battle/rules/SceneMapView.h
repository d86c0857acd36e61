// The battle as the render core's scene objects read it (render/SceneServices.h): the loaded
// tactical map as a read-only view of its own arrays, where the units stand, whether the battle
// controller and the unit manager exist, and which spells play their effect on the surface.
// The game installs it once at start; every entry reads the battle's state when it is asked.
// The units' marker records come from the battle controller, which fills that entry itself.
#pragma once

struct TacticalMap;
struct BattleMapView;

// The view of a map's arrays; false when the map holds none.
bool ViewOfTacticalMap(const TacticalMap& map, BattleMapView& view);

// Fills TheSceneServices()'s map, unit-place, battle and effect entries from the battle.
void InstallBattleSceneServices();
