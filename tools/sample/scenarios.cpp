// The event message files "data\M%02d_mes.txt" of the sample scenarios.
#include "tools/FileRegistry.h"
#include "tools/SampleScenarioTexts.h"

static tools::RegisterSample reg("scenarios", [](const std::filesystem::path& root) {
    for (int scenario : tools::kSampleEventScenarios) {
        const std::string name = "M" + std::string(scenario < 10 ? "0" : "") + std::to_string(scenario) + "_mes.txt";
        tools::WriteFileBytes(root / "data" / name, tools::SampleEventMessageFile(scenario));
    }
});
