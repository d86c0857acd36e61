// Small pictures with known pixels for the picture tests, and raw pixel access that does not
// go through the code under test's own readers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "media/Dib.h"
#include "media/DibStream.h"

namespace dibtest {

inline std::unique_ptr<CDib> Make(int w, int h, int bits, int greenBits = 0) {
    auto d = std::make_unique<CDib>();
    if (!d->Create(w, h, bits, greenBits)) return nullptr;
    return d;
}

// The raw value of a pixel, y from the top: the index (8), the 16-bit word (16), 0xRRGGBB (24)
// or 0xAARRGGBB (32).
inline std::uint32_t Get(const CDib& d, int x, int y) {
    const std::uint8_t* row = d.GetRow(y);
    const int b = d.GetBitCount() / 8;
    const std::uint8_t* p = row + static_cast<std::size_t>(x) * b;
    std::uint32_t v = 0;
    for (int i = b - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

inline void Set(CDib& d, int x, int y, std::uint32_t v) {
    std::uint8_t* p = d.GetRow(y) + static_cast<std::size_t>(x) * (d.GetBitCount() / 8);
    for (int i = 0; i < d.GetBitCount() / 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void Fill(CDib& d, std::uint32_t v) {
    for (int y = 0; y < d.GetHeight(); ++y)
        for (int x = 0; x < d.GetWidth(); ++x) Set(d, x, y, v);
}

// Every byte of the pixel memory, padding included, to a position-dependent value.
inline void FillPattern(CDib& d) {
    std::uint8_t* p = d.GetBits();
    for (std::size_t i = 0; i < d.GetImageBytes(); ++i) p[i] = static_cast<std::uint8_t>(i * 7 + 3);
}

inline std::vector<std::uint8_t> Snapshot(const CDib& d) {
    return std::vector<std::uint8_t>(d.GetBits(), d.GetBits() + d.GetImageBytes());
}

// Sets colour-table entry i of an 8-bit picture from 0x00RRGGBB.
inline void SetColor(CDib& d, int i, std::uint32_t rgb) {
    std::uint8_t* e = d.GetColorTable() + i * 4;
    e[0] = static_cast<std::uint8_t>(rgb);
    e[1] = static_cast<std::uint8_t>(rgb >> 8);
    e[2] = static_cast<std::uint8_t>(rgb >> 16);
}

inline int LoadBytes(CDib& d, const std::vector<std::uint8_t>& bytes, std::string_view name) {
    DibMemoryStream s(bytes.data(), bytes.size());
    return d.LoadFrom(s, name);
}

// The shared public test corpora: the folder $VRX_CORPORA names when it is set, else
// "shared/corpora" beside the checkout; empty when that folder is not there.
inline std::filesystem::path CorpusRoot() {
    const char* env = std::getenv("VRX_CORPORA");
    const std::filesystem::path p =
        env && *env ? std::filesystem::path(env)
                    : std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "shared" / "corpora";
    std::error_code ec;
    return std::filesystem::is_directory(p, ec) ? std::filesystem::weakly_canonical(p) : std::filesystem::path();
}

// A CI run: the variable CI set to anything but empty, "0" or "false".
inline bool UnderCi() {
    const char* ci = std::getenv("CI");
    if (ci == nullptr) return false;
    const std::string_view v(ci);
    return !(v.empty() || v == "0" || v == "false" || v == "FALSE" || v == "False");
}

// Ends a test whose corpus folder `root` is missing: a skip on a developer's machine, a failure
// under CI, where a green run must mean the corpora were read.
#define VRX_REQUIRE_CORPUS(root)                                                                      \
    do {                                                                                              \
        if ((root).empty()) {                                                                         \
            if (dibtest::UnderCi()) GTEST_FAIL() << "corpora not found (set VRX_CORPORA); CI is set"; \
            GTEST_SKIP() << "corpora not found beside the checkout (set VRX_CORPORA)";                \
        }                                                                                             \
    } while (0)

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace dibtest
