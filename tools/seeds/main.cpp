// vrx_fuzzseeds FOLDER: writes FOLDER/<target>/... seed inputs for each fuzz target.
#include <cstdio>
#include <filesystem>

#include "tools/FileRegistry.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    return tools::RunWriters(tools::SeedWriters(), argv[1]);
}
