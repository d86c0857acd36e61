// The music player: one track at a time on a channel of the sound manager. Tracks are the
// files "bgm\m-NN.wav" (NN the track number, 0 to 20); each loops from a loop start inside the
// file or plays once. Honours the BGM switch and BGMVolume (g_bgmOn, g_bgmVolume). Main thread.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kMusicTrackCount = 21;

// 1 = the track loops, 0 = it plays once (tracks 7 and 20).
extern const int MusicLoopFlags[kMusicTrackCount];
// Where a looping track loops back to, in bytes of samples (0 for tracks 15 to 20).
extern const std::uint32_t MusicLoopStarts[kMusicTrackCount];

// The folder of the tracks, "bgm\", and a track's file in it ("bgm\m-03.wav").
extern const char* const g_musicFolder;
std::string MusicTrackPath(int track);

// The player's state.
extern int g_musicChannel;            // -1 when none
extern int g_musicTrack;              // the current track, -1 when none
extern int g_musicLastRequest;        // -2 before the first request
extern int g_musicBgmAtRequest;       // the BGM switch at the last request
extern std::string g_musicFile;       // the file playing, empty when none
extern std::string g_musicSavedFile;  // what SaveMusic remembered
extern int g_musicSavedTrack;
// Back to the state at program start (tests).
void ResetMusicState();

// Plays a track 0..20, or -2 for the last one requested; the track already playing is not
// restarted. 1 when the track plays or music is off, else 0 (also for any other number).
int PlayMusic(int track);
// The track of a place: 1..19 -> 4, 21..34 -> 8, any other -> 1.
int BattleMusicTrack(int place);
// Plays the music of the place (the campaign's current place).
int PlayBattleMusic(int place);
// Fades the track out over 140 ms and stops it.
void StopMusic();
// Remembers the file and track playing; RestoreMusic plays them again (looping from the start)
// unless they still play, and says whether music is on.
void SaveMusic();
int RestoreMusic();
// While a track plays: BGMVolume := volume and the track's volume follows.
void SetMusicVolume(int volume);
// The channel of the track playing, or -1.
int GetMusicHandle();
