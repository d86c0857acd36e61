#include "media/PackFileNames.h"

#include <cstring>

#include "media/PackFileFormat.h"
#include "platform/PathResolve.h"
#include "platform/SjisNames.h"

namespace packnames {
namespace {

// Index of the last '/' of an already slashed name; lead bytes are skipped so a trail byte is
// never taken for anything (CP932 trail bytes are never '/', but '.' checks use this walk too).
std::size_t LastSlash(std::string_view s) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (plat::IsSjisLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
            ++i;
            continue;
        }
        if (s[i] == '/') last = i;
    }
    return last;
}

// Index of the dot that starts the extension of the last part, if any.
std::size_t ExtensionDot(std::string_view s) {
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (plat::IsSjisLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
            ++i;
            continue;
        }
        if (s[i] == '/') dot = std::string_view::npos;
        if (s[i] == '.') dot = i;
    }
    return dot;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) { return plat::SameNameIgnoringCase(a, b); }

bool HasExtension(std::string_view path, std::string_view ext) {
    const std::string slashed = plat::ToSlashes(path);
    const std::size_t dot = ExtensionDot(slashed);
    if (dot == std::string_view::npos) return false;
    return SameName(std::string_view(slashed).substr(dot), ext);
}

bool IsSafeGameName(std::string_view path) {
    // A NUL would end the name early on its way to the file system.
    if (path.find('\0') != std::string_view::npos) return false;
    const std::string slashed = plat::ToSlashes(path);
    if (slashed.empty() || slashed.front() == '/') return false;
    std::size_t start = 0;
    while (start <= slashed.size()) {
        std::size_t end = slashed.find('/', start);
        if (end == std::string::npos) end = slashed.size();
        if (std::string_view(slashed).substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

SplitName SplitGamePath(std::string_view path) {
    const std::string slashed = plat::ToSlashes(path);
    const std::size_t slash = LastSlash(slashed);
    if (slash == std::string::npos) return {"", slashed};
    return {slashed.substr(0, slash), slashed.substr(slash + 1)};
}

std::string BundleBase(std::string_view folder) {
    std::string base(folder);
    const std::size_t dot = ExtensionDot(base);
    if (dot != std::string::npos) base.resize(dot);
    return base;
}

std::optional<BundleRecord> FindBundleRecord(std::span<const std::uint8_t> index, std::string_view name) {
    const std::size_t count = index.size() / packfmt::kBundleRecordSize;
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint8_t* rec = index.data() + n * packfmt::kBundleRecordSize;
        const char* field = reinterpret_cast<const char*>(rec);
        const std::string_view recordName(field, ::strnlen(field, packfmt::kBundleNameSize));
        if (!SameName(recordName, name)) continue;
        return BundleRecord{n, le::Get32(rec + 16), le::Get32(rec + 20)};
    }
    return std::nullopt;
}

}  // namespace packnames
