/*
 * Joins the save image and the encoded battle block into one byte vector, hands that vector to a
 * single atomic write, and checks the block part of such a file. The functions share only the
 * layout: image first, block directly after it.
 */
#include "campaign/BattleSave.h"

#include <cerrno>

#include "battle/rules/TacticalMap.h"
#include "campaign/SaveFile.h"
#include "campaign/SaveNotice.h"
#include "platform/AtomicFile.h"
#include "platform/PathResolve.h"

SaveBlock BuildBattleSaveFile(std::uint16_t turn, std::string_view titleCp932) {
    SaveBlock file = BuildSaveBlock(kSaveKindBattle);
    SetSaveResumeWord(file, turn);
    SetSaveTitle(file, titleCp932);
    const std::vector<std::uint8_t> block = EncodeBattleBlock(CaptureBattleBlock(TheTacticalMap()));
    file.insert(file.end(), block.begin(), block.end());
    return file;
}

int WriteBattleSaveFile(std::string_view fileName, std::span<const std::uint8_t> file) {
    int error = EINVAL;
    // An empty name or a file shorter than one image keeps EINVAL, so the disk is not touched but
    // the notice still appears.
    if (!fileName.empty() && file.size() >= static_cast<std::size_t>(kSaveBlockSize)) {
        error = plat::WriteFileAtomically(plat::ResolveForWrite(fileName), file);
    }
    if (error == 0) return 0;
    const int notice = SaveWriteNoticeFor(error);
    ShowSaveNoticeById(notice);
    return notice;
}

BattleBlockFault CheckBattleSaveFile(std::span<const std::uint8_t> file) {
    const std::size_t image = static_cast<std::size_t>(SaveBlockSize());
    // subspan needs an offset within the file, so a shorter file is parsed as an empty block.
    const std::span<const std::uint8_t> after =
        file.size() > image ? file.subspan(image) : std::span<const std::uint8_t>();
    BattleBlock block;
    return ParseBattleBlock(after, kMaxMapSide, kMaxMapSide, block);
}
