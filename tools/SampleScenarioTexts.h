// The spoken lines of the sample scenarios 3 (the drill) and 4 (the raid): their event message
// files "data\M%02d_mes.txt" and the message-file texts those files name. Both come from one
// table, so a line's speaker, its text number and its text always agree.
#pragma once

#include <string>
#include <vector>

namespace tools {

// The scenarios that have sample event messages.
inline constexpr int kSampleEventScenarios[] = {3, 4};

// The event message file of a sample scenario in CP932; "" for another scenario.
std::string SampleEventMessageFile(int scenario);

// Writes the sample scenarios' lines into the message texts (text 0 first): number
// 150 + 256 x scenario + text number + speaker offset, for every offset a role word can give.
void AddSampleScenarioTexts(std::vector<std::string>& texts);

}  // namespace tools
