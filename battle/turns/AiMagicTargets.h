// The enemy AI's target evaluators of a chosen spell: the first stage lists the cells the
// spell's target kind allows around the caster, the second picks the targets of each kind of
// spell from them. Every list returned is the caller's.
#pragma once

#include <memory>

#include "battle/rules/CellList.h"

struct MagicRecord;
struct UnitRecord;
struct WeaponSlot;

// The cells a spell's target kind allows (kinds 1-8; any other gives none) and the number n of
// targets a second stage picks from them; n = 0 makes the list the final one.
std::unique_ptr<CCellList> AiFirstStageTargets(int targetKind, const UnitRecord& unit, const MagicRecord& record,
                                               const WeaponSlot* carrier, int& n);

// The second stages: n passes over the list, each picking at most one cell; then by target kind
// the cells around the first pick (1) or the picks themselves. nullptr for no target.
std::unique_ptr<CCellList> AiAttackMagicTargets(const CCellList& list, const UnitRecord& unit,
                                                const MagicRecord& record, const WeaponSlot* carrier, int n);
std::unique_ptr<CCellList> AiHindranceMagicTargets(const CCellList& list, const UnitRecord& unit,
                                                   const MagicRecord& record, int magicId, const WeaponSlot* carrier,
                                                   int n);
std::unique_ptr<CCellList> AiSupportMagicTargets(const CCellList& list, const UnitRecord& unit,
                                                 const MagicRecord& record, int magicId, const WeaponSlot* carrier,
                                                 int n);
std::unique_ptr<CCellList> AiWardMagicTargets(const CCellList& list, const UnitRecord& unit, const MagicRecord& record,
                                              int magicId, const WeaponSlot* carrier, int n);
std::unique_ptr<CCellList> AiHealingMagicTargets(const CCellList& list, const UnitRecord& unit,
                                                 const MagicRecord& record, int magicId, const WeaponSlot* carrier,
                                                 int n);

// 1 when the unit is better off keeping its states than losing them to a dispel (its favourable
// states at least as many as its unfavourable ones), else 0.
int AiBuffBalance(const UnitRecord& unit);
// 1 when sleep, paralysis, petrification, freezing, confusion, curse, binding or poison holds it.
int AiHasCurableCondition(const UnitRecord& unit);
