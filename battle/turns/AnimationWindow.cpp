#include "battle/turns/AnimationWindow.h"

#include <algorithm>
#include <cstdio>

#include "app/GuiRequests.h"
#include "app/TickTimer.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "media/PackFile.h"
#include "media/SoundManager.h"
#include "media/SoundSwitches.h"
#include "platform/Clock.h"
#include "platform/LittleEndian.h"
#include "platform/MessageQueue.h"
#include "render/QZDraw.h"

BattleSoundSettings* g_battleSoundSettings = nullptr;

namespace {

constexpr const char* kAnimationPack = "data\\anim.pck";
// "アニメーションコントロールの初期化に失敗"
constexpr const char* kSetUpFailed =
    "\x83\x41\x83\x6A\x83\x81\x81\x5B\x83\x56\x83\x87\x83\x93\x83\x52\x83\x93\x83\x67\x83\x8D\x81\x5B\x83\x8B"
    "\x82\xCC\x8F\x89\x8A\xFA\x89\xBB\x82\xC9\x8E\xB8\x94\x73";

constexpr unsigned kFrameSleepMs = 10;

// Sound number of each sound kind.
// clang-format off
constexpr std::array<std::uint8_t, 48> kKindSounds = {
     0,  1,  4, 36, 31, 42, 13, 12, 34, 40, 50, 41, 60, 63, 63, 37,  // 0-15
    60, 32, 36, 51, 48, 62, 62, 64, 51, 49, 62, 60, 20,  0,  0,  0,  // 16-31
    60, 60, 60, 60, 60, 60, 62, 60, 60,  3, 35, 62, 10, 11,  8,  9,  // 32-47
};
// Sound kind of animations 0-99 (attacks, spells, explosions).
constexpr std::array<std::uint8_t, 100> kLowKinds = {
     1, 14, 25, 10, 36, 38, 24,  1, 17, 17,  // 0-9
    27,  1, 16, 17,  1, 33, 37, 34, 18,  9,  // 10-19
    12,  1,  4, 14, 15,  1,  1,  1,  1, 14,  // 20-29
     9, 11, 17,  1, 14, 16, 11, 15,  9,  3,  // 30-39
    15,  1,  1,  1, 14, 14, 14, 14, 23,  1,  // 40-49
     9,  1,  1, 16,  1, 14, 16, 38, 10, 27,  // 50-59
     1,  1,  1, 32, 10,  1,  1, 14, 10,  1,  // 60-69
    10,  9,  1,  1, 12, 10, 23, 10,  1,  1,  // 70-79
     1,  1,  1,  1, 12,  1, 14,  1, 21, 23,  // 80-89
     1, 23, 10, 35, 14,  1,  1, 14, 16, 27,  // 90-99
};
// Sound kind of animations 100-130 (combat options and the like).
constexpr std::array<std::uint8_t, 31> kOptionKinds = {
     1,  7,  7,  7,  6,  6,  6,  5,  5,  5,  // 100-109
    44,  8,  8,  8, 41, 46, 47, 46, 47, 42,  // 110-119
    42, 42, 43, 43, 43, 42, 43, 45,  1,  1,  // 120-129
     1,                                      // 130
};
// clang-format on

constexpr int kFirstOption = 100;
constexpr int kFirstKindAnimation = 200;  // 200-247: the kind is the number less 200

// The sound kind of an animation, or -1.
int SoundKind(int animationId) {
    if (animationId >= 0 && animationId < static_cast<int>(kLowKinds.size())) return kLowKinds[animationId];
    const int option = animationId - kFirstOption;
    if (option >= 0 && option < static_cast<int>(kOptionKinds.size())) return kOptionKinds[option];
    const int kind = animationId - kFirstKindAnimation;
    if (kind >= 0 && kind < static_cast<int>(kKindSounds.size())) return kind;
    return -1;
}

// The SE switch (on only when it holds exactly 1) and volume the main window keeps.
bool SoundEffectsOn() {
    const BattleSoundSettings* s = g_battleSoundSettings;
    return (s != nullptr && s->seOn != nullptr ? *s->seOn : g_seOn) == 1;
}
int SoundEffectsVolume() {
    const BattleSoundSettings* s = g_battleSoundSettings;
    return s != nullptr && s->seVolume != nullptr ? *s->seVolume : g_seVolume;
}

}  // namespace

int AnimationWindow::SoundNumber(int animationId) {
    const int kind = SoundKind(animationId);
    return kind < 0 ? -1 : kKindSounds[static_cast<std::size_t>(kind)];
}

std::string AnimationWindow::GetSoundFile(int animationId) {
    const int number = SoundNumber(animationId);
    if (number < 0) return {};
    char name[32];
    std::snprintf(name, sizeof name, "wave\\Fx%02d.wav", number);
    return name;
}

void AnimationWindow::Play(int x, int y, UnitRecord* unit, int animationId, std::uint8_t delay, int forceSound) {
    (void)unit;
    if ((delay == 0 || forceSound != 0) && SoundEffectsOn() && g_soundManager != nullptr) {
        const std::string file = GetSoundFile(animationId);
        if (!file.empty()) g_soundManager->Play("", file.c_str(), SoundEffectsVolume(), 1, -1, 0, 1, 0, 0);
    }
    if (effectsOn != 0 && g_draw != nullptr) g_draw->EffectMarks().AddEffect(x, y, animationId, delay);
}

void AnimationWindow::WaitAll() {
    CQZDraw* draw = g_draw;
    if (draw != nullptr && draw->EffectMarks().IsPlaying()) {
        CMousePick& pick = draw->MousePick();
        const bool highlight = pick.HighlightOn();
        pick.SetHighlightOn(0);
        pick.SetEnabled(0);
        // Frames of our own, with no message handled: nothing the player does reaches the game
        // while the effects run. The draw system ages effects by the clock, so they end; the
        // limit only guards against one that never would.
        const plat::DWORD start = plat::TimeGetTime();
        do {
            if (g_soundManager != nullptr) g_soundManager->Pump();
            plat::Sleep(kFrameSleepMs);
            draw->Update();
        } while (draw->EffectMarks().IsPlaying() && plat::TimeGetTime() - start < kLongestWaitMs);
        pick.SetEnabled(1);
        if (highlight) pick.SetHighlightOn(1);
    }
    DestroyFlaggedUnits();
}

void AnimationWindow::DestroyFlaggedUnits() {
    GameControl* control = RunningGameControl();
    if (control == nullptr) return;
    const TacticalMap& map = TheTacticalMap();
    for (std::size_t n = 1; n < kBattleUnitRows; ++n) {
        UnitRecord& unit = BattleUnitTable[n];
        // Only a unit whose destruction is not finished yet: flagged, but still in the cell
        // index. A unit already taken off (or a row reused since) is left alone, so its
        // destruction and the links it clears in its triple run once.
        if (unit.destroyed == 0 || map.UnitAt(unit.cellX, unit.cellY) != static_cast<int>(n)) continue;
        control->DestroyUnit(unit, 1);
    }
}

bool AnimationWindow::OnCreate() {
    if (!LoadEntries()) return false;
    for (std::uintptr_t id = 1; id <= kTimerIds; ++id) {
        if (plat::SetTimer(Handle(), id, kTimerMs) != 0) {
            m_timerId = id;
            return true;
        }
    }
    // No timer at all: the battle cannot run its sound, and the program ends.
    ShowNotice(kSetUpFailed);
    g_quitFlag.store(1);
    plat::PostQuitMessage(1);
    return false;
}

bool AnimationWindow::LoadEntries() {
    CPackFile pack;
    for (int n = 0; n < kEntryCount; ++n) {
        unsigned size = 0;
        const int opened = n == 0 ? pack.OpenPackEntry(kAnimationPack, 0, 1, &size) : pack.SeekPackEntry(n, &size);
        // An entry too short for its leading value is as broken as a missing one.
        if (opened == 0 || size < 4) return false;
        std::uint8_t value[4];
        if (pack.Read(value, 4) != 4) return false;
        m_entryValues[static_cast<std::size_t>(n)] = le::Get32(value);
        // Read in pieces, so a damaged size cannot make us allocate more than the entry holds.
        std::vector<std::uint8_t>& block = m_entryBlocks[static_cast<std::size_t>(n)];
        block.clear();
        std::size_t left = size - 4;
        std::uint8_t piece[4096];
        while (left > 0) {
            const unsigned want = static_cast<unsigned>(std::min<std::size_t>(left, sizeof piece));
            const unsigned got = pack.Read(piece, want);
            if (got == 0) return false;
            block.insert(block.end(), piece, piece + got);
            left -= got;
        }
    }
    return true;
}

void AnimationWindow::OnTimer(std::uintptr_t id) {
    if (id == m_timerId && g_soundManager != nullptr) g_soundManager->Pump();
}

void AnimationWindow::OnClose() {
    if (m_timerId != 0) plat::KillTimer(Handle(), m_timerId);
    m_timerId = 0;
    for (std::vector<std::uint8_t>& block : m_entryBlocks) std::vector<std::uint8_t>().swap(block);
}
