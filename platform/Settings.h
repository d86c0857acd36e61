// The game's settings: 16-bit switches and volumes per user, and the two install folders
// machine-wide, all under one key of the settings store. Nothing is cached here: each read asks
// the store, each write goes straight to it.
#pragma once

#include <cstdint>
#include <string>

// "Software\Tarnik\VRXTrial", the key of every setting in both parts.
extern const char* const SettingsKey;

// The per-user value's low 16 bits; the default's low 16 bits when the value is missing, not a
// dword, or the store cannot be read.
std::uint16_t ReadSettingDword(const char* name, std::uint32_t defaultValue);

// Stores the value's low 16 bits per user; 1 on success, 0 when the store cannot be written.
int WriteSettingDword(const char* name, std::uint32_t value);

// The machine-wide string, as stored (CP932); the default when it is missing, not a string, or
// does not fit the 260-byte buffer the game reads it into (259 bytes and the terminator). A
// stored NUL ends the text, as it would in that buffer.
std::string ReadMachineSettingString(const char* name, const char* defaultValue);

// Switches (SE, VOICE, BGM) are on only when they read exactly 1.
constexpr bool SettingSwitchOn(std::uint16_t value) { return value == 1; }

// A per-user dword setting and the value it has when nothing is stored.
struct DwordSetting {
    const char* name;
    std::uint16_t defaultValue;
};

// A machine-wide string setting and its default.
struct StringSetting {
    const char* name;
    const char* defaultValue;
};

inline constexpr DwordSetting kSettingFullScreen{"FullScreen", 1};
inline constexpr DwordSetting kSettingWheelMode{"WheelMode", 0};
inline constexpr DwordSetting kSettingDebugWheel{"DebugWheel", 0};
inline constexpr DwordSetting kSettingMoveCheck{"MoveCheck", 1};
inline constexpr DwordSetting kSettingAttackCheck{"AttackCheck", 1};
inline constexpr DwordSetting kSettingEffect{"EFFECT", 1};
inline constexpr DwordSetting kSettingSe{"SE", 1};
inline constexpr DwordSetting kSettingSeVolume{"SEVolume", 70};
inline constexpr DwordSetting kSettingVoice{"VOICE", 1};
inline constexpr DwordSetting kSettingVoiceVolume{"VOICEVolume", 80};
inline constexpr DwordSetting kSettingBgm{"BGM", 1};
inline constexpr DwordSetting kSettingBgmVolume{"BGMVolume", 100};
inline constexpr DwordSetting kSettingMapBg{"MAPBG", 1};

inline constexpr StringSetting kSettingHddInstallPath{"HDD_INSTALL_PATH", ".\\"};
inline constexpr StringSetting kSettingCdInstallPath{"CD_INSTALL_PATH", ".\\"};

// Every per-user setting.
inline constexpr DwordSetting kSettingDefaults[] = {
    kSettingFullScreen, kSettingWheelMode, kSettingDebugWheel, kSettingMoveCheck, kSettingAttackCheck,
    kSettingEffect,     kSettingSe,        kSettingSeVolume,   kSettingVoice,     kSettingVoiceVolume,
    kSettingBgm,        kSettingBgmVolume, kSettingMapBg,
};

// Every machine-wide setting.
inline constexpr StringSetting kMachineSettingDefaults[] = {kSettingHddInstallPath, kSettingCdInstallPath};

// Shorthands that read a setting with its own default.
inline std::uint16_t ReadSetting(const DwordSetting& setting) {
    return ReadSettingDword(setting.name, setting.defaultValue);
}
inline std::string ReadSetting(const StringSetting& setting) {
    return ReadMachineSettingString(setting.name, setting.defaultValue);
}
