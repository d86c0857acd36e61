/*
 * Checks the setting functions against a settings directory that the fixture provides anew for
 * each test. Values go in by one route and often come back by another: the store keeps 32-bit
 * dwords and strings by hive, key and name, while the setting functions deal in 16-bit values and
 * fall back to the caller's default. The tests count on starting with an empty store. The last two
 * disturb the directory itself, with a corrupt user.reg and with a path that cannot become a
 * directory.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SettingsStore.h"
#include "tests/support/TempSettingsDir.h"

namespace {

namespace fs = std::filesystem;
using plat::Hive;
using plat::SettingsStore;

class SettingsTest : public ::testing::Test {
protected:
    testsupport::TempSettingsDir m_dir;
};

TEST_F(SettingsTest, EverySettingReadsItsDefaultFromAnEmptyStore) {
    for (const auto& s : kSettingDefaults) {
        EXPECT_EQ(ReadSettingDword(s.name, s.defaultValue), s.defaultValue) << s.name;
        EXPECT_EQ(ReadSetting(s), s.defaultValue) << s.name;
    }
    // The expected value is spelled out, so a machine setting added with another default fails
    // here.
    for (const auto& s : kMachineSettingDefaults) {
        EXPECT_EQ(ReadMachineSettingString(s.name, s.defaultValue), ".\\") << s.name;
    }
    // 0x10005 is cut to 0x0005, so even a default that is handed straight back passes through 16
    // bits.
    EXPECT_EQ(ReadSettingDword("NoSuchValue", 0x10005), 5) << "only the default's low 16 bits";
    EXPECT_FALSE(fs::exists(m_dir.Path() / "user.reg")) << "reading writes nothing";
}

TEST_F(SettingsTest, MissingValueInAnExistingKeyReadsTheDefault) {
    // A first write creates the key, so the BGMVolume read below finds the key but no such value.
    ASSERT_EQ(WriteSettingDword("SE", 0), 1);
    EXPECT_EQ(ReadSettingDword("SE", 1), 0);
    EXPECT_EQ(ReadSettingDword("BGMVolume", 100), 100);
}

TEST_F(SettingsTest, NamesMatchWhateverTheirCase) {
    // Each value differs from its default, so a name that fails to match shows up: VoiceVolume
    // would read 80 instead of 55.
    const struct {
        const char* written;
        const char* read;
        std::uint32_t value;
        std::uint16_t defaultValue;
    } cases[] = {
        {"VoiceVolume", kSettingVoiceVolume.name, 55, 80},
        {kSettingMapBg.name, "MapBG", 0, 1},
        {"effect", kSettingEffect.name, 0, 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(WriteSettingDword(c.written, c.value), 1) << c.written;
        EXPECT_EQ(ReadSettingDword(c.read, c.defaultValue), c.value) << c.written << " read as " << c.read;
    }
}

TEST_F(SettingsTest, OnlyTheLow16BitsCount) {
    // Stored wider by someone else: the read cuts it.
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, SettingsKey, "FullScreen", 0x10001));
    EXPECT_EQ(ReadSettingDword("FullScreen", 0), 1);

    // Written by the game: the write cuts it.
    ASSERT_EQ(WriteSettingDword("SEVolume", 0x12345), 1);
    // Asking the store directly proves that the write did the cutting; ReadSettingDword cuts too
    // and would hide a wide stored value.
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, SettingsKey, "SEVolume"), 0x2345u);
    EXPECT_EQ(ReadSettingDword("SEVolume", 70), 0x2345);
}

TEST_F(SettingsTest, SwitchesAreOnOnlyWhenTheyReadExactlyOne) {
    // 0x0101 has a low byte of 1, so a check of that byte alone, or of non-zero, would fail here.
    const struct {
        std::uint16_t value;
        bool on;
    } cases[] = {{0, false}, {1, true}, {2, false}, {0xFFFF, false}, {0x0101, false}};
    for (const auto& c : cases) EXPECT_EQ(SettingSwitchOn(c.value), c.on) << c.value;

    ASSERT_EQ(WriteSettingDword("SE", 2), 1);
    ASSERT_EQ(WriteSettingDword("VOICE", 1), 1);
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, SettingsKey, "BGM", 0x10001));
    EXPECT_FALSE(SettingSwitchOn(ReadSetting(kSettingSe))) << "SE = 2 is off";
    EXPECT_TRUE(SettingSwitchOn(ReadSetting(kSettingVoice)));
    EXPECT_TRUE(SettingSwitchOn(ReadSetting(kSettingBgm))) << "0x10001 reads as 1";
}

TEST_F(SettingsTest, AStringStoredUnderADwordNameReadsTheDefault) {
    ASSERT_TRUE(SettingsStore::WriteString(Hive::CurrentUser, SettingsKey, "SEVolume", "50"));
    EXPECT_EQ(ReadSettingDword("SEVolume", 70), 70);
}

TEST_F(SettingsTest, SettingsLiveInTheirOwnPartUnderTheGameKey) {
    ASSERT_EQ(WriteSettingDword("MoveCheck", 0), 1);
    // The key is written out in full, so a changed SettingsKey is noticed.
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, "Software\\Tarnik\\VRXTrial", "MoveCheck"), 0u);
    EXPECT_FALSE(SettingsStore::ReadDword(Hive::LocalMachine, SettingsKey, "MoveCheck"));

    ASSERT_TRUE(SettingsStore::WriteString(Hive::CurrentUser, SettingsKey, "HDD_INSTALL_PATH", "user\\"));
    EXPECT_EQ(ReadMachineSettingString("HDD_INSTALL_PATH", ".\\"), ".\\") << "the per-user part is not asked";
}

TEST_F(SettingsTest, MachineStringsFitThe260ByteBufferOrGiveTheDefault) {
    // The limit counts the terminator: 259 characters plus NUL make 260. The last row passes a
    // length because the constructor would otherwise stop at the embedded NUL.
    const struct {
        std::string stored;
        std::string expected;
        const char* what;
    } cases[] = {
        {"D:\\Games\\VRX\\", "D:\\Games\\VRX\\", "an install folder"},
        {"\x83\x51\x81\x5B\x83\x80\\", "\x83\x51\x81\x5B\x83\x80\\", "CP932 bytes as stored"},
        {"", "", "an empty string is a value"},
        {std::string(259, 'a'), std::string(259, 'a'), "259 bytes and the terminator fit"},
        {std::string(260, 'a'), ".\\", "260 bytes leave no room for the terminator"},
        {std::string(300, 'a'), ".\\", "300 bytes"},
        {std::string("ab\0cd", 5), "ab", "a stored NUL ends the text"},
    };
    for (const auto& c : cases) {
        // All rows overwrite the same value, so each write must replace the one before.
        ASSERT_TRUE(SettingsStore::WriteString(Hive::LocalMachine, SettingsKey, "CD_INSTALL_PATH", c.stored)) << c.what;
        EXPECT_EQ(ReadMachineSettingString("cd_install_path", ".\\"), c.expected) << c.what;
    }
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::LocalMachine, SettingsKey, "CD_INSTALL_PATH", 1));
    EXPECT_EQ(ReadMachineSettingString("CD_INSTALL_PATH", ".\\"), ".\\") << "a dword is no string";
}

TEST_F(SettingsTest, CorruptStoreReadsDefaultsAndTheNextWriteKeepsIt) {
    {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the first read. Header and key are well formed; only the dword's value
        // is not a number.
        std::ofstream(m_dir.Path() / "user.reg")
            << "VRX-SETTINGS 1\nkey \"Software\\\\Tarnik\\\\VRXTrial\"\ndword \"SE\" oops\n";
    }
    EXPECT_EQ(ReadSettingDword("SE", 1), 1);
    ASSERT_EQ(WriteSettingDword("BGM", 0), 1);
    EXPECT_EQ(ReadSettingDword("BGM", 1), 0);
    // The unreadable file is set aside under this name, while BGM is stored and read normally.
    EXPECT_TRUE(fs::exists(m_dir.Path() / "user.reg.corrupt"));
}

TEST_F(SettingsTest, AFailedWriteReturnsZero) {
    const fs::path blocker = m_dir.Path() / "file";
    // A regular file cannot have a folder below it, so the settings directory named next cannot be
    // created.
    std::ofstream(blocker) << "x";
    testsupport::ScopedEnv env("VRX_SETTINGS_DIR", (blocker / "settings").c_str());
    EXPECT_EQ(WriteSettingDword("SE", 0), 0);
    EXPECT_EQ(ReadSettingDword("SE", 1), 1);
}

}  // namespace
