// The services the battle rules call in the layers above them: the scenario control of the
// campaign and the windows, dialogs and panels of the battle turns. The rules cannot include
// those layers, so each service is an entry here; the battle set-up fills the entries it has,
// and tests fill their own. An empty entry does nothing and answers with the value its comment
// gives, so the rules can run with none of them (a headless rules test, a battle whose window
// could not be created).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Types.h"

struct AttackerRecord;
struct MeleeResult;
struct UnitRecord;

struct BattleServices {
    // ---- scenario control
    // The scenario's hooks. A unit is its row of BattleUnitTable, a cell {column, row}. An end
    // code is 0 (the battle goes on), 1 (won) or 2 (lost). The scenario control fills
    // bindScenarioHooks while it exists and the ten bound hooks once a bind succeeded; the
    // unit-destroyed and sortie hooks are looked up by the current scenario at each call.

    // Binds the hooks of scenario n before its tactical map is read; 0 refuses the map.
    // Empty: 1.
    std::function<int(int scenario)> bindScenarioHooks;
    // The turn latch: once, at the first step of a new battle's turn cycle (not after a
    // restore); the result is ignored. Empty: nothing.
    std::function<int()> battleStartHook;
    // Phase 3, after the player side's points are refilled: an end code. Empty: 0.
    std::function<int()> playerPhaseHook;
    // Phase 5, after the enemy side's points are refilled: an end code. Empty: 0.
    std::function<int()> enemyPhaseHook;
    // The point hook: the detonation set off a bomb on the cell. An end code. Empty: 0.
    std::function<int(plat::POINT cell)> obstacleHook;
    // Just before every end of a battle with 0, on a retreat with 1. In phase 1 (no player
    // squad left) and on a retreat 1 means won, anything else lost. Empty: 0.
    std::function<int(int retreat)> battleEndHook;
    // The text of the scenario's own command in the unit's command menu, or null for none.
    // Empty: null.
    std::function<const char*(UnitRecord* unit)> commandTextHook;
    // The scenario's own command chosen for the unit: an end code. Empty: 0.
    std::function<int(UnitRecord* unit)> unitCommandHook;
    // Stage 1: a cell clicked while the scenario's command is pending (an end code); stage 0:
    // the pending command dropped (result ignored). Empty: 0.
    std::function<int(UnitRecord* unit, int x, int y, int stage)> cellCommandHook;
    // Target point `index` (0-15) of list 0 or 1 for the enemy AI, written to *out and
    // returned. Empty: *out unchanged, {0, 0} returned.
    std::function<plat::POINT(plat::POINT* out, int list, int index)> targetPointHook;
    // A unit is being destroyed, with a copy of its record taken before. Empty: nothing.
    std::function<void(const UnitRecord* copy)> unitDestroyedHook;
    // Whether the sortie may start (nonzero: yes). Empty: 1.
    std::function<int()> sortieCheckHook;

    // ---- effect animations
    // Waits until every queued effect animation has run, then destroys (with cascade) every unit
    // flagged destroyed meanwhile. Empty: nothing.
    std::function<void()> waitAllAnimations;
    // Queues effect animation `id` at the cell, on the unit standing there (or none), after
    // `delay` ticks (0-255); its sound plays for a delay of 0 or with `sound`. Returns at once.
    // Empty: nothing.
    std::function<void(int x, int y, UnitRecord* unit, int id, int delay, int sound)> playAnimation;

    // ---- reaction dialogs, pickers and the melee exchange display
    // Shows one close-combat exchange (the first striker's and the second's results) until its
    // HP bars have run; changes no unit. Empty: nothing.
    std::function<void(UnitRecord& first, UnitRecord& second, const MeleeResult& firstStrikes,
                       const MeleeResult& secondStrikes)>
        showMeleeExchange;
    // The attacked player unit's answer (the option button enabled when it has a usable
    // reaction option, the conceal button when it can pay the concealment): 1 it concealed
    // itself (the dialog charged it), 2 it passes, 6 it uses a combat option. Empty: 2.
    std::function<int(UnitRecord& defender, int optionEnabled, int concealEnabled)> chooseDefenderReaction;
    // The unit's combat options and weapon specials: the chosen row (1-6 option slot + 1, from
    // 101 a weapon's special), 0 when cancelled. Empty: 0.
    std::function<int(UnitRecord& unit)> chooseCombatOption;
    // Which listed player unit reacts to the enemy that acted: 100 + its list index, or 1 or 2 to
    // stop reacting (the stop command sets the enemy's turnFlag itself). Empty: 1.
    std::function<int(UnitRecord& actor, const AttackerRecord* list, int count)> chooseReactor;
    // What the chosen reactor reacts with: 1 a weapon, 6 magic, 2 cancel. Empty: 2.
    std::function<int(const AttackerRecord& reactor)> chooseWeaponOrMagic;
    // The reactor's weapon against the target: weapon slot + 1, 0 when cancelled. Empty: 0.
    std::function<int(UnitRecord& reactor, UnitRecord& target)> chooseWeapon;
    // The reactor's spell against the target: 1-22 spell slot + 1, 101-108 weapon slot + 101
    // (the spell its weapon carries), 0 when cancelled. Empty: 0.
    std::function<int(UnitRecord& reactor, UnitRecord& target)> chooseMagic;

    // ---- arrivals
    // Once before the first turn of a new battle: the turns before the side's first arrival are
    // skipped. Empty: nothing.
    std::function<void(int side)> fastForward;
    // Phase 1: the turn counted on (GameControl::NextTurn) until the side has a squad due or on
    // the map, then the turn-start upkeep; -1 when the side has no squad in play left, else the
    // side's squad states. Empty: the controller counts one turn itself and the battle goes on.
    std::function<int(int side)> advanceTurn;
    // Phase 2: the player's arrivals start; 50002 follows when they are done. Empty: the
    // controller posts 50002 itself.
    std::function<void()> startArrivals;
    // Phase 6: the enemy's due squads are placed. Empty: nothing.
    std::function<void()> placeEnemyArrivals;

    // ---- the player's and the enemy's turns
    // Phase 4: the player's turn starts; 50002 follows when the player ends it. Empty: the
    // controller posts 50002 itself.
    std::function<void()> startPlayerTurn;
    // Phase 7: the enemy's turn; 50002 follows when it is done. Empty: the controller posts
    // 50002 itself.
    std::function<void()> startEnemyPhase;

    // ---- tactics screen, unit status panel and minimap
    // Centres the battle map's view on the cell and draws a frame. Empty: nothing.
    std::function<void(int column, int row)> scrollToCell;
    // The unit status panel drawn again and shown. Empty: nothing.
    std::function<void()> showStatusPanel;
    // The minimap's marks and unit markers drawn again (flag 1 after unit changes). Empty:
    // nothing.
    std::function<void(int flag)> redrawMinimap;
    // The unit status panel shows the unit (an enemy only as far as it is revealed). Empty:
    // nothing.
    std::function<void(UnitRecord& unit)> showUnitInPanel;

    // ---- scene range layer (the highlight of cell lists on the battle map)
    // Empties the layer. Empty: nothing.
    std::function<void()> clearRangeLayer;
    // Gives the layer its colour (ARGB; 0xFFFFFFFF for an undefined colour). Empty: nothing.
    std::function<void(std::uint32_t argb)> setRangeLayerColour;
    // Gives the layer its whole look: texture, colour (ARGB) and the value passed with them.
    // Empty: nothing.
    std::function<void(int texture, std::uint32_t argb, int value)> setRangeLayerLook;
    // Adds a cell to the layer, or takes it out. Empty: nothing.
    std::function<void(int x, int y)> addRangeCell;
    std::function<void(int x, int y)> removeRangeCell;

    // ---- magic
    // The player's choice of one of the unit's weapon slots 0-7 for an enchantment (the
    // enchantment dialog, run modally): the slot, or -1 when cancelled. Empty: -1.
    std::function<int(UnitRecord& unit)> chooseEnchantSlot;
    // The minimap's unit markers drawn again. Empty: nothing.
    std::function<void()> redrawMinimapUnits;

    // ---- notices
    // A notice of the battle rules to the player (CP932, ending in "@$c"). Empty: the main
    // window's message window shows it (ShowNotice).
    std::function<void(const char* text)> showNotice;

    // ---- unit markers
    // Asks for every unit marker to be rebuilt at the next frame: a unit's look or what the other
    // side knows of it changed. Empty: nothing.
    std::function<void()> rebuildUnitMarkers;

    // ---- sight
    // Asks for the scene's mask of the cells the player side sees to be rebuilt at the next
    // frame: a sight entry changed. Empty: nothing.
    std::function<void()> rebuildCellMask;
};

// The one set of services of the running program (or test).
BattleServices& TheBattleServices();
