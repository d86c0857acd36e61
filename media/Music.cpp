/*
 * Runs one track on a sound manager channel and records channel, file and track, from which later
 * calls decide whether to start, keep or stop it. PlayMusic ends the old track through StopMusic
 * before it starts the next. The fade and the pauses sleep on the calling thread, so a track
 * change holds up the caller.
 */
#include "media/Music.h"

#include <cstdio>

#include "media/SoundManager.h"
#include "media/SoundSwitches.h"
#include "platform/Clock.h"

const char* const g_musicFolder = "bgm\\";

int g_musicChannel = -1;
int g_musicTrack = -1;
int g_musicLastRequest = -2;
int g_musicBgmAtRequest = 0;
std::string g_musicFile;
std::string g_musicSavedFile;
int g_musicSavedTrack = -1;

namespace {

constexpr int kFadeSteps = 7;
constexpr int kFadeStepMs = 20;
constexpr int kRestartPauseMs = 500;

// The recorded channel still holds the track: a track played once frees its channel when it
// ends, and another sound may have taken the number since.
bool MusicChannelLive() {
    return g_soundManager && g_musicChannel >= 0 && g_soundManager->GetBuffer(g_musicChannel) &&
           g_soundManager->GetPath(g_musicChannel) == g_musicFile;
}

}  // namespace

void ResetMusicState() {
    g_musicChannel = -1;
    g_musicTrack = -1;
    g_musicLastRequest = -2;
    g_musicBgmAtRequest = 0;
    g_musicFile.clear();
    g_musicSavedFile.clear();
    g_musicSavedTrack = -1;
}

std::string MusicTrackPath(int track) {
    char name[64];
    std::snprintf(name, sizeof name, "%sm-%02d.wav", g_musicFolder, track);
    return name;
}

int PlayMusic(int track) {
    // Track numbers come from script files: only real tracks (or -2) index the tables.
    if (track != -2 && (track < 0 || track >= kMusicTrackCount)) return 0;
    // The current track is left alone unless music was off when it was requested and is on now;
    // then it goes on and is started.
    if (track == g_musicTrack && (g_musicBgmAtRequest || !g_bgmOn)) return 1;
    if (track == -2) {
        // -2 never equals g_musicTrack, so it passes the check above and starts the last track
        // again even while that track plays.
        track = g_musicLastRequest;
        if (track == -2) return g_bgmOn ? 0 : 1;
    } else {
        g_musicLastRequest = track;
    }
    g_musicBgmAtRequest = g_bgmOn;
    const std::string path = MusicTrackPath(track);
    if (!g_soundManager) return g_bgmOn ? 0 : 1;
    if (g_musicChannel != -1) {
        StopMusic();
        plat::Sleep(kRestartPauseMs);
    }
    if (g_bgmOn) {
        const bool loop = MusicLoopFlags[track] != 0;
        g_musicChannel = g_soundManager->Play("", path.c_str(), g_bgmVolume, loop ? -1 : 1, -1,
                                              loop ? MusicLoopStarts[track] : 0, 1, 0, 0);
    }
    // Recorded with music off too, so the check at the top knows the track when the switch is
    // turned on later.
    g_musicFile = path;
    g_musicTrack = track;
    return (g_musicChannel >= 0 || !g_bgmOn) ? 1 : 0;
}

int BattleMusicTrack(int place) {
    if (place >= 1 && place <= 19) return 4;
    if (place >= 21 && place <= 34) return 8;
    return 1;
}

int PlayBattleMusic(int place) { return PlayMusic(BattleMusicTrack(place)); }

void StopMusic() {
    // With no channel, the file and track recorded while music was off are kept.
    if (!g_soundManager || g_musicChannel == -1) return;
    if (MusicChannelLive()) {
        const int v = g_bgmVolume;
        if (v > 0) {
            for (int k = 1; k <= kFadeSteps; ++k) {
                plat::Sleep(kFadeStepMs);
                // From volume 128 the steps are 112, 96 and so on down to 16; the stop does the
                // rest.
                SetMusicVolume(v - (16 * v * k) / 128);
            }
        }
        g_soundManager->Stop(g_musicChannel, 1, 1);
        // SetMusicVolume wrote each fade step into g_bgmVolume, so the user's volume is put back
        // for the next track.
        g_bgmVolume = static_cast<std::uint8_t>(v);
        // Waits at most 12 times 30 ms, 360 ms, for the channel to fall silent.
        for (int i = 0; i < 12 && g_soundManager->IsPlaying(g_musicChannel); ++i) plat::Sleep(30);
    }
    g_musicChannel = -1;
    g_musicTrack = -1;
    g_musicFile.clear();
}

void SaveMusic() {
    g_musicSavedFile = g_musicFile;
    g_musicSavedTrack = g_musicTrack;
}

int RestoreMusic() {
    if (g_musicSavedFile == g_musicFile) return g_bgmOn ? 1 : 0;
    // Stopped at once, without the fade of StopMusic.
    if (MusicChannelLive()) g_soundManager->Stop(g_musicChannel, 1, 1);
    g_musicChannel = -1;
    if (g_bgmOn && g_soundManager)
        g_musicChannel = g_soundManager->Play("", g_musicSavedFile.c_str(), g_bgmVolume, -1, -1, 0, 1, 0, 0);
    g_musicFile = g_musicSavedFile;
    // g_musicLastRequest is not touched, so PlayMusic(-2) still means the last track asked for,
    // not the restored one.
    g_musicTrack = g_musicSavedTrack;
    return g_musicChannel >= 0 ? 1 : 0;
}

void SetMusicVolume(int volume) {
    // With no track sounding, g_bgmVolume keeps its value as well.
    if (!MusicChannelLive() || !g_soundManager->IsPlaying(g_musicChannel)) return;
    g_bgmVolume = static_cast<std::uint8_t>(volume);
    g_soundManager->SetVolume(g_musicChannel, volume);
}

int GetMusicHandle() { return MusicChannelLive() ? g_musicChannel : -1; }
