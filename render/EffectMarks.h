// Effects and lasting marks on cells, and numbers over cells, sent to the library at once.
// Mark ids reach the library offset by their kind (fixed marks +300, map marks +400); 0 clears.
#pragma once

class CDllDraw;
class CTerrain;

class CEffectMarks {
public:
    static constexpr int kFixedOffset = 300;
    static constexpr int kMapOffset = 400;

    CEffectMarks(CDllDraw& dll, CTerrain& terrain) : m_dll(dll), m_terrain(terrain) {}
    // Nonzero while an effect plays.
    int IsPlaying();
    // An effect at a cell after `delay` ticks: on the surface for a spell whose record says so
    // (ids 1..98; effect ids of spells are their spell numbers), else on the ground.
    void AddEffect(int x, int y, int effectId, int delay);
    // The lasting mark of a cell effect (surface height), or 0 to clear it.
    void SetFixed(int x, int y, int id);
    // A mark on the ground of a cell, or 0 to clear it.
    void SetMark(int x, int y, int id);
    void Clear();

private:
    CDllDraw& m_dll;
    CTerrain& m_terrain;
};

class CNumberMarks {
public:
    CNumberMarks(CDllDraw& dll, CTerrain& terrain) : m_dll(dll), m_terrain(terrain) {}
    // A number over a cell; colour 0xAARRGGBB, or -1 for the library's own.
    void Set(int x, int y, int number, int colour);
    void Remove(int x, int y);
    void Clear();

private:
    CDllDraw& m_dll;
    CTerrain& m_terrain;
};
