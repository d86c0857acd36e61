// data\MESSAGE.dat of the sample data set.
#include "tools/FileRegistry.h"
#include "tools/SampleMessages.h"

static tools::RegisterSample reg("messages",
                                 [](const std::filesystem::path& root) { tools::WriteSampleMessages(root); });
