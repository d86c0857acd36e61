#include "campaign/BattleSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "battle/rules/TacticalMap.h"
#include "campaign/SaveFile.h"
#include "platform/LittleEndian.h"
#include "tests/campaign/SaveTestSupport.h"
#include "tests/support/battle/BattleGlobals.h"
#include "tests/support/battle/BattleMapFixture.h"

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class BattleSaveTest : public savetest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        TheTacticalMap() = testsupport::FlatMap(30, 20);
        TheTacticalMap().SetUnitAt(4, 5, 12);
        testsupport::PutObstacle(TheTacticalMap(), 7, 8, 3, 60, 0, 1);
        TheTacticalMap().StateAt(2, 2)->effectType = 13;
    }
    testsupport::BattleGlobals globals;
    savetest::ScratchFolder folder;
};

// The file is the battle's image (kind 1, the turn as resume word, the title) followed by the
// map's battle block.
TEST_F(BattleSaveTest, TheFileIsTheImageAndTheMapsBlock) {
    const SaveBlock file = BuildBattleSaveFile(7, "drill");
    ASSERT_EQ(file.size(), 169445u + 100002u + 6u);
    const std::span<const std::uint8_t> bytes(file);
    EXPECT_EQ(SaveBlockKind(bytes), kSaveKindBattle);
    EXPECT_EQ(SaveBlockResumeWord(bytes), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[save_header::kTitle]), 5), "drill");
    EXPECT_EQ(ApplySaveBlock(bytes), 1);
    BattleBlock block;
    ASSERT_EQ(ParseBattleBlock(bytes.subspan(169445), 30, 20, block), BattleBlockFault::none);
    EXPECT_EQ(block, CaptureBattleBlock(TheTacticalMap()));
    EXPECT_EQ(CheckBattleSaveFile(bytes), BattleBlockFault::none);
}

// The whole file is written at once; a failed write keeps the old file and names its notice.
TEST_F(BattleSaveTest, WrittenWholeOrNotAtAll) {
    const SaveBlock first = BuildBattleSaveFile(3, "first");
    const std::string path = folder.File("VRX_05.DAT");
    ASSERT_EQ(WriteBattleSaveFile(path, first), 0);
    EXPECT_EQ(ReadBytes(path), first);
    EXPECT_EQ(WriteBattleSaveFile(folder.File("missing/VRX_05.DAT"), first), 23);
    EXPECT_EQ(WriteBattleSaveFile(path, std::vector<std::uint8_t>(100, 0)), 23);  // shorter than an image
    EXPECT_EQ(ReadBytes(path), first);
    EXPECT_EQ(NoticeNumbers(), (std::vector<int>{23, 23}));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"VRX_05.DAT"});
}

// What a load checks before applying a battle save: a whole block of a map of at most 50 x 50.
TEST_F(BattleSaveTest, TheLoadsCheckFindsADamagedBlock) {
    const SaveBlock good = BuildBattleSaveFile(3, "x");
    SaveBlock outside = good;
    outside[169445 + 100002 + 1] = 50;  // the obstacle's row
    const struct {
        const char* name;
        SaveBlock file;
        BattleBlockFault fault;
    } cases[] = {
        {"image only", SaveBlock(good.begin(), good.begin() + 169445), BattleBlockFault::cellIndexCut},
        {"shorter than an image", SaveBlock(good.begin(), good.begin() + 100), BattleBlockFault::cellIndexCut},
        {"one byte short", SaveBlock(good.begin(), good.end() - 1), BattleBlockFault::recordsCut},
        {"an obstacle outside any map", outside, BattleBlockFault::obstacleOutsideMap},
        {"whole", good, BattleBlockFault::none},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckBattleSaveFile(c.file), c.fault) << c.name;
}

}  // namespace
