// The console's object command: the battle map's objects (the obstacles of its object list)
// pulled down or put up again, looked at and listed.
#include <climits>

#include "render/ConsoleArgs.h"
#include "render/ConsoleCommands.h"
#include "render/ConsoleDump.h"
#include "render/ConsoleServices.h"
#include "render/DebugConsole.h"
#include "render/QZDraw.h"

using console::Args;
using console::Format;
using console::HelpLine;
using console::PrintLine;

namespace {

// The durability an object gets: gone for a value of 0 or less, else standing (an object that
// stands already keeps its durability).
int NewHp(int value, int hp) {
    // Above 0 the size of value does not matter: 5 gives a fallen object 1, and leaves one with 40
    // at 40.
    if (value <= 0) return 0;
    return hp == 0 ? 1 : hp;
}

// The object's cell from its place in the object list; false for a cell outside the map.
bool ObjectCell(const BattleMapView& map, std::uint32_t index, int& x, int& y) {
    // The index counts cells row by row, so on a map 20 wide index 45 is x 5, y 2. On false x and
    // y keep what the caller put there.
    if (index >= static_cast<std::uint32_t>(map.width * map.height)) return false;
    x = static_cast<int>(index) % map.width;
    y = static_cast<int>(index) / map.width;
    return true;
}

// Every map cell has obstacle bytes to read, so this search of the list is what tells an object's
// cell from an ordinary one.
bool InObjectList(const BattleMapView& map, int x, int y) {
    for (std::uint32_t i = 0; i < map.objectCount; ++i)
        if (map.objectCells[i] == static_cast<std::uint32_t>(map.CellIndex(x, y))) return true;
    return false;
}

int Set(CQZDraw& draw, Args& a, const BattleMapView& map) {
    const auto& setHp = TheConsoleServices().setObstacleHp;
    int value = 0, x = 0, y = 0;
    // The value comes before the selection, and a missing service rejects the command before
    // anything is touched.
    if (!setHp || !a.TakeInt(value, INT_MIN, INT_MAX)) return 0;
    // With no words after the value the whole list is meant: "obj set 0" equals "obj set 0 all".
    if (a.Done() || a.Take({"all"})) {
        for (std::uint32_t i = 0; i < map.objectCount; ++i) {
            if (!ObjectCell(map, map.objectCells[i], x, y)) continue;
            const std::uint8_t* o = map.Obstacle(x, y);
            // Fixed objects are passed over silently here, while naming one by its cell is
            // rejected with a message.
            if (o[kObstacleFix] != 0) continue;
            setHp(x, y, NewHp(value, o[kObstacleHp]));
        }
    } else {
        if (!a.TakeCell(map, x, y) || !InObjectList(map, x, y)) return 0;
        const std::uint8_t* o = map.Obstacle(x, y);
        if (o[kObstacleFix] != 0) {
            PrintLine(Format("obj(%d,%d) is fixed", x, y));
            return 0;
        }
        if (!setHp(x, y, NewHp(value, o[kObstacleHp]))) return 0;
    }
    // Reached on success only, since each rejection has returned by now.
    draw.ObjectList().MarkDirty();
    return 1;
}

std::string ObjectDump(const BattleMapView& map) {
    std::string text;
    for (std::uint32_t i = 0; i < map.objectCount; ++i) {
        int x = 0, y = 0;
        // An entry outside the map still gets a row, with zeros for its position and bytes, so the
        // printed id stays equal to the place in the list.
        const bool inside = ObjectCell(map, map.objectCells[i], x, y);
        const std::uint8_t* o = inside ? map.Obstacle(x, y) : nullptr;
        text += Format("id(%3u) pos(%2d,%2d) hp(%3d) fix(%d) type(%d) z(%2d)\r\n", i, x, y, o ? o[kObstacleHp] : 0,
                       o ? o[kObstacleFix] : 0, o ? o[kObstacleType] : 0, o ? o[kObstacleZ] : 0);
    }
    return text;
}

}  // namespace

int ConsoleObject(int count, const char* const* words) {
    if (count <= 0) {
        HelpLine("obj set %nVal [ all / %nPosX %nPosY ]");
        HelpLine("obj get %nPosX %nPosY");
        HelpLine("obj dump/file");
        return 0;
    }
    CQZDraw* draw = GetConsoleDraw();
    BattleMapView map;
    if (!draw || !GetBattleMapView(map)) return 0;
    Args a(count, words);
    if (a.Take({"set"})) return Set(*draw, a, map);
    if (a.Take({"get"})) {
        int x = 0, y = 0;
        // Unlike "set", this does not ask for a listed object: any cell of the map is answered
        // with its obstacle bytes.
        if (!a.TakeCell(map, x, y)) return 0;
        const std::uint8_t* o = map.Obstacle(x, y);
        PrintLine(Format("fix(%d) type(%d) hp(%d)", o[kObstacleFix], o[kObstacleType], o[kObstacleHp]));
        return 1;
    }
    const console::DumpForm form = console::DumpFormOf(a.Peek());
    if (form != console::DumpForm::None) return console::WriteDump("_object.txt", ObjectDump(map), form);
    return 0;
}
