// The sound switches and volumes: read from the settings when the main window is created,
// written by the system menu's sliders and switches, and read by the music player, the voices
// of the message window and the battle's sounds. Main thread.
#pragma once

#include <cstdint>

extern int g_seOn;
extern std::uint8_t g_seVolume;
extern int g_voiceOn;
extern std::uint8_t g_voiceVolume;
extern int g_bgmOn;
extern std::uint8_t g_bgmVolume;
