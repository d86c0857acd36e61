// The effects the game plays on cells: each id 0..247 belongs to one family of our own
// animations (blast, flash, sparkle, smoke, beam) with a fixed length in ticks. An effect ages
// by the game's 60 Hz ticks and by the monotonic clock, whichever has gone further, so a wait
// that asks whether effects run sees them end even when no tick or frame comes.
#pragma once

#include <cstdint>
#include <vector>

namespace draw {

enum class EffectFamily : std::uint8_t { Blast, Flash, Sparkle, Smoke, Beam };

struct Effect {
    std::uint16_t key = 0;    // column | row << 8
    std::uint8_t height = 0;  // in height steps
    int id = 0;
    std::uint32_t addTick = 0;
    std::uint64_t addMs = 0;
    int delay = 0;  // ticks before it starts
    float scale = 1;
};

class EffectQueue {
public:
    static constexpr int kMaxDelay = 600;  // ten seconds: a wait on effects stays bounded
    static constexpr std::size_t kMaxQueued = 1024;

    static EffectFamily Family(int id);
    // Ticks an effect of that id lasts once started.
    static int Length(int id);
    // Ticks since the effect started (negative while it waits for its delay).
    static float Age(const Effect& e, std::uint32_t tick, std::uint64_t nowMs);

    // False for an id outside 0..247 or a full queue. The delay is cut to 0..kMaxDelay and the
    // scale to 0.1..8 (1 when not a number).
    bool Add(std::uint16_t key, std::uint8_t height, int id, int delay, float scale, std::uint32_t tick,
             std::uint64_t nowMs);
    // Drops the effects that have ended; true when any is left (waiting or playing).
    bool Prune(std::uint32_t tick, std::uint64_t nowMs);
    bool Empty() const { return m_effects.empty(); }
    const std::vector<Effect>& Effects() const { return m_effects; }
    void Clear() { m_effects.clear(); }

private:
    std::vector<Effect> m_effects;
};

}  // namespace draw
