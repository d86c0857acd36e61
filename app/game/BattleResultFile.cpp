/*
 * Stores a battle's outcome as two bytes on disk, with one in-memory copy as the fallback. Writing
 * sets or clears that copy, reading prefers it to the file, and forgetting it makes the file count
 * again.
 */
#include "app/game/BattleResultFile.h"

#include <array>
#include <fstream>

#include "platform/AtomicFile.h"
#include "platform/UserFiles.h"

namespace {

std::optional<BattleResultCommand>& Kept() {
    static std::optional<BattleResultCommand> kept;
    return kept;
}

}  // namespace

std::string BattleResultPath() { return plat::UserFilePath(kBattleResultFile).string(); }

int WriteBattleResult(int result) {
    // The result must fit one byte: 1 gives {0, 1}, but 256 would be stored as 0.
    const BattleResultCommand written{0, static_cast<std::uint8_t>(result)};
    const std::array<std::uint8_t, 2> bytes{written.command, written.parameter};
    const int error = plat::WriteFileAtomically(plat::UserFilePath(kBattleResultFile), bytes);
    if (error != 0) {
        Kept() = written;
    } else {
        // A copy left from an earlier failure would otherwise hide the file just written.
        Kept().reset();
    }
    return error;
}

std::optional<BattleResultCommand> ReadBattleResult() {
    // A failed write left the previous battle's file in place: this battle's result wins.
    if (Kept()) return Kept();
    std::ifstream in(plat::UserFilePath(kBattleResultFile), std::ios::binary);
    char bytes[2] = {};
    // A one-byte file fails here and gives nullopt; bytes after the second are ignored.
    if (in && in.read(bytes, 2) && in.gcount() == 2) {
        return BattleResultCommand{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1])};
    }
    return std::nullopt;
}

void ForgetKeptBattleResult() { Kept().reset(); }
