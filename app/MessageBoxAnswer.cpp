#include "app/MessageBoxAnswer.h"

#include <vector>

namespace {

struct Wait {
    int layer;
    bool giveBack;  // something below waits on the answer, or an answer is held for it
    int below;      // what to leave in the answer when this box closes
};

std::vector<Wait> g_waits;  // innermost last; main thread only

}  // namespace

void BeginBoxWait(int& answer, int layer) {
    g_waits.push_back({layer, answer == kNoAnswer, answer});
    answer = kNoAnswer;
}

int EndBoxWait(int& answer) {
    const int own = answer;
    if (g_waits.empty()) return own;
    const Wait w = g_waits.back();
    g_waits.pop_back();
    if (w.giveBack) answer = w.below;
    return own;
}

void AnswerLayer(int& answer, int layer, int value) {
    for (Wait& w : g_waits) {
        if (w.layer > layer) {
            w.giveBack = true;
            w.below = value;
            return;
        }
    }
    answer = value;
}

int WaitingBoxCount() { return static_cast<int>(g_waits.size()); }
