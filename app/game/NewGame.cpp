// The new-game image "DefData.dat": the state tables as the game starts, written in the
// player's own folder when the main window is created and read back by the title's new game.
#include <optional>

#include "app/MainWindow.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/UnitTables.h"
#include "campaign/SaveFile.h"
#include "campaign/SaveImage.h"
#include "campaign/tables/CampaignState.h"
#include "platform/UserFiles.h"

namespace {

constexpr const char* kNewGameFile = "DefData.dat";

}  // namespace

void GameAssembly::WriteNewGameImage(MainWindow&) {
    // The knight rows carry their numbers before the image takes the tables.
    SetKnightUnitRowNumbers();
    WriteBlockToFile(plat::UserFilePath(kNewGameFile).string(), BuildSaveBlock(kSaveKindField));
}

bool GameAssembly::LoadNewGame(MainWindow&) {
    // An image that cannot be read, or is refused, has told the player why; no table has been
    // touched then, and the game stays at the title.
    std::optional<SaveBlock> block = LoadFileToBlock(plat::UserFilePath(kNewGameFile).string());
    if (!block || !ApplySaveBlock(*block)) return false;
    VictoryFlags.fill(0);
    return true;
}
