// Small tactical maps for battle tests, built in memory inside the full 50 x 50 arrays, and a
// recorder of the message boxes a rule shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/rules/TacticalMap.h"
#include "platform/MessageBox.h"

namespace testsupport {

// A w x h map with every cell at the given ground height and terrain kind (kind 1 is open
// ground every class but 5 can cross).
inline TacticalMap FlatMap(int w, int h, std::uint8_t groundHeight = 10, std::uint8_t kind = 1) {
    TacticalMap map;
    map.Allocate(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) map.SetGround(x, y, groundHeight, kind);
    }
    return map;
}

inline void PutObstacle(TacticalMap& map, int x, int y, std::uint8_t z, std::uint8_t hp, std::uint8_t type,
                        std::uint8_t fix = 0) {
    if (ObstacleCell* o = map.ObstacleCellAt(x, y)) {
        *o = ObstacleCell{z, hp, type, fix};
        map.obstacleList.push_back(map.IndexOf(x, y));
    }
}

// How many cells of the map carry a highlight mark.
inline int MarkedCells(const TacticalMap& map) {
    int n = 0;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) n += map.StateAt(x, y)->mark != 0;
    return n;
}

// Records every message box (text in UTF-8) for as long as it lives and answers each with OK.
class BoxRecorder {
public:
    BoxRecorder() {
        plat::SetMessageBoxHandler([this](const std::string& text, const std::string& caption, plat::UINT) {
            texts.push_back(text);
            captions.push_back(caption);
            return plat::IDOK;
        });
    }
    ~BoxRecorder() { plat::SetMessageBoxHandler({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<std::string> texts;
    std::vector<std::string> captions;
};

}  // namespace testsupport
