// The input is a scenario's event message text, the first byte naming the event to play. The
// player shows every line of the block and never reads outside the text: every window it opens
// has a name plate of at most seven whole characters and a face row inside the character table,
// and it shows at most one window per line read plus its notices.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "battle/rules/UnitTables.h"
#include "campaign/EventMessages.h"
#include "campaign/ScenarioData.h"
#include "campaign/tables/CampaignState.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SquadTable.h"
#include "platform/SjisNames.h"
#include "tests/campaign/FakeScenarioHost.h"

namespace {

bool WholeCharacters(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (plat::IsSjisLead(static_cast<unsigned char>(s[i])) && ++i >= s.size()) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 64 * 1024) return 0;
    static scenariotest::FakeScenarioHost host;
    host.onMap = {{1, 1}, {4, 1}};
    CurrentScenario = 3;
    SquadTable[1].members = {1, 4};
    BattleUnitTable[1].knight = 1;
    BattleUnitTable[4].knight = data[0];
    SetScenarioMessageText(std::span<const std::uint8_t>(data + 1, size - 1));

    const int event = data[0] & 0x0F;
    const std::string extra[] = {"%s", "x"};
    const int result = (data[0] & 0x10) ? PlayEventMessages(event, 0, &BattleUnitTable[4], extra)
                                        : PlayEventMessages(event, data[0] >> 5, nullptr);
    const std::size_t lines = static_cast<std::size_t>(std::count(data + 1, data + size, '\n')) + 1;
    if (host.messages.size() > 2 * lines + 1) std::abort();
    if (host.messages.empty()) std::abort();  // at least the notice that the event is not there
    if (result != 1) std::abort();            // the fake's every window answers 1
    for (const scenariotest::ShownMessage& m : host.messages) {
        if (m.name.size() > 7 || !WholeCharacters(m.name)) std::abort();
        if (m.character < 0 || static_cast<std::size_t>(m.character) >= kCharacterRows) std::abort();
    }
    FreeScenarioMessages();
    // What the input showed is not kept from one input to the next.
    host.ClearRecords();
    return 0;
}
