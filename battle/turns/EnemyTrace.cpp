/*
 * Holds a single sink in a function-local static, built at first use, and passes trace lines to
 * it.
 */
#include "battle/turns/EnemyTrace.h"

#include <utility>

namespace {

EnemyTraceSink& Sink() {
    static EnemyTraceSink sink;
    return sink;
}

}  // namespace

EnemyTraceSink SetEnemyTraceSink(EnemyTraceSink sink) { return std::exchange(Sink(), std::move(sink)); }

bool EnemyTraceOn() { return static_cast<bool>(Sink()); }

void EnemyTrace(const std::string& line) {
    if (Sink()) Sink()(line);
}
