// A small bundle and pack in the sample data set (data\archive.*).
#include "tools/FileRegistry.h"
#include "tools/SampleArchives.h"

static tools::RegisterSample reg("archives",
                                 [](const std::filesystem::path& root) { tools::WriteSampleArchives(root); });
