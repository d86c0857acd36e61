// Sample pictures of the battle's panels: see tools/SampleBattlePanels.h. The portraits are the
// machines of the master table, each under its picture number.
#include <filesystem>
#include <vector>

#include "party/tables/MachineTable.h"
#include "party/tables/NameTables.h"
#include "tools/FileRegistry.h"
#include "tools/SampleBattlePanels.h"

namespace {

void WriteBattlePanels(const std::filesystem::path& root) {
    std::vector<tools::PanelPortrait> portraits;
    for (const MachineRecord& m : MachineTable)
        if (m.picture != 0)
            portraits.push_back({m.picture, MachineName(m.nameIndex), m.moveClass == 3 || m.moveClass == 4});
    tools::WriteSampleBattlePanels(root, portraits);
}

static tools::RegisterSample reg("battle panels", &WriteBattlePanels);

}  // namespace
