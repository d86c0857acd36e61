// Registry of generated-file writers for the sample-data and fuzz-seed programs. Each writer
// registers itself from its own source file, so adding a format touches no shared list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

using Bytes = std::vector<std::uint8_t>;
// Writes its files below the given root folder; throws std::runtime_error on failure.
using FileWriter = std::function<void(const std::filesystem::path& root)>;

struct NamedWriter {
    std::string name;
    FileWriter write;
};

std::vector<NamedWriter>& SampleWriters();
std::vector<NamedWriter>& SeedWriters();

struct RegisterSample {
    RegisterSample(std::string name, FileWriter w) { SampleWriters().push_back({std::move(name), std::move(w)}); }
};
struct RegisterSeeds {
    RegisterSeeds(std::string name, FileWriter w) { SeedWriters().push_back({std::move(name), std::move(w)}); }
};

// Writes a whole file, creating its folders; throws std::runtime_error on failure.
void WriteFileBytes(const std::filesystem::path& path, const Bytes& data);
void WriteFileBytes(const std::filesystem::path& path, std::string_view data);

// Runs every writer of the list into root, in name order so the output never depends on link order.
// Returns the process exit status: 0 when all succeeded.
int RunWriters(std::vector<NamedWriter>& writers, const std::filesystem::path& root);

}  // namespace tools
