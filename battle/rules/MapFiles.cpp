/*
 * A map is read into a scratch TacticalMap: the attribute file comes first, because its size bytes
 * allocate the arrays that the obstacle records are then written into. A failed check in either
 * reader shows its box and passes 0 up, and the caller's map is replaced in one move after both
 * readers have succeeded.
 */
#include "battle/rules/MapFiles.h"

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "media/PackTextFile.h"
#include "platform/MessageBox.h"

namespace {

// The number is padded to two digits, so map 7 with "atr" gives data\map07.atr.
std::string MapFileName(int n, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof(name), "data\\map%02d.%s", n, extension);
    return name;
}

// Returns 0 so that a failed check can show its box and leave the reader in one statement.
int Refuse(const char* text) {
    plat::MessageBox(0, text, nullptr, plat::MB_OK);
    return 0;
}

// Reads exactly count bytes into out; false when the file ends first.
bool ReadExactly(CPackFile& file, std::uint8_t* out, std::size_t count) {
    // Read may deliver fewer bytes than asked for, so the rest is requested again from out + done
    // until the count is full.
    std::size_t done = 0;
    while (done < count) {
        const unsigned n = file.Read(out + done, static_cast<unsigned>(count - done));
        if (n == 0) return false;
        done += n;
    }
    return true;
}

// Heights and kinds of the attribute file into `map` (already sized by the file's W and H).
int ReadAttributeFile(TacticalMap& map, int n) {
    CPackTextFile file;
    if (!file.Open(AttributeFileName(n))) return Refuse(kTextAttributeNotFound);
    if (file.ReadLine() != kAttributeHeader) return Refuse(kTextNotAttributeFile);
    std::uint8_t size[2];
    if (!ReadExactly(file, size, 2)) return Refuse(kTextAttributeBroken);
    map.Allocate(size[0], size[1]);
    // Allocate leaves the map empty for a side of 0 or above 50, so this test is the size check.
    if (!map.IsLoaded()) return Refuse(kTextAttributeBroken);
    const std::size_t cells = std::size_t{size[0]} * size[1];
    if (!ReadExactly(file, map.heights.data(), cells)) return Refuse(kTextHeightBroken);
    if (!ReadExactly(file, map.terrainKinds.data(), cells)) return Refuse(kTextKindsBroken);
    for (std::size_t i = 0; i < cells; ++i) {
        // Kinds index terrainTable, so with its 64 rows 63 is the highest kind accepted.
        if (map.terrainKinds[i] >= map.terrainTable.size()) return Refuse(kTextKindsBroken);
    }
    return 1;
}

int ReadBottomFile(TacticalMap& map, int n) {
    CPackTextFile file;
    if (!file.Open(BottomFileName(n))) return Refuse(kTextBottomNotFound);
    if (file.ReadLine() != kBottomHeader) return Refuse(kTextBottomBroken);
    std::uint8_t head[3];
    if (!ReadExactly(file, head, 1) || head[0] != kBottomRecordSize) return Refuse(kTextBottomBroken);
    if (!ReadExactly(file, head + 1, 2)) return Refuse(kTextBottomBroken);
    // The count is stored low byte first: bytes 44 and 1 give 44 + 256 = 300 records.
    const unsigned count = head[1] | unsigned{head[2]} << 8;
    map.obstacleList.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        std::uint8_t r[kBottomRecordSize];
        if (!ReadExactly(file, r, sizeof(r))) return Refuse(kTextBottomBroken);
        // The file keeps type before hp.
        ObstacleCell* cell = map.ObstacleCellAt(r[0], r[1]);
        if (!cell) return Refuse(kTextBottomBroken);
        *cell = ObstacleCell{r[2], r[4], r[3], r[5]};
        // A second record for the same cell overwrites the obstacle and lists the cell index
        // again.
        map.obstacleList.push_back(map.IndexOf(r[0], r[1]));
    }
    return 1;
}

}  // namespace

std::string AttributeFileName(int n) { return MapFileName(n, "atr"); }

std::string BottomFileName(int n) { return MapFileName(n, "btm"); }

int LoadMapFiles(TacticalMap& map, int n) {
    TacticalMap loaded;
    if (!ReadAttributeFile(loaded, n) || !ReadBottomFile(loaded, n)) return 0;
    map = std::move(loaded);
    return 1;
}
