// Sample pictures: see tools/SamplePictures.h.
#include <filesystem>

#include "tools/FileRegistry.h"
#include "tools/SamplePictures.h"

namespace {

// Registers the writer during static initialisation, so that main finds it among the sample
// writers.
static tools::RegisterSample reg("pictures",
                                 [](const std::filesystem::path& root) { tools::WriteSamplePictures(root); });

}  // namespace
