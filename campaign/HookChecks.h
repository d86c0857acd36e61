// The checks the built-in scenario hooks share: whether the player's squads are beaten, whether
// every enemy is destroyed, how many enemy units stood in a watched area, and the gates that an
// enemy unit next to them breaks open. Their state lives in EventFlagTable.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Types.h"

class MainWindow;
struct UnitRecord;

// EventFlagTable rows the hooks use.
namespace hook_flag {
inline constexpr int kTurnLatch = 0;    // complete once; counter1 the turn it was set
inline constexpr int kOpening = 1;      // complete: the opening was shown; counter0 the watch count
inline constexpr int kBeaten = 4;       // the player's squads are beaten
inline constexpr int kAnnihilated = 5;  // every enemy unit is destroyed
inline constexpr int kTurnLimit = 9;    // the turn limit is reached
inline constexpr int kWatched = 10;     // the watch count reached its threshold
}  // namespace hook_flag

// Events of the scenarios' message texts.
namespace hook_event {
inline constexpr int kOpening = 1;
inline constexpr int kBeaten = 2;
inline constexpr int kAnnihilated = 3;
inline constexpr int kWatched = 10;
inline constexpr int kTurnLimit = 11;
}  // namespace hook_event

inline constexpr int kWatchThreshold = 10;
inline constexpr int kTurnLimit = 20;
inline constexpr int kGateAnimation = 19;
inline constexpr int kGateWaitMs = 250;

bool HookFlag(int row);
void SetHookFlag(int row);

// A unit number (1-255) whose knight is an enemy character.
bool IsEnemyUnit(int unit);

// Sets the beaten flag when the player's squads 1-3 have no main unit left to fight.
void BeatenTest();

// Sets the annihilated flag when every member of squads 8-63 is destroyed (also when they
// have no members at all).
void AnnihilationTest();

// Adds the enemy units standing on the watched cells now to the watch count and sets the
// watched flag once it reaches the threshold.
void WatchCount(std::span<const plat::POINT> cells);

// Every standing gate with an enemy unit on one of its six neighbours (directions 0-5) or on
// the gate cell itself is broken open: the view moves to it, a short wait, its durability goes
// to 0 and the gate animation plays to its end. With dirtyPerGate the draw system rebuilds the
// obstacles after each broken gate, otherwise once after the sweep.
void GateSweep(std::span<const plat::POINT> gates, bool dirtyPerGate);

// The lowest unit of squad 1, for the event of a beaten party; null when the squad is empty.
UnitRecord* LowestUnitOfFirstSquad();

// Plays the opening event unless it was shown in this battle already.
void PlayOpeningOnce();

// One way a phase check can end the battle: the flag, the event then played and the end code.
struct HookOutcome {
    int flag;
    int event;
    std::uint16_t endCode;
};

// The first outcome whose flag is set plays its event (the beaten party's event spoken by the
// lowest unit of squad 1) and gives its end code; 0 when no flag is set.
std::uint16_t FirstOutcome(std::span<const HookOutcome> outcomes);

// Point `index` (0-15) of a target list, written to *out (when given) and returned; {0, 0}
// for an index outside the list.
plat::POINT TargetPointOf(std::span<const plat::POINT> points, plat::POINT* out, int index);

// The turn latch: the first call of a battle records the turn.
int LatchBattleStart();

// Sets the turn-limit flag at the limit's turn.
void TurnLimitTest();

// What an init hook does: keeps the main window for the scenario host services (when given)
// and answers the scenario's number.
std::uint16_t InitScenario(MainWindow* mainWindow, int scenario);
