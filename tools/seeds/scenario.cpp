// Seeds of scenario_data_fuzz (initial data files of the right size and cut short) and of
// event_messages_fuzz (an event byte, then an event message text).
#include <string>

#include "tools/FileRegistry.h"
#include "tools/SampleScenarioTexts.h"

namespace {

constexpr std::size_t kInitDataSize = 88720;

tools::Bytes Marked(std::size_t size, std::uint8_t first) {
    tools::Bytes bytes(size, 0);
    if (!bytes.empty()) bytes[0] = first;
    // Puts a 3 in the second byte of every third 328-byte row, from row 1 (offset 2633) to row 34
    // (offset 13457). The size test stops the loop before it writes past a smaller buffer.
    for (std::size_t row = 1; row <= 34 && 2304 + row * 328 + 1 < size; row += 3) bytes[2304 + row * 328 + 1] = 3;
    return bytes;
}

// The event goes in front as one raw byte, not as digits: 0x11 is a single byte of value 17.
std::string EventSeed(char event, const std::string& text) { return std::string(1, event) + text; }

}  // namespace

static tools::RegisterSeeds reg("scenario", [](const std::filesystem::path& root) {
    const auto data = root / "scenario_data_fuzz";
    tools::WriteFileBytes(data / "story", Marked(kInitDataSize, 0));
    tools::WriteFileBytes(data / "free_action", Marked(kInitDataSize, 1));
    // One byte under the full size, and below eight bytes over it, to reach both sides of a size
    // check.
    tools::WriteFileBytes(data / "short", Marked(kInitDataSize - 1, 0));
    tools::WriteFileBytes(data / "long", Marked(kInitDataSize + 8, 0));

    const auto events = root / "event_messages_fuzz";
    const std::string fixture =
        "# comment\nT2\ncmd_p,0,20,other\n\nT1\n,5,10,\n  # inside\ncmd_k,0,11,\xDA\xD0\nT2,0,12,\n"
        "s_mem_p,0,13,\n\nT3\n\nt4\n,7,40,four\nl_mem_k,0,41,\n";
    tools::WriteFileBytes(events / "fixture", EventSeed(1, fixture));
    tools::WriteFileBytes(events / "unit", EventSeed(0x11, "T1\ncmd_k,0,1,\ncmd_p,0,2,name56789,1\n"));
    // 300 does not fit a byte and 99999999999 does not fit 32 bits; the text ends in 0x1A, the DOS
    // end-of-file character.
    tools::WriteFileBytes(events / "errors", EventSeed(1, "T1\nboss,0,1,\n,300,2,\n,5,3,n,4\n,5,99999999999,\n\x1A"));
    for (int scenario : tools::kSampleEventScenarios) {
        tools::WriteFileBytes(events / ("sample" + std::to_string(scenario)),
                              EventSeed(2, tools::SampleEventMessageFile(scenario)));
    }
});
