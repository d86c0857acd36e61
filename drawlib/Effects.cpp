/*
 * Sorts effects into families by id and keeps the queue of those waiting or playing. Add stamps an
 * effect with both the tick and the clock, Age takes the larger of the two elapsed times less the
 * delay, and Prune drops an effect once that age reaches its family's Length.
 */
#include "drawlib/Effects.h"

#include <algorithm>
#include <cmath>

#include "drawlib/DrawInterface.h"

namespace draw {

EffectFamily EffectQueue::Family(int id) {
    if (id < 50) return EffectFamily::Blast;
    if (id < 100) return EffectFamily::Flash;
    if (id < 150) return EffectFamily::Sparkle;
    if (id < 200) return EffectFamily::Smoke;
    return EffectFamily::Beam;
}

int EffectQueue::Length(int id) {
    switch (Family(id)) {
        case EffectFamily::Blast: return 36;
        case EffectFamily::Flash: return 24;
        case EffectFamily::Sparkle: return 48;
        case EffectFamily::Smoke: return 60;
        case EffectFamily::Beam: return 40;
    }
    return 36;
}

float EffectQueue::Age(const Effect& e, std::uint32_t tick, std::uint64_t nowMs) {
    const std::uint32_t byTicks = tick - e.addTick;  // the game's ticks only grow; a wrap counts as old
    // A clock reading before the stamp counts as no time passed; the unsigned difference would
    // otherwise be huge and end the effect at once.
    const std::uint64_t ms = nowMs >= e.addMs ? nowMs - e.addMs : 0;
    // Milliseconds to 60 Hz ticks: 500 ms give 30, so a Flash (24 ticks) without delay has ended
    // by then.
    const double byClock = static_cast<double>(ms) * 60.0 / 1000.0;
    return static_cast<float>(std::max(static_cast<double>(byTicks), byClock) - e.delay);
}

bool EffectQueue::Add(std::uint16_t key, std::uint8_t height, int id, int delay, float scale, std::uint32_t tick,
                      std::uint64_t nowMs) {
    if (id < 0 || id >= kEffectCount || m_effects.size() >= kMaxQueued) return false;
    Effect e;
    e.key = key;
    e.height = height;
    e.id = id;
    e.addTick = tick;
    e.addMs = nowMs;
    e.delay = std::clamp(delay, 0, kMaxDelay);
    // Infinity also becomes 1 rather than 8.
    e.scale = std::isfinite(scale) ? std::clamp(scale, 0.1f, 8.0f) : 1.0f;
    m_effects.push_back(e);
    return true;
}

bool EffectQueue::Prune(std::uint32_t tick, std::uint64_t nowMs) {
    std::erase_if(m_effects, [&](const Effect& e) { return Age(e, tick, nowMs) >= static_cast<float>(Length(e.id)); });
    return !m_effects.empty();
}

}  // namespace draw
