// The battle's result file "Command.VRC" in the per-user folder: two bytes {command,
// parameter}. The game writes command 0 (the battle ended) with the result 0 (won) or 1 (lost);
// the return from a battle reads it and also knows command 1 (back to the title; parameter 0
// quits) and 2 (load the slot parameter + 1).
//
// The file is replaced atomically, so a crash while writing leaves the previous file whole. When
// it cannot be written, the result stays in memory and the return from the battle uses it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char* kBattleResultFile = "Command.VRC";

struct BattleResultCommand {
    std::uint8_t command = 0;
    std::uint8_t parameter = 0;

    bool operator==(const BattleResultCommand&) const = default;
};

// Writes {0, result}. 0 on success, else the error number; the result is then kept in memory.
int WriteBattleResult(int result);

// The result kept by a failed write (the file then still holds an earlier battle's), else the
// file's first two bytes; nullopt without a readable file of at least two bytes.
std::optional<BattleResultCommand> ReadBattleResult();

// Forgets a result kept in memory (a new battle starts).
void ForgetKeptBattleResult();

// The file's path in the per-user folder, for messages.
std::string BattleResultPath();
