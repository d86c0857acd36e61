// The parts of the turn-start upkeep its two files share: the notices about player units and
// the pass over the cells. Internal to the battle rules.
#pragma once

class GameControl;
struct UnitRecord;

namespace magic {

// The view centred on the unit, which gets unit mark 4 while the text is shown.
void ConditionNotice(const UnitRecord& unit, const char* text);
// The same with a format whose "%s" is the Japanese name of the magic id.
void ConditionNoticeOf(const UnitRecord& unit, const char* format, int magicId);
// The view centred on the unit and "<source> ... <damage>" shown.
void DamageNotice(const UnitRecord& unit, const char* source, int damage);

// Every cell's effect in index order: counted down (bombs never), ended, dispersed by a roll or
// acting on the unit standing there and on the obstacle.
void UpkeepCells(GameControl& control);

}  // namespace magic
