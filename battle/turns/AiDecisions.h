// The enemy AI's decisions: whether a unit can think and which behaviour row it follows, where
// it moves, what it does after a move, which weapon it fires at whom and which spell it casts
// on whom. They read the battle state and change nothing but the generator's state, one draw at
// each point the rules name, in that order; the lists they return are the caller's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "battle/rules/CellList.h"
#include "platform/Types.h"

class MoveCostMap;
struct MoveResult;
struct UnitRecord;

// One row of the behaviour table: the ten action codes a unit works through, and the unit and
// behaviour code acting now (written before each use).
struct AiBehaviourRow {
    std::array<std::uint8_t, 10> actions = {};
    int repeat = 0;
    int code = 0;
    UnitRecord* unit = nullptr;
};

// Action codes of a behaviour row.
namespace aiact {
inline constexpr int kNothing = 0;
inline constexpr int kMove = 1;
inline constexpr int kWeapon = 2;
inline constexpr int kAttackMagic = 3;
inline constexpr int kHindranceMagic = 4;
inline constexpr int kDetect = 5;
inline constexpr int kHide = 6;
inline constexpr int kSupportMagic = 7;
inline constexpr int kWardMagic = 8;
inline constexpr int kHealingMagic = 9;
}  // namespace aiact

inline constexpr int kAiBehaviourRows = 13;
// The patrol's behaviour code.
inline constexpr int kAiPatrolCode = 9;

// The unit's behaviour byte: byte 79 while its alternate-orders word is set, else byte 78.
int AiBehaviourByte(const UnitRecord& unit);
// 1 when none of control, confusion, petrification, freezing, paralysis and binding holds it.
int AiUnitCanThink(const UnitRecord& unit);
// The built-in row of the unit's behaviour byte, or nullptr when it cannot think or the byte lies
// past the table (a damaged save or set-up: the unit then does nothing).
AiBehaviourRow* GetAiBehaviourRow(const UnitRecord& unit);

// The move: `destination` holds the previous destination on entry and the new one on return,
// (0, 0) for none. `points` are the unit's four target points.
void AiChooseDestination(UnitRecord& unit, int code, plat::POINT& destination, const std::array<plat::POINT, 4>& points,
                         const MoveCostMap& wholeMap, const MoveCostMap& reachable);
// The three candidates of a destination; (0, 0) for none.
plat::POINT AiWaypointCandidate(const UnitRecord& unit, int code, plat::POINT previous,
                                const std::array<plat::POINT, 4>& points, const MoveCostMap& wholeMap);
plat::POINT AiSquadLeaderCandidate(const UnitRecord& unit, plat::POINT previous, const MoveCostMap& wholeMap);
plat::POINT AiNearestEnemyCandidate(const UnitRecord& unit, int code, const MoveCostMap& wholeMap);
// The choice among them by behaviour code: 0 stay, 1 move toward `best` (in: the waypoint), with
// the cost limits of the walk along the path (limitB 0: none).
int AiPickDestination(const UnitRecord& unit, int code, plat::POINT& best, plat::POINT a, plat::POINT b, plat::POINT c,
                      int& limitA, int& limitB);

// What follows a move.
inline constexpr int kFollowNothing = 0;
inline constexpr int kFollowSearch = 2;
inline constexpr int kFollowAttack = 3;
inline constexpr int kFollowWardAndHeal = 4;
int AiPickFollowUp(const MoveResult& outcome);

// Enemy units use no combat options: always 0, nothing written.
int AiChooseSkill(const UnitRecord& unit, int code, int* option, int* slot);

// The weapon attack: the target cells and the weapon slot, or nullptr.
std::unique_ptr<CCellList> AiChooseWeaponTarget(UnitRecord& unit, int code, int& slot);

// The spell of an action kind (3 attack, 4 hindrance, 7 support, 8 ward, 9 healing) and its
// targets, or nullptr. choice: a magic slot 0-21 or 100 + the equipment slot whose item carries
// the spell; seen: the caster's find state was set when it chose.
std::unique_ptr<CCellList> AiChooseMagicOfKind(int kind, UnitRecord& unit, int code, int& choice, int& seen);
std::unique_ptr<CCellList> AiChooseMagic(UnitRecord& unit, int code, int& choice, int& seen);
std::unique_ptr<CCellList> AiChooseAction1(UnitRecord& unit, int code, int& choice, int& seen);
std::unique_ptr<CCellList> AiChooseAction2(UnitRecord& unit, int code, int& choice, int& seen);
std::unique_ptr<CCellList> AiChooseAction3(UnitRecord& unit, int code, int& choice, int& seen);
std::unique_ptr<CCellList> AiChooseAction4(UnitRecord& unit, int code, int& choice, int& seen);
// Choices at or above this are equipment slots.
inline constexpr int kAiItemChoice = 100;
