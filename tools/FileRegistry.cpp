/*
 * Keeps the two lists of writers, runs them and puts whole files on disk. Registration objects
 * append to the lists, and RunWriters later sorts one in place and calls its writers in turn.
 */
#include "tools/FileRegistry.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace tools {

std::vector<NamedWriter>& SampleWriters() {
    // Built on the first call, so static registration objects in other source files can use it
    // whatever order they are initialised in.
    static std::vector<NamedWriter> list;
    return list;
}

std::vector<NamedWriter>& SeedWriters() {
    static std::vector<NamedWriter> list;
    return list;
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view data) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    // Tested after close, so a failure while flushing buffered bytes is caught too.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteFileBytes(const std::filesystem::path& path, const Bytes& data) {
    WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

int RunWriters(std::vector<NamedWriter>& writers, const std::filesystem::path& root) {
    std::sort(writers.begin(), writers.end(),
              [](const NamedWriter& a, const NamedWriter& b) { return a.name < b.name; });
    int status = 0;
    // A writer that throws is reported and the rest still run, but the status stays 1.
    for (const auto& w : writers) {
        try {
            w.write(root);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", w.name.c_str(), e.what());
            status = 1;
        }
    }
    return status;
}

}  // namespace tools
