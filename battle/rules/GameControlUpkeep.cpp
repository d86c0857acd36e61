// The turn-start upkeep of the units: conditions and charms count down, recover by a roll or act.
#include <cstdio>

#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/MagicTexts.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UpkeepSteps.h"
#include "party/tables/NameTables.h"
#include "render/QZDraw.h"

namespace magic {

namespace {

// Unit mark of a unit a condition notice is about.
constexpr int kNoticeUnitMark = 4;

}  // namespace

// The mark is set before the notice and cleared after it. Without g_draw the notice still appears,
// just unmarked.
void ConditionNotice(const UnitRecord& unit, const char* text) {
    CallScrollToCell(unit.cellX, unit.cellY);
    if (g_draw != nullptr) g_draw->Scope().SetUnitMark(unit.cellX, unit.cellY, kNoticeUnitMark);
    ShowRuleNotice(text);
    if (g_draw != nullptr) g_draw->Scope().ClearUnitMarks();
}

// The format must take exactly one string, the name of the magic. Text beyond 255 characters is
// cut off.
void ConditionNoticeOf(const UnitRecord& unit, const char* format, int magicId) {
    char text[256];
    std::snprintf(text, sizeof text, format, MagicName(static_cast<std::size_t>(magicId)));
    ConditionNotice(unit, text);
}

void DamageNotice(const UnitRecord& unit, const char* source, int damage) {
    char text[256];
    std::snprintf(text, sizeof text, kTextDamage, source, damage);
    CallScrollToCell(unit.cellX, unit.cellY);
    ShowRuleNotice(text);
}

}  // namespace magic

namespace {

constexpr int kLastCarrier = 34;  // main units 1, 4, ..., 34 carry player units off the map

// Counts the turns down while they are not 0; true when they reach 0 now.
bool CountDown(std::uint8_t& turns) { return turns != 0 && --turns == 0; }

// Rows go in threes, so this looks at rows 1, 4, ..., 34 and leaves out the unit's own row.
bool CarriedByMainUnit(const CUnitData& units, int n) {
    for (int m = 1; m <= kLastCarrier; m += 3) {
        if (m != n && magic::UnitRow(units, m)->carriedUnit == n) return true;
    }
    return false;
}

// A unit on the map, or a player unit alive and carried by one of the first main units.
bool TakesPart(const CUnitData& units, int n, const UnitRecord& u) {
    // Being on the map is enough for a unit of either side; the further tests only matter for
    // player units off the map.
    if (units.IsOnMap(u) != 0) return true;
    return magic::IsPlayerUnit(units, u) && u.inBattle != 0 && u.hp != 0 && u.destroyed == 0 &&
           CarriedByMainUnit(units, n);
}

// Runs one unit's upkeep for one turn. Side and third-member kind are read once in the
// constructor, so steps that change the unit do not alter what later steps take from them.
class UnitUpkeep {
public:
    UnitUpkeep(GameControl& control, int n, UnitRecord& u)
        : m_control(control),
          m_units(control.Units()),
          m_n(n),
          m_u(u),
          m_player(magic::IsPlayerUnit(m_units, u)),
          m_thirdKind(u.thirdMemberKind) {}

    // The order matters in two places: IllusionMember comes before Invisibility, and a unit killed
    // by poison skips all the steps after it, though the ten before have already counted.
    void Run() {
        Sleep();
        Detect();
        Paralysis();
        Shield();
        Web();
        IllusionMember();
        Invisibility();
        Enchantments();
        Mirage();
        DangerCall();
        if (!Poison()) return;  // destroyed: on with the next unit
        ResistMagic();
        Wind();
        Speed();
        WizardEyeMember();
        Confusion();
        Petrification();
        Distortion();
        HolyShield();
        Silence();
        Regeneration();
        Hold();
        Control();
        Frozen();
    }

private:
    // Both overloads stay silent for units that are not the player's, so steps can call them
    // without testing the side.
    void Notice(const char* text) {
        if (m_player) magic::ConditionNotice(m_u, text);
    }
    void Notice(const char* format, int magicId) {
        if (m_player) magic::ConditionNoticeOf(m_u, format, magicId);
    }
    void Expired(int magicId) { Notice(magic::kTextEffectEnds, magicId); }
    void PlayerStatusFlags() {
        if (m_player) m_units.StatusFlags(m_u);
    }
    // Call this after the condition's fields are cleared, so that the new maximums are worked out
    // without it. The results are stored as bytes.
    void RecomputeMaxPoints() {
        m_u.maxAp = static_cast<std::uint8_t>(m_units.MaxAP(m_u));
        m_u.maxPp = static_cast<std::uint8_t>(m_units.MaxPP(m_u));
    }
    // Gives 0 for a cell the map has no state for, which ends paralysis and freezing there.
    int CellEffect() const {
        const CellState* state = TheTacticalMap().StateAt(m_u.cellX, m_u.cellY);
        return state != nullptr ? state->effectType & 0xFF : 0;
    }
    // The third row's member ends: it is destroyed (never a summon template or a row past the
    // table) and the main unit no longer records it.
    void EndThirdMember() {
        // A member row that may not be written is left alone, but the main unit's record of it is
        // still cleared.
        if (magic::IsWritableMemberRow(m_n + 2)) m_control.DestroyUnit(*magic::UnitRow(m_units, m_n + 2), 1);
        m_u.thirdMemberKind = 0;
        m_u.thirdMemberTurns = 0;
    }

    void Sleep() {
        // Sleep has no counter: it lasts until a resist roll succeeds, and the roll is made only
        // for a sleeping unit.
        if (m_u.asleep == 0 || !m_control.ResistRoll(m_u, 1)) return;
        m_u.asleep = 0;
        RecomputeMaxPoints();
        Notice(magic::kTextSleepEnds);
    }
    void Detect() {
        if (!CountDown(m_u.detectTurns)) return;
        m_u.detectKind = 0;
        Expired(magic::kDetectMagic);  // whichever spell gave the detection
    }
    void Paralysis() {
        // Paralysis lasts as long as the unit's cell holds the cloud. TurnUpkeep handles the cells
        // after the units, so this sees the effect as it was before that.
        if (m_u.paralysed == 0 || CellEffect() == magic::kParalyzeCloud) return;
        m_u.paralysed = 0;
        m_units.StatusFlags(m_u);
    }
    void Shield() {
        if (!CountDown(m_u.shieldTurns)) return;
        m_u.shieldPower = 0;
        // The notice needs shieldKind to choose the name, so the kind is cleared last.
        Expired(m_u.shieldKind == 1 ? magic::kWizardShield : magic::kGaia);
        m_u.shieldKind = 0;
    }
    void Web() {
        if (!CountDown(m_u.webTurns)) return;
        m_u.webPower = 0;
        PlayerStatusFlags();
        Notice(magic::kTextWebEnds, magic::kWizardMagic);
    }
    void IllusionMember() {
        // Tests the kind saved at the start, and EndThirdMember leaves that copy alone, so
        // Invisibility still holds back on the turn the Illusion ends.
        if (m_thirdKind != magic::kThirdIllusion || !CountDown(m_u.thirdMemberTurns)) return;
        EndThirdMember();
        Notice(magic::kTextVanished, magic::kIllusion);
    }
    void Invisibility() {
        // A main unit whose third row holds an Illusion keeps its own Invisibility.
        if (m_thirdKind == magic::kThirdIllusion || !CountDown(m_u.invisibleTurns)) return;
        m_u.invisiblePower = 0;
        // The turns are already 0 here, so the unit is judged as a visible one, with a roll if it
        // is concealed.
        m_control.UpdateFindState(m_u, 1);
        Notice(magic::kTextVanished, magic::kInvisibility);
    }
    void Enchantments() {
        bool ended = false;
        // Each armed slot counts down by itself, but several ending in the same turn give a single
        // notice.
        for (WeaponSlot& slot : m_u.weapons) {
            if (slot.weapon == 0 || !CountDown(slot.enchantTurns)) continue;
            slot.enchantPower = 0;
            ended = true;
        }
        if (ended) Expired(magic::kEnchantWeapon);
    }
    void Mirage() {
        if (!CountDown(m_u.mirageTurns)) return;
        m_u.miragePower = 0;
        m_u.mirageImages = 0;
        Expired(magic::kMagicMirage);
    }
    void DangerCall() {
        if (!CountDown(m_u.dangerCallTurns)) return;
        m_u.dangerCallPower = 0;
        Expired(magic::kDangerCall);
    }
    // false when the poison destroyed the unit.
    bool Poison() {
        // A successful roll cures the unit before this turn's damage. Otherwise it loses 1 to 8
        // plus the poison power, so power 3 costs 4 to 11.
        if (m_u.poisoned == 0) return true;
        if (m_control.ResistRoll(m_u, 1)) {
            m_u.poisoned = 0;
            m_u.poisonPower = 0;
            Notice(magic::kTextPoisonEnds);
            return true;
        }
        const int damage = static_cast<int>(MainWindow::Random() & 7u) + m_u.poisonPower + 1;
        if (m_control.ApplyDamage(m_u, damage, 1, 0) != 0) return false;
        if (m_player) magic::DamageNotice(m_u, magic::kWordPoison, damage);
        return true;
    }
    void ResistMagic() {
        if (!CountDown(m_u.resistTurns)) return;
        m_u.resistPower = 0;
        Expired(magic::kResistMagic);
    }
    void Wind() {
        if (!CountDown(m_u.windTurns)) return;
        m_u.windPower = 0;
        Expired(magic::kWindProtection);
    }
    void Speed() {
        if (!CountDown(m_u.speedTurns)) return;
        // Haste and slowness share one counter; speed tells them apart and must be read before it
        // is cleared.
        Expired(m_u.speed == magic::kHasted ? magic::kHaste : magic::kSlow);
        m_u.speed = 0;
        m_u.speedPower = 0;
        RecomputeMaxPoints();
    }
    void WizardEyeMember() {
        if (m_u.thirdMemberKind != magic::kThirdWizardEye || !CountDown(m_u.thirdMemberTurns)) return;
        EndThirdMember();
        Expired(magic::kWizardEye);
    }
    void Confusion() {
        if (!CountDown(m_u.confusedTurns)) return;
        if (m_player) {
            m_units.StatusFlags(m_u);
            Notice(magic::kTextConfusionEnds);
        }
        // Every unit gets its saved behaviour back, while the flags and the notice concern player
        // units only.
        m_u.behaviour = m_u.savedBehaviour;
    }
    void Petrification() {
        // CountDown must stay the first operand: with the side test in front, the turns of units
        // that are not the player's would stop running down. Distortion relies on the same order.
        if (!CountDown(m_u.petrifiedTurns) || !m_player) return;
        m_units.StatusFlags(m_u);
        Notice(magic::kTextStoneEnds);
    }
    void Distortion() {
        if (!CountDown(m_u.distortionTurns) || !m_player) return;
        m_units.StatusFlags(m_u);
        Expired(magic::kDistortion);
    }
    void HolyShield() {
        if (!CountDown(m_u.holyShieldTurns)) return;
        Expired(m_u.holyShieldKind == magic::kWhiteWard ? magic::kWhiteShield : magic::kSilverShield);
        m_u.holyShieldKind = 0;
        m_u.holyShieldPower = 0;
    }
    void Silence() {
        if (!CountDown(m_u.silenceTurns)) return;
        m_u.silencePower = 0;
        Expired(magic::kSilence);
    }
    void Regeneration() {
        if (m_u.regenerating == 0) return;
        const int most = m_units.TypeOf(m_u).supply;
        // Adds 5 up to the type's supply, but does not cut a unit already above it: with a limit
        // of 100, 98 becomes 100 and 120 stays 120.
        m_u.supply = static_cast<std::uint16_t>(std::min(m_u.supply + 5, std::max(most, int{m_u.supply})));
    }
    void Hold() {
        if (!CountDown(m_u.boundTurns)) return;
        m_u.boundPower = 0;
        if (!m_player) return;
        m_units.StatusFlags(m_u);
        Notice(magic::kTextHoldEnds);
    }
    void Control() {
        if (!CountDown(m_u.controlTurns)) return;
        m_u.controlPower = 0;
        // Unlike Hold, this refreshes the flags of units on both sides.
        m_units.StatusFlags(m_u);
        Notice(magic::kTextControlEnds);
    }
    void Frozen() {
        if (m_u.frozen == 0 || CellEffect() == magic::kFrozenOver) return;
        m_u.frozen = 0;
        m_units.StatusFlags(m_u);
    }

    // Members are initialised in this order, and m_player is worked out from m_units, so m_units
    // must stay above it.
    GameControl& m_control;
    const CUnitData& m_units;
    int m_n;
    UnitRecord& m_u;
    bool m_player;
    int m_thirdKind;  // as it was when the unit's upkeep began
};

}  // namespace

// Each row is tested when its turn comes, so a third member destroyed by its main unit's upkeep is
// judged in its new state. Cells follow once all units are done, then Detonate, and last the
// object list is marked for the changes.
void GameControl::TurnUpkeep() {
    const CUnitData& units = Units();
    for (int n = 1; n <= magic::kLastUnitRow; ++n) {
        UnitRecord& u = *magic::UnitRow(units, n);
        if (TakesPart(units, n, u)) UnitUpkeep(*this, n, u).Run();
    }
    magic::UpkeepCells(*this);
    Detonate();
    if (g_draw != nullptr) g_draw->ObjectList().MarkDirty();
}
