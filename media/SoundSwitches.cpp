#include "media/SoundSwitches.h"

// The values of the settings' defaults, until the main window reads the settings.
int g_seOn = 1;
std::uint8_t g_seVolume = 70;
int g_voiceOn = 1;
std::uint8_t g_voiceVolume = 80;
int g_bgmOn = 1;
std::uint8_t g_bgmVolume = 100;
