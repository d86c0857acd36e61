// What the magic handlers and the upkeep share: the unit on a cell, the common gate, the
// animation delays and sounds, marks and notices. Internal to the battle rules' magic files.
#pragma once

#include <cstdint>
#include <functional>

#include "battle/rules/CellList.h"
#include "battle/rules/UnitData.h"
#include "platform/Types.h"

class GameControl;

namespace magic {

// Bits of the immunity mask exist for machine classes 0-15 only.
inline constexpr int kImmunityBits = 16;
// The first and last rows of the summon templates, and the last unit row.
inline constexpr int kFirstTemplateRow = 242;
inline constexpr int kLastTemplateRow = 253;
inline constexpr int kLastUnitRow = 255;
// Rows 1-72 are the player's triples: a main unit (1, 4, ..., 70) and its second and third
// members.
inline constexpr int kLastTripleRow = 72;

// The unit whose number the cell index holds at (x, y), or null (empty cell, outside the map).
UnitRecord* UnitOnCell(const CUnitData& units, int x, int y);
// Row n of the manager's unit table, or null outside 1-255.
UnitRecord* UnitRow(const CUnitData& units, int n);
// A row a summon, an Illusion or a Wizard Eye may be written to: 1-255 but not a template row.
bool IsWritableMemberRow(int n);

// The unit's machine class has its bit set in the record's immunity mask.
bool IsImmune(const CUnitData& units, const UnitRecord& unit, const MagicRecord& record);
// The common gate: not immune to the record, not refusing magic, not under Distortion.
bool PassesGate(const CUnitData& units, const UnitRecord& unit, const MagicRecord& record);
// The machine's side flag (0 the player's) and the owner a cell effect laid by the unit gets.
int SideOf(const CUnitData& units, const UnitRecord& unit);
bool IsPlayerUnit(const CUnitData& units, const UnitRecord& unit);
// The unit can stand on the cell without ice on it (CellMoveCost of move kind 0 is not 0).
bool CanStandWithoutIce(const CUnitData& units, const UnitRecord& unit, int x, int y);
// Machine classes 8 (undead) and 9 (demons), which the holy, striking and cure spells single out.
bool IsUnholy(const CUnitData& units, const UnitRecord& unit);

// p / 10 as the byte a charm or condition keeps.
std::uint8_t Tenth(int power);
// The power a cell effect keeps: a byte, a stronger spell saturating at 255.
std::uint8_t CellPower(int power);
// f x d / 100 with the game's unsigned arithmetic.
int Percent(int factor, int rolled);

// Animation delay rules of the handlers; a delay is a byte.
enum class Delay { kOneK, kTwoK, kFiveK, kTwoD, kFiveD, kFiveFromCaster, kZero };
int DelayOf(Delay rule, int k, plat::POINT cell, plat::POINT origin, plat::POINT casterCell);

// Plays a handler's animations: the sound flag is set on the first animation of the handler
// only (the animation's own rule also sounds a delay of 0).
class Animator {
public:
    explicit Animator(int animation) : m_animation(animation) {}
    void Play(plat::POINT cell, UnitRecord* unit, int delay);
    // With the sound flag whatever came before (Expedition, single animations).
    void PlayWithSound(plat::POINT cell, UnitRecord* unit, int delay);

private:
    int m_animation;
    bool m_first = true;
};

// The one-pass walk of the condition and charm spells: each cell of the list is animated (delay
// by the rule, sound on the first), then the effect acts on the unit standing there, if any;
// with pump the sound stream is pumped at every cell.
void ForEachTargetCell(GameControl& control, UnitRecord& caster, const MagicRecord& record, const CCellList& cells,
                       Delay delay, const std::function<void(UnitRecord& unit)>& effect, bool pump = false);

// Keeps streamed music going during a long loop.
void PumpSound();
// The lasting mark of a cell effect on the battle map, 0 to remove it.
void SetFixedMark(int x, int y, int id);
// Every unit marker rebuilt at the next frame.
void MarkUnitMarkersDirty();
// A notice of the battle rules to the player.
void ShowRuleNotice(const char* text);
// Ends the conditions Recover lifts: sleep, poison, paralysis, hold, stone, ice, confusion, curse,
// the web, silence and Monster Control.
void EndConditions(UnitRecord& unit);
// A unit at full strength as a new member is made: HP (ValueStrSpi x the machine's HP factor
// / 10, at most 65,535), maxAp and maxPp; its ap and pp stay.
void RestoreFullStrength(const CUnitData& units, UnitRecord& unit);

}  // namespace magic
