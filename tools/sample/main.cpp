// vrx_sampledata FOLDER: writes the small sample data set (data, wave, bgm, initdata) the game
// and the integration tests run on.
#include <cstdio>
#include <filesystem>

#include "tools/FileRegistry.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code ec;
    for (const char* sub : {"data", "wave", "bgm", "initdata"}) {
        std::filesystem::create_directories(root / sub, ec);
        if (ec) {
            std::fprintf(stderr, "cannot create %s: %s\n", (root / sub).c_str(), ec.message().c_str());
            return 1;
        }
    }
    return tools::RunWriters(tools::SampleWriters(), root);
}
