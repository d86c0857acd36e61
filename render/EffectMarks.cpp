#include "render/EffectMarks.h"

#include "render/DllDraw.h"
#include "render/PackCell.h"
#include "render/SceneServices.h"
#include "render/Terrain.h"

namespace {

constexpr int kFirstSpell = 1;
constexpr int kLastSpell = 98;

int Offset(int id, int offset) { return id != 0 ? id + offset : 0; }

}  // namespace

int CEffectMarks::IsPlaying() { return m_dll.IsEffectRunning(); }

void CEffectMarks::AddEffect(int x, int y, int effectId, int delay) {
    // The effect id is looked up as a spell number: spells play the animation of their own
    // number, and other animations that share a number with a spell follow its placing.
    const auto& onSurface = TheSceneServices().effectOnSurface;
    const bool surface = effectId >= kFirstSpell && effectId <= kLastSpell && onSurface && onSurface(effectId);
    const int h = surface ? m_terrain.GetSurfaceHeight(x, y) : m_terrain.GetHeight(x, y);
    m_dll.AddEffect(PackCell(x, y, h), effectId, delay, 1.0f);
}

void CEffectMarks::SetFixed(int x, int y, int id) {
    m_dll.SetFixedMark(PackCell(x, y, m_terrain.GetSurfaceHeight(x, y)), Offset(id, kFixedOffset));
}

void CEffectMarks::SetMark(int x, int y, int id) {
    m_dll.SetMapMark(PackCell(x, y, m_terrain.GetHeight(x, y)), Offset(id, kMapOffset));
}

void CEffectMarks::Clear() { m_dll.ClearEffectMarks(); }

void CNumberMarks::Set(int x, int y, int number, int colour) {
    m_dll.SetNumber(PackCell(x, y, m_terrain.GetHeight(x, y)), number, static_cast<std::uint32_t>(colour));
}

void CNumberMarks::Remove(int x, int y) { m_dll.RemoveNumber(PackCell(x, y, m_terrain.GetHeight(x, y))); }

void CNumberMarks::Clear() { m_dll.ClearNumbers(); }
