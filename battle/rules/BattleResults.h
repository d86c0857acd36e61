// The records the battle rules hand back to the player's turn, the enemy and the dialogs: what a
// move ran into and what one side's strikes of a close-combat exchange did.
#pragma once

// Flags a move sets to 1 (GameControl::MoveUnit); the caller passes it zeroed.
struct MoveResult {
    int discovered = 0;   // an enemy unit was discovered
    int closeCombat = 0;  // the move ended in close combat, or the player declined it
    int cellEffect = 0;   // a cell effect changed the unit
    int reacted = 0;      // an enemy reacted to the move
};

// One striker's part of a close-combat exchange, as the exchange display shows it.
struct MeleeResult {
    int landed = 0;     // strikes that hit
    int displayed = 0;  // the strike value shown (die / 2 + bonus)
    int hpBefore = 0;   // the target's HP when the strikes began
    int hpAfter = 0;    // and after them (0 when the target was destroyed)

    bool operator==(const MeleeResult&) const = default;
};
