/*
 * Keeps the one table of replaceable turn handlers and the helpers that word and ask the turn's
 * questions, using the standard message window when no question handler is set.
 */
#include "battle/turns/PlayerTurnServices.h"

#include <cstdio>

#include "app/GuiRequests.h"

namespace {

// The standard yes/no question: kind 4, character 16, default position, no speaker.
constexpr int kAskYesNo = 4;
constexpr int kAskCharacter = 16;
constexpr int kDefaultPosition = -1;

// "APが足りません 不足AP( %d )@$c"
constexpr char kTextShortAp[] =
    "\x41\x50\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x20\x95\x73\x91\xab\x41\x50\x28\x20\x25\x64\x20\x29\x40"
    "\x24\x63";

}  // namespace

PlayerTurnServices& ThePlayerTurnServices() {
    // Built on the first call, so code filling entries during start-up finds it constructed.
    static PlayerTurnServices services;
    return services;
}

namespace playerturn {

int Ask(const std::string& text) {
    const PlayerTurnServices& s = ThePlayerTurnServices();
    if (s.ask) return s.ask(text);
    return ShowMessageWindow(text.c_str(), kAskYesNo, kAskCharacter, kDefaultPosition, "");
}

// Text beyond 255 bytes is cut off; a format with one number ignores b.
std::string Format(const char* format, int a, int b) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

void NoticeShortAp(int missing) { ShowNotice(Format(kTextShortAp, missing).c_str()); }

}  // namespace playerturn
