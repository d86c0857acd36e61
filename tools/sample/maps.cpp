// The tactical maps of the sample data set (data\map%02d.atr and .btm).
#include "tools/FileRegistry.h"
#include "tools/SampleMaps.h"

static tools::RegisterSample reg("maps",
                                 [](const std::filesystem::path& root) { tools::WriteSampleTacticalMaps(root); });
