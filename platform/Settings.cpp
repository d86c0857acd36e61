/*
 * Passes each setting straight to the store, cutting per-user numbers to 16 bits in both
 * directions and giving the caller's default when a read yields nothing usable.
 */
#include "platform/Settings.h"

#include "platform/SettingsStore.h"

const char* const SettingsKey = "Software\\Tarnik\\VRXTrial";

namespace {

// The buffer the game reads a machine-wide string into, terminator included.
constexpr std::size_t kMachineStringBuffer = 260;

std::uint16_t Low16(std::uint32_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

}  // namespace

std::uint16_t ReadSettingDword(const char* name, std::uint32_t defaultValue) {
    if (name == nullptr) return Low16(defaultValue);
    const auto stored = plat::SettingsStore::ReadDword(plat::Hive::CurrentUser, SettingsKey, name);
    return Low16(stored.value_or(defaultValue));
}

int WriteSettingDword(const char* name, std::uint32_t value) {
    if (name == nullptr) return 0;
    // A value of 0x12345 is stored as 0x2345.
    return plat::SettingsStore::WriteDword(plat::Hive::CurrentUser, SettingsKey, name, Low16(value)) ? 1 : 0;
}

std::string ReadMachineSettingString(const char* name, const char* defaultValue) {
    // A null default counts as empty text, so the result is valid even when both pointers are
    // null.
    const std::string fallback = defaultValue != nullptr ? defaultValue : "";
    if (name == nullptr) return fallback;
    auto stored = plat::SettingsStore::ReadString(plat::Hive::LocalMachine, SettingsKey, name);
    // The full stored length is tested before the cut at a NUL, so 260 bytes are refused even if a
    // NUL comes early.
    if (!stored || stored->size() + 1 > kMachineStringBuffer) return fallback;
    if (const auto nul = stored->find('\0'); nul != std::string::npos) stored->resize(nul);
    return *stored;
}
