// The battle's effect animations. Whatever shows an effect on the battle map (an attack, a spell,
// an explosion, a scenario event) asks Play for an animation by number at a cell: its sound
// plays and the draw system runs the effect. WaitAll then waits until no effect runs and takes
// the units flagged destroyed meanwhile off the map. The window also lets streamed sound run on
// a timer of its own while the battle lasts, and keeps the entries of "data\anim.pck", which it
// loads at its creation (a missing or short pack fails the creation).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/turns/HiddenBattleWindow.h"

struct UnitRecord;

class AnimationWindow : public HiddenBattleWindow {
public:
    static constexpr int kEntryCount = 47;
    static constexpr unsigned kTimerMs = 16;
    static constexpr int kTimerIds = 100;

    AnimationWindow() : HiddenBattleWindow("AnimationWindow") {}

    // Plays animation `animationId` at cell (x, y) after `delay` frames. Its sound plays when the
    // SE setting is exactly 1 and the delay is 0 or forceSound is set; the effect is handed to
    // the draw system while effectsOn is set. The unit is not read.
    void Play(int x, int y, UnitRecord* unit, int animationId, std::uint8_t delay, int forceSound);
    // Returns once no effect runs: while effects run it draws a frame every 10 ms (streamed sound
    // pumped, picking and the cursor highlight off), never handling a message. Then every unit
    // flagged destroyed that still stands in the map's cell index is destroyed with its members.
    void WaitAll();
    // "wave\FxNN.wav" with the animation's sound number; empty for an animation without a sound
    // (131-199, above 247, negative).
    static std::string GetSoundFile(int animationId);
    // The sound number of an animation, or -1 for none.
    static int SoundNumber(int animationId);

    // The leading value and the data of entry n of "data\anim.pck" (0-46).
    std::uint32_t EntryValue(int n) const { return m_entryValues.at(static_cast<std::size_t>(n)); }
    const std::vector<std::uint8_t>& EntryBlock(int n) const { return m_entryBlocks.at(static_cast<std::size_t>(n)); }
    std::uintptr_t TimerId() const { return m_timerId; }

    // Effects are handed to the draw system only while this is set (the EFFECT setting).
    int effectsOn = 1;

    // The longest WaitAll lets effects run, in milliseconds, should the draw system never end one.
    static constexpr unsigned kLongestWaitMs = 20000;

protected:
    bool OnCreate() override;
    void OnClose() override;
    void OnTimer(std::uintptr_t id) override;

private:
    bool LoadEntries();
    void DestroyFlaggedUnits();

    std::uintptr_t m_timerId = 0;
    std::array<std::uint32_t, kEntryCount> m_entryValues = {};
    std::array<std::vector<std::uint8_t>, kEntryCount> m_entryBlocks;
};

// The sound settings the animation window reads while a battle runs: the music's volume and
// switch, the effects' volume and switch, as the main window keeps them.
struct BattleSoundSettings {
    std::uint8_t* bgmVolume = nullptr;
    int* bgmOn = nullptr;
    std::uint8_t* seVolume = nullptr;
    int* seOn = nullptr;
};
// Made at the battle's set-up, freed at its teardown; nullptr between battles.
extern BattleSoundSettings* g_battleSoundSettings;
