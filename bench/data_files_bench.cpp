// Costs of the data-file layer: LZSS decoding, reading an LZSS file and opening a bundle entry
// through CPackFile, and fetching a message text near the end of a full-size message file, by
// the index and by decoding from the start as the game originally did.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "media/LzssDecoder.h"
#include "media/MessageText.h"
#include "media/MessageTextIndex.h"
#include "media/PackFile.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "tools/BundleWriter.h"
#include "tools/LzssEncoder.h"
#include "tools/MessageFileWriter.h"
#include "tools/SampleMessages.h"

namespace {

using tools::Bytes;

// 4 MB that compresses like the game's data: 8-bit picture rows (runs, gradients, rows that
// repeat the one above with small changes), Shift-JIS script text, and some noise.
const Bytes& GameLikeData() {
    static const Bytes data = [] {
        std::mt19937 rng(42);
        Bytes b;
        b.reserve(4u << 20);
        const std::string words[] = {"\x83\x41\x83\x43\x83\x65\x83\x80", "\x96\x82\x96\x40", "\x8d\x55\x8c\x82",
                                     "\x83\x5e\x81\x5b\x83\x93",         "$a1,2.",           "@\n"};
        while (b.size() < (4u << 20)) {
            switch (rng() % 4) {
                case 0: {  // a picture block of 64 rows of 128 pixels
                    std::vector<std::uint8_t> row(128);
                    for (auto& p : row) p = static_cast<std::uint8_t>(rng() % 6);
                    for (int y = 0; y < 64; ++y) {
                        for (int k = 0; k < 4; ++k) row[rng() % row.size()] = static_cast<std::uint8_t>(rng());
                        b.insert(b.end(), row.begin(), row.end());
                    }
                    break;
                }
                case 1:  // a gradient
                    for (int x = 0; x < 2048; ++x) b.push_back(static_cast<std::uint8_t>(x / 8));
                    break;
                case 2:  // script text
                    for (int w = 0; w < 400; ++w) {
                        const std::string& s = words[rng() % std::size(words)];
                        b.insert(b.end(), s.begin(), s.end());
                    }
                    break;
                default:  // noise
                    for (int i = 0; i < 512; ++i) b.push_back(static_cast<std::uint8_t>(rng()));
                    break;
            }
        }
        b.resize(4u << 20);
        return b;
    }();
    return data;
}

const Bytes& GameLikeStream() {
    static const Bytes stream = tools::LzssEncode(GameLikeData());
    return stream;
}

void BM_LzssDecode4MB(benchmark::State& state) {
    const Bytes& stream = GameLikeStream();
    Bytes out(GameLikeData().size());
    auto decoder = std::make_unique<CLzssDecoder>();
    for (auto _ : state) {
        decoder->Reset();
        const std::uint8_t* in = stream.data();
        const std::size_t n = decoder->Decode(in, stream.data() + stream.size(), out.data(), out.size());
        if (n != out.size()) state.SkipWithError("short decode");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
    state.counters["ratio"] = static_cast<double>(stream.size()) / static_cast<double>(out.size());
}
BENCHMARK(BM_LzssDecode4MB)->Unit(benchmark::kMillisecond);

// A throw-away install folder named in a throw-away settings store, removed at exit. The path
// is never destroyed, so the exit handler that removes the folder can still read it.
const std::filesystem::path& InstallRoot() {
    static const std::filesystem::path* root = new std::filesystem::path([] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vrx-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        const std::filesystem::path r = pattern;
        std::filesystem::create_directories(r / "settings");
        ::setenv("VRX_SETTINGS_DIR", (r / "settings").c_str(), 1);
        plat::SettingsStore::WriteString(plat::Hive::LocalMachine, SettingsKey, "HDD_INSTALL_PATH",
                                         (r / "game").string() + "/");
        plat::SettingsStore::WriteString(plat::Hive::LocalMachine, SettingsKey, "CD_INSTALL_PATH",
                                         (r / "game").string() + "/");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(InstallRoot(), ec);
        });
        return r;
    }());
    return *root;
}

void BM_PackFileReadLzss4MB(benchmark::State& state) {
    tools::WriteFileBytes(InstallRoot() / "game" / "data" / "big.sld", tools::LzssEncodeFile(GameLikeData()));
    Bytes out(64 * 1024);
    for (auto _ : state) {
        CPackFile f;
        if (!f.Open("data\\big.sld")) state.SkipWithError("open failed");
        std::size_t total = 0;
        while (const unsigned n = f.Read(out.data(), static_cast<unsigned>(out.size()))) total += n;
        if (total != GameLikeData().size()) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * GameLikeData().size()));
}
BENCHMARK(BM_PackFileReadLzss4MB)->Unit(benchmark::kMillisecond);

// Open through a bundle of 3,000 records, the name near the end (settings read twice, index scanned).
void BM_PackFileOpenBundleEntry(benchmark::State& state) {
    std::vector<tools::BundleEntry> entries;
    for (int i = 0; i < 3000; ++i) entries.push_back({"pic" + std::to_string(i) + ".bmp", Bytes(16, 1)});
    tools::WriteBundle(InstallRoot() / "game", "data", entries);
    for (auto _ : state) {
        CPackFile f;
        benchmark::DoNotOptimize(f.Open("data\\PIC2990.BMP"));
    }
}
BENCHMARK(BM_PackFileOpenBundleEntry)->Unit(benchmark::kMicrosecond);

const Bytes& FullMessageFile() {
    static const Bytes file = tools::BuildMessageFile(tools::SampleMessageTexts());
    return file;
}

void BM_MessageTextFromStart35990(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DecodeMessageTextFromStart(FullMessageFile(), 35990));
    state.counters["texts"] = static_cast<double>(tools::kSampleMessageCount);
}
BENCHMARK(BM_MessageTextFromStart35990)->Unit(benchmark::kMillisecond);

void BM_GetMessageText35990(benchmark::State& state) {
    tools::WriteFileBytes(InstallRoot() / "game" / "data" / "MESSAGE.dat", FullMessageFile());
    if (!LoadMessageFile()) state.SkipWithError("load failed");
    for (auto _ : state) benchmark::DoNotOptimize(GetMessageText(35990));
    FreeMessageFile();
}
BENCHMARK(BM_GetMessageText35990)->Unit(benchmark::kNanosecond);

void BM_LoadMessageFile(benchmark::State& state) {
    tools::WriteFileBytes(InstallRoot() / "game" / "data" / "MESSAGE.dat", FullMessageFile());
    for (auto _ : state) benchmark::DoNotOptimize(LoadMessageFile());
    FreeMessageFile();
}
BENCHMARK(BM_LoadMessageFile)->Unit(benchmark::kMillisecond);

}  // namespace
