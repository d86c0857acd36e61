// The console's commands on the battle view: the camera, the darkness of unseen cells, effects
// and marks, numbers over cells and the range layers.
#include <climits>

#include "render/ConsoleArgs.h"
#include "render/ConsoleCommands.h"
#include "render/ConsoleServices.h"
#include "render/DebugConsole.h"
#include "render/QZDraw.h"

using console::Args;
using console::HelpLine;

namespace {

// Effect ids start at 0, so the last one is the count less one.
constexpr int kLastEffect = draw::kEffectCount - 1;
constexpr int kLastMarkId = 99;  // mark ids reach the library offset by hundreds per kind
// The "type" and "area" forms of the scope command draw into this layer and replace what "scp add
// 1" put there.
constexpr int kConsoleLayer = 1;

// The unit and cursor marks, which the effect and scope commands both offer: "unit" X Y ID or
// "unit" "clear", "cursor" X Y ID or "cursor" "clear". -1 when the words are neither.
int UnitOrCursorMark(CQZDraw& draw, Args& a) {
    // The result has three meanings: -1 lets the caller go on to try its own words, while 0 and 1
    // are final answers that the caller returns unchanged.
    const bool unit = a.Take({"unit", "uni"});
    if (!unit && !a.Take({"cursor", "cur"})) return -1;
    CQZScope& scope = draw.Scope();
    if (a.Take({"clear"})) {
        if (unit) {
            scope.ClearUnitMarks();
        } else {
            scope.HideCursor();
        }
        return 1;
    }
    BattleMapView map;
    int x = 0, y = 0, id = 0;
    // The map view comes first because TakeCell checks the cell against it. Nothing is drawn until
    // the cell and the id have both been read.
    if (!GetBattleMapView(map) || !a.TakeCell(map, x, y) || !a.TakeInt(id, 0, kLastMarkId)) return 0;
    if (unit) {
        scope.SetUnitMark(x, y, id);
    } else {
        scope.SetCursor(x, y, id);
    }
    return 1;
}

void UnitOrCursorHelp(const char* command) {
    // A string is needed here because a plain pointer cannot be joined to the literals with +.
    const std::string c = command;
    HelpLine(c + " unit/uni %nPosX %nPosY %nID");
    HelpLine(c + " unit clear");
    HelpLine(c + " cursor/cur %nPosX %nPosY %nID");
    HelpLine(c + " cursor clear");
}

// Sets the player side's sight count of one cell or of every cell; false when a cell refused.
bool SetSight(const BattleMapView& map, bool all, int x, int y, int value) {
    // The reference is to the shared service table, so an unfilled entry is tested before either
    // form calls it.
    const auto& set = TheConsoleServices().setSightCount;
    if (!set) return false;
    if (!all) return set(x, y, value);
    bool ok = true;
    // The call stands to the left of ok, so it still runs after a refusal: one refused cell makes
    // the result false but does not stop the cells after it.
    for (int cy = 0; cy < map.height; ++cy)
        for (int cx = 0; cx < map.width; ++cx) ok = set(cx, cy, value) && ok;
    return ok;
}

// Layer 1 holds the cells of the used map area whose value is n.
template <class CellValue>
void MarkCellsOfValue(CQZDraw& draw, int n, CellValue value) {
    // The layer is emptied first, so a value that no cell has leaves it blank. Both ends of the
    // row and column ranges are included. The caller's function decides which terrain value is
    // compared with n.
    CScopeLayer& layer = draw.Scope().Layer(kConsoleLayer);
    layer.Clear();
    const CTerrain& t = draw.Terrain();
    for (int y = t.FirstRow(); y <= t.LastRow(); ++y)
        for (int x = t.FirstColumn(); x <= t.LastColumn(); ++x)
            if (value(t, x, y) == n) layer.AddCell(x, y);
}

}  // namespace

int ConsoleMap(int count, const char* const*) {
    if (count <= 0) HelpLine("map");
    return 0;
}

int ConsoleView(int count, const char* const* words) {
    if (count <= 0) {
        HelpLine("view pos/position %fPosX %fPosY");
        HelpLine("view lock 0/1");
        return 0;
    }
    CQZDraw* draw = GetConsoleDraw();
    if (!draw) return 0;
    Args a(count, words);
    if (a.Take({"pos", "position"})) {
        BattleMapView map;
        float x = 0, y = 0;
        if (!GetBattleMapView(map) || !a.TakeFloat(x) || !a.TakeFloat(y)) return 0;
        // The position may lie between cells, and the upper bounds are excluded: on a map 20 wide,
        // 19.9 is accepted and 20 is rejected.
        if (x < 0 || y < 0 || x >= static_cast<float>(map.width) || y >= static_cast<float>(map.height)) return 0;
        draw->Camera().MoveTo(x, y);
        return 1;
    }
    if (a.Take({"lock"})) {
        int n = 0;
        const auto& set = TheConsoleServices().setDebugWheel;
        // The switch runs opposite to the word: "view lock 0" turns DebugWheel on and any other
        // number turns it off.
        if (!a.TakeInt(n, INT_MIN, INT_MAX) || !set) return 0;
        set(n == 0);
        return 1;
    }
    return 0;
}

int ConsoleDark(int count, const char* const* words) {
    if (count <= 0) {
        HelpLine("dark set %nVal [ all / %nPosX %nPosY ]");
        HelpLine("dark rev/reverse");
        HelpLine("dark col/color %xCol");
        return 0;
    }
    CQZDraw* draw = GetConsoleDraw();
    BattleMapView map;
    if (!draw || !GetBattleMapView(map)) return 0;
    Args a(count, words);
    if (a.Take({"set"})) {
        int v = 0, x = 0, y = 0;
        if (!a.TakeInt(v, INT_MIN, INT_MAX)) return 0;
        // A value with nothing after it means every cell, the same as "all". Otherwise a cell must
        // follow.
        const bool all = a.Done() || a.Take({"all"});
        if (!all && !a.TakeCell(map, x, y)) return 0;
        // Any value but 0 is stored as 1, so "dark set 5" and "dark set 1" do the same.
        if (!SetSight(map, all, x, y, v != 0 ? 1 : 0)) return 0;
        draw->CellMask().MarkDirty();
        return 1;
    }
    if (a.Take({"rev", "reverse"})) {
        // Both needs are tested before the loop, so a missing one rejects the command with no cell
        // turned.
        if (!map.cellStates || !TheConsoleServices().setSightCount) return 0;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x) {
                // Only zero or not zero counts: a cell with 3 is set to 0 and a cell with 0 is set
                // to 1. The old number is not kept, so a second reverse does not bring a 3 back.
                const bool seen = map.CellStateField(static_cast<std::size_t>(map.CellIndex(x, y)), 0) != 0;
                TheConsoleServices().setSightCount(x, y, seen ? 0 : 1);
            }
        // The mask is marked once, after the last cell has been set.
        draw->CellMask().MarkDirty();
        return 1;
    }
    if (a.Take({"col", "color"})) {
        std::uint32_t colour = 0;
        if (!a.TakeHex(colour)) return 0;
        draw->Dll().SetDarkColour(colour);
        return 1;
    }
    return 0;
}

int ConsoleEffect(int count, const char* const* words) {
    if (count <= 0) {
        HelpLine("fx add %nPosX %nPosY %nID [ %nDelay=0 [ %fScale ] ]");
        HelpLine("fx fix %nPosX %nPosY %nID");
        HelpLine("fx mark/mrk %nPosX %nPosY %nID");
        UnitOrCursorHelp("fx");
        HelpLine("fx clear/cle");
        HelpLine("fx reload/rel");
        return 0;
    }
    CQZDraw* draw = GetConsoleDraw();
    if (!draw) return 0;
    Args a(count, words);
    // Clearing and reloading name no cell, so they are handled before the map view is asked for
    // and work without one.
    if (a.Take({"clear", "cle"})) {
        draw->EffectMarks().Clear();
        return 1;
    }
    if (a.Take({"reload", "rel"})) {
        draw->Dll().ReloadMarks();
        return 1;
    }
    // The shared unit and cursor words are tried first. Only -1 falls through to the effect
    // command's own forms.
    if (const int r = UnitOrCursorMark(*draw, a); r >= 0) return r;
    // The form is settled before any number is read, because all three forms share the reading of
    // cell and id below and differ only in the id's range and the final call.
    enum { kAdd, kFix, kMark } form;
    if (a.Take({"add"})) {
        form = kAdd;
    } else if (a.Take({"fix"})) {
        form = kFix;
    } else if (a.Take({"mark", "mrk"})) {
        form = kMark;
    } else {
        return 0;
    }
    BattleMapView map;
    int x = 0, y = 0, id = 0;
    if (!GetBattleMapView(map) || !a.TakeCell(map, x, y)) return 0;
    // Effects and marks are numbered separately, so the upper limit follows the form: the last
    // effect for "add", 99 for "fix" and "mark".
    if (!a.TakeInt(id, 0, form == kAdd ? kLastEffect : kLastMarkId)) return 0;
    switch (form) {
        case kAdd: {
            int delay = 0;
            float scale = 1.0f;  // read, not used: effects play at their own size
            // Each trailing word may be left out, but one that is present and cannot be read
            // rejects the command. The scale can only follow a delay, as in "fx add 3 4 10 0 1.5".
            if (!a.Done() && !a.TakeInt(delay, 0, INT_MAX)) return 0;
            if (!a.Done() && !a.TakeFloat(scale)) return 0;
            draw->EffectMarks().AddEffect(x, y, id, delay);
            break;
        }
        case kFix: draw->EffectMarks().SetFixed(x, y, id); break;
        case kMark: draw->EffectMarks().SetMark(x, y, id); break;
    }
    return 1;
}

int ConsoleNumber(int count, const char* const* words) {
    if (count <= 0) {
        HelpLine("num set %nPosX %nPosY %nNo [ %xCol ]");
        HelpLine("num delete/del %nPosX %nPosY");
        HelpLine("num clear/cle");
        return 0;
    }
    CQZDraw* draw = GetConsoleDraw();
    if (!draw) return 0;
    Args a(count, words);
    if (a.Take({"clear", "cle"})) {
        draw->NumberMarks().Clear();
        return 1;
    }
    // Exactly one of the two words gets past this test, so from here on a false set means delete.
    const bool set = a.Take({"set"});
    if (!set && !a.Take({"delete", "del"})) return 0;
    BattleMapView map;
    int x = 0, y = 0;
    if (!GetBattleMapView(map) || !a.TakeCell(map, x, y)) return 0;
    // Deleting needs the cell alone, so it ends before a number is asked for.
    if (!set) {
        draw->NumberMarks().Remove(x, y);
        return 1;
    }
    int number = 0;
    std::uint32_t colour = 0xFFFFFFFFu;  // the library's own colour
    if (!a.TakeInt(number, INT_MIN, INT_MAX)) return 0;
    if (!a.Done() && !a.TakeHex(colour)) return 0;
    // The cast passes the same 32 bits as a signed number, so the default 0xFFFFFFFF arrives as
    // -1.
    draw->NumberMarks().Set(x, y, number, static_cast<int>(colour));
    return 1;
}

int ConsoleScope(int count, const char* const* words) {
    if (count <= 0) {
        HelpLine("scp clear/cle %n0/%n1");
        HelpLine("scp add %n0/%n1 %nPosX %nPosY");
        HelpLine("scp texture/tex %n0/%n1 %nTex %xCol %nBle");
        UnitOrCursorHelp("scp");
        HelpLine("scp type [ %nVal / clear ]");
        HelpLine("scp area [ %n0/%n1/%n2/%n3 / clear ]");
        return 0;
    }
    CQZDraw* draw = GetConsoleDraw();
    if (!draw) return 0;
    Args a(count, words);
    // Tried before the command's own "clear", which leaves "scp unit clear" to the unit marks and
    // "scp clear 0" to a layer.
    if (const int r = UnitOrCursorMark(*draw, a); r >= 0) return r;
    // The word is remembered because "type" and "area" share everything but the terrain value they
    // compare.
    const bool type = a.Take({"type"});
    if (type || a.Take({"area"})) {
        if (a.Take({"clear"})) {
            // This has the same effect as "scp clear 1", and the terrain need not be loaded for
            // it.
            draw->Scope().Layer(kConsoleLayer).Clear();
            return 1;
        }
        int n = 0;
        // Without a number n stays 0, so a bare "scp type" marks the cells whose value is 0.
        if (!a.Done() && !a.TakeInt(n, INT_MIN, INT_MAX)) return 0;
        // The walk takes its bounds and values from the terrain, so that must be loaded first.
        if (!draw->Terrain().IsLoaded()) return 0;
        if (type) {
            MarkCellsOfValue(*draw, n, [](const CTerrain& t, int x, int y) { return t.GetCellInfo(x, y); });
        } else {
            MarkCellsOfValue(*draw, n, [](const CTerrain& t, int x, int y) { return t.GetCellKind(x, y); });
        }
        return 1;
    }
    enum { kClear, kAdd, kTexture } form;
    if (a.Take({"clear", "cle"})) {
        form = kClear;
    } else if (a.Take({"add"})) {
        form = kAdd;
    } else if (a.Take({"texture", "tex"})) {
        form = kTexture;
    } else {
        return 0;
    }
    int layer = 0;
    // The range is checked here, before the number is used to pick a layer.
    if (!a.TakeInt(layer, 0, 1)) return 0;
    CScopeLayer& l = draw->Scope().Layer(layer);
    switch (form) {
        case kClear: l.Clear(); return 1;
        case kAdd: {
            BattleMapView map;
            int x = 0, y = 0;
            if (!GetBattleMapView(map) || !a.TakeCell(map, x, y)) return 0;
            l.AddCell(x, y);
            return 1;
        }
        case kTexture: {
            int texture = 0, value = 0;
            std::uint32_t colour = 0;
            // All three words must be read before SetLook is called, so a bad last word leaves the
            // layer's look as it was.
            if (!a.TakeInt(texture, INT_MIN, INT_MAX) || !a.TakeHex(colour) || !a.TakeInt(value, INT_MIN, INT_MAX))
                return 0;
            l.SetLook(texture, colour, value);
            return 1;
        }
    }
    return 0;
}
