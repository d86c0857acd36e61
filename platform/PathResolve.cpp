#include "platform/PathResolve.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/SjisNames.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// '\' -> '/' outside two-byte characters.
std::string BackslashesToSlashes(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (IsSjisLead(static_cast<unsigned char>(c)) && i + 1 < name.size()) {
            out += c;
            out += name[++i];
        } else {
            out += c == '\\' ? '/' : c;
        }
    }
    return out;
}

// Parts between slashes; empty and "." parts dropped, ".." kept.
std::vector<std::string> SplitParts(std::string_view slashed) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= slashed.size()) {
        std::size_t end = slashed.find('/', start);
        if (end == std::string_view::npos) end = slashed.size();
        const std::string_view part = slashed.substr(start, end - start);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

using Fits = bool (*)(const fs::file_status&);

bool IsFolder(const fs::file_status& st) { return fs::is_directory(st); }
bool IsAnything(const fs::file_status& st) { return fs::exists(st); }
bool IsNotFolder(const fs::file_status& st) { return fs::exists(st) && !fs::is_directory(st); }

bool Satisfies(const fs::path& p, Fits fits) {
    std::error_code ec;
    return fits(fs::status(p, ec));
}

// Entries of `folder` that differ from `part` only by case (the exact spelling left out) and
// satisfy `fits`, smallest name first.
std::vector<fs::path> OtherCases(const fs::path& folder, const std::string& part, Fits fits) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name == part || !SameNameIgnoringCase(name, part)) continue;
        std::error_code statusError;
        if (fits(it->status(statusError))) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    std::vector<fs::path> paths;
    for (const auto& n : names) paths.push_back(folder / n);
    return paths;
}

// The exact spelling if it satisfies `fits`, else the smallest other case.
std::optional<fs::path> FirstMatch(const fs::path& folder, const std::string& part, Fits fits) {
    fs::path exact = folder / part;
    if (Satisfies(exact, fits)) return exact;
    auto others = OtherCases(folder, part, fits);
    if (others.empty()) return std::nullopt;
    return others.front();
}

// A name split into parts, and the folder it starts from.
struct Start {
    Start(std::string_view gameName, const fs::path& base) {
        const std::string slashed = ToSlashes(gameName);
        absolute = !slashed.empty() && slashed.front() == '/';
        folder = absolute ? fs::path("/") : base;
        parts = SplitParts(slashed);
    }

    fs::path folder;
    bool absolute = false;
    std::vector<std::string> parts;
};

// A point on the way: the path so far and how many parts lie below the start folder.
struct Position {
    fs::path path;
    std::size_t depth = 0;
};

// ".." takes back the last part added; above the start it is kept as a real "..", except at
// "/", which is its own parent.
Position Up(const Position& at, bool absolute) {
    if (at.depth > 0) return {at.path.parent_path(), at.depth - 1};
    if (absolute) return at;
    return {at.path / "..", 0};
}

// Depth-first over the folders that match each part, the exact spelling first, so a file in
// "both/" is found even when "Both/" exists as well. `lastFits` says what the last part may be.
std::optional<fs::path> Search(const Start& start, Position at, std::size_t i, Fits lastFits) {
    const auto& parts = start.parts;
    for (; i < parts.size() && parts[i] == ".."; ++i) at = Up(at, start.absolute);
    if (i == parts.size()) {
        // Ending in ".." (or naming the start itself) still has to name a folder that exists.
        if (!Satisfies(at.path.empty() ? fs::path(".") : at.path, IsFolder)) return std::nullopt;
        return at.path;
    }
    // Anything but the last part has to be a folder to go on.
    const bool last = i + 1 == parts.size();
    const Fits fits = last ? lastFits : IsFolder;
    auto tryEntry = [&](const fs::path& entry) -> std::optional<fs::path> {
        if (last) return entry;
        return Search(start, {entry, at.depth + 1}, i + 1, lastFits);
    };
    const fs::path exact = at.path / parts[i];
    if (Satisfies(exact, fits)) {
        if (auto found = tryEntry(exact)) return found;
    }
    // Only now list the folder: most names are spelled right.
    for (const auto& entry : OtherCases(at.path, parts[i], fits)) {
        if (auto found = tryEntry(entry)) return found;
    }
    return std::nullopt;
}

}  // namespace

std::string ToSlashes(std::string_view gameName) {
    std::string slashed = BackslashesToSlashes(gameName);
    if (slashed.starts_with("./")) slashed.erase(0, 2);
    return slashed;
}

std::optional<std::filesystem::path> ResolveExisting(std::string_view gameName, const std::filesystem::path& base) {
    if (gameName.empty()) return std::nullopt;
    const Start start(gameName, base);
    return Search(start, {start.folder, 0}, 0, IsAnything);
}

std::filesystem::path ResolveForWrite(std::string_view gameName, const std::filesystem::path& base) {
    const Start start(gameName, base);
    // A file that exists under any spelling is the one to replace.
    if (!start.parts.empty()) {
        if (auto existing = Search(start, {start.folder, 0}, 0, IsNotFolder)) return *existing;
    }
    // Else the first matching folder at each level; below a missing one nothing can match, so the
    // rest is kept as spelled.
    Position at{start.folder, 0};
    std::size_t existingDepth = 0;
    for (std::size_t i = 0; i < start.parts.size(); ++i) {
        const std::string& part = start.parts[i];
        if (part == "..") {
            at = Up(at, start.absolute);
            existingDepth = std::min(existingDepth, at.depth);
            continue;
        }
        const bool last = i + 1 == start.parts.size();
        std::optional<fs::path> found;
        if (existingDepth == at.depth) found = FirstMatch(at.path, part, last ? IsNotFolder : IsFolder);
        at = {found ? *found : at.path / part, at.depth + 1};
        if (found) existingDepth = at.depth;
    }
    return at.path;
}

std::filesystem::path ToNativeFolder(std::string_view winFolder) {
    const std::string slashed = BackslashesToSlashes(winFolder);
    if (slashed.empty()) return ".";
    fs::path folder = fs::path(slashed).lexically_normal();
    // "data/" -> "data"; the root stays "/".
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace plat
