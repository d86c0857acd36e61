// Seeds of lzss_fuzz: LZSS files of texts, runs, zeros (references into the prefilled ring) and
// noise, one cut short.
#include <random>

#include "tools/FileRegistry.h"
#include "tools/LzssEncoder.h"

static tools::RegisterSeeds reg("lzss", [](const std::filesystem::path& root) {
    const auto dir = root / "lzss_fuzz";
    const std::string text = "MapAttribute3\r\n0 0 0 1 1 1 2 2 2\r\nMapAttribute3\r\n";
    tools::Bytes runs;
    // Runs of 37 equal bytes step through 0 to 4, so the whole pattern repeats every 185 bytes and
    // offers matches at short and long distances.
    for (int i = 0; i < 2000; ++i) runs.push_back(static_cast<std::uint8_t>((i / 37) % 5));
    // A fixed seed gives the same noise on every run; such bytes hold few repeats to refer back
    // to.
    std::mt19937 rng(1);
    tools::Bytes noise(600);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());

    tools::WriteFileBytes(dir / "text", tools::LzssEncodeFile(tools::Bytes(text.begin(), text.end())));
    tools::WriteFileBytes(dir / "runs", tools::LzssEncodeFile(runs));
    tools::WriteFileBytes(dir / "zeros", tools::LzssEncodeFile(tools::Bytes(300, 0)));
    tools::WriteFileBytes(dir / "noise", tools::LzssEncodeFile(noise));
    tools::Bytes cut = tools::LzssEncodeFile(runs);
    // Half of the encoded bytes are dropped, so the input ends before the 2,000 bytes are
    // complete.
    cut.resize(cut.size() / 2);
    tools::WriteFileBytes(dir / "cut", cut);
    tools::WriteFileBytes(dir / "empty", tools::LzssEncodeFile({}));
});
