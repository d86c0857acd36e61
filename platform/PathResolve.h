// Game file names ("data\map01.atr", "DATA\Map01.ATR") on a file system that uses '/' and
// tells letter case apart.
//
// Names are CP932 bytes: the second byte of a two-byte character may be 0x5C ('\') or look like
// an ASCII letter, so it is never taken for a separator and always compared exactly. ASCII
// letters match in either case. "." parts and doubled separators are skipped; ".." goes back one
// part (by name, not through a symbolic link), and may leave the base folder like it may on the
// original system. Where several entries match a part, the exact spelling is tried first, then
// the others in byte order, and the first that leads to an existing entry wins; so a lookup never
// depends on the order a folder lists its entries in, and "Both/x" and "both/y" are both found.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// '\' -> '/', and a leading "./" (or ".\") dropped: ".\data\map01.atr" -> "data/map01.atr".
std::string ToSlashes(std::string_view gameName);

// The existing file or folder below `base` that the game name means; nullopt when some part does
// not exist (or a part before the last is not a folder) and for an empty name. An absolute name
// ("/..." or "\...") is looked up from "/" instead of `base`.
std::optional<std::filesystem::path> ResolveExisting(std::string_view gameName,
                                                     const std::filesystem::path& base = ".");

// The path to write a game file to: existing folders matched as above, missing folders kept as
// spelled (the caller creates them if it wants), the last part matched to an existing file of
// another case if there is one, else kept as given. An empty name gives `base`.
std::filesystem::path ResolveForWrite(std::string_view gameName, const std::filesystem::path& base = ".");

// An install folder as the game stores it (".\", "..\game\", "C:\Games\VRX\") as a path:
// separators converted, "." and ".." parts folded, a trailing separator dropped; an empty text
// gives ".". A drive letter means nothing here and is not guessed at: "C:\Games\" becomes the
// relative path "C:/Games", which simply will not exist unless someone made such a folder.
std::filesystem::path ToNativeFolder(std::string_view winFolder);

}  // namespace plat
