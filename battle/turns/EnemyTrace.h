// A written account of what the enemy side does, for a battle run headless: one line per act
// (the unit, the action, its target). Nothing is written while no sink is set.
#pragma once

#include <functional>
#include <string>

using EnemyTraceSink = std::function<void(const std::string& line)>;

// The sink that receives the lines (empty: none); returns the one set before.
EnemyTraceSink SetEnemyTraceSink(EnemyTraceSink sink);
bool EnemyTraceOn();
void EnemyTrace(const std::string& line);
