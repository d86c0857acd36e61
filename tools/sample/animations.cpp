// The effect animations of the sample data set (data\anim.pck).
#include "tools/FileRegistry.h"
#include "tools/SampleAnimations.h"

static tools::RegisterSample reg("animations", [](const std::filesystem::path& root) {
    tools::WriteFileBytes(root / "data" / "anim.pck", tools::SampleAnimationPack());
});
